// The theme icon drawn from the form's picture: its background made transparent, everything
// else kept, enlarged in whole blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/offscreen.h"
#include "sample/Unit1.h"
#include "sample/desktop/theme_icon.h"
#include "vcl/vcl.h"
#include "win/win.h"

namespace {

constexpr std::uint32_t kGrey = 0xC0C0C0, kBlack = 0x000000, kWhite = 0xFFFFFF;

TEST(ThemeIcon, BackgroundJoinedToTheEdgeIsClearAndAnEnclosedPatchOfItsColourIsNot) {
  // A black ring on grey with grey inside it: the inner grey is part of the drawing.
  const std::uint32_t G = kGrey, K = kBlack;
  // Pixels are listed row by row, 5 to a row. The lone black pixel in the corner touches the
  // middle black pixel only diagonally and sits on the edge, so it shows that position alone does
  // not make a pixel background.
  const std::vector<std::uint32_t> picture = {
      G, G, G, G, G,  //
      G, K, K, K, G,  //
      G, K, G, K, G,  //
      G, K, K, K, G,  //
      G, G, G, G, K,  // the corner pixel of another colour stays
  };
  const std::vector<std::uint32_t> out = sample::ThemeIconPixels(picture, 5, 1);
  ASSERT_EQ(out.size(), picture.size());
  const std::uint32_t O = 0xFF000000u;
  const std::uint32_t c = 0;
  // A kept pixel gains 0xFF in its top byte and a cleared one is 0 throughout. Opaque black,
  // 0xFF000000, therefore still differs from a cleared pixel.
  const std::vector<std::uint32_t> expected = {
      c, c,     c,         c,     c,      //
      c, O | K, O | K,     O | K, c,      //
      c, O | K, O | kGrey, O | K, c,      //
      c, O | K, O | K,     O | K, c,      //
      c, c,     c,         c,     O | K,  //
  };
  EXPECT_EQ(out, expected);
}

TEST(ThemeIcon, EnlargingMakesWholeBlocksWithoutNewColours) {
  const std::vector<std::uint32_t> picture = {kGrey, kWhite, kBlack, kGrey};
  const std::vector<std::uint32_t> out = sample::ThemeIconPixels(picture, 2, 3);
  ASSERT_EQ(out.size(), 36u);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Dividing by the scale finds the source pixel: output (4, 1) comes from column 1 of row 0,
      // index 1, which is white.
      const std::uint32_t source = picture[std::size_t((y / 3) * 2 + x / 3)];
      const std::uint32_t want = source == kGrey ? 0u : (0xFF000000u | source);
      EXPECT_EQ(out[std::size_t(y * 6 + x)], want) << "at " << x << "," << y;
    }
  }
}

TEST(ThemeIcon, MismatchedSizesGiveNothing) {
  const std::vector<std::uint32_t> four(4, kWhite);
  // Four pixels do not fill a square of side 3. The next two calls have a scale of zero and a side
  // of zero.
  EXPECT_TRUE(sample::ThemeIconPixels(four, 3, 1).empty());
  EXPECT_TRUE(sample::ThemeIconPixels(four, 2, 0).empty());
  EXPECT_TRUE(sample::ThemeIconPixels({}, 0, 1).empty());
}

TEST(ThemeIcon, TheSamplesIconLosesOnlyTheGreyBandsAboveAndBelowTheNote) {
  display::OffscreenDisplay display;
  win::SetDisplay(&display);
  vcl::Application->CreateForm(Form1);
  ASSERT_NE(Form1, nullptr);
  const std::vector<std::uint32_t> picture = Form1->Icon().Pixels();
  const std::vector<std::uint32_t> out = sample::ThemeIconPixels(picture, 32, 1);
  ASSERT_EQ(out.size(), 32u * 32u);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t row = i / 32;
    // Pixel 127 is the last of row 3 and must be clear, pixel 128 the first of row 4 and must be
    // kept.
    if (row < 4 || row >= 28) {
      EXPECT_EQ(out[i], 0u) << "pixel " << i;
    } else {
      EXPECT_EQ(out[i], 0xFF000000u | picture[i]) << "pixel " << i;
    }
  }
  // Form1 and the window system outlive this test while the display is a local, so both are reset
  // before it goes out of scope.
  vcl::Application->Reset();
  Form1 = nullptr;
  win::ResetWindowSystem();
}

}  // namespace
