// The decimal image: 18 digits rounded ties to even from the exact value, then the cut to
// min(P, D + K) digits half up on the first dropped digit, with carries and trailing zeros.
#include "rtl/decimal_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "exact_reference.h"
#include "rtl/float_convert.h"

namespace {

using rtl::DecimalImage;
using rtl::Extended;
using rtl::kUnlimitedDecimals;
using rtl::MakeDecimalImage;

Extended Value(const std::string& text) {
  Extended v;
  EXPECT_TRUE(rtl::TextToFloat(text, v, '.')) << text;
  return v;
}

std::string Digits(const DecimalImage& image) { return std::string(image.digits, image.count); }

struct ImageCase {
  const char* text;
  int precision;
  int decimals;
  const char* digits;  // "" for the zero image
  int exponent;
  bool negative;
};

class ImageTest : public testing::TestWithParam<ImageCase> {};

TEST_P(ImageTest, BuildsDigitsAndExponent) {
  const ImageCase& c = GetParam();
  const DecimalImage image = MakeDecimalImage(Value(c.text), c.precision, c.decimals);
  EXPECT_EQ(Digits(image), c.digits) << c.text;
  if (image.count > 0) {
    EXPECT_EQ(image.exponent, c.exponent) << c.text;
  }
  EXPECT_EQ(image.negative, c.negative) << c.text;
}

constexpr int U = kUnlimitedDecimals;

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageTest,
    testing::Values(
        ImageCase{"1548.65", 18, 2, "154865", 4, false},
        ImageCase{"-578.32", 18, 2, "57832", 3, true},
        ImageCase{"0", 18, 2, "", 0, false}, ImageCase{"-0", 15, U, "", 0, false},
        // Half up on the first dropped digit; a carry out of d1 leaves "1".
        ImageCase{"2.675", 18, 2, "268", 1, false}, ImageCase{"999.995", 18, 2, "1", 4, false},
        ImageCase{"-0.005", 18, 2, "1", -1, true}, ImageCase{"-0.004", 18, 2, "", 0, false},
        ImageCase{"0.5", 18, 0, "1", 1, false}, ImageCase{"0.49", 18, 0, "", 0, false},
        ImageCase{"0.05", 18, 0, "", 0, false},  // D + K < 0
        ImageCase{"1.2449", 2, U, "12", 1, false},  // only the first dropped digit counts
        ImageCase{"1.25", 2, U, "13", 1, false}, ImageCase{"1500", 18, 0, "15", 4, false},
        ImageCase{"1234.5", 3, U, "123", 4, false}, ImageCase{"0.0012345", 3, U, "123", -2, false},
        ImageCase{"99999", 3, U, "1", 6, false}, ImageCase{"1E18", 18, 2, "1", 19, false},
        // The 18-digit step rounds ties to even from the exact value.
        ImageCase{"1000000000000000005", 18, U, "1", 19, false},
        ImageCase{"1000000000000000015", 18, U, "100000000000000002", 19, false},
        ImageCase{"1000000000000000025", 18, U, "100000000000000002", 19, false},
        ImageCase{"999999999999999999.5", 18, U, "1", 19, false},
        ImageCase{"123456789012345678", 15, U, "123456789012346", 18, false},
        ImageCase{"0.333333333333333333333", 15, U, "333333333333333", 0, false},
        ImageCase{"1E-4930", 18, U, "1", -4929, false}, ImageCase{"1E4931", 18, U, "1", 4932, false}));

TEST(DecimalImageTest, ImageDigitsAreTheExactValueRoundedTo18Digits) {
  std::mt19937_64 rng(18);
  for (int i = 0; i < 1500; ++i) {
    Extended v{rng() | 0x8000000000000000ULL,
               static_cast<std::uint16_t>(std::uniform_int_distribution<int>(1, 0x7FFE)(rng))};
    const DecimalImage image = MakeDecimalImage(v, 18, kUnlimitedDecimals);
    ASSERT_GT(image.count, 0);
    ASSERT_NE(image.digits[0], '0');
    // |value - 0.d1..d18 x 10^K| <= half a unit of the 18th digit.
    std::string digits = Digits(image);
    digits.append(18 - digits.size(), '0');
    const mpq_class shown = rtl_test::DecimalValue(digits, image.exponent - 18);
    const mpq_class half_unit = rtl_test::DecimalValue("5", image.exponent - 19);
    ASSERT_LE(abs(rtl_test::ExactValue(v) - shown), half_unit) << i;
  }
}

