#include "rtl/decimal_image.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "rtl/big_unsigned.h"
#include "rtl/decimal_digits.h"
#include "rtl/rounding_to_decimals.h"

namespace rtl {

namespace {

constexpr u128 Pow10(int n) {
  u128 v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return v;
}

constexpr std::uint64_t Pow5(int n) {
  std::uint64_t v = 1;
  for (int i = 0; i < n; ++i) v *= 5;
  return v;
}

struct PowerTables {
  u128 pow10[23];
  std::uint64_t pow5[28];  // 5^27 is the last below 2^63
  constexpr PowerTables() : pow10(), pow5() {
    for (int i = 0; i < 23; ++i) pow10[i] = Pow10(i);
    for (int i = 0; i < 28; ++i) pow5[i] = Pow5(i);
  }
};
constexpr PowerTables kPowers;

// floor(significand x 2^e2 x 10^s) and where the dropped fraction lies against one half
// (-1 below, 0 exactly half, 1 above).
struct ScaledFloor {
  u128 floor;
  int half;
  bool exact;  // no fraction dropped at all
};

ScaledFloor ScaleExactly(std::uint64_t significand, int e2, int s) {
  const int t = e2 + s;  // 10^s = 5^s x 2^s
  if (s >= 0 && s <= 27) {
    // Fast path: significand x 5^s fits 127 bits, leaving one exact shift.
    const u128 product = u128{significand} * kPowers.pow5[s];
    if (t < 0 && t > -128) {
      const int r = -t;
      const u128 fraction = product & ((u128{1} << r) - 1);
      const u128 half = u128{1} << (r - 1);
      return {product >> r, fraction < half ? -1 : (fraction == half ? 0 : 1), fraction == 0};
    }
    if (t >= 0 && BitLength(product) + t <= 127) return {product << t, -1, true};
  }
  BigUnsigned numerator{u128{significand}};
  BigUnsigned denominator{u128{1}};
  if (s >= 0) {
    numerator.MulPow5(s);
  } else {
    denominator.MulPow5(-s);
  }
  if (t >= 0) {
    numerator.ShiftLeft(t);
  } else {
    denominator.ShiftLeft(-t);
  }
  const u128 quotient = DivideToU128(numerator, denominator);
  const bool exact = numerator.IsZero();
  numerator.ShiftLeft(1);  // twice the remainder against the denominator
  return {quotient, BigUnsigned::Compare(numerator, denominator), exact};
}

// floor(V / 10^M) for M <= 19 by a multiplication: floor(2^64 / 10^M) undershoots the quotient
// by at most one, which one check corrects.
std::uint64_t DivideByPowerOfTen(std::uint64_t v, int m) {
  struct Reciprocals {
    std::uint64_t of[20];
    constexpr Reciprocals() : of() {
      for (int i = 1; i < 20; ++i) of[i] = static_cast<std::uint64_t>((u128{1} << 64) / Pow10(i));
    }
  };
  static constexpr Reciprocals kReciprocals;
  if (m == 0) return v;
  const auto power = static_cast<std::uint64_t>(kPowers.pow10[m]);
  auto q = static_cast<std::uint64_t>((u128{v} * kReciprocals.of[m]) >> 64);
  if (v - q * power >= power) ++q;
  return q;
}

// RoundToSignificantDigits for N = 18 in 64-bit arithmetic, without data-dependent branches
// on the usual path, for magnitudes from about 1E-9 to 1E18 (ordinary amounts); false leaves
// the value to the general way.
bool RoundTo18DigitsQuickly(const UnpackedExtended& u, std::uint64_t& digits, int& k) {
  constexpr std::uint64_t kLow = 100000000000000000ULL;  // 10^17
  constexpr std::uint64_t kHigh = 10 * kLow;             // 10^18
  const int top = u.exponent + (63 - __builtin_clzll(u.significand));
  const int estimate = static_cast<int>((std::int64_t{top} * 1292913986) >> 32) + 1;
  const int s = 18 - estimate;
  const int t = u.exponent + s;
  if (s < 0 || s > 27 || t >= 0 || t <= -128) return false;
  const u128 product = u128{u.significand} * kPowers.pow5[s];
  const int r = -t;
  const u128 whole = product >> r;
  if (whole >> 64 != 0) return false;
  const auto floor = static_cast<std::uint64_t>(whole);
  if (floor < kLow) return false;  // the estimate was one too high: rare
  const u128 fraction = product & ((u128{1} << r) - 1);
  const u128 half = u128{1} << (r - 1);
  // Either the estimate was K (FLOOR has 18 digits) or K - 1 (19 digits, one to drop).
  const bool up_18 = fraction > half || (fraction == half && (floor & 1) != 0);
  const std::uint64_t tenth = floor / 10;
  const std::uint64_t dropped = floor - tenth * 10;
  const bool up_19 = dropped > 5 || (dropped == 5 && (fraction != 0 || (tenth & 1) != 0));
  const bool nineteen = floor >= kHigh;
  std::uint64_t d = nineteen ? tenth + up_19 : floor + up_18;
  k = estimate + (nineteen ? 1 : 0);
  if (d == kHigh) {
    d = kLow;
    ++k;
  }
  digits = d;
  return true;
}

// The 8 decimal digits of V (< 10^8) as 8 characters in one word, in memory order: halves,
// quarters and eighths split in parallel lanes by multiplications (x * 10486 >> 20 is x / 100
// for x < 10^4, x * 103 >> 10 is x / 10 for x < 100).
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint32_t v) {
  const std::uint64_t halves = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
  const std::uint64_t quarters = hundreds | ((halves - hundreds * 100) << 16);
  const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000FULL;
  std::uint64_t digits = (tens | ((quarters - tens * 10) << 8)) + 0x3030303030303030ULL;
  if constexpr (std::endian::native == std::endian::big) digits = __builtin_bswap64(digits);
  return digits;
}

// The number of '0' digits at the end of the eight in WORD (as EightDigits makes them); 8 for
// all of them. In memory order the last digit is the word's most significant byte on a
// little-endian machine, its least significant on a big-endian one.
int TrailingZeroDigits(std::uint64_t word) {
  const std::uint64_t other = word ^ 0x3030303030303030ULL;  // zero bytes where the digit is 0
  if (other == 0) return 8;
  if constexpr (std::endian::native == std::endian::big) return __builtin_ctzll(other) / 8;
  return __builtin_clzll(other) / 8;
}

// The 18 digits of V (< 10^18), leading zeros included; returns how many of them are zeros at
// the end (counted from the digit words, without a division per digit).
[[gnu::always_inline]] inline int WriteEighteenDigits(std::uint64_t v, char* out) {
  const auto top = static_cast<std::uint32_t>(v / 10000000000000000ULL);
  const std::uint64_t rest = v % 10000000000000000ULL;
  out[0] = static_cast<char>('0' + top / 10);
  out[1] = static_cast<char>('0' + top % 10);
  const std::uint64_t middle = EightDigits(static_cast<std::uint32_t>(rest / 100000000));
  const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(rest % 100000000));
  std::memcpy(out + 2, &middle, 8);
  std::memcpy(out + 10, &low, 8);
  int zeros = TrailingZeroDigits(low);
  if (zeros == 8) zeros += TrailingZeroDigits(middle);
  if (zeros == 16) zeros += top % 10 == 0 ? (top == 0 ? 2 : 1) : 0;
  return zeros;
}

