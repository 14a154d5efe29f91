/*
 * Checks rectangle arithmetic, surface sizing and the drawing context by drawing onto a grey
 * surface and reading its pixels back. A DC is built from a surface, an origin and a clip in
 * surface coordinates; its drawing calls take client coordinates relative to that origin and write
 * straight into the surface. InkBox then gives the bounds of whatever is no longer kGrey, and At
 * probes single pixels. Rectangles are half-open throughout: right and bottom are the first column
 * and row outside. Most text expectations come from GetTextExtent, so drawing and measuring must
 * agree.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi/palette.h"
#include "gdi_test_util.h"

using namespace gdi;
using gdi_test::At;
using gdi_test::GreySurface;
using gdi_test::InkBox;
using gdi_test::kGrey;

namespace {

// Compares edges, not areas: two empty rectangles at different places count as different.
bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(RectTest, IntersectAndUnion) {
  EXPECT_TRUE(SameRect(Intersect({0, 0, 10, 10}, {5, 5, 20, 20}), {5, 5, 10, 10}));
  EXPECT_TRUE(Intersect({0, 0, 10, 10}, {10, 0, 20, 10}).IsEmpty());  // touching edges
  EXPECT_TRUE(SameRect(Union({0, 0, 10, 10}, {5, 5, 20, 20}), {0, 0, 20, 20}));
  EXPECT_TRUE(SameRect(Union({}, {5, 5, 20, 20}), {5, 5, 20, 20}));  // empty is ignored
  // {7, 7, 7, 9} is 2 high but 0 wide, which is enough to count as empty; taking it in would give
  // {3, 3, 7, 9}.
  EXPECT_TRUE(SameRect(Union({3, 3, 4, 4}, {7, 7, 7, 9}), {3, 3, 4, 4}));
}

// A fill lands at the origin's offset and never outside the clip or the surface.
TEST(DcTest, FillIsOffsetByOriginAndClipped) {
  Surface s = GreySurface(40, 30);
  DC dc(s, Point{10, 5}, Rect{12, 8, 30, 20});
  // ClipBox answers in client coordinates, the surface clip less the origin: 12-10, 8-5, 30-10,
  // 20-5.
  EXPECT_TRUE(SameRect(dc.ClipBox(), {2, 3, 20, 15}));
  dc.FillRect(Rect{-100, -100, 100, 100}, RGB(255, 0, 0));
  EXPECT_TRUE(SameRect(InkBox(s, kGrey), {12, 8, 30, 20}));
  EXPECT_EQ(At(s, 12, 8), 0xFF0000u);  // COLORREF red in the low byte, surface red on top

  dc.IntersectClip(Rect{0, 0, 5, 5});  // client coordinates: surface (10..15, 5..10)
  // The new clip is cut with the old one, never put in its place: surface x 10..15 and 12..30
  // leave 12..15, y 5..10 and 8..20 leave 8..10, which is {2, 3, 5, 5} for the client.
  EXPECT_TRUE(SameRect(dc.ClipBox(), {2, 3, 5, 5}));
  dc.FillRect(Rect{0, 0, 40, 40}, RGB(0, 0, 255));
  EXPECT_EQ(At(s, 12, 8), 0x0000FFu);
  // Column 15 is the first one outside the narrowed clip, so it keeps the red of the first fill.
  EXPECT_EQ(At(s, 15, 8), 0xFF0000u);
}

// A surface that shrinks gives its memory back; one that cannot be had is left empty.
TEST(SurfaceTest, ShrinkingFreesAndAnImpossibleSizeLeavesItEmpty) {
  Surface s;
  ASSERT_TRUE(s.Resize(2000, 1000));
  ASSERT_TRUE(s.Resize(20, 10));
  EXPECT_EQ(s.pixels.size(), 200u);
  // A vector that is merely resized down keeps its capacity, here two million pixels, so Resize
  // has to release the storage itself.
  EXPECT_LT(s.pixels.capacity(), 400u);
  // The product is about 4.6e18 pixels, far beyond a 32-bit int, so the count has to be formed in
  // a wider type before it can be refused.
  EXPECT_FALSE(s.Resize(2147483647, 2147483647));
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 0);
  EXPECT_TRUE(s.pixels.empty());
  DC dc(s, Point{}, Rect{0, 0, 100, 100});
  dc.FillRect(Rect{0, 0, 100, 100}, RGB(1, 2, 3));  // drawing into it does nothing
  // A failed Resize is not final: the same surface can be sized again.
  EXPECT_TRUE(s.Resize(8, 8));
}

TEST(DcTest, ClipLargerThanSurfaceIsCutToIt) {
  Surface s = GreySurface(8, 8);
  // Both the clip and the shifted fill (-4..96) reach past the 8x8 surface on all sides; only the
  // cut to the surface keeps writes inside the pixel array.
  DC dc(s, Point{-4, -4}, Rect{-50, -50, 50, 50});
  dc.FillRect(Rect{0, 0, 100, 100}, RGB(0, 0, 0));
  EXPECT_TRUE(SameRect(InkBox(s, kGrey), {0, 0, 8, 8}));
}

TEST(DcTest, FrameAndLinesExcludeTheEndPoint) {
  Surface s = GreySurface(20, 20);
  DC dc(s, Point{}, Rect{0, 0, 20, 20});
  dc.FrameRect(Rect{2, 2, 6, 6}, RGB(0, 0, 0));
  EXPECT_EQ(At(s, 2, 2), 0u);
  // The frame is one pixel thick and lies inside the rectangle: 2..6 has its last row and column
  // at 5, while (3, 3) is already interior.
  EXPECT_EQ(At(s, 5, 5), 0u);
  EXPECT_EQ(At(s, 3, 3), kGrey);
  EXPECT_EQ(At(s, 6, 6), kGrey);

  Surface t = GreySurface(20, 20);
  DC dt(t, Point{}, Rect{0, 0, 20, 20});
  dt.Line(1, 10, 8, 10, RGB(0, 0, 0));  // horizontal
  dt.Line(3, 3, 9, 6, RGB(0, 0, 0));    // slanted
  EXPECT_EQ(At(t, 1, 10), 0u);
  EXPECT_EQ(At(t, 7, 10), 0u);
  // A line from x 1 to 8 paints 1..7, so joined segments don't paint their shared point twice.
  EXPECT_EQ(At(t, 8, 10), kGrey);
  EXPECT_EQ(At(t, 3, 3), 0u);
  EXPECT_EQ(At(t, 9, 6), kGrey);
}

TEST(DcTest, EdgesUseTheSystemColours) {
  Surface s = GreySurface(20, 20);
  DC dc(s, Point{}, Rect{0, 0, 20, 20});
  dc.DrawEdge(Rect{0, 0, 10, 10}, Edge::Raised);
  EXPECT_EQ(At(s, 0, 0), 0xFFFFFFu);  // highlight outside, top left
  EXPECT_EQ(At(s, 9, 9), 0x000000u);  // frame outside, bottom right
  EXPECT_EQ(At(s, 9, 0), 0x000000u);  // top-right corner goes with the bottom-right side
  EXPECT_EQ(At(s, 8, 8), 0x808080u);  // shadow inside
  // Sunken swaps the sides: the dark pair, shadow then frame, is now at the top left and the
  // highlight at the bottom right.
  dc.DrawEdge(Rect{10, 10, 20, 20}, Edge::Sunken);
  EXPECT_EQ(At(s, 10, 10), 0x808080u);
  EXPECT_EQ(At(s, 11, 11), 0x000000u);
  EXPECT_EQ(At(s, 19, 19), 0xFFFFFFu);
}

TEST(DcTest, FocusRectAndInvertUndoThemselves) {
  Surface s = GreySurface(20, 20);
  DC dc(s, Point{}, Rect{0, 0, 20, 20});
  dc.FillRect(Rect{4, 4, 12, 9}, RGB(255, 255, 255));
  const Surface before = s;
  // Drawing inverts pixels, so the same call with the same rectangle restores them: 0xC0C0C0
  // becomes 0x3F3F3F and then 0xC0C0C0 again. The dots must fall on the same pixels both times.
  dc.DrawFocusRect(Rect{2, 2, 15, 15});
  EXPECT_NE(s.pixels, before.pixels);
  EXPECT_EQ(At(s, 2, 2), 0x3F3F3Fu);  // inverted grey: a dot
  EXPECT_EQ(At(s, 3, 2), kGrey);      // a gap
  EXPECT_EQ(At(s, 8, 8), 0xFFFFFFu);  // inside untouched
  dc.DrawFocusRect(Rect{2, 2, 15, 15});
  EXPECT_EQ(s.pixels, before.pixels);
  dc.InvertRect(Rect{0, 0, 7, 7});
  EXPECT_EQ(At(s, 5, 5), 0x000000u);
  dc.InvertRect(Rect{0, 0, 7, 7});
  EXPECT_EQ(s.pixels, before.pixels);
}

// Glyph pixels stay inside the clip, and every inked pixel is a blend between the background
// and the text colour.
TEST(DcTest, TextStaysInsideTheClipAndBlends) {
  Surface s = GreySurface(200, 40);
  DC dc(s, Point{}, Rect{0, 0, 200, 40});
  dc.SelectFont(CreateFont(FontSpec{"System", -18}));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(RGB(255, 0, 0));
  dc.IntersectClip(Rect{20, 8, 60, 18});
  // The string starts left of and above the clip, so glyphs have to be cut, not just placed.
  dc.TextOut(10, 0, "Wagg 1,548.65");
  const Rect ink = InkBox(s, kGrey);
  // An untouched grey surface would pass the pixel loop below, so some ink is required first.
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.left, 20);
  EXPECT_GE(ink.top, 8);
  EXPECT_LE(ink.right, 60);
  EXPECT_LE(ink.bottom, 18);
  for (std::uint32_t p : s.pixels) {
    const unsigned r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    // From grey 0xC0C0C0 to red 0xFF0000, red can only rise from 0xC0 while green and blue fall
    // together; equal green and blue also rule out a separate coverage for each channel.
    EXPECT_TRUE(r >= 0xC0 && g <= 0xC0 && g == b) << std::hex << p;
  }
}

TEST(DcTest, OpaqueTextFillsItsCell) {
  Surface s = GreySurface(200, 40);
  DC dc(s, Point{}, Rect{0, 0, 200, 40});
  const HFONT f = CreateFont(FontSpec{"System", -18});
  dc.SelectFont(f);
  dc.SetBkMode(BkMode::Opaque);
  dc.SetBkColor(RGB(255, 255, 255));
  dc.TextOut(5, 3, "Amount");
  const Size ext = GetTextExtent(f, "Amount");
  EXPECT_EQ(At(s, 5, 3), 0xFFFFFFu);
  // The last pixel of the cell is at extent minus one; the two probes after it, one step further,
  // must still be grey.
  EXPECT_EQ(At(s, 5 + ext.cx - 1, 3 + ext.cy - 1), 0xFFFFFFu);
  EXPECT_EQ(At(s, 5 + ext.cx, 3), kGrey);
  EXPECT_EQ(At(s, 5, 3 + ext.cy), kGrey);
}

// One alignment flag and the label that a failure prints through SCOPED_TRACE.
struct AlignCase {
  unsigned format;
  const char* name;
};

// Left, centred and right text inside a box: the ink sits at the named side (or in the middle)
// and never leaves the box; vertical centring puts the cell in the middle.
TEST(DcTest, DrawTextAligns) {
  const HFONT f = CreateFont(FontSpec{"System", -17});
  const Size ext = GetTextExtent(f, "0.00");
  const Rect box{10, 5, 190, 35};
  for (const AlignCase& c : {AlignCase{DT_LEFT, "left"}, AlignCase{DT_CENTER, "centre"},
                             AlignCase{DT_RIGHT, "right"}}) {
    SCOPED_TRACE(c.name);
    Surface s = GreySurface(200, 40);
    DC dc(s, Point{}, Rect{0, 0, 200, 40});
    dc.SelectFont(f);
    dc.SetBkMode(BkMode::Opaque);
    dc.SetBkColor(RGB(255, 255, 255));
    // A fresh copy for each case, because DrawText can write to its rectangle, as it does with
    // DT_CALCRECT.
    Rect r = box;
    EXPECT_EQ(dc.DrawText("0.00", r, c.format | DT_SINGLELINE | DT_VCENTER), ext.cy);
    const Rect cell = InkBox(s, kGrey);  // the opaque cell
    EXPECT_EQ(cell.Width(), ext.cx);
    // With a cell 20 high, for example, the 30 high box would put the top at 5 + (30 - 20) / 2 =
    // 10.
    EXPECT_EQ(cell.top, box.top + (box.Height() - ext.cy) / 2);
    const int want_left = c.format == DT_LEFT    ? box.left
                          : c.format == DT_RIGHT ? box.right - ext.cx
                                                 : box.left + (box.Width() - ext.cx) / 2;
    EXPECT_EQ(cell.left, want_left);
  }
}

TEST(DcTest, DrawTextClipsToItsBoxUnlessNoClip) {
  const HFONT f = CreateFont(FontSpec{"System", -18});
  for (const bool noclip : {false, true}) {
    Surface s = GreySurface(200, 40);
    DC dc(s, Point{}, Rect{0, 0, 200, 40});
    dc.SelectFont(f);
    dc.SetBkMode(BkMode::Transparent);
    Rect r{10, 5, 40, 35};
    dc.DrawText("Show Properties", r, DT_LEFT | DT_SINGLELINE | (noclip ? DT_NOCLIP : 0u));
    const Rect ink = InkBox(s, kGrey);
    // The DT_NOCLIP run also proves that the text is wider than the 30 pixel box; without it the
    // clipped run could pass with a string that simply fits.
    EXPECT_EQ(ink.right > 40, noclip);
  }
}

TEST(DcTest, DrawTextCalcRectAndPrefixes) {
  Surface s = GreySurface(10, 10);
  DC dc(s, Point{}, Rect{0, 0, 10, 10});
  const HFONT f = CreateFont(FontSpec{"System", -18});
  dc.SelectFont(f);
  // Starts with no size, and the surface is only 10x10, so the measured size can come from neither
  // the box nor the clip.
  Rect r{3, 4, 3, 4};
  EXPECT_EQ(dc.DrawText("&Amount", r, DT_CALCRECT | DT_SINGLELINE), 20);
  EXPECT_EQ(r.Width(), GetTextExtent(f, "Amount").cx);  // the '&' is not shown
  EXPECT_EQ(r.Height(), 20);
  Rect q{0, 0, 0, 0};
  // A doubled '&' stands for one shown '&'; below, DT_NOPREFIX gives the same width from a single
  // one, as it is then plain text.
  dc.DrawText("A&&B", q, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(q.Width(), GetTextExtent(f, "A&B").cx);
  Rect n{0, 0, 0, 0};
  dc.DrawText("A&B", n, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(n.Width(), GetTextExtent(f, "A&B").cx);
  Rect two{0, 0, 0, 0};
  // Without DT_SINGLELINE the newline breaks the text: two lines of 20 make 40, and the width is
  // that of the longer line.
  EXPECT_EQ(dc.DrawText("one\ntwo lines", two, DT_CALCRECT), 40);
  EXPECT_EQ(two.Width(), GetTextExtent(f, "two lines").cx);
}

}  // namespace
