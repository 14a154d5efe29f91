#include "rtl/float_convert.h"

#include "rtl/big_unsigned.h"
#include "rtl/exceptions.h"
#include "rtl/extended_bits.h"
#include "rtl/locale.h"

namespace rtl {

namespace {

// Exponent digits are taken only while the exponent read so far is below this.
constexpr int kExponentDigitLimit = 500;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number as read: sign x (significant digits as an integer) x 10^scale.
struct DecimalText {
  bool negative = false;
  char digits[kConvertTextLimit];  // leading zeros left out
  int count = 0;
  int scale = 0;
};

// Checks the form of TEXT and collects its number; false when the text is not of that form.
bool ReadDecimalText(std::string_view text, char decimal_separator, DecimalText& out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) out.negative = text[i++] == '-';
  bool any_digit = false;
  bool separator = false;
  int decimals = 0;
  auto take_digit = [&](char c) {
    any_digit = true;
    if (c != '0' || out.count > 0) out.digits[out.count++] = c;
  };
  while (i < n && IsDigit(text[i])) take_digit(text[i++]);
  if (i < n && text[i] == decimal_separator) {
    separator = true;
    ++i;
    while (i < n && IsDigit(text[i])) {
      take_digit(text[i++]);
      ++decimals;
    }
  }
  if (!any_digit && !separator) return false;
  int exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    // A digit left over once the limit is reached is not blank or the end: the text is invalid.
    while (i < n && IsDigit(text[i]) && exponent < kExponentDigitLimit) {
      exponent = exponent * 10 + (text[i++] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;
  // Trailing zeros of the digits go into the scale: the same value, a smaller integer.
  int trailing = 0;
  while (out.count > 0 && out.digits[out.count - 1] == '0') {
    --out.count;
    ++trailing;
  }
  out.scale = exponent - decimals + trailing;
  return true;
}

constexpr std::uint64_t kPow10U64[20] = {1ULL,
                                         10ULL,
                                         100ULL,
                                         1000ULL,
                                         10000ULL,
                                         100000ULL,
                                         1000000ULL,
                                         10000000ULL,
                                         100000000ULL,
                                         1000000000ULL,
                                         10000000000ULL,
                                         100000000000ULL,
                                         1000000000000ULL,
                                         10000000000000ULL,
                                         100000000000000ULL,
                                         1000000000000000ULL,
                                         10000000000000000ULL,
                                         100000000000000000ULL,
                                         1000000000000000000ULL,
                                         10000000000000000000ULL};

// Division by 10^k (k = 1..19) without a divide instruction: the divisor normalised to bit 63
// and its reciprocal floor((2^128 - 1) / divisor) - 2^64, as in Moeller and Granlund,
// "Improved division by invariant integers" (2011), algorithm 4.
struct PowerOfTenDivisor {
  std::uint64_t normalised;
  std::uint64_t reciprocal;
  int shift;  // normalised = 10^k << shift
};

struct PowerOfTenDivisors {
  PowerOfTenDivisor divisor[20];
  constexpr PowerOfTenDivisors() : divisor() {
    for (int k = 1; k < 20; ++k) {
      int shift = 0;
      while ((kPow10U64[k] << shift) >> 63 == 0) ++shift;
      const std::uint64_t d = kPow10U64[k] << shift;
      const u128 all_ones = ~u128{0};
      divisor[k] = {d, static_cast<std::uint64_t>(all_ones / d - (u128{1} << 64)), shift};
    }
  }
};
constexpr PowerOfTenDivisors kDivisors;

// floor((high x 2^64 + low) / d) and its remainder, for high < d and d normalised.
inline std::uint64_t DivideByNormalised(std::uint64_t high, std::uint64_t low,
                                        const PowerOfTenDivisor& d, std::uint64_t& remainder) {
  const u128 estimate = u128{d.reciprocal} * high + ((u128{high} << 64) | low);
  std::uint64_t quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
  const auto fraction = static_cast<std::uint64_t>(estimate);
  std::uint64_t r = low - quotient * d.normalised;  // modulo 2^64
  if (r > fraction) {
    --quotient;
    r += d.normalised;
  }
  if (r >= d.normalised) {
    ++quotient;
    r -= d.normalised;
  }
  remainder = r;
  return quotient;
}

Extended PackNormal(bool negative, std::uint64_t significand, int unit_exponent) {
  return Extended{significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) |
                                                          (unit_exponent + 63 + Extended::kBias))};
}

// The nearest extended to N x 10^SCALE for 0 < N < 2^64 and -19 <= SCALE <= 19.
Extended SmallDecimalToExtended(bool negative, std::uint64_t n, int scale) {
  const int n_shift = __builtin_clzll(n);
  if (scale == 0) return PackNormal(negative, n << n_shift, -n_shift);
  if (scale > 0) return RoundToExtended(negative, u128{n} * kPow10U64[scale], 0, false);
  // N / 10^k = (Nn / Dn) x 2^(d.shift - n_shift) with both normalised to bit 63. Nn x 2^s / Dn
  // lies in [2^63, 2^64) for s = 63 when Nn >= Dn, else s = 64; its quotient is the significand
  // and the remainder against half the divisor decides the rounding exactly.
  const PowerOfTenDivisor& d = kDivisors.divisor[-scale];
  const std::uint64_t nn = n << n_shift;
  const bool at_least = nn >= d.normalised;
  const int s = at_least ? 63 : 64;
  std::uint64_t remainder = 0;
  std::uint64_t q = at_least ? DivideByNormalised(nn >> 1, nn << 63, d, remainder)
                             : DivideByNormalised(nn, 0, d, remainder);
  int unit_exponent = d.shift - n_shift - s;
  const std::uint64_t rest = d.normalised - remainder;
  if (remainder > rest || (remainder == rest && (q & 1) != 0)) {
    if (++q == 0) {  // carried out of 64 bits
      q = 0x8000000000000000ULL;
      ++unit_exponent;
    }
  }
  return PackNormal(negative, q, unit_exponent);
}

// The plain texts an amount field converts ("-01234.56", "970.33", "0"): an optional "-",
// digits, an optional separator and digits, nothing else, at most 19 significant digits and
// 19 decimals. Returns false when the text is anything else, for the general reading.
bool ConvertPlainText(std::string_view text, char decimal_separator, Extended& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p < end && *p == '-') {
    negative = true;
    ++p;
  }
  std::uint64_t n = 0;
  const char* const digits_begin = p;
  while (p < end && *p == '0') ++p;  // leading zeros are not significant
  const char* counted_from = p;
  while (p < end && static_cast<unsigned char>(*p - '0') < 10) n = n * 10 + static_cast<unsigned>(*p++ - '0');
  long significant = p - counted_from;
  bool any = p != digits_begin;
  int decimals = 0;
  if (p < end && *p == decimal_separator) {
    any = true;
    ++p;
    const char* const fraction_begin = p;
    if (significant == 0) {
      while (p < end && *p == '0') ++p;
    }
    counted_from = p;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) n = n * 10 + static_cast<unsigned>(*p++ - '0');
    significant += p - counted_from;
    decimals = static_cast<int>(p - fraction_begin);
  }
  // More than 19 significant digits may have wrapped N; the general reading takes those.
  if (p != end || !any || significant > 19 || decimals > 19) return false;
  if (n == 0) {
    value = Extended{0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)};
  } else {
    value = SmallDecimalToExtended(negative, n, -decimals);
  }
  return true;
}

