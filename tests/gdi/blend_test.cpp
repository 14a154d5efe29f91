// The cached blend rows give exactly what blending each pixel gives, also once more colour
// pairs have been used than the cache holds.
#include <gtest/gtest.h>

#include <cstdint>

#include "gdi/blend.h"

namespace {

TEST(BlendTest, CachedRowsEqualTheArithmeticForEveryCoverage) {
  const std::uint32_t colours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF, 0xC0C0C0,
                                   0x808080, 0x123456, 0xFEDCBA, 0x7F807F, 0x010203};
  for (int round = 0; round < 2; ++round)
    for (std::uint32_t bg : colours)
      for (std::uint32_t fg : colours) {
        const gdi::BlendRow& row = gdi::BlendRowFor(bg, fg);
        ASSERT_EQ(row.bg, bg);
        ASSERT_EQ(row.fg, fg);
        for (unsigned a = 0; a < 256; ++a)
          ASSERT_EQ(row.out[a], gdi::Blend(bg, fg, a)) << bg << " " << fg << " " << a;
      }
  // The ends of the scale: no coverage keeps the background, full coverage is the colour.
  EXPECT_EQ(gdi::Blend(0x123456, 0xFEDCBA, 0), 0x123456u);
  EXPECT_EQ(gdi::Blend(0x123456, 0xFEDCBA, 255), 0xFEDCBAu);
  EXPECT_EQ(gdi::Blend(0x000000, 0xFFFFFF, 128), 0x808080u);
}

}  // namespace
