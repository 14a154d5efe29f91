// Fonts inside the drawing layer: a face found through fontconfig, opened with FreeType at the
// pixel size the font_spec asks for, its metrics in whole pixels, and a cache of rendered glyphs.
#pragma once

#include <array>
#include <cstdint>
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

struct FontData;  // the FreeType face and the glyph cache

class Font {
 public:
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
  int Advance(unsigned char byte) { return GlyphFor(byte).advance; }

 private:
  void Open();
  void EstimateWithoutFace();

  FontSpec spec_;
  TextMetrics metrics_;
  std::string file_;
  int underline_offset_ = 1, strike_offset_ = 4, line_thickness_ = 1;
  FontData* data_ = nullptr;
  std::array<bool, 256> loaded_{};
  std::array<Glyph, 256> glyphs_{};
};

// The font behind a handle; unknown handles give the default font.
Font& FontFor(HFONT font);

// The file name (without directory) of the face a font is drawn with; "" when none was found.
std::string ResolvedFontFile(HFONT font);

}  // namespace gdi
