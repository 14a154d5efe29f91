// Text to value: the accepted form, the 63-character window, signs, zeros, the separator of
// the locale, overflow and the error message.
#include "rtl/float_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "exact_reference.h"
#include "rtl/exceptions.h"
#include "rtl/locale.h"

namespace {

using rtl::Extended;
using rtl::TextToFloat;

struct FormCase {
  const char* text;
  bool valid;
  double value;  // checked through the nearest double when valid
};

class TextFormTest : public testing::TestWithParam<FormCase> {};

TEST_P(TextFormTest, AcceptsExactlyTheNumberForm) {
  const FormCase& c = GetParam();
  Extended v = Extended::FromInt(777);  // left alone on failure
  ASSERT_EQ(TextToFloat(c.text, v, '.'), c.valid) << '"' << c.text << '"';
  if (c.valid) {
    EXPECT_EQ(v.ToDouble(), c.value) << '"' << c.text << '"';
  } else {
    EXPECT_EQ(v.ToDouble(), 777.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Form, TextFormTest,
    testing::Values(
        // The clean amount texts and their NumericValue from the amount-text table.
        FormCase{"1548.65", true, 1548.65}, FormCase{"-0578.32", true, -578.32},
        FormCase{"-01234.00", true, -1234}, FormCase{"0", true, 0}, FormCase{".", true, 0},
        FormCase{"-0123", true, -123}, FormCase{"-05", true, -5}, FormCase{"1.23", true, 1.23},
        FormCase{"-07", true, -7}, FormCase{"115", true, 115},
        // Blanks, signs, empty digit runs, exponents.
        FormCase{"  12.5  ", true, 12.5}, FormCase{"+3", true, 3}, FormCase{"5.", true, 5},
        FormCase{".25", true, 0.25}, FormCase{"-.", true, -0.0}, FormCase{" . ", true, 0},
        FormCase{"1E15", true, 1e15}, FormCase{"1e+3", true, 1000}, FormCase{"25E-1", true, 2.5},
        FormCase{"1E", true, 1}, FormCase{"1E-", true, 1}, FormCase{".E5", true, 0},
        FormCase{"1.5E2 ", true, 150}, FormCase{"0E4999", true, 0},
        FormCase{"1E499", true, HUGE_VAL}, FormCase{"1E-4999", true, 0},
        FormCase{"123456789012345678901234567890", true, 1.2345678901234568e29},
        // Not of the form.
        FormCase{"", false, 0}, FormCase{"   ", false, 0}, FormCase{"-", false, 0},
        FormCase{"+", false, 0}, FormCase{"E5", false, 0}, FormCase{"1,5", false, 0},
        FormCase{"\t1", false, 0}, FormCase{"1\t", false, 0}, FormCase{"1 2", false, 0},
        FormCase{"--1", false, 0}, FormCase{"1.2.3", false, 0}, FormCase{"1E5.0", false, 0},
        FormCase{"0x10", false, 0}, FormCase{"1EE2", false, 0}, FormCase{"1E+-2", false, 0},
        FormCase{"(5)", false, 0}, FormCase{"inf", false, 0}, FormCase{"1E 2", false, 0}));

TEST(TextToFloatTest, ExponentDigitsAreReadOnlyWhileBelow500) {
  Extended v;
  // 4, 49, 499, 4999: each digit read while the exponent is below 500; the value overflows.
  EXPECT_FALSE(TextToFloat("1E4999", v, '.'));
  EXPECT_TRUE(TextToFloat("1E-4999", v, '.'));
  EXPECT_TRUE(v.IsZero());
  // 500 reached: the further digit is left over and the text is invalid, whatever its value.
  EXPECT_FALSE(TextToFloat("0E5000", v, '.'));
  EXPECT_FALSE(TextToFloat("1E-0005000", v, '.'));
  EXPECT_TRUE(TextToFloat("1E0000499", v, '.'));  // leading zeros keep the exponent at 0
  EXPECT_TRUE(TextToFloat("1E500", v, '.'));
  EXPECT_TRUE(rtl_test::IsNearest(rtl_test::DecimalValue("1", 500), v));
}

TEST(TextToFloatTest, OverflowFailsAndUnderflowGoesToDenormalsAndZero) {
  Extended v;
  EXPECT_TRUE(TextToFloat("1.18973149535723176502E4932", v, '.'));  // just below the largest
  EXPECT_EQ(v.sign_exponent, 0x7FFE);
  EXPECT_EQ(v.significand, ~std::uint64_t{0});
  EXPECT_FALSE(TextToFloat("1.18973149535723176509E4932", v, '.'));  // rounds to infinity
  EXPECT_FALSE(TextToFloat("-2E4932", v, '.'));
  EXPECT_FALSE(TextToFloat("100000000000000000000000000000000000000000E4900", v, '.'));
  EXPECT_TRUE(TextToFloat("3.6451995318824746025E-4951", v, '.'));  // the smallest denormal
  EXPECT_EQ(v.sign_exponent, 0);
  EXPECT_EQ(v.significand, 1u);
  EXPECT_TRUE(TextToFloat("-1E-4951", v, '.'));  // below half of it: negative zero
  EXPECT_TRUE(v.IsZero());
  EXPECT_TRUE(v.SignBit());
  EXPECT_TRUE(TextToFloat("3.3E-4932", v, '.'));  // denormal
  EXPECT_EQ(v.BiasedExponent(), 0);
  EXPECT_NE(v.significand, 0u);
}

TEST(TextToFloatTest, MinusZeroIsNegativeZero) {
  for (const char* text : {"-0", "-0.", "-0.000", " -0E7", "-."}) {
    Extended v = Extended::FromInt(1);
    ASSERT_TRUE(TextToFloat(text, v, '.')) << text;
    EXPECT_TRUE(v.IsZero()) << text;
    EXPECT_TRUE(v.SignBit()) << text;
    EXPECT_TRUE(std::signbit(v.ToDouble())) << text;
  }
  Extended v;
  ASSERT_TRUE(TextToFloat("0.0", v, '.'));
  EXPECT_FALSE(v.SignBit());
}

TEST(TextToFloatTest, OnlyTheFirst63CharactersTakePart) {
  const std::string seventy = "1234567890123456789012345678901234567890123456789012345678901234567890";
  ASSERT_EQ(seventy.size(), 70u);
  Extended whole, first;
  ASSERT_TRUE(TextToFloat(seventy, whole, '.'));
  ASSERT_TRUE(TextToFloat(seventy.substr(0, 63), first, '.'));
  EXPECT_EQ(whole.significand, first.significand);
  EXPECT_EQ(whole.sign_exponent, first.sign_exponent);
  // Ten million times smaller than the 70 digits would be.
  const mpq_class ratio = mpq_class(mpz_class(seventy)) / rtl_test::ExactValue(whole);
  EXPECT_GT(ratio, mpq_class(9999999));
  EXPECT_LT(ratio, mpq_class(10000001));
  // Anything after the window is ignored, even what would make the text invalid.
  EXPECT_TRUE(TextToFloat(std::string(63, '1') + "xyz", whole, '.'));
  EXPECT_FALSE(TextToFloat(std::string(62, '1') + "x", whole, '.'));
  // Blanks inside the window are still checked.
  EXPECT_TRUE(TextToFloat(std::string(60, ' ') + "42" + " " + "junk", whole, '.'));
  EXPECT_EQ(whole.ToDouble(), 42.0);
}

TEST(TextToFloatTest, UsesTheGivenDecimalSeparator) {
  Extended v;
  ASSERT_TRUE(TextToFloat("1548,65", v, ','));  // "1.548,65" cleaned under a "," locale
  EXPECT_EQ(v.ToDouble(), 1548.65);
  ASSERT_TRUE(TextToFloat("1,54865", v, ','));  // "1,548.65" cleaned under a "," locale
  EXPECT_EQ(v.ToDouble(), 1.54865);
  EXPECT_FALSE(TextToFloat("1.5", v, ','));
  ASSERT_TRUE(TextToFloat("-0,", v, ','));
  EXPECT_TRUE(v.SignBit() && v.IsZero());
}

TEST(TextToFloatTest, StrToFloatRaisesWithTheWholeText) {
  const char saved = rtl::DecimalSeparator;
  rtl::DecimalSeparator = ',';
  EXPECT_EQ(rtl::StrToFloat("2,5").ToDouble(), 2.5);
  const std::string long_text = std::string(70, '9') + "x";
  try {
    rtl::StrToFloat("1.5");
    ADD_FAILURE() << "no error raised";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1.5' is not a valid floating point value");
  }
  rtl::DecimalSeparator = saved;
  EXPECT_THROW(rtl::StrToFloat("1E9999"), rtl::EConvertError);
  EXPECT_EQ(rtl::InvalidFloatMessage(long_text), "'" + long_text + "' is not a valid floating point value");
  EXPECT_EQ(rtl::InvalidFloatMessage(""), "'' is not a valid floating point value");
}

}  // namespace
