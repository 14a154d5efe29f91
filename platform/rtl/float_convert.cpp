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

// The nearest extended to N x 10^SCALE for N < 2^64 with -19 <= SCALE <= 19: one multiplication,
// or one division whose remainder decides the rounding exactly.
Extended SmallDecimalToExtended(bool negative, std::uint64_t n, int scale) {
  if (scale >= 0) return RoundToExtended(negative, u128{n} * kPow10U64[scale], 0, false);
  const std::uint64_t divisor = kPow10U64[-scale];
  // Shift N so that the quotient has exactly 64 bits: then q + r/divisor is the value in units
  // of its last bit, and r decides the rounding without further bits.
  const int divisor_bits = 64 - __builtin_clzll(divisor);
  const int n_bits = 64 - __builtin_clzll(n);
  int shift = 63 + divisor_bits - n_bits;  // quotient in [2^62, 2^64)
  u128 numerator = u128{n} << shift;
  auto quotient = static_cast<std::uint64_t>(numerator / divisor);
  std::uint64_t remainder = static_cast<std::uint64_t>(numerator - u128{quotient} * divisor);
  if (quotient >> 63 == 0) {
    // One more quotient bit from the remainder.
    const u128 twice = u128{remainder} * 2;
    quotient = quotient * 2 + (twice >= divisor ? 1 : 0);
    remainder = static_cast<std::uint64_t>(twice >= divisor ? twice - divisor : twice);
    ++shift;
  }
  const u128 twice = u128{remainder} * 2;
  u128 significand = quotient;
  if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) ++significand;
  // Exact apart from a carry to 2^64, which RoundToExtended renormalises without loss.
  return RoundToExtended(negative, significand, -shift, false);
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
  DecimalText number;
  if (!ReadDecimalText(text.substr(0, kConvertTextLimit), decimal_separator, number)) return false;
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

std::string InvalidFloatMessage(std::string_view text) {
  std::string message = "'";
  message.append(text);
  message += "' is not a valid floating point value";
  return message;
}

Extended StrToFloat(std::string_view text) {
  Extended value;
  if (!TextToFloat(text, value, DecimalSeparator)) throw EConvertError(InvalidFloatMessage(text));
  return value;
}

}  // namespace rtl
