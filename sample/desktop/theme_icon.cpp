/*
 * Turns a square picture into an enlarged icon in two passes. A flood fill over the source pixels
 * first marks the background in a mask; then each output pixel is looked up in the source and
 * takes its alpha from that mask. Filling before enlarging keeps the fill at the source's size,
 * whatever the scale.
 */
#include "sample/desktop/theme_icon.h"

#include <cstddef>

namespace sample {

std::vector<std::uint32_t> ThemeIconPixels(const std::vector<std::uint32_t>& pixels, int side,
                                           int scale) {
  if (side < 1 || scale < 1 || pixels.size() != std::size_t(side) * std::size_t(side)) return {};
  const auto at = [side](int x, int y) {
    return std::size_t(y) * std::size_t(side) + std::size_t(x);
  };

  // The background: a fill from every edge pixel of the corner's colour, four ways.
  const std::uint32_t background = pixels[0];
  std::vector<bool> clear(pixels.size(), false);
  std::vector<std::size_t> todo;
  for (int i = 0; i < side; ++i) {
    for (std::size_t p : {at(i, 0), at(i, side - 1), at(0, i), at(side - 1, i)}) todo.push_back(p);
  }
  while (!todo.empty()) {
    const std::size_t p = todo.back();
    todo.pop_back();
    // A pixel can be queued more than once, by several neighbours or as a corner of two edges; the
    // mark stops the repeats, so the loop ends.
    if (clear[p] || pixels[p] != background) continue;
    clear[p] = true;
    const int x = int(p % std::size_t(side)), y = int(p / std::size_t(side));
    if (x > 0) todo.push_back(at(x - 1, y));
    if (x + 1 < side) todo.push_back(at(x + 1, y));
    if (y > 0) todo.push_back(at(x, y - 1));
    if (y + 1 < side) todo.push_back(at(x, y + 1));
  }

  const int out_side = side * scale;
  std::vector<std::uint32_t> out(std::size_t(out_side) * std::size_t(out_side));
  for (int y = 0; y < out_side; ++y) {
    for (int x = 0; x < out_side; ++x) {
      // Integer division maps a whole block to one source pixel: at scale 2, output columns 6 and
      // 7 both read column 3.
      const std::size_t p = at(x / scale, y / scale);
      out[std::size_t(y) * std::size_t(out_side) + std::size_t(x)] =
          clear[p] ? 0u : (0xFF000000u | (pixels[p] & 0x00FFFFFFu));
    }
  }
  return out;
}

}  // namespace sample
