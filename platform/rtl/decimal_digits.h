// Small tools for writing decimal digits of 64-bit integers, shared by the decimal image and the
// fixed-decimals writer: powers of ten, the digit count, and every three-digit group as one word.
#pragma once

#include <bit>
#include <cstdint>

namespace rtl {

// 10^0 to 10^19, every power of ten below 2^64.
struct PowersOfTen {
  std::uint64_t of[20];
  constexpr PowersOfTen() : of() {
    std::uint64_t v = 1;
    for (int i = 0; i < 20; ++i, v *= 10) of[i] = v;
  }
};
inline constexpr PowersOfTen kPowersOfTen;

// The number of decimal digits of V (> 0): bits x log10(2) (1233 / 4096, rounded up) is at most
// one too many, which one comparison corrects.
inline int DecimalDigitCount(std::uint64_t v) {
  const int bits = 64 - __builtin_clzll(v);
  const int estimate = ((bits * 1233) >> 12) + 1;
  return v < kPowersOfTen.of[estimate - 1] ? estimate - 1 : estimate;
}

// Every group "000" to "999" as a 4-byte word whose bytes in memory order are one free byte,
// then the three digits: numbers written from their last digit back, one store per group,
// put a separator in the free byte or overwrite it with the next group.
struct DigitTriples {
  std::uint32_t word[1000];
  constexpr DigitTriples() : word() {
    for (std::uint32_t i = 0; i < 1000; ++i) {
      const std::uint32_t d0 = '0' + i / 100, d1 = '0' + i / 10 % 10, d2 = '0' + i % 10;
      word[i] = std::endian::native == std::endian::little ? d0 << 8 | d1 << 16 | d2 << 24
                                                           : d0 << 16 | d1 << 8 | d2;
    }
  }
};
inline constexpr DigitTriples kDigitTriples;

// C placed in the free byte of a DigitTriples word.
inline constexpr std::uint32_t InFreeByte(char c) {
  const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(c));
  return std::endian::native == std::endian::little ? byte : byte << 24;
}

}  // namespace rtl
