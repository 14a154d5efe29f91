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

// Writes the COUNT decimal digits of V (V < 10^COUNT, leading zeros included).
void WriteDigits(std::uint64_t v, int count, char* out) {
  if (count > 9) {
    WriteNineDigits(static_cast<std::uint32_t>(v % 1000000000), out + count - 9);
    v /= 1000000000;
    count -= 9;
  }
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto small = static_cast<std::uint32_t>(v);
  while (count >= 2) {
    const std::uint32_t pair = small % 100;
    small /= 100;
    out[count - 2] = kPairs[2 * pair];
    out[count - 1] = kPairs[2 * pair + 1];
    count -= 2;
  }
  if (count == 1) out[0] = static_cast<char>('0' + small);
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
  u128 wide = 0;
  int k = 0;
  RoundToSignificantDigits(value, DecimalImage::kMaxDigits, wide, k);
  const auto d = static_cast<std::uint64_t>(wide);  // 18 digits: below 10^18

  const long long keep = std::min<long long>(precision, static_cast<long long>(decimals) + k);
  if (keep < 0) return image;
  // The kept digits as an integer: half up on the first dropped digit only.
  std::uint64_t kept = d;
  int count = DecimalImage::kMaxDigits;
  if (keep < DecimalImage::kMaxDigits) {
    count = static_cast<int>(keep);
    const std::uint64_t with_next = d / static_cast<std::uint64_t>(kPowers.pow10[17 - count]);
    kept = with_next / 10;
    if (with_next % 10 >= 5) {
      ++kept;
      if (kept == static_cast<std::uint64_t>(kPowers.pow10[count])) {  // carry out of d1
        kept = 1;
        count = 1;
        ++k;
      }
    }
  }
  if (kept == 0) return image;
  while (kept % 10 == 0) {  // trailing zeros go
    kept /= 10;
    --count;
  }
  WriteDigits(kept, count, image.digits);
  image.count = count;
  image.exponent = k;
  image.negative = value.SignBit();
  return image;
}

}  // namespace rtl
