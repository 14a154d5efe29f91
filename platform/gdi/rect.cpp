// Rectangle arithmetic and the pixel surface.
#include <algorithm>
#include <stdexcept>

#include "gdi/gdi.h"

namespace gdi {

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.IsEmpty()) return Rect{};
  return r;
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? Rect{} : b;
  if (b.IsEmpty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Surface::Resize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  const std::size_t count = std::size_t(w) * std::size_t(h);
  try {
    if (count < pixels.capacity() / 2) {
      // Much smaller than before: give the memory back rather than keep the largest size ever.
      std::vector<std::uint32_t>(count, 0u).swap(pixels);
    } else {
      pixels.assign(count, 0u);
    }
  } catch (const std::exception&) {  // bad_alloc, or length_error beyond what a vector holds
    std::vector<std::uint32_t>().swap(pixels);
    width = height = 0;
    return false;
  }
  width = w;
  height = h;
  return true;
}

}  // namespace gdi
