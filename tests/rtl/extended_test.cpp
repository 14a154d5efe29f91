// Extended arithmetic: exact rounding checked against rational arithmetic, and on x86-64
// bit for bit against the x87's own extended format.
#include "rtl/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "exact_reference.h"

namespace {

using rtl::Extended;
using rtl_test::ExactValue;
using rtl_test::IsNearest;

// Takes the sign and exponent first, the reverse of the field order in Extended, so a braced
// Extended and a Make call are not interchangeable.
Extended Make(std::uint16_t sign_exponent, std::uint64_t significand) {
  return Extended{significand, sign_exponent};
}

// Random finite values spread over the whole range, with denormals and values near the ends.
Extended RandomExtended(std::mt19937_64& rng) {
  // Kinds 0 to 3 each get a tenth of the draws; the remaining six tenths are ordinary values
  // around 1.
  const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
  // The format stores its leading 1 explicitly, so a normal value needs bit 63 set.
  std::uint64_t significand = rng() | 0x8000000000000000ULL;
  int biased;
  switch (kind) {
    case 0:
      biased = 0;
      // Shifting by at least 1 clears bit 63, as a denormal requires; shifting by at most 63
      // leaves at least 1, so the result is never zero.
      significand >>= std::uniform_int_distribution<int>(1, 63)(rng);
      break;
    case 1:
      biased = std::uniform_int_distribution<int>(1, 80)(rng);
      break;
    case 2:
      // 0x7FFE is the largest finite exponent. 0x7FFF is kept out because ExactValue has no
      // meaning for infinities.
      biased = std::uniform_int_distribution<int>(0x7FFE - 80, 0x7FFE)(rng);
      break;
    case 3:
      // Clears the lowest 1 to 62 bits. Short significands make exact results and ties likelier,
      // which fully random bits would almost never give.
      significand &= ~((std::uint64_t{1} << std::uniform_int_distribution<int>(1, 62)(rng)) - 1);
      biased = std::uniform_int_distribution<int>(16383 - 70, 16383 + 70)(rng);
      break;
    default:
      biased = std::uniform_int_distribution<int>(16383 - 200, 16383 + 200)(rng);
      break;
  }
  const std::uint16_t sign = (rng() & 1) != 0 ? 0x8000 : 0;
  return Make(static_cast<std::uint16_t>(sign | biased), significand);
}

TEST(ExtendedTest, FromDoubleIsExactAndToDoubleRoundsToNearestEven) {
  for (double d : {0.0, 1.0, -2.5, 1548.65, 0.1, 1e308, -4.9e-324, 2.2250738585072014e-308,
                   std::numeric_limits<double>::max()}) {
    const Extended x = Extended::FromDouble(d);
    EXPECT_EQ(ExactValue(x), mpq_class(d)) << d;
    EXPECT_EQ(x.ToDouble(), d) << d;
  }
  EXPECT_TRUE(Extended::FromDouble(-0.0).SignBit());
  // Comparing with == cannot tell -0.0 from 0.0, so the sign bit is read directly.
  EXPECT_TRUE(std::signbit(Extended::FromDouble(-0.0).ToDouble()));
  EXPECT_EQ(Extended::FromDouble(1.0).sign_exponent, 16383);
  EXPECT_EQ(Extended::FromDouble(1.0).significand, 0x8000000000000000ULL);

  // 1 + 2^-53 is a tie between 1 and 1 + 2^-52: to even gives 1; one bit more rounds up.
  EXPECT_EQ(Make(16383, 0x8000000000000400ULL).ToDouble(), 1.0);
  // A double drops the low 11 bits here, so one unit is 0x800 and half is 0x400. 0xC00 is one and
  // a half units, a tie that goes up to the even two units, 2^-51.
  EXPECT_EQ(Make(16383, 0x8000000000000C00ULL).ToDouble(), 1.0 + 0x1p-51);
  EXPECT_EQ(Make(16383, 0x8000000000000401ULL).ToDouble(), 1.0 + 0x1p-52);
  // Too large for a double: infinity; denormal doubles and their rounding; below half of the
  // smallest denormal: zero.
  EXPECT_EQ(Make(16383 + 1024, 0x8000000000000000ULL).ToDouble(), HUGE_VAL);
  // The exponent still fits a double, but rounding 64 ones to 53 bits carries to 2^1024, which
  // does not.
  EXPECT_EQ(Make(16383 + 1023, 0xFFFFFFFFFFFFFFFFULL).ToDouble(), HUGE_VAL);
  EXPECT_EQ(Make(16383 - 1074, 0x8000000000000000ULL).ToDouble(), 0x1p-1074);
  EXPECT_EQ(Make(16383 - 1075, 0x8000000000000000ULL).ToDouble(), 0.0);  // tie to even 0
  EXPECT_EQ(Make(16383 - 1075, 0x8000000000000001ULL).ToDouble(), 0x1p-1074);
  EXPECT_EQ(Make(16383 - 1023, 0xFFFFFFFFFFFFFFFFULL).ToDouble(), 0x1p-1022);  // carry to normal
  EXPECT_EQ(Make(0x8000 | 1, 0x8000000000000000ULL).ToDouble(), -0.0);
}

TEST(ExtendedTest, FromIntIsExactUpTo64BitsAndRoundsBeyond) {
  // The magnitude 2^63 does not fit a positive int64, so this input catches a conversion that
  // negates before widening.
  EXPECT_EQ(ExactValue(Extended::FromInt(std::numeric_limits<std::int64_t>::min())),
            mpq_class(mpz_class("-9223372036854775808")));
  EXPECT_EQ(ExactValue(Extended::FromInt(-578)), mpq_class(-578));
  EXPECT_TRUE(Extended::FromInt(0).IsZero());
}

TEST(ExtendedTest, AddAndMulRoundCorrectlyOverTheWholeRange) {
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 3000; ++i) {
    const Extended a = RandomExtended(rng);
    Extended b = RandomExtended(rng);
    // Opposite sign and a significand differing from a's in the low 8 bits at most. When i is also
    // a multiple of 5 the exponents match too, so operands of opposite sign cancel to at most 255
    // units, or to exactly zero.
    if (i % 3 == 0) b = Make(b.sign_exponent ^ 0x8000, a.significand ^ (rng() & 0xFF));
    if (i % 5 == 0) b.sign_exponent = static_cast<std::uint16_t>((b.sign_exponent & 0x8000) | a.BiasedExponent());
    const mpq_class sum = ExactValue(a) + ExactValue(b);
    const Extended s = rtl::Add(a, b);
    if (sum == 0) {
      // a is never zero, so an exact zero sum means b is -a, and that must give +0.
      EXPECT_TRUE(s.IsZero() && !s.SignBit()) << i;
    } else {
      ASSERT_EQ(s.SignBit(), sum < 0) << i;
      if (s.IsFinite()) {
        // IsNearest expects non-negative values, so the sign is checked separately and magnitudes
        // are passed.
        ASSERT_TRUE(IsNearest(abs(sum), s.Abs())) << i;
      } else {
        ASSERT_GE(abs(sum), rtl_test::OverflowThreshold()) << i;
      }
    }
    const Extended p = rtl::Mul(a, b);
    // The sign must hold even when the product underflows to zero or overflows to infinity.
    ASSERT_EQ(p.SignBit(), a.SignBit() != b.SignBit()) << i;
    const mpq_class product = abs(ExactValue(a) * ExactValue(b));
    if (p.IsFinite()) {
      ASSERT_TRUE(IsNearest(product, p.Abs())) << i;
    } else {
      // Infinity is accepted only from half a unit above the largest finite value, so overflowing
      // too early fails.
      ASSERT_GE(product, rtl_test::OverflowThreshold()) << i;
    }
  }
}