// The cut to a few decimals (which ordinary amounts take a shorter way to) equals the cut rule
// applied by hand to the 18-digit image: amounts as typed, values just beside the halfway
// points of the cut, and random bit patterns.
TEST(DecimalImageTest, CutToDecimalsEqualsTheRuleAppliedToThe18DigitImage) {
  auto by_hand = [](Extended v, int precision, int decimals) {
    const DecimalImage full = MakeDecimalImage(v, 18, kUnlimitedDecimals);
    std::string digits = Digits(full);
    int k = full.exponent;
    const long long keep = std::min<long long>(precision, decimals + static_cast<long long>(k));
    if (full.count == 0 || keep < 0) return std::make_pair(std::string(), 0);
    if (keep < static_cast<long long>(digits.size())) {
      const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
      digits.resize(static_cast<std::size_t>(keep));
      if (up) {
        int i = static_cast<int>(keep) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
          digits = "1";
          ++k;
        } else {
          ++digits[static_cast<std::size_t>(i)];
        }
      }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return std::make_pair(digits, digits.empty() ? 0 : k);
  };
  auto check = [&](Extended v, int precision, int decimals, const std::string& what) {
    const DecimalImage image = MakeDecimalImage(v, precision, decimals);
    const auto [digits, k] = by_hand(v, precision, decimals);
    ASSERT_EQ(Digits(image), digits) << what << " P=" << precision << " D=" << decimals;
    if (!digits.empty()) {
      ASSERT_EQ(image.exponent, k) << what;
      ASSERT_EQ(image.negative, v.SignBit()) << what;
    }
  };
  std::mt19937_64 rng(1865);
  for (int i = 0; i < 20000; ++i) {
    const int decimals = static_cast<int>(rng() % 10);
    const int precision = i % 5 == 0 ? static_cast<int>(rng() % 18) + 1 : 18;
    // An amount with up to 15 digits and up to 4 decimals, or a halfway point of the cut
    // nudged by a few units of the last place, or any bit pattern.
    std::string text = std::to_string(rng() % 1000000000000000ULL);
    const int places = static_cast<int>(rng() % 5);
    if (places > 0 && text.size() > std::size_t(places)) text.insert(text.size() - std::size_t(places), ".");
    if (i % 3 == 1) text = std::to_string(rng() % 100000000) + "." + std::string(std::size_t(decimals), '4') + "5";
    if (rng() % 2) text = "-" + text;
    Extended v = Value(text);
    if (i % 3 == 1 && v.significand > 0x8000000000000010ULL && ~v.significand > 0x10)
      v.significand += static_cast<std::uint64_t>(static_cast<int>(rng() % 7) - 3);
    if (i % 7 == 6)
      v = Extended{rng() | 0x8000000000000000ULL,
                   static_cast<std::uint16_t>(0x3FFF + static_cast<int>(rng() % 120) - 40)};
    check(v, precision, decimals, text);
  }
}

// Any text of up to 18 significant digits comes back digit for digit from its extended value.
TEST(DecimalImageTest, TextsOfUpTo18DigitsSurviveConvertThenImage) {
  std::mt19937_64 rng(2675);
  const char* env = std::getenv("COINFOLD_LONG_SWEEP");
  const int cases = 4000 * (env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 1);
  auto check = [](const std::string& digits, int k) {
    const std::string text = "0." + digits + "E" + std::to_string(k);
    const DecimalImage image = MakeDecimalImage(Value(text), 18, kUnlimitedDecimals);
    std::string expected = digits;
    while (!expected.empty() && expected.back() == '0') expected.pop_back();
    ASSERT_EQ(Digits(image), expected) << text;
    ASSERT_EQ(image.exponent, k) << text;
  };
  for (int i = 0; i < cases; ++i) {
    const int n = std::uniform_int_distribution<int>(1, 18)(rng);
    const int k = i % 4 == 0 ? std::uniform_int_distribution<int>(-4900, 4900)(rng)
                             : std::uniform_int_distribution<int>(-30, 30)(rng);
    check(rtl_test::RandomDigits(rng, n, true), k);
  }
  for (int k : {-4930, -205, -30, -18, -1, 0, 1, 18, 19, 4932}) {
    check("999999999999999999", k);
    check("100000000000000000", k);
    check("100000000000000001", k);
    check("1", k);
  }
}

}  // namespace
