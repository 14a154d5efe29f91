/*
 * Pins down how the text of an amount becomes a number and the number a colour. Cleaning leaves
 * digits and at most one separator, with "-0" in front when the text has a "(" or "-" anywhere.
 * Tables fix the results by hand, while the random tests hold AmountValue to the bits that
 * CleanAmountText followed by rtl::TextToFloat gives. The generators have fixed seeds, so a
 * failing round comes back on the next run.
 */
#include "coinfold/amount_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "rtl/float_convert.h"

namespace {

using coinfold::AmountValue;
using coinfold::CleanAmountText;
using coinfold::kAmountTextLimit;

// Rounds the extended value to double, so that the tables can compare it exactly with a literal
// such as 1548.65.
double NumericValue(const std::string& text, char decimal = '.') {
  return AmountValue(text, decimal).ToDouble();
}

struct AmountCase {
  std::string text;
  std::string clean;
  double value;
};

TEST(CleanAmountText, TableWithPointDecimalSeparator) {
  // Only the first separator survives, so "1.2.3" is 1.23, and letters simply drop out, so "1E15"
  // is 115 and no exponent. Without digits or a separator the result is "0".
  const std::vector<AmountCase> cases = {
      {"1,548.65", "1548.65", 1548.65},
      {"(578.32)", "-0578.32", -578.32},
      {"($1,234.00)", "-01234.00", -1234},
      {"", "0", 0},
      {"-", "-0", -0.0},
      {".", ".", 0},
      {"12-3", "-0123", -123},
      {"5(", "-05", -5},
      {"1.2.3", "1.23", 1.23},
      {"--7", "-07", -7},
      {"abc", "0", 0},
      {"1E15", "115", 115},
      {"1,000.00-", "-01000.00", -1000},
      {"(0.00)", "-00.00", -0.0},
      {" 12 ", "12", 12},
      {"\x80\xA0\xFF"
       "9",
       "9", 9},
  };
  for (const AmountCase& c : cases) {
    EXPECT_EQ(CleanAmountText(c.text, '.'), c.clean) << c.text;
    const double value = NumericValue(c.text);
    EXPECT_EQ(value, c.value) << c.text;
    // -0.0 == 0.0 holds, so the line above cannot tell them apart; "-" and "(0.00)" must give the
    // negative zero.
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
  }
}

TEST(CleanAmountText, CommaLocaleReadsTheOtherWayRound) {
  EXPECT_EQ(CleanAmountText("1.548,65", ','), "1548,65");
  EXPECT_EQ(NumericValue("1.548,65", ','), 1548.65);
  // The point is grouping here and vanishes, while the comma stays as the decimal separator:
  // 1.54865, not 1548.65.
  EXPECT_EQ(CleanAmountText("1,548.65", ','), "1,54865");
  EXPECT_EQ(NumericValue("1,548.65", ','), 1.54865);
  EXPECT_EQ(CleanAmountText("(1.234,5)", ','), "-01234,5");
  EXPECT_EQ(NumericValue("(1.234,5)", ','), -1234.5);
}

TEST(CleanAmountText, OnlyTheFirst63CharactersOfASeventyDigitTextConvert) {
  std::string seventy;
  while (seventy.size() < 70) seventy += "1234567890";
  ASSERT_EQ(seventy.size(), 70u);
  EXPECT_EQ(CleanAmountText(seventy, '.'), seventy);
  const double first63 = std::stod(seventy.substr(0, 63));
  EXPECT_DOUBLE_EQ(NumericValue(seventy), first63);
  // Leaving out the last seven of 70 integer digits makes the value 1e7 times smaller; what those
  // digits add is far below a double's precision.
  EXPECT_DOUBLE_EQ(NumericValue(seventy) * 1e7, std::stod(seventy));
}

TEST(CleanAmountText, CutsTheResultTo255CharactersAfterTheSignPrefix) {
  const std::string digits(300, '7');
  EXPECT_EQ(CleanAmountText(digits, '.'), std::string(255, '7'));
  EXPECT_EQ(CleanAmountText(digits.substr(0, 255), '.').size(), 255u);

  // The prefix counts towards the limit: 2 + 253 = 255, so a negative text keeps two digits fewer
  // than a positive one.
  const std::string negative = "-0" + std::string(253, '7');
  EXPECT_EQ(CleanAmountText("-" + digits, '.'), negative);
  EXPECT_EQ(CleanAmountText(digits + "-", '.'), negative);  // the sign may come last
  // The sign comes after 254 digits that would fit by themselves, yet its prefix still pushes the
  // last one out.
  EXPECT_EQ(CleanAmountText(std::string(254, '7') + "(", '.'), negative);
  EXPECT_EQ(CleanAmountText(std::string(253, '7') + ")-", '.'), negative);  // nothing lost
  EXPECT_EQ(CleanAmountText(std::string(252, '7') + "-", '.'), "-0" + std::string(252, '7'));
  EXPECT_EQ(CleanAmountText("(" + std::string(253, '7') + ".5", '.'), negative);
}

// "-0" or nothing, then digits and at most one separator.
bool IsCleanForm(const std::string& clean, char separator) {
  // Skips the prefix only at the very start; a '-' anywhere else fails the digit check below. An
  // empty text passes, so callers check for that themselves.
  const std::size_t start = clean.rfind("-0", 0) == 0 ? 2 : 0;
  int separators = 0;
  for (std::size_t i = start; i < clean.size(); ++i) {
    if (clean[i] == separator) {
      ++separators;
    } else if (clean[i] < '0' || clean[i] > '9') {
      return false;
    }
  }
  return separators <= 1;
}

TEST(CleanAmountText, EveryCleanTextHasTheCleanFormAndConverts) {
  std::mt19937 random(7);
  const std::string alphabet = "0123456789(--..,,$ E)e+\t";
  // '\xA0' is negative where char is signed, so the separator has to work for bytes outside ASCII
  // too.
  for (const char separator : {'.', ',', '\xA0'}) {
    for (int round = 0; round < 3000; ++round) {
      std::string text;
      // The last 100 rounds reach 399 characters, well past the 255 limit; the others stay below
      // 30.
      const int length = int(random() % (round < 2900 ? 30 : 400));
      for (int i = 0; i < length; ++i) {
        text += random() % 8 == 0 ? char(random() % 256) : alphabet[random() % alphabet.size()];
      }
      const std::string clean = CleanAmountText(text, separator);
      ASSERT_FALSE(clean.empty());
      ASSERT_LE(clean.size(), kAmountTextLimit);
      rtl::Extended value;
      EXPECT_TRUE(rtl::TextToFloat(clean, value, separator)) << clean;
      EXPECT_TRUE(IsCleanForm(clean, separator)) << clean;
      // Reading the value in one walk gives the very bits of cleaning then converting.
      const rtl::Extended one_walk = AmountValue(text, separator);
      EXPECT_EQ(one_walk.significand, value.significand) << text;
      EXPECT_EQ(one_walk.sign_exponent, value.sign_exponent) << text;
      // The sign comes from the first "(" or "-" alone.
      const bool negative = text.find_first_of("(-") != std::string::npos;
      EXPECT_EQ(clean.rfind("-0", 0) == 0, negative) << text;
    }
  }
}

TEST(AmountValue, OneWalkAgreesAtTheLimitsOfItsShortCut) {
  // Around 19 significant digits, 19 decimals and the conversion's 63 characters.
  std::mt19937 random(19);
  // Leading zeros use up the conversion's reach without being significant: 50 of them and 20
  // digits make 70 characters, so the last digits must be ignored by both ways alike.
  for (int round = 0; round < 4000; ++round) {
    std::string text = random() % 2 ? "(" : "";
    const int zeros = int(random() % 3 == 0 ? 40 + random() % 30 : random() % 4), digits = 1 + int(random() % 24), point = int(random() % 70);
    text.append(std::size_t(zeros), '0');
    for (int i = 0; i < digits; ++i) text += char('0' + random() % 10);
    // A position past the end leaves a whole number; position 0 puts the point even before the
    // "(".
    if (point < int(text.size())) text.insert(std::size_t(point), 1, '.');
    // Trailing zeros lengthen the decimals after a point, but without one they scale the number
    // up.
    if (random() % 4 == 0) text.append(std::size_t(40 + random() % 30), '0');
    rtl::Extended value;
    ASSERT_TRUE(rtl::TextToFloat(CleanAmountText(text, '.'), value, '.'));
    const rtl::Extended one_walk = AmountValue(text, '.');
    EXPECT_EQ(one_walk.significand, value.significand) << text;
    EXPECT_EQ(one_walk.sign_exponent, value.sign_exponent) << text;
  }
}

TEST(SignColor, ZeroAndNegativeZeroArePositive) {
  constexpr rtl::TColor kPositive = rtl::clBlack, kNegative = rtl::clRed;
  const std::vector<std::pair<std::string, rtl::TColor>> cases = {
      {"0", kPositive},        {"-", kPositive},        {"(0.00)", kPositive},
      {"1,548.65", kPositive}, {"(578.32)", kNegative}, {"-0.0001", kNegative},
      {"0.0001", kPositive},   {"($0.01)", kNegative},
  };
  for (const auto& [text, colour] : cases) {
    EXPECT_EQ(coinfold::SignColor(AmountValue(text, '.'), kPositive, kNegative), colour) << text;
  }
  // The negative double nearest to zero still takes the negative colour: the value itself decides,
  // not what it would show after rounding to cents.
  EXPECT_EQ(coinfold::SignColor(rtl::Extended::FromDouble(-5e-324), kPositive, kNegative),
            kNegative);
  EXPECT_EQ(coinfold::SignColor(rtl::Extended::FromDouble(-0.0), kPositive, kNegative), kPositive);
}

}  // namespace
