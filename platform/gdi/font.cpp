// Font lookup (fontconfig), loading and glyph rendering (FreeType), and the font handle table.
//
// Size rule. A negative height -h asks for a character height of h pixels, the em size without
// internal leading, so the face is set to h pixels per em. The cell (ascent + descent) is the
// face's Windows line box (OS/2 usWinAscent/usWinDescent, else hhea) scaled to that size, each
// part cut to whole pixels (rounded down). For the form's "System" -18 (DejaVu Sans Bold) that is
// 16 + 4 = 20 pixels with an internal leading of 2, the same cell the desktop's system font has,
// so the recorded text height of 20 holds and the layout is drawn unscaled. A positive height is
// the cell itself; the em size is scaled down to fit it.
//
// Rendering is deterministic: the FreeType library is built from its default modules without
// reading FREETYPE_PROPERTIES, glyphs are hinted with FreeType's light auto-hinter (vertical
// snapping only) and rendered as 8-bit grayscale, pen positions are whole pixels and advances
// are the unhinted widths rounded to whole pixels. Fontconfig only finds the file; none of its
// rendering settings (hinting, antialiasing, sub-pixel order) is read, and the families the
// form descriptions use are found without it (font_files.h).
#include "gdi/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <memory>
#include <tuple>

#include "gdi/font_files.h"
#include "rtl/ascii.h"
#include "rtl/cp1252.h"

namespace gdi {
namespace {

// ---- The glyph cache: every rendered glyph of every open font ------------------------------

// Each drawn glyph is stamped with the time of its last drawing, in the font's own table. A
// linked recency list would be moved on every glyph drawn, touching nodes all over the heap
// for each character of every repaint; the stamps cost one store, and only an eviction (the
// cache over its bound, rare) looks for the oldest.
struct GlyphCache {
  std::vector<Font*> fonts;  // every font with a face
  std::uint64_t clock = 0;   // the stamp of the latest drawing
  std::size_t bytes = 0;
};

GlyphCache& Glyphs() {
  static GlyphCache cache;
  return cache;
}

}  // namespace

// Owns its face.
struct FontData {
  FontData(FT_Face f, bool bold, bool slanted) : face(f), embolden(bold), oblique(slanted) {}
  ~FontData() { FT_Done_Face(face); }
  FontData(const FontData&) = delete;
  FontData& operator=(const FontData&) = delete;

  FT_Face face;
  bool embolden = false, oblique = false;
  std::array<std::uint64_t, 256> last_drawn{};  // the cache's clock when each glyph was last drawn
};

namespace {

// ---- The FreeType library, built without environment-dependent properties ----------------

void* FtAlloc(FT_Memory, long size) { return std::malloc(std::size_t(size)); }
void FtFree(FT_Memory, void* block) { std::free(block); }
void* FtRealloc(FT_Memory, long, long new_size, void* block) {
  return std::realloc(block, std::size_t(new_size));
}

FT_Library Library() {
  static FT_MemoryRec_ memory{nullptr, FtAlloc, FtFree, FtRealloc};
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_New_Library(&memory, &lib) != 0) return FT_Library(nullptr);
    FT_Add_Default_Modules(lib);  // FT_Set_Default_Properties (the environment) left out
    return lib;
  }();
  return library;
}

// ---- Face names to installed families ------------------------------------------------------

struct Candidates {
  std::vector<std::string> families;
  bool force_bold = false;
};

// The face names a form description uses, mapped to families that exist on Debian: metric-
// compatible ones first where there are any, then the DejaVu faces that always exist.
Candidates CandidatesFor(const std::string& face) {
  const std::string f = rtl::AsciiLowerCase(face);
  if (f.empty() || f == "system") return {{"DejaVu Sans"}, true};
  if (f == "courier new" || f == "courier" || f == "fixedsys" || f == "terminal")
    return {{"Liberation Mono", "DejaVu Sans Mono"}, false};
  if (f == "arial" || f == "helvetica" || f == "ms sans serif")
    return {{"Liberation Sans", "DejaVu Sans"}, false};
  if (f == "times new roman" || f == "times" || f == "ms serif")
    return {{"Liberation Serif", "DejaVu Serif"}, false};
  return {{face, "DejaVu Sans"}, false};
}

