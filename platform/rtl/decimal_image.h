// The decimal image of a value: a sign, significant digits d1 d2 ... and an exponent K with the
// value equal to 0.d1d2... x 10^K. Both value-to-text conversions start from it.
#pragma once

#include <cstdint>

#include "rtl/extended.h"
#include "rtl/extended_bits.h"

namespace rtl {

// D for "no limit on the digits after the point".
inline constexpr int kUnlimitedDecimals = 1 << 20;

struct DecimalImage {
  static constexpr int kMaxDigits = 18;
  bool negative = false;  // never set for a zero image
  bool special = false;   // infinity or NaN: none of the fields below apply
  int exponent = 0;       // K; 0 for a zero image
  int count = 0;          // number of digits; 0 is the zero image
  char digits[kMaxDigits] = {};  // the first COUNT hold d1 d2 ...; the rest mean nothing

  bool IsZero() const { return count == 0 && !special; }
};

// The image of VALUE for at most PRECISION significant digits and at most DECIMALS digits after
// the decimal point:
//  1. the magnitude rounded (ties to even) to 18 significant digits, from its exact value;
//  2. that cut to min(PRECISION, DECIMALS + K) digits, half up on the first dropped digit only,
//     a carry out of the first digit leaving the single digit 1 and raising K;
//  3. trailing zeros removed; no digits left (or DECIMALS + K < 0) is the zero image.
// Step 1 works from the exact binary value rather than by scaling in 80-bit arithmetic: for every
// text of up to 18 significant digits both give the text's own digits, and the exact way also
// keeps d1 non-zero for the tiniest denormals.
DecimalImage MakeDecimalImage(Extended value, int precision, int decimals);

// For a finite, non-zero MAGNITUDE: its value rounded (ties to even) to N significant digits
// (1 <= N <= 21) as DIGITS in [10^(N-1), 10^N) and K with magnitude ~ DIGITS x 10^(K-N).
void RoundToSignificantDigits(Extended magnitude, int n, u128& digits, int& k);

}  // namespace rtl
