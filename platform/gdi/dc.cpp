// The device context: clipping and origin, rectangles, lines, 3D edges, focus rectangles and
// text layout. Pixel work goes to the surface's backend.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "gdi/font.h"
#include "gdi/gdi.h"
#include "gdi/palette.h"
#include "gdi/raster_backend.h"

namespace gdi {

// The clip is kept in surface coordinates and cut to the surface here, so intersecting with it is
// enough to keep later drawing inside the pixels. The surface is held by pointer and must outlive
// the context.
DC::DC(Surface& surface, Point origin, Rect clip)
    : surface_(&surface),
      origin_(origin),
      clip_(Intersect(clip, Rect{0, 0, surface.width, surface.height})),
      backend_(&CurrentBackend()) {}

Rect DC::ToSurface(const Rect& r) const {
  return Rect{r.left + origin_.x, r.top + origin_.y, r.right + origin_.x, r.bottom + origin_.y};
}

// The inverse shift of ToSurface: with origin (10, 5), a surface clip starting at (12, 5) is
// reported as starting at (2, 0). An empty clip gives a default rectangle, not a shifted empty
// one.
Rect DC::ClipBox() const {
  if (clip_.IsEmpty()) return Rect{};
  return Rect{clip_.left - origin_.x, clip_.top - origin_.y, clip_.right - origin_.x,
              clip_.bottom - origin_.y};
}

// Can shrink the clip but not widen it, so a caller that needs the old clip back has to save it,
// as DrawText does.
void DC::IntersectClip(const Rect& client_rect) {
  clip_ = Intersect(clip_, ToSurface(client_rect));
}

// Backends get non-empty rectangles inside the surface from here. The cell canvas relies on that:
// it indexes its per-pixel flags by the rectangle without checking bounds.
void DC::FillClipped(const Rect& client, COLORREF c) {
  const Rect r = Intersect(ToSurface(client), clip_);
  if (!r.IsEmpty()) backend_->Fill(*surface_, r, c);
}

void DC::InvertPixel(int x, int y) {
  const Rect r = Intersect(ToSurface(Rect{x, y, x + 1, y + 1}), clip_);
  if (!r.IsEmpty()) backend_->Invert(*surface_, r);
}

void DC::SetPixel(int x, int y, COLORREF c) { FillClipped(Rect{x, y, x + 1, y + 1}, c); }

void DC::FillRect(const Rect& r, COLORREF c) { FillClipped(r, c); }

void DC::FrameRect(const Rect& r, COLORREF c) {
  if (r.IsEmpty()) return;
  FillClipped(Rect{r.left, r.top, r.right, r.top + 1}, c);
  FillClipped(Rect{r.left, r.bottom - 1, r.right, r.bottom}, c);
  // The sides leave out the top and bottom rows, which the two fills above have already painted.
  FillClipped(Rect{r.left, r.top + 1, r.left + 1, r.bottom - 1}, c);
  FillClipped(Rect{r.right - 1, r.top + 1, r.right, r.bottom - 1}, c);
}

void DC::Line(int x1, int y1, int x2, int y2, COLORREF c) {
  if (y1 == y2) {
    // The second point is left out in both directions: x from 2 to 5 fills 2, 3 and 4, while 5 to
    // 2 fills 5, 4 and 3. Sending one rectangle also lets the cell canvas see a whole line instead
    // of single pixels.
    FillClipped(Rect{std::min(x1, x2 + 1), y1, std::max(x1 + 1, x2), y1 + 1}, c);
    return;
  }
  if (x1 == x2) {
    FillClipped(Rect{x1, std::min(y1, y2 + 1), x1 + 1, std::max(y1 + 1, y2)}, c);
    return;
  }
  // Bresenham, stopping before the end point.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy, x = x1, y = y1;
  while (x != x2 || y != y2) {
    SetPixel(x, y, c);
    // Both tests use the error from before either step, so one pass can move diagonally. From (0,
    // 0) to (3, 1) the error starts at 3 - 1 = 2; the doubled values 4, 2 and 6 step right,
    // diagonally and right, painting (0, 0), (1, 0) and (2, 1).
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

namespace {

// One ring of a 3D edge: TOP_LEFT on the top row and left column, BOTTOM_RIGHT on the bottom
// row and right column, which also take the top-right and bottom-left corner pixels.
void Ring(DC& dc, const Rect& r, COLORREF top_left, COLORREF bottom_right) {
  if (r.IsEmpty()) return;
  // The strips share no pixel once the ring is at least 2 by 2. For a 4 by 3 ring at the origin,
  // the top takes x 0 to 2, the left y 1, the bottom x 0 to 3 and the right y 0 to 1.
  dc.FillRect(Rect{r.left, r.top, r.right - 1, r.top + 1}, top_left);
  dc.FillRect(Rect{r.left, r.top + 1, r.left + 1, r.bottom - 1}, top_left);
  dc.FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  dc.FillRect(Rect{r.right - 1, r.top, r.right, r.bottom - 1}, bottom_right);
}

// A rectangle 2 pixels wide or high has no area left after an inset of 1, so Ring skips the inner
// ring and just the outer one shows.
Rect Inset(const Rect& r, int d) { return Rect{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

}  // namespace

// Raised: white and black outside, face colour and shadow inside (a push button). Sunken:
// shadow and white outside, black and face colour inside (an edit field). The single-ring
// kinds are the visible one-pixel bevels: white over shadow, or shadow over white.
void DC::DrawEdge(const Rect& r, Edge edge) {
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE),
                 shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_WINDOWFRAME);
  switch (edge) {
    case Edge::Raised:
      Ring(*this, r, hi, dark);
      Ring(*this, Inset(r, 1), face, shadow);
      break;
    case Edge::Sunken:
      Ring(*this, r, shadow, hi);
      Ring(*this, Inset(r, 1), dark, face);
      break;
    case Edge::RaisedOuter:
      Ring(*this, r, hi, shadow);
      break;
    case Edge::SunkenOuter:
      Ring(*this, r, shadow, hi);
      break;
  }
}

// Every other pixel of the border inverted, each pixel once; drawing it twice restores it.
void DC::DrawFocusRect(const Rect& r) {
  if (r.IsEmpty()) return;
  auto dot = [&](int x, int y) {
    // The parity is that of client coordinates, not of the distance from the corner, so the same
    // rectangle hits the same dots on a second call, which is what erases it.
    if (((x + y) & 1) == 0) InvertPixel(x, y);
  };
  for (int x = r.left; x < r.right; ++x) dot(x, r.top);
  // For a rectangle one pixel high the bottom row is the top row; inverting its dots again would
  // remove them. The test on the right column below does the same for a width of one.
  if (r.bottom - 1 > r.top)
    for (int x = r.left; x < r.right; ++x) dot(x, r.bottom - 1);
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

void DC::InvertRect(const Rect& r) {
  const Rect c = Intersect(ToSurface(r), clip_);
  if (!c.IsEmpty()) backend_->Invert(*surface_, c);
}

// Y is the top of the line, not the baseline. The order matters: the background goes down first,
// then the glyphs that blend over it, then the underline and strike-out bars.
void DC::TextLine(int x, int y, std::string_view text, int underline_index) {
  gdi::Font& font = FontFor(font_);
  const TextMetrics& m = font.Metrics();
  const int width = gdi::GetTextExtent(font_, text).cx;
  if (bk_mode_ == BkMode::Opaque) FillClipped(Rect{x, y, x + width, y + m.height}, bk_color_);
  const int baseline = y + m.ascent;
  const Rect clip = clip_;
  // Unlike FillClipped, the backend's Text takes surface coordinates and does its own clipping, so
  // the origin is added here and an empty clip is turned away beforehand.
  if (!clip.IsEmpty())
    backend_->Text(*surface_, clip, x + origin_.x, baseline + origin_.y, font, text,
                   text_color_);
  const int t = font.LineThickness();
  const FontSpec& font_spec = font.Attributes();
  if (font_spec.underline) {
    const int uy = baseline + font.UnderlineOffset();
    FillClipped(Rect{x, uy, x + width, uy + t}, text_color_);
  }
  if (font_spec.strike_out) {
    const int sy = baseline - font.StrikeOutOffset();
    FillClipped(Rect{x, sy, x + width, sy + t}, text_color_);
  }
  // The upper bound is needed: an '&' right before a line break leaves an index equal to the
  // text's length, with no character to underline.
  if (underline_index >= 0 && underline_index < int(text.size())) {
    // The bar starts after the width of the text before the character and is as wide as its
    // advance: for "Exit" with index 1 it starts after "E" and spans "x".
    const int ux = x + gdi::GetTextExtent(font_, text.substr(0, std::size_t(underline_index))).cx;
    const int uw = font.Advance(static_cast<unsigned char>(text[std::size_t(underline_index)]));
    const int uy = baseline + font.UnderlineOffset();
    FillClipped(Rect{ux, uy, ux + uw, uy + t}, text_color_);
  }
}

void DC::TextOut(int x, int y, std::string_view text) { TextLine(x, y, text, -1); }

namespace {

// A line ready to draw: the text has its prefixes already removed, and the index counts in that
// shortened text.
struct LaidLine {
  std::string text;
  int underline = -1;  // index of the character after a single '&'
};

// Splits into lines (unless single-line) and resolves '&' prefixes (unless DT_NOPREFIX):
// "&&" is one '&', "&x" underlines x.
std::vector<LaidLine> Lay(std::string_view text, unsigned format) {
  // Starting with one line means that empty text still counts as a line, so DrawText returns one
  // line height for it.
  std::vector<LaidLine> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!(format & DT_SINGLELINE) && (c == '\n' || c == '\r')) {
      // A carriage return and line feed together make one break, so "a\r\nb" gives two lines and
      // not three.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
      continue;
    }
    if (c == '&' && !(format & DT_NOPREFIX)) {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        lines.back().text += '&';
        ++i;
      } else if (i + 1 < text.size()) {
        // A later prefix on the same line replaces an earlier one: "&File && &Edit" becomes "File
        // & Edit" with index 7, the "E". A lone '&' at the very end of the text is dropped.
        lines.back().underline = int(lines.back().text.size());
      }
      continue;
    }
    lines.back().text += c;
  }
  return lines;
}

}  // namespace

int DC::DrawText(std::string_view text, Rect& r, unsigned format) {
  const std::vector<LaidLine> lines = Lay(text, format);
  const int line_height = FontFor(font_).Metrics().height;
  const int height = line_height * int(lines.size());
  int width = 0;
  for (const LaidLine& l : lines) width = std::max(width, gdi::GetTextExtent(font_, l.text).cx);
  // Measuring changes the right and bottom of R and draws nothing; the returned height is the same
  // as when drawing.
  if (format & DT_CALCRECT) {
    r.right = r.left + width;
    r.bottom = r.top + height;
    return height;
  }
  // The narrowing to R lasts for this call; the saved clip is put back after the last line.
  const Rect saved = clip_;
  if (!(format & DT_NOCLIP)) IntersectClip(r);
  int y = r.top;
  // Vertical centring needs the single-line flag as well. Text 16 high in a rectangle 20 high
  // starts 2 pixels down; in one 10 high it starts 3 pixels above the top, where the clip cuts it
  // unless DT_NOCLIP is set.
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = r.top + (r.Height() - height) / 2;
  for (const LaidLine& l : lines) {
    // Lines are aligned one by one on their own widths, and centring wins when both alignment
    // flags are set. A line wider than R starts left of it when centred or right-aligned.
    const int w = gdi::GetTextExtent(font_, l.text).cx;
    int x = r.left;
    if (format & DT_CENTER)
      x = r.left + (r.Width() - w) / 2;
    else if (format & DT_RIGHT)
      x = r.right - w;
    TextLine(x, y, l.text, l.underline);
    y += line_height;
  }
  clip_ = saved;
  return height;
}

Size DC::GetTextExtent(std::string_view text) const { return gdi::GetTextExtent(font_, text); }

TextMetrics DC::GetTextMetrics() const { return gdi::GetTextMetrics(font_); }

}  // namespace gdi
