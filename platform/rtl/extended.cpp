#include "rtl/extended.h"

#include <cstring>
#include <utility>

#include "rtl/extended_bits.h"

namespace rtl {

namespace {

constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;

Extended Zero(bool negative) {
  return Extended{0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)};
}

Extended QuietNaN() { return Extended{0xC000000000000000ULL, Extended::kMaxExponent}; }

bool IsNaN(Extended x) {
  return !x.IsFinite() && (x.significand & ~kIntegerBit) != 0;
}

// Treats a zero significand as zero whatever the exponent field says.
bool IsZeroValue(Extended x) { return x.IsFinite() && x.significand == 0; }

// Compares magnitudes of finite or infinite values: (unit exponent, significand) orders
// canonical extended values, denormals included.
int CompareMagnitude(Extended a, Extended b) {
  const bool a_inf = !a.IsFinite(), b_inf = !b.IsFinite();
  if (a_inf || b_inf) return a_inf == b_inf ? 0 : (a_inf ? 1 : -1);
  if (IsZeroValue(a) || IsZeroValue(b)) {
    return IsZeroValue(a) == IsZeroValue(b) ? 0 : (IsZeroValue(a) ? -1 : 1);
  }
  // Bring both to a common form with the top bit set, so unnormal encodings compare by value.
  auto normalise = [](Extended x, std::uint64_t& sig) {
    const UnpackedExtended u = Unpack(x);
    const int shift = __builtin_clzll(u.significand);
    sig = u.significand << shift;
    return u.exponent - shift;
  };
  std::uint64_t sa = 0, sb = 0;
  const int ea = normalise(a, sa), eb = normalise(b, sb);
  if (ea != eb) return ea < eb ? -1 : 1;
  if (sa != sb) return sa < sb ? -1 : 1;
  return 0;
}

}  // namespace

Extended RoundToExtended(bool negative, u128 mantissa, int exponent, bool sticky,
                         bool* overflow) {
  if (overflow != nullptr) *overflow = false;
  if (mantissa == 0) return Zero(negative);  // the sticky part alone is below half a unit
  const int length = BitLength(mantissa);
  int biased = exponent + length - 1 + Extended::kBias;
  // Right shift that puts the unit of the result at bit 0.
  int shift;
  if (biased >= 1) {
    shift = length - 64;
  } else {
    shift = kMinUnitExponent - exponent;
    biased = 0;
  }
  u128 significand;
  if (shift <= 0) {
    significand = mantissa << -shift;  // exact; a sticky part is below half a unit here
  } else {
    bool guard, rest;
    if (shift > 128) {
      significand = 0;
      guard = false;
      rest = true;
    } else if (shift == 128) {
      significand = 0;
      guard = (mantissa >> 127) != 0;
      rest = (mantissa & ((u128{1} << 127) - 1)) != 0 || sticky;
    } else {
      significand = mantissa >> shift;
      guard = ((mantissa >> (shift - 1)) & 1) != 0;
      rest = (mantissa & ((u128{1} << (shift - 1)) - 1)) != 0 || sticky;
    }
    if (guard && (rest || (significand & 1) != 0)) ++significand;
  }
  if (significand >> 64 != 0) {  // rounding carried into a 65th bit
    significand >>= 1;
    ++biased;
  } else if (biased == 0 && (significand & kIntegerBit) != 0) {
    biased = 1;  // a denormal rounded up to the smallest normal
  }
  if (biased >= Extended::kMaxExponent) {
    if (overflow != nullptr) *overflow = true;
    return Infinity(negative);
  }
  return Extended{static_cast<std::uint64_t>(significand),
                  static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased)};
}

Extended Extended::FromDouble(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    if (fraction == 0) return Infinity(negative);
    Extended nan = QuietNaN();
    nan.significand |= fraction << 11;
    if (negative) nan.sign_exponent |= 0x8000;
    return nan;
  }
  if (exponent == 0) return RoundToExtended(negative, fraction, -1074, false);
  return RoundToExtended(negative, fraction | (std::uint64_t{1} << 52), exponent - 1075, false);
}

Extended Extended::FromInt(std::int64_t v) {
  const bool negative = v < 0;
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
  return RoundToExtended(negative, magnitude, 0, false);
}

