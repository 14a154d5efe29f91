// Fonts inside the drawing layer: a face found through fontconfig, opened with FreeType at the
// pixel size the font_spec asks for, its metrics in whole pixels, and a cache of rendered glyphs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/gdi.h"

namespace gdi {

// One rendered glyph: an 8-bit coverage mask (0 none .. 255 full) placed relative to the pen
// position on the baseline, and the whole-pixel advance.
struct Glyph {
  int left = 0, top = 0;  // offset of the mask's top-left corner: x right, y up from baseline
  int width = 0, rows = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};

struct FontData;  // the FreeType face

// The largest character or cell height a font is drawn at, in pixels, either sign: a glyph of
// that size is about a megabyte of coverage, and twice the height of the tallest screens. A
// larger height is drawn at this one (held at the end of the range, as window sizes are).
constexpr int kMaxFontHeight = 1000;

// Rendered glyphs of all fonts together are kept up to this many bytes of coverage; beyond it the
// least recently drawn are dropped (and rendered again when next drawn).
constexpr std::size_t kGlyphCacheBytes = std::size_t{32} << 20;

// At most this many fonts have their face open and their glyphs cached at a time; the least
// recently used one is closed (its handle stays valid and opens it again when next used).
constexpr std::size_t kOpenFontLimit = 32;

class Font {
 public:
  // Heights beyond kMaxFontHeight are held at it.
  explicit Font(const FontSpec& font_spec);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontSpec& Attributes() const { return spec_; }
  const TextMetrics& Metrics() const { return metrics_; }
  const std::string& File() const { return file_; }  // "" when no face could be found
  int UnderlineOffset() const { return underline_offset_; }  // pixels below the baseline
  int StrikeOutOffset() const { return strike_offset_; }     // pixels above the baseline
  int LineThickness() const { return line_thickness_; }

  // The glyph for a Windows-1252 byte (the missing-glyph box when the face has none).
  const Glyph& GlyphFor(unsigned char byte);
  // The glyph's box and advance without drawing it (its coverage may have been dropped), or
  // null before it was first measured.
  const Glyph* Measured(unsigned char byte) const {
    return measured_[byte] ? &glyphs_[byte] : nullptr;
  }
  int Advance(unsigned char byte) {
    return measured_[byte] ? glyphs_[byte].advance : GlyphFor(byte).advance;
  }

  // Drops the coverage of a cached glyph (the glyph cache's eviction); its advance stays.
  void DropCoverage(unsigned char byte);

 private:
  void Open();
  void EstimateWithoutFace();
  // Drops the least recently drawn glyph of all open fonts but KEEP_FONT's KEEP_BYTE; false
  // when there is no other.
  static bool DropOldestGlyph(const Font* keep_font, unsigned char keep_byte);

  FontSpec spec_;
  TextMetrics metrics_;
  std::string file_;
  int underline_offset_ = 1, strike_offset_ = 4, line_thickness_ = 1;
  std::unique_ptr<FontData> data_;  // null when no face could be opened
  std::array<bool, 256> loaded_{};    // coverage rendered and in the glyph cache
  std::array<bool, 256> measured_{};  // advance known
  std::array<Glyph, 256> glyphs_{};
};

// The font behind a handle; unknown handles give the default font.
Font& FontFor(HFONT font);

// What the caches hold now: bytes of glyph coverage, fonts open (for tests and measurements).
std::size_t GlyphCacheBytes();
std::size_t OpenFontCount();

// The file name (without directory) of the face a font is drawn with; "" when none was found.
std::string ResolvedFontFile(HFONT font);

}  // namespace gdi
