// Small helpers for the drawing tests: a surface with a known background and pixel queries.
#pragma once

#include <cstdint>

#include "gdi/gdi.h"

namespace gdi_test {

inline constexpr std::uint32_t kGrey = 0xC0C0C0;  // surface pixel (0x00RRGGBB)

inline gdi::Surface GreySurface(int w, int h) {
  gdi::Surface s;
  s.Resize(w, h);
  for (auto& p : s.pixels) p = kGrey;
  return s;
}

inline std::uint32_t At(const gdi::Surface& s, int x, int y) {
  return s.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)];
}

// The bounding box of the pixels that differ from BACKGROUND (empty when none do).
inline gdi::Rect InkBox(const gdi::Surface& s, std::uint32_t background) {
  gdi::Rect box{s.width, s.height, 0, 0};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (At(s, x, y) != background) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box.IsEmpty() ? gdi::Rect{} : box;
}

}  // namespace gdi_test
