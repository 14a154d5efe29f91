// The general format: 15 significant digits, fixed or exponent form by the rounded magnitude.
#include <gtest/gtest.h>

#include <string>

#include "rtl/float_convert.h"
#include "rtl/float_format.h"
#include "rtl/locale.h"

namespace {

using rtl::Extended;

Extended Value(const char* text) {
  Extended v;
  EXPECT_TRUE(rtl::TextToFloat(text, v, '.')) << text;
  return v;
}

struct GeneralCase {
  const char* text;
  const char* general;
};

class GeneralTest : public testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralTest, Formats) {
  EXPECT_EQ(rtl::FloatToStr(Value(GetParam().text), rtl::Separators{'.', ','}), GetParam().general);
}

// Fixed form runs from 0.0001 up to, but not including, 1E15 after rounding to 15 digits.
// 0.00009999999999999999 has more than 15 nines and rounds up to 0.0001, while 14 nines survive as
// they are and stay in exponent form. Trailing zeros are dropped, so 12.50 gives "12.5".
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralTest,
    testing::Values(
        GeneralCase{"1548.65", "1548.65"}, GeneralCase{"-578.32", "-578.32"},
        GeneralCase{"970.33", "970.33"}, GeneralCase{"0", "0"}, GeneralCase{"-0", "0"},
        GeneralCase{"-0.004", "-0.004"}, GeneralCase{"-0.005", "-0.005"},
        GeneralCase{"2.675", "2.675"}, GeneralCase{"999.995", "999.995"},
        GeneralCase{"1234567.891", "1234567.891"}, GeneralCase{"1E18", "1E18"},
        GeneralCase{"1E15", "1E15"}, GeneralCase{"1.5E-5", "1.5E-5"},
        GeneralCase{"123456789012345678", "1.23456789012346E17"},
        GeneralCase{"100000000000000", "100000000000000"},
        GeneralCase{"999999999999999.4", "999999999999999"},
        GeneralCase{"999999999999999.5", "1E15"},  // the rounded magnitude decides the form
        GeneralCase{"0.0001", "0.0001"}, GeneralCase{"0.005", "0.005"},
        GeneralCase{"0.00009999999999999999", "0.0001"},
        GeneralCase{"0.000099999999999999", "9.9999999999999E-5"},
        GeneralCase{"0.333333333333333333", "0.333333333333333"},
        GeneralCase{"-2E-4000", "-2E-4000"}, GeneralCase{"1.1E4000", "1.1E4000"},
        GeneralCase{"115", "115"}, GeneralCase{"12.50", "12.5"}));

TEST(GeneralFormatTest, UsesTheDecimalSeparatorGiven) {
  EXPECT_EQ(rtl::FloatToStr(Value("1548.65"), rtl::Separators{',', '.'}), "1548,65");
  EXPECT_EQ(rtl::FloatToStr(Value("1.5E-5"), rtl::Separators{',', '.'}), "1,5E-5");
  // The general format does not group, so the thousands separator given here must not show up.
  EXPECT_EQ(rtl::FloatToStr(Value("1234567"), rtl::Separators{',', '.'}), "1234567");
}

TEST(GeneralFormatTest, OneArgumentFormUsesTheLocaleSeparators) {
  // DecimalSeparator is a global that the shorter overloads read, so it has to be put back for the
  // tests that run later in the same program. Value passes its own "." and is not affected by the
  // change.
  const char saved_decimal = rtl::DecimalSeparator;
  rtl::DecimalSeparator = ',';
  EXPECT_EQ(rtl::FloatToStr(Value("2.5")), "2,5");
  EXPECT_EQ(rtl::FormatFloat("0.00", Value("2.5")), "2,50");
  rtl::DecimalSeparator = saved_decimal;
}

}  // namespace