// The image for a few DECIMALS of an ordinary amount, from RoundToDecimalsQuickly; PRECISION of
// 15 or more never limits such a value (it has at most 14 digits).
bool FixedDecimalsQuickly(const UnpackedExtended& u, int precision, int decimals,
                          DecimalImage& image) {
  std::uint64_t kept = 0;  // in units of 10^-DECIMALS
  if (precision < 15 || !RoundToDecimalsQuickly(u, decimals, kept)) return false;
  if (kept == 0) return true;  // the zero image
  // The digits: both halves of sixteen at once, shifted in registers so that the last LENGTH
  // come first, and one fixed-size copy (the bytes after them are never read: the image has
  // COUNT digits). The trailing zeros are counted from the words, not read back from memory.
  const int length = DecimalDigitCount(kept);
  const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(kept / 100000000));
  const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(kept % 100000000));
  if constexpr (std::endian::native == std::endian::little) {
    const u128 both = (u128{low} << 64 | high) >> (8 * (16 - length));
    std::memcpy(image.digits, &both, 16);
  } else {
    char sixteen[16];
    std::memcpy(sixteen, &high, 8);
    std::memcpy(sixteen + 8, &low, 8);
    std::memcpy(image.digits, sixteen + 16 - length, static_cast<std::size_t>(length));
  }
  int trailing_zeros = TrailingZeroDigits(low);  // fewer than LENGTH: KEPT is not zero
  if (trailing_zeros == 8) trailing_zeros += TrailingZeroDigits(high);
  image.count = length - trailing_zeros;
  image.exponent = length - decimals;
  image.negative = u.negative;
  return true;
}

}  // namespace