struct Match {
  std::string file, family;
  int index = 0;
  bool embolden = false, oblique = false;
};

// Asks fontconfig for FAMILY with the wanted weight and slant; accepts the answer only when it
// really is that family (fontconfig answers every question with some font).
bool MatchWithFontconfig(const std::string& family, bool bold, bool italic, Match& out) {
  // Fontconfig's configuration is released at exit, so leak checkers see a clean end.
  static bool initialised = FcInit() != 0 && std::atexit(FcFini) == 0;
  if (!initialised) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return false;
  bool ok = false;
  FcChar8* file = nullptr;
  FcChar8* got_family = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(found, FC_FAMILY, 0, &got_family) == FcResultMatch &&
      rtl::AsciiLowerCase(reinterpret_cast<const char*>(got_family)) == rtl::AsciiLowerCase(family)) {
    out.file = reinterpret_cast<const char*>(file);
    out.family = reinterpret_cast<const char*>(got_family);
    FcPatternGetInteger(found, FC_INDEX, 0, &out.index);
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    out.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
    out.oblique = italic && slant == FC_SLANT_ROMAN;
    ok = true;
  }
  FcPatternDestroy(found);
  return ok;
}

// The file for FAMILY: the known families directly (see font_files.h), the rest by fontconfig.
bool MatchFamily(const std::string& family, bool bold, bool italic, Match& out) {
  static const bool direct = DirectFontLookup();
  if (direct) {
    if (std::string file = KnownFontFile(family, bold, italic); !file.empty()) {
      out = Match{std::move(file), family, 0, false, false};
      return true;
    }
  }
  return MatchWithFontconfig(family, bold, italic, out);
}

int Floor26(long v) { return int(v >= 0 ? v / 64 : -((-v + 63) / 64)); }
int Round26(long v) { return Floor26(v + 32); }

}  // namespace

// ---- Font -----------------------------------------------------------------------------------

namespace {

FontSpec Bounded(FontSpec font_spec) {
  font_spec.height = std::clamp(font_spec.height, -kMaxFontHeight, kMaxFontHeight);
  return font_spec;
}

}  // namespace

Font::Font(const FontSpec& font_spec) : spec_(Bounded(font_spec)) {
  Open();
  if (!data_) EstimateWithoutFace();
}

Font::~Font() {
  if (!data_) return;
  for (int b = 0; b < 256; ++b)
    if (loaded_[std::size_t(b)]) DropCoverage(static_cast<unsigned char>(b));
  std::vector<Font*>& fonts = Glyphs().fonts;
  fonts.erase(std::find(fonts.begin(), fonts.end(), this));
}

bool Font::DropOldestGlyph(const Font* keep_font, unsigned char keep_byte) {
  Font* oldest_font = nullptr;
  int oldest_byte = 0;
  std::uint64_t oldest = ~std::uint64_t{0};
  for (Font* f : Glyphs().fonts)
    for (int b = 0; b < 256; ++b) {
      if (!f->loaded_[std::size_t(b)] || (f == keep_font && b == keep_byte)) continue;
      if (f->data_->last_drawn[std::size_t(b)] < oldest) {
        oldest = f->data_->last_drawn[std::size_t(b)];
        oldest_font = f;
        oldest_byte = b;
      }
    }
  if (!oldest_font) return false;
  oldest_font->DropCoverage(static_cast<unsigned char>(oldest_byte));
  return true;
}

void Font::DropCoverage(unsigned char byte) {
  GlyphCache& cache = Glyphs();
  Glyph& g = glyphs_[byte];
  cache.bytes -= g.coverage.size();
  std::vector<std::uint8_t>().swap(g.coverage);
  loaded_[byte] = false;
}

