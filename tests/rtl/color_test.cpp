/*
 * Checks the conversion between 32-bit colour values and text in both directions. One table of
 * values and names is driven through ColorToString and back through IdentToColor, and values
 * outside the table must come out as hex and read back unchanged. The reading side is then tested
 * alone, with accepted spellings, refused texts that must leave the output variable as it was, and
 * the narrower DecimalToColor. The tests share nothing but the constant table.
 */
#include "rtl/color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct NamedColor {
  // Red sits in the low byte, so 0x0000FF is clRed and 0xFF0000 is clBlue. The names from
  // clScrollBar on use -1 to -21, so the type must be signed.
  rtl::TColor value;
  const char* name;
};

// Every named colour; ColorToString and IdentToColor must agree with this list both ways.
const std::vector<NamedColor> kNamed = {
    {0x000000, "clBlack"},     {0x000080, "clMaroon"},    {0x008000, "clGreen"},
    {0x008080, "clOlive"},     {0x800000, "clNavy"},      {0x800080, "clPurple"},
    {0x808000, "clTeal"},      {0x808080, "clGray"},      {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},       {0x00FF00, "clLime"},      {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},      {0xFF00FF, "clFuchsia"},   {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},     {-1, "clScrollBar"},       {-2, "clBackground"},
    {-3, "clActiveCaption"},   {-4, "clInactiveCaption"}, {-5, "clMenu"},
    {-6, "clWindow"},          {-7, "clWindowFrame"},     {-8, "clMenuText"},
    {-9, "clWindowText"},      {-10, "clCaptionText"},    {-11, "clActiveBorder"},
    {-12, "clInactiveBorder"}, {-13, "clAppWorkSpace"},   {-14, "clHighlight"},
    {-15, "clHighlightText"},  {-16, "clBtnFace"},        {-17, "clBtnShadow"},
    {-18, "clGrayText"},       {-19, "clBtnText"},        {-20, "clInactiveCaptionText"},
    {-21, "clBtnHighlight"},
};

TEST(ColorToString, NamesEveryOneOfTheThirtySevenColours) {
  ASSERT_EQ(kNamed.size(), 37u);
  for (const NamedColor& c : kNamed) {
    EXPECT_EQ(rtl::ColorToString(c.value), c.name) << c.value;
    // 12345 is not in the table, so a call that returns true without storing a value fails the
    // comparison below.
    rtl::TColor back = 12345;
    EXPECT_TRUE(rtl::IdentToColor(c.name, back)) << c.name;
    EXPECT_EQ(back, c.value) << c.name;
  }
}

TEST(ColorToString, OtherValuesAreEightUpperCaseHexDigits) {
  // Several values sit next to a named one: -22 is just past clBtnHighlight, and 0x0000FE is one
  // below clRed. Negative values print as their two's complement bits: 2^32 - 22 is FFFFFFEA.
  const std::vector<std::pair<rtl::TColor, std::string>> cases = {
      {0x123456, "$00123456"},   {-22, "$FFFFFFEA"},        {0x02FFFFFF, "$02FFFFFF"},
      {0x01000000, "$01000000"}, {0x00ABCDEF, "$00ABCDEF"}, {INT32_MIN, "$80000000"},
      {INT32_MAX, "$7FFFFFFF"},  {0x000001, "$00000001"},   {0x0000FE, "$000000FE"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(rtl::ColorToString(value), text) << value;
    rtl::TColor back = 0;
    EXPECT_TRUE(rtl::IdentToColor(text, back)) << text;
    EXPECT_EQ(back, value) << text;
  }
}

TEST(IdentToColor, ReadsIdentifiersInAnyCaseHexAndDecimal) {
  // Hex covers the whole 32-bit pattern, so $FFFFFFFF reads as -1, while decimal must lie within
  // the signed range.
  const std::vector<std::pair<std::string, rtl::TColor>> cases = {
      {"CLRED", rtl::clRed},
      {"clbtnface", rtl::clBtnFace},
      {"$ff", 0xFF},
      {"$0", 0},
      {"$FFFFFFFF", -1},
      {"255", 255},
      {"-22", -22},
      {"+7", 7},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
  };
  for (const auto& [text, value] : cases) {
    rtl::TColor color = 12345;
    EXPECT_TRUE(rtl::IdentToColor(text, color)) << text;
    EXPECT_EQ(color, value) << text;
  }
}

TEST(IdentToColor, RefusesAnythingElseAndLeavesTheColourAlone) {
  for (const std::string text :
       {"", "$", "$123456789", "$12G", "clNothing", "clRed ", " 5", "12a", "-", "+", "2147483648",
        "-2147483649", "99999999999999999999", "0x10"}) {
    rtl::TColor color = 12345;
    EXPECT_FALSE(rtl::IdentToColor(text, color)) << text;
    EXPECT_EQ(color, 12345) << text;
  }
}

TEST(DecimalToColor, TakesOnlySignedDecimalNumbers) {
  rtl::TColor color = 0;
  EXPECT_TRUE(rtl::DecimalToColor("-21", color));
  EXPECT_EQ(color, -21);
  // Set after the one accepted text, so a single check at the end shows that none of the four
  // refusals wrote to it. 4294967295 must be refused, not wrapped to -1.
  color = 77;
  EXPECT_FALSE(rtl::DecimalToColor("$FF", color));
  EXPECT_FALSE(rtl::DecimalToColor("clRed", color));
  EXPECT_FALSE(rtl::DecimalToColor("1 ", color));
  EXPECT_FALSE(rtl::DecimalToColor("4294967295", color));
  EXPECT_EQ(color, 77);
}

}  // namespace
