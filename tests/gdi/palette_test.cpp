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
  EXPECT_EQ(GetSysColor(21), 0u);
  EXPECT_EQ(GetSysColor(-1), 0u);
}

}  // namespace

#include "gdi/cp1252.h"

namespace {

TEST(Cp1252Test, RoundTripsThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += char(b);
  EXPECT_EQ(gdi::Utf8ToCp1252(gdi::Cp1252ToUtf8(all)), all);
  EXPECT_EQ(gdi::Cp1252ToUtf8("\x80 \xE9"), "\xE2\x82\xAC \xC3\xA9");  // euro, e-acute
}

TEST(Cp1252Test, UnmappableAndMalformedBecomeTheDefaultCharacter) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  const Case cases[] = {
      {"1\xE2\x82\xAC", "1\x80"},       // euro maps into 0x80..0x9F
      {"\xE4\xB8\xAD!", "?!"},          // a CJK character: not in Windows-1252
      {"\xF0\x9F\x98\x80x", "?x"},      // outside the BMP
      {"a\xC3", "a?"},                  // truncated sequence
      {"\xC0\xAF", "?"},                // overlong '/'
      {"\xED\xA0\x80z", "?z"},          // a surrogate
      {"\x80z", "?z"},                  // stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(gdi::Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

}  // namespace
