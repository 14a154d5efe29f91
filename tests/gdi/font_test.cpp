#include <gtest/gtest.h>

#include "gdi/font.h"
#include "gdi/gdi.h"
#include "gdi_test_util.h"

using namespace gdi;

namespace {

// The form's font measures the recorded text height at 120 pixels per inch, so the recorded
// layout needs no scaling.
TEST(FontTest, FormFontMeasuresTheRecordedTextHeight) {
  const HFONT f = CreateFont(FontSpec{"System", -18});
  const TextMetrics m = GetTextMetrics(f);
  EXPECT_EQ(m.height, 20);
  EXPECT_EQ(m.ascent + m.descent, m.height);
  EXPECT_EQ(m.height - m.internal_leading, 18);  // the character height asked for
  EXPECT_EQ(GetTextExtent(f, "0").cy, 20);
  EXPECT_EQ(ResolvedFontFile(f), "DejaVuSans-Bold.ttf");
}

struct SpecCase {
  FontSpec font_spec;
  int min_height, max_height;
};

// The other fonts of the form, smaller and larger sizes and a positive (cell) height.
TEST(FontTest, MetricsAreSensible) {
  const SpecCase cases[] = {
      {{"System", -17, true}, 18, 21},     {{"Courier New", -17, true}, 18, 21},
      {{"System", -13}, 14, 17},           {{"Arial", -13}, 13, 17},
      {{"Unknown Face", -30}, 32, 37},     {{"System", 20}, 20, 20},
  };
  for (const SpecCase& c : cases) {
    SCOPED_TRACE(c.font_spec.face + " " + std::to_string(c.font_spec.height));
    const TextMetrics m = GetTextMetrics(CreateFont(c.font_spec));
    EXPECT_GE(m.height, c.min_height);
    EXPECT_LE(m.height, c.max_height);
    EXPECT_EQ(m.ascent + m.descent, m.height);
    EXPECT_GT(m.ascent, 2 * m.descent);
    EXPECT_GT(m.descent, 0);
    EXPECT_GE(m.internal_leading, 0);
    EXPECT_GT(m.ave_char_width, 0);
    EXPECT_GE(m.max_char_width, m.ave_char_width);
  }
}

TEST(FontTest, FaceNamesMapToInstalledFamilies) {
  EXPECT_EQ(ResolvedFontFile(CreateFont(FontSpec{"System", -17, true})), "DejaVuSans-Bold.ttf");
  EXPECT_EQ(ResolvedFontFile(CreateFont(FontSpec{"Unknown Face", -17})), "DejaVuSans.ttf");
  const std::string mono = ResolvedFontFile(CreateFont(FontSpec{"Courier New", -17, true}));
  EXPECT_TRUE(mono == "LiberationMono-Bold.ttf" || mono == "DejaVuSansMono-Bold.ttf") << mono;
}

TEST(FontTest, SameSpecSameHandle) {
  const HFONT a = CreateFont(FontSpec{"Courier New", -17, true});
  EXPECT_EQ(a, CreateFont(FontSpec{"courier new", -17, true}));
  EXPECT_NE(a, CreateFont(FontSpec{"Courier New", -17, false}));
  EXPECT_EQ(GetFontSpec(a).face, "Courier New");
  EXPECT_EQ(GetFontSpec(0).face, "System");
}

// Extents grow with the text and are the sum of the characters' advances.
TEST(FontTest, TextExtentGrowsWithText) {
  const HFONT f = CreateFont(FontSpec{"System", -17});
  EXPECT_EQ(GetTextExtent(f, "").cx, 0);
  EXPECT_EQ(GetTextExtent(f, "").cy, GetTextMetrics(f).height);
  int last = 0;
  for (const char* t : {"1", "1,", "1,5", "1,548", "1,548.65", "($1,548.65)"}) {
    const int cx = GetTextExtent(f, t).cx;
    EXPECT_GT(cx, last) << t;
    last = cx;
  }
  EXPECT_EQ(GetTextExtent(f, "1,548").cx, GetTextExtent(f, "1,5").cx + GetTextExtent(f, "48").cx);
  EXPECT_GT(GetTextExtent(f, "W").cx, GetTextExtent(f, "i").cx);  // proportional
}

TEST(FontTest, CourierIsFixedPitch) {
  const HFONT f = CreateFont(FontSpec{"Courier New", -17, true});
  EXPECT_EQ(GetTextExtent(f, "iiii").cx, GetTextExtent(f, "WWWW").cx);
  EXPECT_EQ(GetTextExtent(f, "i").cx, GetTextMetrics(f).ave_char_width);
}

// Windows-1252 bytes above 0x7F draw their Unicode glyphs: the euro sign (0x80) and e-acute
// (0xE9) both ink something, and differently.
TEST(FontTest, Cp1252BytesDrawTheirGlyphs) {
  const HFONT f = CreateFont(FontSpec{"System", -18});
  auto draw = [&](const char* text) {
    Surface s = gdi_test::GreySurface(40, 30);
    DC dc(s, Point{}, Rect{0, 0, 40, 30});
    dc.SelectFont(f);
    dc.SetBkMode(BkMode::Transparent);
    dc.TextOut(2, 2, text);
    return s.pixels;
  };
  const auto euro = draw("\x80"), eacute = draw("\xE9"), blank = draw(" ");
  EXPECT_NE(euro, blank);
  EXPECT_NE(eacute, blank);
  EXPECT_NE(euro, eacute);
  EXPECT_GT(GetTextExtent(f, "\x80").cx, 0);
}

// Drawing is a pure function of its inputs: the same text twice gives the same pixels, and a
// font created later with the same font_spec renders the same.
TEST(FontTest, RenderingIsRepeatable) {
  auto render = [](HFONT f) {
    Surface s = gdi_test::GreySurface(120, 24);
    DC dc(s, Point{}, Rect{0, 0, 120, 24});
    dc.SelectFont(f);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(BkMode::Transparent);
    dc.TextOut(1, 1, "$970.33 (578.32)");
    return s.pixels;
  };
  const HFONT f = CreateFont(FontSpec{"System", -17});
  EXPECT_EQ(render(f), render(f));
  EXPECT_EQ(render(f), render(CreateFont(FontSpec{"SYSTEM", -17})));
}

// Heights beyond what can be drawn are held at the bound, from the extremes of an int down:
// one handle, sensible metrics, and no overflow on the way (the sanitizer build checks that).
TEST(FontTest, HeightsBeyondTheBoundAreHeldAtIt) {
  const struct {
    int height, bound;
  } cases[] = {{-32767, -kMaxFontHeight},       {-2147483647 - 1, -kMaxFontHeight},
               {2147483647, kMaxFontHeight},    {268435456, kMaxFontHeight},
               {-kMaxFontHeight - 1, -kMaxFontHeight}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    const HFONT f = CreateFont(FontSpec{"Arial", c.height});
    EXPECT_EQ(f, CreateFont(FontSpec{"Arial", c.bound}));
    EXPECT_EQ(GetFontSpec(f).height, c.bound);
    const TextMetrics m = GetTextMetrics(f);
    EXPECT_GE(m.height, kMaxFontHeight * 9 / 10);
    EXPECT_LE(m.height, kMaxFontHeight * 13 / 10);
  }
}

// Drawing every glyph of several of the largest fonts keeps the glyph cache and the open
// fonts within their bounds; a font closed on the way opens again and draws as before.
TEST(FontTest, CachesStayBoundedAndEvictedGlyphsDrawTheSame) {
  auto render = [](HFONT f, const std::string& text) {
    Surface s = gdi_test::GreySurface(300, 60);
    DC dc(s, Point{}, Rect{0, 0, 300, 60});
    dc.SelectFont(f);
    dc.SetBkMode(BkMode::Transparent);
    dc.TextOut(1, 1, text);
    return s.pixels;
  };
  const HFONT small = CreateFont(FontSpec{"System", -15});
  const auto before = render(small, "$1,234.56");
  const int width_before = GetTextExtent(small, "$1,234.56").cx;

  std::string all;
  for (int b = 33; b < 256; ++b) all += char(b);
  for (bool bold : {false, true}) {
    const HFONT big = CreateFont(FontSpec{"Arial", -kMaxFontHeight, bold});
    Surface s = gdi_test::GreySurface(200, 200);
    DC dc(s, Point{}, Rect{0, 0, 200, 200});
    dc.SelectFont(big);
    for (char c : all) dc.TextOut(-300, -300, std::string(1, c));  // renders, mostly clipped
    EXPECT_LE(GlyphCacheBytes(), kGlyphCacheBytes);
  }
  for (int h = 1; h <= int(kOpenFontLimit) + 8; ++h) GetTextExtent(CreateFont(FontSpec{"Arial", -h}), "x");
  EXPECT_LE(OpenFontCount(), kOpenFontLimit);

  EXPECT_EQ(GetTextExtent(small, "$1,234.56").cx, width_before);
  EXPECT_EQ(render(small, "$1,234.56"), before);
}

}  // namespace