// The nearest extended to A / B x 2^T, exactly, for any size of A and B.
Extended QuotientToExtended(bool negative, BigUnsigned& a, BigUnsigned& b, int t, bool* overflow) {
  const int e0 = a.BitLength() - b.BitLength() + t;  // the value lies in (2^(e0-1), 2^(e0+1))
  // Unit of the quotient: 67 bits for normal results, two spare bits below the smallest
  // denormal unit otherwise, so that the remainder only ever acts as a sticky bit.
  int unit = e0 - 67;
  if (unit < kMinUnitExponent - 2) unit = kMinUnitExponent - 2;
  if (t - unit >= 0) {
    a.ShiftLeft(t - unit);
  } else {
    b.ShiftLeft(unit - t);
  }
  const u128 quotient = DivideToU128(a, b);
  return RoundToExtended(negative, quotient, unit, !a.IsZero(), overflow);
}

}  // namespace

bool TextToFloat(std::string_view text, Extended& value, char decimal_separator) noexcept {
  text = text.substr(0, kConvertTextLimit);
  if (ConvertPlainText(text, decimal_separator, value)) return true;
  DecimalText number;
  if (!ReadDecimalText(text, decimal_separator, number)) return false;
  if (number.count == 0) {
    value = Extended{0, static_cast<std::uint16_t>(number.negative ? 0x8000 : 0)};
    return true;
  }
  if (number.count <= 19) {
    std::uint64_t n = 0;
    bool fits = true;
    for (int i = 0; i < number.count; ++i) {
      const std::uint64_t digit = static_cast<std::uint64_t>(number.digits[i] - '0');
      if (n > (~std::uint64_t{0} - digit) / 10) {
        fits = false;
        break;
      }
      n = n * 10 + digit;
    }
    if (fits && number.scale >= -19 && number.scale <= 19) {
      value = SmallDecimalToExtended(number.negative, n, number.scale);
      return true;
    }
  }
  // The smallest possible value of this text is 10^(scale + count - 1): far beyond the range
  // means overflow without any arithmetic.
  if (number.scale + number.count - 1 > 4933) return false;
  BigUnsigned a{u128{0}};
  for (int i = 0; i < number.count; ++i) {
    a.MulSmall(10);
    a.AddSmall(static_cast<std::uint32_t>(number.digits[i] - '0'));
  }
  BigUnsigned b{u128{1}};
  if (number.scale >= 0) {
    a.MulPow5(number.scale);
  } else {
    b.MulPow5(-number.scale);
  }
  bool overflow = false;
  const Extended result = QuotientToExtended(number.negative, a, b, number.scale, &overflow);
  if (overflow) return false;
  value = result;
  return true;
}

Extended DecimalToExtended(bool negative, std::uint64_t n, int scale) noexcept {
  if (n == 0) return Extended{0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)};
  return SmallDecimalToExtended(negative, n, scale);
}

std::string InvalidFloatMessage(std::string_view text) {
  std::string message = "'";
  message.append(text);
  message += "' is not a valid floating point value";
  return message;
}

Extended StrToFloat(std::string_view text) {
  Extended value;
  if (!TextToFloat(text, value, LocaleSeparators().decimal)) {
    throw EConvertError(InvalidFloatMessage(text));
  }
  return value;
}

}  // namespace rtl
