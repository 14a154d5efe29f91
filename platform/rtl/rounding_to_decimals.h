// The decimal image's two roundings (18 significant digits ties to even, then half up on the
// first dropped digit) for a few decimals of an ordinary amount, straight to a whole number of
// the last decimal's units: what the image quick path and the fixed-decimals writer start from.
#pragma once

#include <cstdint>

#include "rtl/decimal_digits.h"
#include "rtl/extended_bits.h"

namespace rtl {

// The most decimals RoundToDecimalsQuickly takes.
inline constexpr int kMaxQuickDecimals = 8;

// The magnitude of U rounded as MakeDecimalImage(value, 18, DECIMALS) rounds it, as SCALED
// units of 10^-DECIMALS (0 for the zero image), for DECIMALS from 0 to kMaxQuickDecimals. False
// leaves the value to the image's general way: magnitudes of about 10^(14 - DECIMALS) and more,
// below 2^-13, or with a W below (and near) 1; zero, infinities and NaNs too.
//
// Let W = |U| x 10^(DECIMALS+1) = N + fraction with N below 10^15. On that scale the 18-digit
// step rounds to a grid of 10^(digits(N) - 18), at most 10^-3, on which N and N + 1 lie: so it
// gives a value whose integer part is N + 1 when W lies less than half a grid step below N + 1,
// and N otherwise (nearer to W than any other point, and W itself is at least N). The cut is
// then that integer / 10, half up on its last digit. W is never exactly half a step below
// N + 1, so no tie arises: that distance, 1 / (2 x 10^m) with m >= 3, has 5^m in its
// denominator, and N + 1 - W is a whole number of 2^-r.
inline bool RoundToDecimalsQuickly(const UnpackedExtended& u, int decimals,
                                   std::uint64_t& scaled) {
  constexpr std::uint64_t kLimit = 1000000000000000ULL;  // 10^15
  // For N of D digits (1 to 15): the largest N + 1 - W, in units of 2^-64, that lies less than
  // half a grid step below N + 1: 2 x below x 10^(18 - D) < 2^64, so below <= (2^63 - 1) /
  // 10^(18 - D).
  struct HalfSteps {
    std::uint64_t of[16];
    constexpr HalfSteps() : of() {
      for (int d = 1; d <= 15; ++d) of[d] = ((std::uint64_t{1} << 63) - 1) / kPowersOfTen.of[18 - d];
    }
  };
  static constexpr HalfSteps kHalfSteps;
  constexpr std::uint64_t kNear = 0xFFFFFFFFFFFFFFFFULL / 200;  // 0.005 in units of 2^-64
  if (decimals < 0 || decimals > kMaxQuickDecimals) return false;
  const int r = -u.exponent;  // |U| = significand / 2^r
  if (r <= 0 || r > 76) return false;  // keeps the products below within 128 bits
  const u128 product = u128{u.significand} * kPowersOfTen.of[decimals + 1];
  const u128 whole = product >> r;
  if (whole >= kLimit) return false;
  auto t = static_cast<std::uint64_t>(whole);
  if (r <= 64) {
    // |U| of 1/2 and more: W's fraction fits one word, and N is at least 5.
    const std::uint64_t fraction = static_cast<std::uint64_t>(product) << (64 - r);
    const std::uint64_t below = 0 - fraction;  // N + 1 - W, when FRACTION is not 0
    if (fraction != 0 && below <= kNear) {
      if (below <= kHalfSteps.of[DecimalDigitCount(t)]) ++t;
    }
  } else {
    const u128 one = u128{1} << r;
    const u128 below = one - (product & (one - 1));  // N + 1 - W, in units of 2^-r
    if (below * 200 <= one) {  // within 0.005 of N + 1: is it within half a grid step?
      if (t == 0) return false;  // the grid of a W below 1 is finer
      // Half a step is 10^(digits - 18) / 2: compare 2 x (N + 1 - W) x 10^(18 - digits) with 1.
      if (below * 2 * kPowersOfTen.of[18 - DecimalDigitCount(t)] < one) ++t;
    }
  }
  scaled = (t + 5) / 10;  // half up on the last digit
  return true;
}

}  // namespace rtl