double Extended::ToDouble() const {
  const std::uint64_t sign = SignBit() ? (std::uint64_t{1} << 63) : 0;
  std::uint64_t bits;
  if (!IsFinite()) {
    bits = sign | (std::uint64_t{0x7FF} << 52);
    if ((significand & ~kIntegerBit) != 0) bits |= (std::uint64_t{1} << 51) | ((significand & ~kIntegerBit) >> 11);
  } else if (significand == 0) {
    bits = sign;
  } else {
    const UnpackedExtended u = Unpack(*this);
    const int length = 64 - __builtin_clzll(u.significand);
    int top = u.exponent + length - 1;  // exponent of the leading bit
    if (top > 1023) {
      bits = sign | (std::uint64_t{0x7FF} << 52);
    } else {
      const bool normal = top >= -1022;
      const int shift = normal ? length - 53 : -1074 - u.exponent;
      std::uint64_t m;
      if (shift <= 0) {
        m = u.significand << -shift;
      } else if (shift > 64) {
        m = 0;  // below half the smallest denormal
      } else {
        m = shift == 64 ? 0 : u.significand >> shift;
        const bool guard = ((u.significand >> (shift - 1)) & 1) != 0;
        const bool rest = shift > 1 && (u.significand & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
        if (guard && (rest || (m & 1) != 0)) ++m;
      }
      if (normal) {
        if (m >> 53 != 0) {
          m >>= 1;
          ++top;
        }
        if (top > 1023) {
          bits = sign | (std::uint64_t{0x7FF} << 52);
        } else {
          bits = sign | (static_cast<std::uint64_t>(top + 1023) << 52) |
                 (m & ((std::uint64_t{1} << 52) - 1));
        }
      } else {
        bits = sign | m;  // a carry to 2^52 becomes the smallest normal by itself
      }
    }
  }
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

Extended Add(Extended a, Extended b) {
  if (IsNaN(a)) return a;
  if (IsNaN(b)) return b;
  if (!a.IsFinite() || !b.IsFinite()) {
    if (!a.IsFinite() && !b.IsFinite() && a.SignBit() != b.SignBit()) return QuietNaN();
    return a.IsFinite() ? b : a;
  }
  if (IsZeroValue(a) && IsZeroValue(b)) return Zero(a.SignBit() && b.SignBit());
  if (IsZeroValue(a)) return RoundToExtended(b.SignBit(), Unpack(b).significand, Unpack(b).exponent, false);
  if (IsZeroValue(b)) return RoundToExtended(a.SignBit(), Unpack(a).significand, Unpack(a).exponent, false);
  if (CompareMagnitude(a, b) < 0) std::swap(a, b);
  const UnpackedExtended ua = Unpack(a), ub = Unpack(b);
  // 63 spare bits below both significands: the sum cannot overflow 128 bits and the rounding
  // sees every bit that matters; bits of B shifted out beyond them are kept as one sticky bit.
  const u128 ma = u128{ua.significand} << 63;
  u128 mb = u128{ub.significand} << 63;
  const int distance = ua.exponent - ub.exponent;  // >= 0 for canonical values
  if (distance >= 127) {
    mb = 1;
  } else if (distance > 0) {
    const bool lost = (mb & ((u128{1} << distance) - 1)) != 0;
    mb = (mb >> distance) | (lost ? 1 : 0);
  } else if (distance < 0) {
    mb = 0;  // cannot happen for canonical values; keeps an odd encoding harmless
  }
  if (a.SignBit() == b.SignBit()) return RoundToExtended(a.SignBit(), ma + mb, ua.exponent - 63, false);
  const u128 difference = ma - mb;
  if (difference == 0) return Zero(false);  // exact cancellation gives +0 when rounding to nearest
  return RoundToExtended(a.SignBit(), difference, ua.exponent - 63, false);
}

Extended Mul(Extended a, Extended b) {
  if (IsNaN(a)) return a;
  if (IsNaN(b)) return b;
  const bool negative = a.SignBit() != b.SignBit();
  if (!a.IsFinite() || !b.IsFinite()) {
    if (IsZeroValue(a) || IsZeroValue(b)) return QuietNaN();
    return Infinity(negative);
  }
  if (IsZeroValue(a) || IsZeroValue(b)) return Zero(negative);
  const UnpackedExtended ua = Unpack(a), ub = Unpack(b);
  return RoundToExtended(negative, u128{ua.significand} * ub.significand, ua.exponent + ub.exponent,
                         false);
}

int Compare(Extended a, Extended b) {
  const bool a_zero = IsZeroValue(a), b_zero = IsZeroValue(b);
  if (a_zero && b_zero) return 0;
  const bool a_neg = a.SignBit() && !a_zero, b_neg = b.SignBit() && !b_zero;
  if (a_neg != b_neg) return a_neg ? -1 : 1;
  const int m = CompareMagnitude(a, b);
  return a_neg ? -m : m;
}

}  // namespace rtl
