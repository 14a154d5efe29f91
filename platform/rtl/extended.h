// The platform's 80-bit extended floating-point value, in software so that every machine
// (x86-64, aarch64, ...) gets the same bits.
//
// Layout as the x87 stores it: a sign, a 15-bit exponent biased by 16383 and a 64-bit
// significand whose top bit is the explicit integer bit. Arithmetic rounds to nearest, ties to
// even, to 64 significant bits, as the x87 does at its default precision.
#pragma once

#include <cstdint>
#include <string>

namespace rtl {

struct Extended {
  std::uint64_t significand = 0;   // bit 63 is the integer bit; 0 for zero
  std::uint16_t sign_exponent = 0; // bit 15: sign; bits 0..14: biased exponent

  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kMaxExponent = 0x7FFF;  // infinities and NaNs

  static Extended FromDouble(double d);
  static Extended FromInt(std::int64_t v);
  // Rounds to the nearest double, ties to even; magnitudes too large give infinity.
  double ToDouble() const;

  bool SignBit() const { return (sign_exponent & 0x8000) != 0; }
  int BiasedExponent() const { return sign_exponent & 0x7FFF; }
  bool IsZero() const { return significand == 0 && BiasedExponent() == 0; }
  bool IsFinite() const { return BiasedExponent() != kMaxExponent; }
  Extended Negated() const { return Extended{significand, std::uint16_t(sign_exponent ^ 0x8000)}; }
  Extended Abs() const { return Extended{significand, std::uint16_t(sign_exponent & 0x7FFF)}; }
};

// Correctly rounded (nearest, ties to even) extended arithmetic.
Extended Add(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
// Three-way comparison of values; -0 equals +0. NaNs are never produced by the platform.
int Compare(Extended a, Extended b);

inline bool operator==(Extended a, Extended b) { return Compare(a, b) == 0; }
inline bool operator<(Extended a, Extended b) { return Compare(a, b) < 0; }
inline bool operator>=(Extended a, Extended b) { return Compare(a, b) >= 0; }

// The value as C's printf("%.21Lg") prints it: correctly rounded (ties to even) to 21
// significant digits, fixed or exponent form by the %g rules, trailing zeros dropped, "-0" for
// negative zero ("inf"/"nan" for the values the platform never produces).
std::string FormatExtendedG21(Extended value);

}  // namespace rtl