void Font::Open() {
  const Candidates cand = CandidatesFor(spec_.face);
  const bool bold = spec_.bold || cand.force_bold;
  Match match;
  bool found = false;
  for (const std::string& family : cand.families)
    if ((found = MatchFamily(family, bold, spec_.italic, match))) break;
  FT_Library lib = Library();
  if (!found || !lib) {
    std::fprintf(stderr, "coinfold: no installed font for face \"%s\" (DejaVu Sans missing?)\n",
                 spec_.face.c_str());
    return;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(lib, match.file.c_str(), match.index, &face) != 0 || !FT_IS_SCALABLE(face)) {
    if (face) FT_Done_Face(face);
    std::fprintf(stderr, "coinfold: cannot open font file %s\n", match.file.c_str());
    return;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);

  const long upem = face->units_per_EM;
  long win_ascent = face->ascender, win_descent = -face->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    win_ascent = os2->usWinAscent;
    win_descent = os2->usWinDescent;
  }
  const long cell_units = std::max(1L, win_ascent + win_descent);

  int ascent = 0, descent = 0;
  long ppem26;  // pixels per em in 26.6
  if (spec_.height <= 0) {
    const long h = spec_.height == 0 ? 13 : -long(spec_.height);
    ppem26 = h * 64;
    ascent = int(win_ascent * h / upem);
    descent = int(win_descent * h / upem);
  } else {
    const long cell = spec_.height;
    ppem26 = std::max(64L, (cell * upem * 64 + cell_units / 2) / cell_units);
    ascent = int((cell * win_ascent + cell_units / 2) / cell_units);
    descent = int(cell) - ascent;
  }
  if (FT_Set_Char_Size(face, 0, ppem26, 72, 72) != 0) {
    FT_Done_Face(face);
    return;
  }
  data_ = std::make_unique<FontData>(face, match.embolden, match.oblique);
  Glyphs().fonts.push_back(this);
  file_ = match.file;

  metrics_.ascent = ascent;
  metrics_.descent = descent;
  metrics_.height = ascent + descent;
  metrics_.internal_leading = std::max(0, metrics_.height - Round26(ppem26));
  const FT_Fixed scale = face->size->metrics.x_scale;  // font units to 26.6 pixels, 16.16
  int avg = 0;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2)
    avg = Round26(FT_MulFix(os2->xAvgCharWidth, scale));
  metrics_.ave_char_width = avg > 0 ? avg : Advance('x');
  metrics_.max_char_width = Round26(FT_MulFix(face->max_advance_width, scale));

  line_thickness_ = std::max(1, Round26(FT_MulFix(face->underline_thickness, scale)));
  underline_offset_ = std::max(1, Round26(FT_MulFix(-face->underline_position, scale)));
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->yStrikeoutPosition > 0)
    strike_offset_ = Round26(FT_MulFix(os2->yStrikeoutPosition, scale));
  else
    strike_offset_ = ascent / 3;
}

void Font::EstimateWithoutFace() {
  const int h = spec_.height < 0 ? -spec_.height : spec_.height > 0 ? spec_.height : 13;
  metrics_.ascent = h * 8 / 10;
  metrics_.descent = std::max(1, h - metrics_.ascent);
  metrics_.height = metrics_.ascent + metrics_.descent;
  metrics_.ave_char_width = std::max(1, h / 2);
  metrics_.max_char_width = h;
  for (auto& g : glyphs_) g.advance = metrics_.ave_char_width;
  loaded_.fill(true);
  measured_.fill(true);
}

namespace {

// Renders the glyph for BYTE into G (advance, placement, coverage); G keeps what was done
// when FreeType fails part of the way.
void Render(const FontData& data, unsigned char byte, Glyph& g) {
  FT_Face face = data.face;
  const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(rtl::Cp1252ToUnicode(byte)));
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  if (data.oblique) FT_GlyphSlot_Oblique(slot);
  if (data.embolden) FT_GlyphSlot_Embolden(slot);
  // Unhinted width rounded to whole pixels: extents do not depend on the hinter.
  g.advance = int((slot->linearHoriAdvance + 0x8000) >> 16);
  if (data.embolden) g.advance += 1;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = int(bm.width);
  g.rows = int(bm.rows);
  g.coverage.resize(std::size_t(g.width) * std::size_t(g.rows));
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* src = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int x = 0; x < g.width; ++x)
        g.coverage[std::size_t(y * g.width + x)] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else {
      std::copy(src, src + g.width, g.coverage.begin() + std::ptrdiff_t(y) * g.width);
    }
  }
}

}  // namespace

