/*
 * Rounds the magnitude once to a 21-digit integer, then lays those digits out in fixed or exponent
 * form according to the decimal exponent; sign, non-finite values and zero are settled first.
 */
#include <string>

#include "rtl/decimal_image.h"
#include "rtl/extended.h"

namespace rtl {

std::string FormatExtendedG21(Extended value) {
  constexpr int kDigits = 21;
  std::string out;
  if (value.SignBit()) out += '-';
  if (!value.IsFinite()) {
    out += (value.significand & 0x7FFFFFFFFFFFFFFFULL) != 0 ? "nan" : "inf";
    return out;
  }
  if (value.significand == 0) return out + "0";

  u128 d = 0;
  int k = 0;
  RoundToSignificantDigits(value.Abs(), kDigits, d, k);
  char digits[kDigits];
  for (int i = kDigits - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + static_cast<int>(d % 10));
    d /= 10;
  }
  int count = kDigits;
  while (count > 1 && digits[count - 1] == '0') --count;

  const int x = k - 1;  // the exponent of d1.d2d3...
  if (x < -4 || x >= kDigits) {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits + 1, count - 1);
    }
    out += 'e';
    out += x < 0 ? '-' : '+';
    std::string e = std::to_string(x < 0 ? -x : x);
    if (e.size() < 2) out += '0';
    out += e;
  } else if (x >= 0) {
    // Trailing zeros were dropped from the count, so integer places beyond it are filled again:
    // 1500 keeps two digits with x = 3 and still prints "1500".
    const int integer_digits = x + 1;
    for (int i = 0; i < integer_digits; ++i) out += i < count ? digits[i] : '0';
    if (count > integer_digits) {
      out += '.';
      out.append(digits + integer_digits, count - integer_digits);
    }
  } else {
    out += "0.";
    // For 2^-12, x is -4, so three zeros precede 244140625, giving "0.000244140625".
    out.append(static_cast<std::size_t>(-x - 1), '0');
    out.append(digits, count);
  }
  return out;
}

}  // namespace rtl