void RoundToSignificantDigits(Extended magnitude, int n, u128& digits, int& k) {
  const UnpackedExtended u = Unpack(magnitude);
  const int top = u.exponent + (63 - __builtin_clzll(u.significand));  // floor(log2)
  // floor(top x log10(2)) + 1 is K or K - 1 (the magnitude lies in [2^top, 2^(top+1))); the
  // multiplier is log10(2) to 10 digits, so the loop below almost never runs twice.
  int estimate = static_cast<int>((std::int64_t{top} * 1292913986) >> 32) + 1;
  ScaledFloor scaled;
  for (;;) {
    scaled = ScaleExactly(u.significand, u.exponent, n - estimate);
    if (scaled.floor < kPowers.pow10[n - 1]) {
      --estimate;
    } else if (scaled.floor >= kPowers.pow10[n + 1]) {
      ++estimate;
    } else {
      break;
    }
  }
  u128 d = scaled.floor;
  if (d >= kPowers.pow10[n]) {
    // One digit too many: drop it, rounding on it and on the fraction beyond.
    u128 dropped;
    if (d >> 64 == 0) {  // the usual case, in cheaper 64-bit arithmetic
      const auto narrow = static_cast<std::uint64_t>(d);
      dropped = narrow % 10;
      d = narrow / 10;
    } else {
      dropped = d % 10;
      d /= 10;
    }
    ++estimate;
    if (dropped > 5 || (dropped == 5 && (!scaled.exact || (d & 1) != 0))) ++d;
  } else if (scaled.half > 0 || (scaled.half == 0 && (d & 1) != 0)) {
    ++d;
  }
  if (d == kPowers.pow10[n]) {
    d = kPowers.pow10[n - 1];
    ++estimate;
  }
  digits = d;
  k = estimate;
}

DecimalImage MakeDecimalImage(Extended value, int precision, int decimals) {
  DecimalImage image;
  if (!value.IsFinite()) {
    image.special = true;
    image.negative = value.SignBit();
    return image;
  }
  if (value.significand == 0) return image;
  const UnpackedExtended unpacked = Unpack(value);
  if (FixedDecimalsQuickly(unpacked, precision, decimals, image)) return image;
  std::uint64_t d = 0;  // 18 digits: below 10^18
  int k = 0;
  if (!RoundTo18DigitsQuickly(unpacked, d, k)) {
    u128 wide = 0;
    RoundToSignificantDigits(value, DecimalImage::kMaxDigits, wide, k);
    d = static_cast<std::uint64_t>(wide);
  }

  const long long keep = std::min<long long>(precision, static_cast<long long>(decimals) + k);
  if (keep < 0) return image;
  int count = keep < DecimalImage::kMaxDigits ? static_cast<int>(keep) : DecimalImage::kMaxDigits;
  WriteEighteenDigits(d, image.digits);
  if (count == DecimalImage::kMaxDigits || image.digits[count] < '5') {
    // Nothing rounds up: the kept digits are D's own first ones (none: the zero image);
    // trailing zeros go.
    if (count == 0) return image;
    while (image.digits[count - 1] == '0') --count;
  } else {
    // The kept digits as an integer, one added for the first dropped digit of five or more.
    std::uint64_t kept = DivideByPowerOfTen(d, 17 - count) / 10 + 1;
    if (kept == static_cast<std::uint64_t>(kPowers.pow10[count])) {  // carry out of d1
      kept = 1;
      count = 1;
      ++k;
    }
    // Scaled up to 18 digits, the kept digits come first and zeros fill the rest; the trailing
    // zeros (of the kept digits too) go.
    count = DecimalImage::kMaxDigits -
            WriteEighteenDigits(kept * static_cast<std::uint64_t>(
                                           kPowers.pow10[DecimalImage::kMaxDigits - count]),
                                image.digits);
  }
  image.count = count;
  image.exponent = k;
  image.negative = value.SignBit();
  return image;
}

}  // namespace rtl
