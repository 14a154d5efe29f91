/*
 * Resolves symbolic and literal colours to fixed RGB values, through ColorToRGB for a table of
 * inputs and through GetSysColor directly for a known index and two that have no colour.
 */
#include <gtest/gtest.h>

#include "gdi/palette.h"

using namespace gdi;

namespace {

TEST(PaletteTest, ColorToRGB) {
  struct Case {
    rtl::TColor color;
    COLORREF rgb;
  };
  const Case cases[] = {
      {rtl::clBtnFace, RGB(0xC0, 0xC0, 0xC0)},     {rtl::clWindow, RGB(0xFF, 0xFF, 0xFF)},
      {rtl::clWindowText, RGB(0, 0, 0)},           {rtl::clHighlight, RGB(0, 0, 0x80)},
      {rtl::clHighlightText, RGB(0xFF, 0xFF, 0xFF)}, {rtl::clBtnShadow, RGB(0x80, 0x80, 0x80)},
      {rtl::clBtnHighlight, RGB(0xFF, 0xFF, 0xFF)}, {rtl::clBtnText, RGB(0, 0, 0)},
      {rtl::clScrollBar, RGB(0xC0, 0xC0, 0xC0)},   {rtl::clGrayText, RGB(0x80, 0x80, 0x80)},
      {rtl::clRed, RGB(0xFF, 0, 0)},               {rtl::clBlue, RGB(0, 0, 0xFF)},
      {0x02FFFFFF, RGB(0xFF, 0xFF, 0xFF)},         // the top byte is dropped
      {-22, RGB(0, 0, 0)},                         // no such system colour
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << c.color;
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0xC0, 0xC0, 0xC0));
  // Indexes 21 and -1 both give 0, which is also the value of black, so the result alone does not
  // tell the two apart.
  EXPECT_EQ(GetSysColor(21), 0u);
  EXPECT_EQ(GetSysColor(-1), 0u);
}

}  // namespace
