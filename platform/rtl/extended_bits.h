// Building blocks shared by the extended arithmetic and the number conversions: a 128-bit
// unsigned integer, the exact value of an extended as significand x 2^exponent, and the one
// rounding step that turns an exact binary value into the nearest extended.
#pragma once

#include <cstdint>

#include "rtl/extended.h"

namespace rtl {

__extension__ typedef unsigned __int128 u128;

// Weight of the lowest significand bit of the smallest exponent (denormals and biased 1).
inline constexpr int kMinUnitExponent = 1 - Extended::kBias - 63;  // -16445

// Bits needed to hold V (0 for 0).
inline int BitLength(u128 v) {
  const auto hi = static_cast<std::uint64_t>(v >> 64);
  if (hi != 0) return 128 - __builtin_clzll(hi);
  const auto lo = static_cast<std::uint64_t>(v);
  return lo == 0 ? 0 : 64 - __builtin_clzll(lo);
}

// A finite extended as (-1)^negative x significand x 2^exponent.
struct UnpackedExtended {
  bool negative;
  std::uint64_t significand;
  int exponent;
};

inline UnpackedExtended Unpack(Extended x) {
  const int biased = x.BiasedExponent();
  // Denormals (biased 0) share the unit weight of biased exponent 1.
  return {x.SignBit(), x.significand, (biased == 0 ? 1 : biased) - Extended::kBias - 63};
}

// The nearest extended (ties to even) to (-1)^negative x (mantissa + s) x 2^exponent, where s
// is some value in (0, 1) when STICKY is set and 0 otherwise. When STICKY is set the caller keeps
// at least two bits below the final unit so that s cannot decide the rounding alone. Sets
// *OVERFLOW (if given) and returns infinity when the magnitude rounds beyond the largest finite.
Extended RoundToExtended(bool negative, u128 mantissa, int exponent, bool sticky,
                         bool* overflow = nullptr);

inline Extended Infinity(bool negative) {
  return Extended{0x8000000000000000ULL,
                  static_cast<std::uint16_t>((negative ? 0x8000 : 0) | Extended::kMaxExponent)};
}

}  // namespace rtl
