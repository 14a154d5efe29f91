// The pixel operations a device context is built from. The DC does the geometry (origin,
// clipping, edges, text layout) and hands clipped surface-coordinate work to a backend, so a
// character-cell surface can later bring its own backend without touching the DC.
#pragma once

#include <string_view>

#include "gdi/gdi.h"

namespace gdi {

class Font;

class DrawBackend {
 public:
  virtual ~DrawBackend() = default;
  // R is already clipped to the surface and the DC's clip (surface coordinates).
  virtual void Fill(Surface& s, const Rect& r, COLORREF c) = 0;
  virtual void Invert(Surface& s, const Rect& r) = 0;
  // Text with its pen starting at X on the baseline BASELINE; nothing outside CLIP changes.
  virtual void Text(Surface& s, const Rect& clip, int x, int baseline, Font& font,
                    std::string_view text, COLORREF c) = 0;
};

// The backend for 32-bit pixel surfaces: glyph coverage blended onto the background.
DrawBackend& RasterBackend();

// The backend every device context created from now on draws with: the raster one unless a
// display installs another (the terminal display's cell backend, which paints the pixels too).
DrawBackend& CurrentBackend();
void SetCurrentBackend(DrawBackend* backend);  // nullptr: the raster backend again

}  // namespace gdi
