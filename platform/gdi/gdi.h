// Drawing: a device context over a 32-bit pixel surface, fonts and PNG output.
//
// Colours here are COLORREFs (0x00BBGGRR, red in the low byte, as TColor's RGB values). Text is
// single-byte Windows-1252; the font layer maps it to Unicode to find glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(r & 0xFF) | COLORREF(g & 0xFF) << 8 | COLORREF(b & 0xFF) << 16;
}

struct Point {
  int x = 0, y = 0;
};
struct Size {
  int cx = 0, cy = 0;
};
// Right and bottom are exclusive, as the window system's rectangles are.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};
Rect Intersect(const Rect& a, const Rect& b);
Rect Union(const Rect& a, const Rect& b);  // bounding box; an empty rect is ignored

class CellCanvas;  // gdi/cell_canvas.h
struct CellCanvasDeleter {
  void operator()(CellCanvas* canvas) const;
};
// Where a surface keeps its cell canvas. It moves with the surface; a copy of a surface is a
// picture of its pixels and starts without one, and a surface assigned new pixels drops its
// old one.
struct CellCanvasSlot {
  std::unique_ptr<CellCanvas, CellCanvasDeleter> canvas;

  CellCanvasSlot() = default;
  CellCanvasSlot(CellCanvasSlot&&) noexcept = default;
  CellCanvasSlot& operator=(CellCanvasSlot&&) noexcept = default;
  CellCanvasSlot(const CellCanvasSlot&) {}
  CellCanvasSlot& operator=(const CellCanvasSlot&) {
    canvas.reset();
    return *this;
  }
};

// A width x height image of 0x00RRGGBB pixels, row by row.
struct Surface {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  // The character cells the cell backend reports what it draws to, beside the pixels (see
  // gdi/cell_backend.h); made on first use, and gone with the surface.
  mutable CellCanvasSlot cells;
  // All pixels black. When memory for W x H cannot be had, the surface is left empty (0 x 0,
  // nothing is drawn into it) and false is returned; the program goes on.
  bool Resize(int w, int h);
};

// Font handle: 0 is the default (system) font.
using HFONT = std::uint32_t;

struct FontSpec {
  std::string face;    // as a form description names it: "System", "Courier New", "Arial"...
  int height = -13;    // negative: character height in pixels (no internal leading);
                       // positive: cell height including internal leading
  bool bold = false, italic = false, underline = false, strike_out = false;
};

struct TextMetrics {
  int height = 0;            // ascent + descent: the height of the text "0" as the VCL measures it
  int ascent = 0, descent = 0, internal_leading = 0;
  int ave_char_width = 0, max_char_width = 0;
};

// Fonts are created once per distinct font_spec and live to the end of the program.
HFONT CreateFont(const FontSpec& font_spec);
const FontSpec& GetFontSpec(HFONT font);

enum class Edge { Raised, Sunken, RaisedOuter, SunkenOuter };
enum class BkMode { Transparent, Opaque };

// DrawText format flags (subset of the window system's).
inline constexpr unsigned DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002,
                          DT_VCENTER = 0x0004, DT_SINGLELINE = 0x0020, DT_NOCLIP = 0x0100,
                          DT_CALCRECT = 0x0400, DT_NOPREFIX = 0x0800;

class DrawBackend;  // the pixel operations behind a DC (raster_backend.h)

// A device context: draws into a surface with an origin (the window's client origin in surface
// coordinates) and a clip rectangle (in surface coordinates). Coordinates passed in are client
// coordinates.
class DC {
 public:
  DC(Surface& surface, Point origin, Rect clip);

  Point Origin() const { return origin_; }
  Rect ClipBox() const;             // in client coordinates
  void IntersectClip(const Rect& client_rect);

  void SetTextColor(COLORREF c) { text_color_ = c; }
  COLORREF TextColor() const { return text_color_; }  // what a parent's WM_CTLCOLOR set
  COLORREF BkColor() const { return bk_color_; }
  void SetBkColor(COLORREF c) { bk_color_ = c; }
  void SetBkMode(BkMode m) { bk_mode_ = m; }
  void SelectFont(HFONT f) { font_ = f; }
  HFONT Font() const { return font_; }

  void SetPixel(int x, int y, COLORREF c);
  void FillRect(const Rect& r, COLORREF c);
  void FrameRect(const Rect& r, COLORREF c);            // one pixel wide
  void Line(int x1, int y1, int x2, int y2, COLORREF c);  // excludes the end point
  void DrawEdge(const Rect& r, Edge edge);               // 3D edges in the system colours
  void DrawFocusRect(const Rect& r);                      // dotted, XOR
  void InvertRect(const Rect& r);

  // Text with its cell's top-left corner at (x, y); background filled when Opaque.
  void TextOut(int x, int y, std::string_view text);
  int DrawText(std::string_view text, Rect& r, unsigned format);
  Size GetTextExtent(std::string_view text) const;
  TextMetrics GetTextMetrics() const;

 private:
  Surface* surface_;
  Point origin_;
  Rect clip_;  // surface coordinates
  COLORREF text_color_ = 0, bk_color_ = 0xFFFFFF;
  BkMode bk_mode_ = BkMode::Opaque;
  HFONT font_ = 0;
  DrawBackend* backend_ = nullptr;

  Rect ToSurface(const Rect& client) const;
  void FillClipped(const Rect& client, COLORREF c);
  void InvertPixel(int x, int y);
  void TextLine(int x, int y, std::string_view text, int underline_index);
};

// Measuring without a surface (for layout and caret placement).
Size GetTextExtent(HFONT font, std::string_view text);
TextMetrics GetTextMetrics(HFONT font);

// Writes the part R of SURFACE to PATH as an RGB PNG. False, with a message, on failure.
bool WritePng(const Surface& surface, const Rect& r, const std::string& path, std::string& error);
// Writes WIDTH x HEIGHT pixels 0xAARRGGBB (row by row) to PATH as an RGBA PNG, written as
// WritePng writes. False, with a message, on failure.
bool WritePngWithAlpha(const std::vector<std::uint32_t>& argb, int width, int height,
                       const std::string& path, std::string& error);

}  // namespace gdi