const Glyph& Font::GlyphFor(unsigned char byte) {
  Glyph& g = glyphs_[byte];
  GlyphCache& cache = Glyphs();
  if (loaded_[byte]) {
    if (data_) data_->last_drawn[byte] = ++cache.clock;
    return g;
  }
  Render(*data_, byte, g);
  loaded_[byte] = measured_[byte] = true;
  data_->last_drawn[byte] = ++cache.clock;
  cache.bytes += g.coverage.size();
  // The glyph just drawn stays whatever its size: the caller is about to use it.
  while (cache.bytes > kGlyphCacheBytes && DropOldestGlyph(this, byte)) {
  }
  return g;
}

// ---- The handle table -----------------------------------------------------------------------

namespace {

using SpecKey = std::tuple<std::string, int, bool, bool, bool, bool>;

SpecKey KeyOf(const FontSpec& s) {
  return {rtl::AsciiLowerCase(s.face), s.height, s.bold, s.italic, s.underline, s.strike_out};
}

// Every font ever asked for keeps its handle and FontSpec; only the most recently used
// kOpenFontLimit have a Font (face and glyphs) open.
struct FontTable {
  std::vector<FontSpec> specs;  // by handle, heights already bounded
  std::vector<std::unique_ptr<Font>> open;
  std::vector<std::list<HFONT>::iterator> where;  // the handle's place in `recent` when open
  std::list<HFONT> recent;                        // open handles, most recently used first
  std::map<SpecKey, HFONT> by_spec;

  FontTable() {
    Glyphs();  // made first so that it outlives every font
    // Handle 0: the system font, "System" at the desktop's 18-pixel character height.
    FontSpec system;
    system.face = "System";
    system.height = -18;
    system.bold = true;
    Add(system);
  }

  HFONT Add(const FontSpec& font_spec) {
    const HFONT handle = HFONT(specs.size());
    specs.push_back(font_spec);
    open.emplace_back();
    where.emplace_back();
    by_spec[KeyOf(font_spec)] = handle;
    return handle;
  }

  Font& Get(HFONT h) {
    if (open[h]) {
      if (where[h] != recent.begin()) recent.splice(recent.begin(), recent, where[h]);
      return *open[h];
    }
    open[h] = std::make_unique<Font>(specs[h]);
    recent.push_front(h);
    where[h] = recent.begin();
    if (recent.size() > kOpenFontLimit) {
      open[recent.back()].reset();
      recent.pop_back();
    }
    return *open[h];
  }
};

FontTable& Table() {
  static FontTable table;
  return table;
}

}  // namespace

HFONT CreateFont(const FontSpec& font_spec) {
  FontTable& t = Table();
  const FontSpec bounded = Bounded(font_spec);
  if (auto it = t.by_spec.find(KeyOf(bounded)); it != t.by_spec.end()) return it->second;
  return t.Add(bounded);
}

Font& FontFor(HFONT font) {
  FontTable& t = Table();
  if (font >= t.specs.size()) font = 0;
  return t.Get(font);
}

const FontSpec& GetFontSpec(HFONT font) {
  FontTable& t = Table();
  return t.specs[font < t.specs.size() ? font : 0];
}

std::size_t GlyphCacheBytes() { return Glyphs().bytes; }
std::size_t OpenFontCount() { return Table().recent.size(); }

std::string ResolvedFontFile(HFONT font) {
  Font& f = FontFor(font);
  if (f.File().empty()) return "";
  const std::string& file = f.File();
  return file.substr(file.find_last_of('/') + 1);
}

Size GetTextExtent(HFONT font, std::string_view text) {
  Font& f = FontFor(font);
  int cx = 0;
  for (char c : text) cx += f.Advance(static_cast<unsigned char>(c));
  return Size{cx, f.Metrics().height};
}

TextMetrics GetTextMetrics(HFONT font) { return FontFor(font).Metrics(); }

}  // namespace gdi
