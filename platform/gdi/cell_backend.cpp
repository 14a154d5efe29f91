/*
 * Passes each fill, inversion and text run to the surface's canvas first and to the raster backend
 * second, with the same geometry. The canvas belongs to the surface: CanvasFor makes it when it is
 * first asked for, and later calls find it there. A single backend object serves every surface, so
 * it keeps no drawing state, just a scratch list of advances.
 */
#include "gdi/cell_backend.h"

#include <memory>
#include <vector>

#include "gdi/font.h"
#include "gdi/raster_backend.h"

namespace gdi {
namespace {

class CellBackend final : public DrawBackend {
 public:
  void Fill(Surface& s, const Rect& r, COLORREF c) override {
    CanvasFor(s).Fill(s, r, c);
    RasterBackend().Fill(s, r, c);
  }
  void Invert(Surface& s, const Rect& r) override {
    CanvasFor(s).Invert(s, r);
    RasterBackend().Invert(s, r);
  }
  void Text(Surface& s, const Rect& clip, int x, int baseline, Font& font, std::string_view text,
            COLORREF c) override {
    // One advance per byte of the text: the canvas ignores a run whose two counts differ.
    advances_.clear();
    for (char ch : text) advances_.push_back(font.Advance(static_cast<unsigned char>(ch)));
    // The canvas reads the background under each character before the glyphs cover it.
    CanvasFor(s).Text(s, clip, x, baseline, font.Metrics(), text, advances_, c);
    RasterBackend().Text(s, clip, x, baseline, font, text, c);
  }

 private:
  std::vector<int> advances_;
};

CellBackend& TheCellBackend() {
  static CellBackend backend;
  return backend;
}

}  // namespace

void InstallCellBackend() { SetCurrentBackend(&TheCellBackend()); }
void UninstallCellBackend() { SetCurrentBackend(nullptr); }

Size CellSizeOf(HFONT font) {
  const TextMetrics m = GetTextMetrics(font);
  // Each dimension falls back on its own: width 0 with height 13 gives 8 by 13.
  return Size{m.ave_char_width > 0 ? m.ave_char_width : 8, m.height > 0 ? m.height : 16};
}

CellCanvas& CanvasFor(const Surface& s) {
  if (!s.cells.canvas) s.cells.canvas.reset(new CellCanvas(CellSizeOf(0)));
  return *s.cells.canvas;
}

void ForgetCanvas(const Surface& s) { s.cells.canvas.reset(); }

}  // namespace gdi
