// The long division of the exact conversions against GMP: quotient and remainder for divisors of
// one limb and of many, quotients up to 128 bits, and limbs at the edges of the estimate
// (all ones, the top bit alone, zero), where the quotient limb is first guessed too large.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "rtl/big_unsigned.h"

namespace {

using rtl::BigUnsigned;
using rtl::u128;

BigUnsigned FromMpz(const mpz_class& v) {
  BigUnsigned b{u128{0}};
  const std::size_t limbs = (mpz_sizeinbase(v.get_mpz_t(), 2) + 31) / 32;
  for (std::size_t i = limbs; i-- > 0;) {
    const mpz_class limb = (v >> (32 * i)) & 0xFFFFFFFFu;
    b.ShiftLeft(32);
    b.AddSmall(static_cast<std::uint32_t>(limb.get_ui()));
  }
  return b;
}

mpz_class FromU128(u128 v) {
  mpz_class high = static_cast<unsigned long>(v >> 64), low = static_cast<unsigned long>(v);
  return high << 64 | low;
}

// Limbs that test the quotient estimate more often than uniform ones would.
std::uint32_t EdgyLimb(std::mt19937_64& rng) {
  switch (rng() % 6) {
    case 0: return 0;
    case 1: return 0xFFFFFFFFu;
    case 2: return 0x80000000u;
    case 3: return 0x7FFFFFFFu;
    case 4: return 1;
    default: return static_cast<std::uint32_t>(rng());
  }
}

mpz_class RandomNumber(std::mt19937_64& rng, int limbs) {
  mpz_class v = 0;
  for (int i = 0; i < limbs; ++i)
    v = v << 32 | mpz_class(static_cast<unsigned long>(EdgyLimb(rng)));
  return v;
}

void ExpectDivision(const mpz_class& n, const mpz_class& d) {
  BigUnsigned numerator = FromMpz(n);
  const u128 quotient = rtl::DivideToU128(numerator, FromMpz(d));
  const mpz_class want_q = n / d, want_r = n % d;
  ASSERT_EQ(FromU128(quotient), want_q) << n.get_str(16) << " / " << d.get_str(16);
  ASSERT_EQ(BigUnsigned::Compare(numerator, FromMpz(want_r)), 0)
      << n.get_str(16) << " % " << d.get_str(16);
}

TEST(BigUnsignedTest, DivisionMatchesGmp) {
  std::mt19937_64 rng(20261224);
  for (int i = 0; i < 20000; ++i) {
    const int divisor_limbs = 1 + int(rng() % 12);
    mpz_class d = RandomNumber(rng, divisor_limbs);
    if (d == 0) d = 1;
    // A quotient of up to 127 bits (the operands' lengths then promise at most 128) and any
    // remainder below the divisor.
    const mpz_class q = RandomNumber(rng, 4) >> (1 + rng() % 127);
    const mpz_class r = RandomNumber(rng, divisor_limbs) % d;
    ExpectDivision(q * d + r, d);
  }
}

TEST(BigUnsignedTest, DivisionEdges) {
  const mpz_class b = mpz_class(1) << 32;
  // The estimate from the top limbs is one too large and the product must be added back.
  ExpectDivision(mpz_class("0x800000000000000000000003"), mpz_class("0x200000000000000000000001"));
  ExpectDivision(mpz_class("0x80000000fffffffe00000000"), mpz_class("0x80000000ffffffff"));
  ExpectDivision(mpz_class("0x7fffffff800000000000000000000000"),
                 mpz_class("0x800000000000000000000001"));
  // Below the divisor, equal to it, a quotient of exactly 128 bits, and a one-limb divisor.
  ExpectDivision(mpz_class(5), mpz_class(7));
  ExpectDivision(b * b * 3 + 1, b * b * 3 + 1);
  ExpectDivision((mpz_class(1) << 128) - 1, mpz_class(1));
  ExpectDivision((mpz_class(1) << 300) + 12345, mpz_class(1) << 173);
  ExpectDivision(mpz_class("123456789012345678901234567890"), mpz_class(10));
}

}  // namespace
