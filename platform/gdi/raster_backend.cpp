// Drawing into 32-bit 0x00RRGGBB surfaces.
#include "gdi/raster_backend.h"

#include <algorithm>

#include "gdi/font.h"

namespace gdi {
namespace {

std::uint32_t ToPixel(COLORREF c) {
  return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

// Coverage A of colour FG over BG, per channel, rounded; integer-only so every run and machine
// gives the same pixels.
std::uint32_t Blend(std::uint32_t bg, std::uint32_t fg, unsigned a) {
  if (a == 255) return fg;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int b = int(bg >> shift & 0xFF), f = int(fg >> shift & 0xFF);
    const int v = b + ((f - b) * int(a) + (f >= b ? 127 : -127)) / 255;
    out |= std::uint32_t(v) << shift;
  }
  return out;
}

class Raster final : public DrawBackend {
 public:
  void Fill(Surface& s, const Rect& r, COLORREF c) override {
    const std::uint32_t px = ToPixel(c);
    for (int y = r.top; y < r.bottom; ++y) {
      auto row = s.pixels.begin() + std::ptrdiff_t(y) * s.width;
      std::fill(row + r.left, row + r.right, px);
    }
  }

  void Invert(Surface& s, const Rect& r) override {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        s.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)] ^= 0x00FFFFFFu;
  }

  void Text(Surface& s, const Rect& clip, int x, int baseline, Font& font, std::string_view text,
            COLORREF c) override {
    const std::uint32_t fg = ToPixel(c);
    int pen = x;
    for (char ch : text) {
      if (pen >= clip.right) break;
      const Glyph& g = font.GlyphFor(static_cast<unsigned char>(ch));
      const int gx = pen + g.left, gy = baseline - g.top;
      const int x0 = std::max(gx, clip.left), x1 = std::min(gx + g.width, clip.right);
      const int y0 = std::max(gy, clip.top), y1 = std::min(gy + g.rows, clip.bottom);
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* cov = g.coverage.data() + std::ptrdiff_t(y - gy) * g.width - gx;
        std::uint32_t* row = s.pixels.data() + std::ptrdiff_t(y) * s.width;
        for (int px = x0; px < x1; ++px)
          if (const unsigned a = cov[px]) row[px] = Blend(row[px], fg, a);
      }
      pen += g.advance;
    }
  }
};

}  // namespace

DrawBackend& RasterBackend() {
  static Raster raster;
  return raster;
}

namespace {
DrawBackend* current_backend = nullptr;
}  // namespace

DrawBackend& CurrentBackend() { return current_backend ? *current_backend : RasterBackend(); }

void SetCurrentBackend(DrawBackend* backend) { current_backend = backend; }

}  // namespace gdi
