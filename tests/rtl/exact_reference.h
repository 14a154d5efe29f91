// Exact rational values for checking the number engine: the value of an extended, of a decimal
// text, the neighbouring extended values and a correct-rounding check built on them.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "rtl/extended.h"

namespace rtl_test {

// The exact value of a finite extended.
inline mpq_class ExactValue(rtl::Extended x) {
  const int biased = x.BiasedExponent();
  const int exponent = (biased == 0 ? 1 : biased) - rtl::Extended::kBias - 63;
  mpz_class significand;
  mpz_import(significand.get_mpz_t(), 1, 1, sizeof(std::uint64_t), 0, 0, &x.significand);
  mpq_class value(significand);
  if (exponent >= 0) {
    mpq_mul_2exp(value.get_mpq_t(), value.get_mpq_t(), static_cast<unsigned long>(exponent));
  } else {
    mpq_div_2exp(value.get_mpq_t(), value.get_mpq_t(), static_cast<unsigned long>(-exponent));
  }
  return x.SignBit() ? mpq_class(-value) : value;
}

// The exact value of DIGITS (an unsigned integer text) x 10^SCALE.
inline mpq_class DecimalValue(const std::string& digits, long scale) {
  mpq_class value{mpz_class(digits.empty() ? "0" : digits, 10)};
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
  if (scale >= 0) {
    value *= power;
  } else {
    value /= power;
  }
  value.canonicalize();
  return value;
}

// The next extended of larger magnitude (same sign), or of smaller magnitude.
inline rtl::Extended NextMagnitude(rtl::Extended x) {
  if (x.significand == ~std::uint64_t{0}) {
    return rtl::Extended{0x8000000000000000ULL, static_cast<std::uint16_t>(x.sign_exponent + 1)};
  }
  ++x.significand;
  if (x.BiasedExponent() == 0 && (x.significand >> 63) != 0) x.sign_exponent += 1;
  return x;
}

inline rtl::Extended PreviousMagnitude(rtl::Extended x) {
  if (x.BiasedExponent() > 1 && x.significand == 0x8000000000000000ULL) {
    return rtl::Extended{~std::uint64_t{0}, static_cast<std::uint16_t>(x.sign_exponent - 1)};
  }
  if (x.BiasedExponent() == 1 && x.significand == 0x8000000000000000ULL) {
    return rtl::Extended{0x7FFFFFFFFFFFFFFFULL, static_cast<std::uint16_t>(x.sign_exponent - 1)};
  }
  --x.significand;
  return x;
}

// Half a unit above the largest finite extended: magnitudes from here on round to infinity.
inline mpq_class OverflowThreshold() {
  mpq_class top(mpz_class(1));
  mpq_mul_2exp(top.get_mpq_t(), top.get_mpq_t(), 16384);
  mpq_class half_unit(mpz_class(1));
  mpq_mul_2exp(half_unit.get_mpq_t(), half_unit.get_mpq_t(), 16384 - 65);
  return top - half_unit;
}

// Whether R is the extended nearest to EXACT (ties to the even significand), both non-negative.
inline bool IsNearest(const mpq_class& exact, rtl::Extended r) {
  if (!r.IsFinite()) return false;
  const mpq_class here = ExactValue(r);
  const mpq_class error = abs(exact - here);
  const rtl::Extended up = NextMagnitude(r);
  if (up.IsFinite()) {
    const mpq_class error_up = abs(ExactValue(up) - exact);
    if (error_up < error || (error_up == error && (r.significand & 1) != 0)) return false;
  }
  if (r.significand != 0) {
    const rtl::Extended down = PreviousMagnitude(r);
    const mpq_class error_down = abs(ExactValue(down) - exact);
    if (error_down < error || (error_down == error && (r.significand & 1) != 0)) return false;
  }
  return true;
}

inline std::string RandomDigits(std::mt19937_64& rng, int n, bool leading_nonzero) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const int lowest = (i == 0 && leading_nonzero) ? 1 : 0;
    s += static_cast<char>('0' + std::uniform_int_distribution<int>(lowest, 9)(rng));
  }
  return s;
}

}  // namespace rtl_test
