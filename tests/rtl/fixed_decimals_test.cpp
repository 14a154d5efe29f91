// The fixed-decimals way of the usual amounts: its rounding against the exact value, and its
// texts against the same pattern written through the decimal image, over amounts as typed,
// halfway cents, values a few units of the last place beside them, signs and zeros, the edges
// of the way's range, and the section rules.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "exact_reference.h"
#include "rtl/extended_bits.h"
#include "rtl/float_convert.h"
#include "rtl/float_format.h"
#include "rtl/rounding_to_decimals.h"

namespace {

using rtl::Extended;

Extended Value(const std::string& text) {
  Extended v;
  EXPECT_TRUE(rtl::TextToFloat(text, v, '.')) << text;
  return v;
}

// |V| rounded to 18 significant digits (ties to even) from its exact value, then cut to
// DECIMALS half up on the first dropped digit, in units of 10^-DECIMALS.
mpz_class ExactlyRounded(Extended v, int decimals) {
  const mpq_class x = abs(rtl_test::ExactValue(v));
  long k = 0;  // 10^(k-1) <= x < 10^k
  while (x >= rtl_test::DecimalValue("1", k)) ++k;
  while (x < rtl_test::DecimalValue("1", k - 1)) --k;
  const mpq_class scaled = x / rtl_test::DecimalValue("1", k - 18);
  mpz_class r = scaled.get_num() / scaled.get_den();  // floor
  const mpq_class rest = scaled - mpq_class(r);
  if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && r % 2 != 0)) ++r;
  const long dropped = 18 - k - decimals;  // digits of R below 10^-DECIMALS
  if (dropped <= 0) return r * mpz_class(rtl_test::DecimalValue("1", -dropped).get_num());
  const mpz_class unit = rtl_test::DecimalValue("1", dropped - 1).get_num();
  const mpz_class first_dropped = (r / unit) % 10;
  return r / (unit * 10) + (first_dropped >= 5 ? 1 : 0);
}

// Amounts as people type them, halfway cents, and both nudged by a few units of the last
// place; the edges of the quick rounding's range (1/2, 2^-13, 10^(14 - D)) and of 18 digits.
std::vector<Extended> Amounts(std::mt19937_64& rng, int count) {
  std::vector<Extended> values;
  for (const char* text :
       {"2.675", "999.995", "0.005", "-0.005", "-0.004", "0.5", "0.49999999", "0.50000001",
        "0.0001220703125", "0.000122", "0.000123", "99999999999.995", "99999999999999.5",
        "999999999999.99", "1000000000000", "123456789012345.678", "999999999999999999.5",
        "1E18", "-1234567.891", "1548.65", "-578.32", "970.33", "12.3", "15.5", "5"}) {
    values.push_back(Value(text));
  }
  for (int i = 0; i < count; ++i) {
    std::string text;
    switch (i % 4) {
      case 0:  // cents
        text = std::to_string(rng() % 100000000000ULL) + "." + std::to_string(rng() % 100);
        break;
      case 1:  // a halfway point of 0 to 8 decimals
        text = std::to_string(rng() % 10000000) + "." +
               std::to_string(rng() % 100000000).substr(0, rng() % 9) + "5";
        break;
      case 2:  // any magnitude from 1E-6 to 1E16, up to 18 digits
        text = "0." + rtl_test::RandomDigits(rng, 1 + static_cast<int>(rng() % 18), true) + "E" +
               std::to_string(static_cast<int>(rng() % 23) - 6);
        break;
      default:  // small amounts
        text = "0.00" + std::to_string(rng() % 100000);
        break;
    }
    if (rng() % 2 != 0) text = "-" + text;
    Extended v = Value(text);
    if (rng() % 2 != 0 && v.significand > 0x8000000000000008ULL && ~v.significand > 8) {
      v.significand += static_cast<std::uint64_t>(static_cast<int>(rng() % 9) - 4);
    }
    values.push_back(v);
  }
  return values;
}

TEST(FixedDecimalsTest, QuickRoundingIsTheExactTwoRoundings) {
  std::mt19937_64 rng(2675);
  int taken = 0;
  for (const Extended v : Amounts(rng, 6000)) {
    for (int decimals = 0; decimals <= rtl::kMaxQuickDecimals; ++decimals) {
      std::uint64_t scaled = 0;
      if (!rtl::RoundToDecimalsQuickly(rtl::Unpack(v), decimals, scaled)) continue;
      ++taken;
      ASSERT_EQ(mpz_class(std::to_string(scaled)), ExactlyRounded(v, decimals))
          << rtl::FormatExtendedG21(v) << " to " << decimals << " decimals";
    }
  }
  EXPECT_GT(taken, 40000);  // most of the amounts take the quick way
}

// Pattern by pattern, the fixed-decimals way (Format) gives exactly what the decimal image
// gives, whichever section a value ends in; the zero section and the sign rules included.
TEST(FixedDecimalsTest, FormatEqualsTheWayThroughTheDecimalImage) {
  const char* patterns[] = {
      "#,##0.00;(#,##0.00)", "0.00;(0.00)", "$#,##0.00;($#,##0.00)", "0.00", "#,##0",
      "0,000", "#.##", "0.#0", ".00", "0000.00", "0.00;", ";(0.00)", "0.00;(0.00);zero",
      "#,##0.00;;'nil'", "#,##0.00 USD;-#,##0.00 USD", "0.00000000", "#,##0.000000##",
      "0.000000000", "000000000000000.0", "0000000000000000", "'a long text before'0.00",
      "#,##0.00;(#,##0.00);", "\"$\"#,##0.0;\"-$\"#,##0.0"};
  std::mt19937_64 rng(1548);
  const std::vector<Extended> values = [&] {
    std::vector<Extended> v = Amounts(rng, 3000);
    v.push_back(Extended{});                   // 0
    v.push_back(Extended{}.Negated());         // -0
    v.push_back(Extended{0, 0x3FFF});          // an unnormal zero
    v.push_back(rtl::Infinity(true));
    return v;
  }();
  const rtl::Separators seps[] = {{'.', ','}, {',', '.'}, {'.', '\0'}};
  char fast[rtl::kResultLimit];
  char exact[rtl::kResultLimit];
  for (const char* text : patterns) {
    const rtl::FloatPattern pattern(text);
    for (const Extended v : values) {
      for (const rtl::Separators s : seps) {
        const std::size_t n = pattern.Format(v, s, fast);
        const std::size_t m = pattern.FormatWithoutFixedDecimals(v, s, exact);
        ASSERT_EQ(std::string(fast, n), std::string(exact, m))
            << text << " with " << rtl::FormatExtendedG21(v);
      }
    }
  }
}

}  // namespace