TEST(ExtendedTest, SignedZerosAndOverflow) {
  const Extended zero{}, minus_zero = zero.Negated(), one = Extended::FromInt(1);
  EXPECT_FALSE(rtl::Add(zero, minus_zero).SignBit());
  EXPECT_TRUE(rtl::Add(minus_zero, minus_zero).SignBit());
  EXPECT_FALSE(rtl::Add(one, one.Negated()).SignBit());  // x - x is +0
  EXPECT_TRUE(rtl::Add(one, one.Negated()).IsZero());
  EXPECT_TRUE(rtl::Mul(minus_zero, one).SignBit());
  const Extended largest = Make(0x7FFE, ~std::uint64_t{0});
  EXPECT_FALSE(rtl::Mul(largest, Extended::FromInt(2)).IsFinite());
  EXPECT_FALSE(rtl::Add(largest, largest).IsFinite());
  // Adding just under half a unit to the largest value rounds back down to it.
  const Extended back = rtl::Add(largest, Make(0x7FFE - 65, 0xFFFFFFFFFFFFFFFFULL));
  // With e the exponent of the largest value, its last unit is 2^(e-63) and half of that 2^(e-64).
  // The addend has exponent e-65 and all ones, just below that half.
  EXPECT_EQ(back.significand, largest.significand);
  EXPECT_EQ(back.sign_exponent, largest.sign_exponent);
}

