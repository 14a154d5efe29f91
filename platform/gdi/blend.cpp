#include "gdi/blend.h"

#include <cstddef>

namespace gdi {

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

namespace {

// A handful of pairs covers a whole form (normal, selected, disabled and coloured text over
// their backgrounds); a miss costs 256 blends, about one glyph's worth.
constexpr std::size_t kCachedPairs = 8;

struct BlendCache {
  std::array<BlendRow, kCachedPairs> rows;
  std::array<bool, kCachedPairs> filled{};
  std::size_t next = 0;  // the slot a miss overwrites, round robin
};

}  // namespace

const BlendRow& BlendRowFor(std::uint32_t bg, std::uint32_t fg) {
  thread_local BlendCache cache;
  for (std::size_t i = 0; i < kCachedPairs; ++i)
    if (cache.filled[i] && cache.rows[i].bg == bg && cache.rows[i].fg == fg) return cache.rows[i];
  const std::size_t slot = cache.next;
  cache.next = (slot + 1) % kCachedPairs;
  BlendRow& row = cache.rows[slot];
  row.bg = bg;
  row.fg = fg;
  for (unsigned a = 0; a < 256; ++a) row.out[a] = Blend(bg, fg, a);
  cache.filled[slot] = true;
  return row;
}

}  // namespace gdi
