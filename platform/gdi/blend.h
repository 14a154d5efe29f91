// Blending a glyph's coverage onto 0x00RRGGBB pixels, integer-only so that every run and
// machine gives the same pixels.
#pragma once

#include <array>
#include <cstdint>

namespace gdi {

// Coverage A (0..255) of colour FG over BG, per channel, rounded half away from BG.
std::uint32_t Blend(std::uint32_t bg, std::uint32_t fg, unsigned a);

// Blend for all 256 coverages of one colour pair, computed once: text is drawn again and again
// in the same few colours over the same few backgrounds, and a lookup is several times cheaper
// than the per-channel arithmetic. The results are Blend's, bit for bit.
struct BlendRow {
  std::uint32_t bg = 0, fg = 0;
  std::array<std::uint32_t, 256> out{};
};

// The row for BG and FG from a small cache of recently used pairs (filled on a miss).
const BlendRow& BlendRowFor(std::uint32_t bg, std::uint32_t fg);

}  // namespace gdi
