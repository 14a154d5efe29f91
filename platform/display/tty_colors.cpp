#include "display/tty_colors.h"

#include <algorithm>
#include <cstdlib>

namespace display::tty {
namespace {

struct Rgb {
  int r, g, b;
};
Rgb Split(gdi::COLORREF c) { return {int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)}; }

int Dist2(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The 6 levels of the 256-colour cube (indexes 16..231) and the 24 greys (232..255).
constexpr int kCube[6] = {0, 95, 135, 175, 215, 255};

int NearestLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(kCube[i] - v) < std::abs(kCube[best] - v)) best = i;
  return best;
}

int Indexed256(Rgb c) {
  const int ri = NearestLevel(c.r), gi = NearestLevel(c.g), bi = NearestLevel(c.b);
  const int cube = 16 + 36 * ri + 6 * gi + bi;
  const Rgb cube_rgb{kCube[ri], kCube[gi], kCube[bi]};
  const int avg = (c.r + c.g + c.b) / 3;
  const int gi2 = std::clamp((avg - 8 + 5) / 10, 0, 23);
  const Rgb grey{8 + 10 * gi2, 8 + 10 * gi2, 8 + 10 * gi2};
  return Dist2(c, grey) < Dist2(c, cube_rgb) ? 232 + gi2 : cube;
}

// The 8 basic colours are the corners of the RGB cube: a channel counts when at least half on.
int Basic8(Rgb c) { return (c.r >= 0x80 ? 1 : 0) | (c.g >= 0x80 ? 2 : 0) | (c.b >= 0x80 ? 4 : 0); }

}  // namespace

ColorDepth DepthFor(bool has_colors, int colors, bool direct) {
  if (!has_colors || colors < 8) return ColorDepth::Mono;
  if (direct && colors >= 0x1000000) return ColorDepth::Direct;
  if (colors >= 256) return ColorDepth::Indexed256;
  return ColorDepth::Basic8;
}

int TerminalColor(gdi::COLORREF c, ColorDepth depth) {
  const Rgb rgb = Split(c);
  switch (depth) {
    case ColorDepth::Mono: return -1;
    case ColorDepth::Basic8: return Basic8(rgb);
    case ColorDepth::Indexed256: return Indexed256(rgb);
    case ColorDepth::Direct: {
      const int v = rgb.r << 16 | rgb.g << 8 | rgb.b;
      // Direct-colour terminals take numbers below 8 as the basic colours; the nearly black
      // blues there are shown as black.
      return v < 8 ? 0 : v;
    }
  }
  return -1;
}

bool IsDarkColor(gdi::COLORREF c) {
  const Rgb v = Split(c);
  return v.r * 299 + v.g * 587 + v.b * 114 < 128 * 1000;
}

bool IsVividColor(gdi::COLORREF c) {
  const Rgb v = Split(c);
  return std::max({v.r, v.g, v.b}) - std::min({v.r, v.g, v.b}) >= 0x60;
}

}  // namespace display::tty
