#include "rtl/decimal_image.h"

#include <algorithm>

#include "rtl/big_unsigned.h"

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
      return {product >> r, fraction < half ? -1 : (fraction == half ? 0 : 1)};
    }
    if (t >= 0 && BitLength(product) + t <= 127) return {product << t, -1};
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
  numerator.ShiftLeft(1);  // twice the remainder against the denominator
  return {quotient, BigUnsigned::Compare(numerator, denominator)};
}

// Writes the 9 decimal digits of V (< 10^9), leading zeros included.
void WriteNineDigits(std::uint32_t v, char* out) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  out[0] = static_cast<char>('0' + v / 100000000);
  v %= 100000000;
  for (int i = 7; i >= 1; i -= 2) {
    const std::uint32_t pair = v % 100;
    v /= 100;
    out[i] = kPairs[2 * pair];
    out[i + 1] = kPairs[2 * pair + 1];
  }
}

}  // namespace

void RoundToSignificantDigits(Extended magnitude, int n, u128& digits, int& k) {
  const UnpackedExtended u = Unpack(magnitude);
  const int top = u.exponent + (63 - __builtin_clzll(u.significand));  // floor(log2)
  // floor(top x log10(2)) + 1, give or take one; the loop below settles it.
  int estimate = ((top * 78913) >> 18) + 1;
  ScaledFloor scaled;
  for (;;) {
    scaled = ScaleExactly(u.significand, u.exponent, n - estimate);
    if (scaled.floor >= kPowers.pow10[n]) {
      ++estimate;
    } else if (scaled.floor < kPowers.pow10[n - 1]) {
      --estimate;
    } else {
      break;
    }
  }
  u128 d = scaled.floor;
  if (scaled.half > 0 || (scaled.half == 0 && (d & 1) != 0)) ++d;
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
  u128 wide = 0;
  int k = 0;
  RoundToSignificantDigits(value, DecimalImage::kMaxDigits, wide, k);
  const auto d = static_cast<std::uint64_t>(wide);
  WriteNineDigits(static_cast<std::uint32_t>(d / 1000000000), image.digits);
  WriteNineDigits(static_cast<std::uint32_t>(d % 1000000000), image.digits + 9);

  const long long keep = std::min<long long>(precision, static_cast<long long>(decimals) + k);
  if (keep < 0) return image;
  int count = DecimalImage::kMaxDigits;
  if (keep < DecimalImage::kMaxDigits) {
    count = static_cast<int>(keep);
    if (image.digits[count] >= '5') {
      int i = count - 1;
      while (i >= 0 && image.digits[i] == '9') --i;
      if (i < 0) {
        image.digits[0] = '1';  // carry out of d1
        count = 1;
        ++k;
      } else {
        ++image.digits[i];
        count = i + 1;  // the nines after it became zeros
      }
    }
  }
  while (count > 0 && image.digits[count - 1] == '0') --count;
  if (count == 0) return image;
  image.count = count;
  image.exponent = k;
  image.negative = value.SignBit();
  return image;
}

}  // namespace rtl