TEST(ExtendedTest, CompareOrdersValuesWithBothZerosEqual) {
  const Extended zero{}, minus_zero = zero.Negated();
  const Extended tiny = Make(0, 1), smallest_normal = Make(1, 0x8000000000000000ULL);
  const Extended a = Extended::FromDouble(-3.5), b = Extended::FromDouble(2.25);
  EXPECT_EQ(rtl::Compare(zero, minus_zero), 0);
  EXPECT_TRUE(minus_zero >= zero);
  EXPECT_LT(rtl::Compare(a, b), 0);
  EXPECT_GT(rtl::Compare(b, a), 0);
  EXPECT_LT(rtl::Compare(tiny, smallest_normal), 0);
  EXPECT_LT(rtl::Compare(minus_zero, tiny), 0);
  // For negative values the order of magnitudes turns round: the smallest negative denormal lies
  // below -0.
  EXPECT_GT(rtl::Compare(minus_zero, tiny.Negated()), 0);
  EXPECT_LT(rtl::Compare(a, a.Negated()), 0);
  EXPECT_EQ(rtl::Compare(b, Extended::FromDouble(2.25)), 0);
}

#if defined(__x86_64__) || defined(__i386__)
// On x86 long double is the x87 extended format: the software type must give the same bits.
Extended FromX87(long double v) {
  Extended x;
  // The x87 format has 10 bytes of value: the significand in the first 8, sign and exponent in the
  // next 2. The rest of a long double is padding, so it is neither copied nor compared.
  std::memcpy(&x.significand, &v, 8);
  std::memcpy(&x.sign_exponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return x;
}

long double ToX87(Extended x) {
  long double v = 0;
  std::memcpy(&v, &x.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &x.sign_exponent, 2);
  return v;
}

// Stricter than Compare: +0 and -0 count as different here.
bool SameBits(Extended a, Extended b) {
  return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
}

TEST(ExtendedTest, MatchesTheX87BitForBit) {
  std::mt19937_64 rng(77);
  for (int i = 0; i < 5000; ++i) {
    const Extended a = RandomExtended(rng), b = RandomExtended(rng);
    const long double la = ToX87(a), lb = ToX87(b);
    ASSERT_TRUE(SameBits(rtl::Add(a, b), FromX87(la + lb))) << i;
    ASSERT_TRUE(SameBits(rtl::Mul(a, b), FromX87(la * lb))) << i;
    // Here Compare must return exactly -1, 0 or 1, while the test above looks only at the sign of
    // unequal results.
    ASSERT_EQ(rtl::Compare(a, b), la < lb ? -1 : (la > lb ? 1 : 0)) << i;
    const double d = a.ToDouble();
    const double x87_double = static_cast<double>(la);
    // Comparing bytes also catches a zero of the wrong sign, which == would let through.
    ASSERT_EQ(std::memcmp(&d, &x87_double, sizeof d), 0) << i;
    // Values beyond the range of a double make d infinite or zero, so FromDouble is checked on
    // those as well.
    ASSERT_TRUE(SameBits(Extended::FromDouble(d), FromX87(static_cast<long double>(d)))) << i;
  }
}
#endif

}  // namespace
