// Drawing into 32-bit 0x00RRGGBB surfaces.
#include "gdi/raster_backend.h"

#include <algorithm>
#include <cwchar>

#include "gdi/blend.h"
#include "gdi/font.h"

namespace gdi {
namespace {

std::uint32_t ToPixel(COLORREF c) {
  return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

class Raster final : public DrawBackend {
 public:
  void Fill(Surface& s, const Rect& r, COLORREF c) override {
    // wmemset is the C library's vectorised fill of 32-bit units; a plain loop compiles to one
    // 4-byte store per pixel, and fills are most of the work of every repaint.
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    if (r.IsEmpty()) return;
    const auto px = static_cast<wchar_t>(ToPixel(c));
    const std::size_t n = std::size_t(r.right - r.left);
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = s.pixels.data() + std::ptrdiff_t(y) * s.width + r.left;
      std::wmemset(reinterpret_cast<wchar_t*>(row), px, n);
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
    const BlendRow* blend = nullptr;
    int pen = x;
    for (char ch : text) {
      if (pen >= clip.right) break;
      const auto byte = static_cast<unsigned char>(ch);
      // A long text scrolled in its field lies mostly left of the clip: only its advances count,
      // and those glyphs are not drawn (nor counted as drawn by the glyph cache).
      if (const Glyph* m = font.Measured(byte)) {
        const int mx = pen + m->left;
        if (std::max(mx, clip.left) >= std::min(mx + m->width, clip.right)) {
          pen += m->advance;
          continue;
        }
      }
      const Glyph& g = font.GlyphFor(byte);
      const int gx = pen + g.left, gy = baseline - g.top;
      const int x0 = std::max(gx, clip.left), x1 = std::min(gx + g.width, clip.right);
      pen += g.advance;
      if (x0 >= x1) continue;
      const int y0 = std::max(gy, clip.top), y1 = std::min(gy + g.rows, clip.bottom);
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* cov = g.coverage.data() + std::ptrdiff_t(y - gy) * g.width - gx;
        std::uint32_t* row = s.pixels.data() + std::ptrdiff_t(y) * s.width;
        for (int px = x0; px < x1; ++px) {
          const unsigned a = cov[px];
          if (a == 0) continue;
          // Nearly every covered pixel lies on the text's one background, the colour under its
          // first covered pixel: those are looked up, the rest (where glyphs touch) computed.
          if (!blend) blend = &BlendRowFor(row[px], fg);
          row[px] = row[px] == blend->bg ? blend->out[a] : Blend(row[px], fg, a);
        }
      }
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
