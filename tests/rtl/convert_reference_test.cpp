// Text to value against an exact rational reference: random texts of every length up to the
// 63-character window, exact ties between two extended values and texts just either side of
// them. On x86-64 the C library's strtold (correctly rounded to the x87 format) must agree too,
// and so must printf("%.21Lg") with FormatExtendedG21.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "exact_reference.h"
#include "rtl/extended.h"
#include "rtl/float_convert.h"

namespace {

using rtl::Extended;
using rtl_test::DecimalValue;
using rtl_test::IsNearest;
using rtl_test::RandomDigits;

// A bounded number of cases by default; COINFOLD_LONG_SWEEP=N runs N times as many.
int Repeat() {
  const char* env = std::getenv("COINFOLD_LONG_SWEEP");
  return env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 1;
}

// A random text of the number form, within the window, with its exact value.
struct RandomText {
  std::string text;
  mpq_class value;
};

RandomText MakeRandomText(std::mt19937_64& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (;;) {
    const int significant = pick(0, 3) == 0 ? pick(1, 18) : pick(19, 63);
    const std::string digits = RandomDigits(rng, significant, true);
    const int leading_zeros = pick(0, 2) == 0 ? pick(1, 5) : 0;
    const int point = pick(0, 1) == 0 ? -1 : pick(0, significant);  // digits before the point
    int exponent = 0;
    const int style = pick(0, 3);
    if (style == 1) exponent = pick(-40, 40);
    if (style == 2) exponent = pick(-4990, 4960);
    std::string text(static_cast<std::size_t>(leading_zeros), '0');
    long scale = exponent;
    if (point < 0) {
      text += digits;
    } else {
      text += digits.substr(0, static_cast<std::size_t>(point)) + "." +
              digits.substr(static_cast<std::size_t>(point));
      scale -= significant - point;
    }
    if (style != 0) text += (pick(0, 1) != 0 ? "E" : "e") + std::to_string(exponent);
    const bool negative = pick(0, 1) != 0;
    if (negative) text = "-" + text;
    if (text.size() > rtl::kConvertTextLimit) continue;
    mpq_class value = DecimalValue(digits, scale);
    return {text, negative ? mpq_class(-value) : value};
  }
}

// Exact check of one conversion: the nearest extended, or failure exactly when it overflows.
void ExpectNearest(const std::string& text, const mpq_class& exact) {
  Extended v;
  const bool ok = rtl::TextToFloat(text, v, '.');
  const mpq_class magnitude = abs(exact);
  static const mpq_class kOverflow = rtl_test::OverflowThreshold();
  if (magnitude >= kOverflow) {
    EXPECT_FALSE(ok) << text;
    return;
  }
  ASSERT_TRUE(ok) << text;
  EXPECT_EQ(v.SignBit(), text[0] == '-') << text;
  EXPECT_TRUE(IsNearest(magnitude, v.Abs())) << text << " gave " << rtl::FormatExtendedG21(v);
#if defined(__x86_64__) || defined(__i386__)
  const long double x87 = std::strtold(text.c_str(), nullptr);
  if (x87 == x87 && x87 - x87 == 0) {  // finite
    Extended e;
    std::memcpy(&e.significand, &x87, 8);
    std::memcpy(&e.sign_exponent, reinterpret_cast<const char*>(&x87) + 8, 2);
    EXPECT_EQ(e.significand, v.significand) << text;
    EXPECT_EQ(e.sign_exponent, v.sign_exponent) << text;
  }
#endif
}

TEST(ConvertReferenceTest, RandomTextsGiveTheNearestExtended) {
  std::mt19937_64 rng(1548);
  for (int i = 0; i < 3000 * Repeat(); ++i) {
    const RandomText t = MakeRandomText(rng);
    ExpectNearest(t.text, t.value);
    if (HasFailure()) return;
  }
}

// The midpoint of two neighbouring extended values as a decimal text, and texts just above and
// below it by one unit of one further decimal.
TEST(ConvertReferenceTest, TiesGoToEvenAndNearTiesGoToTheNearerSide) {
  std::mt19937_64 rng(6532);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int done = 0;
  while (done < 1500 * Repeat()) {
    // (2s + 1) x 2^(e - 1): an integer for e >= 1, else (2s + 1) x 5^k / 10^k with k = 1 - e.
    mpz_class odd(std::to_string(rng() | 0x8000000000000000ULL));
    odd = odd * 2 + 1;
    const int e = pick(-55, 130);
    mpz_class digits = odd;
    long scale = 0;
    if (e >= 1) {
      mpz_mul_2exp(digits.get_mpz_t(), digits.get_mpz_t(), static_cast<unsigned long>(e - 1));
    } else {
      mpz_class five;
      mpz_ui_pow_ui(five.get_mpz_t(), 5, static_cast<unsigned long>(1 - e));
      digits *= five;
      scale = e - 1;
    }
    const int variant = done % 3;  // the tie, just above, just below
    if (variant != 0) {
      digits = digits * 10 + (variant == 1 ? 1 : -1);
      scale -= 1;
    }
    std::string text = digits.get_str();
    if (scale < 0) {
      const auto frac = static_cast<std::size_t>(-scale);
      if (text.size() <= frac) text.insert(0, frac - text.size() + 1, '0');
      text.insert(text.size() - frac, ".");
    }
    if (text.size() > rtl::kConvertTextLimit) continue;
    ++done;
    ExpectNearest(text, DecimalValue(digits.get_str(), scale));
    if (HasFailure()) return;
  }
}

TEST(ConvertReferenceTest, SmallAndHugeExponentsAtTheEdges) {
  for (const char* text :
       {"1E-4951", "2E-4951", "1.8225997659412373012E-4951", "1.8225997659412373013E-4951",
        "3.3621031431120935063E-4932", "3.3621031431120935062E-4932", "9.99999999999999999999E4931",
        "1.18973149535723176505E4932", "1.189731495357231765053E4932", "1E-19", "1E-20", "1E19",
        "18446744073709551615", "18446744073709551616", "18446744073709551617",
        "0.000000000000000000123456789", "99999999999999999999.99999999"}) {
    std::string digits;
    long scale = 0;
    const std::string s = text;
    const std::size_t e = s.find('E');
    const std::string mantissa = s.substr(0, e);
    if (e != std::string::npos) scale = std::stol(s.substr(e + 1));
    const std::size_t point = mantissa.find('.');
    for (char c : mantissa) {
      if (c != '.') digits += c;
    }
    if (point != std::string::npos) scale -= static_cast<long>(mantissa.size() - point - 1);
    ExpectNearest(text, DecimalValue(digits, scale));
  }
}

#if defined(__x86_64__) || defined(__i386__)
TEST(ConvertReferenceTest, G21PrintsAsTheCLibraryDoes) {
  std::mt19937_64 rng(21);
  for (int i = 0; i < 2000; ++i) {
    const RandomText t = MakeRandomText(rng);
    Extended v;
    if (!rtl::TextToFloat(t.text, v, '.')) continue;
    long double x87;
    std::memcpy(&x87, &v.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x87) + 8, &v.sign_exponent, 2);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.21Lg", x87);
    ASSERT_EQ(rtl::FormatExtendedG21(v), expected) << t.text;
  }
}
#endif

TEST(ConvertReferenceTest, G21Examples) {
  Extended v;
  ASSERT_TRUE(rtl::TextToFloat("1548.65", v, '.'));
  EXPECT_EQ(rtl::FormatExtendedG21(v), "1548.65000000000000002");
  EXPECT_EQ(rtl::FormatExtendedG21(Extended{}.Negated()), "-0");
  EXPECT_EQ(rtl::FormatExtendedG21(Extended{}), "0");
  ASSERT_TRUE(rtl::TextToFloat("1E25", v, '.'));
  EXPECT_EQ(rtl::FormatExtendedG21(v), "1e+25");
  ASSERT_TRUE(rtl::TextToFloat("-1.5E-5", v, '.'));
  EXPECT_EQ(rtl::FormatExtendedG21(v), "-1.50000000000000000003e-05");
  ASSERT_TRUE(rtl::TextToFloat("12345678901234567890", v, '.'));  // exact in 64 bits
  EXPECT_EQ(rtl::FormatExtendedG21(v), "12345678901234567890");
  ASSERT_TRUE(rtl::TextToFloat("0.0001", v, '.'));
  EXPECT_EQ(rtl::FormatExtendedG21(v), "0.000100000000000000000001");
}

}  // namespace
