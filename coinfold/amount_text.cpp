#include "coinfold/amount_text.h"

#include <algorithm>

#include "rtl/float_convert.h"

namespace coinfold {

std::string_view CleanAmountTextInto(std::string_view text, char decimal_separator,
                                     CleanAmountBuffer& buffer) {
  // The kept digits and separator go in after room for the "-0" prefix; more than the limit can
  // never show, so collecting stops there while the walk still looks for a sign.
  char* const body = buffer.chars + 2;
  std::size_t body_length = 0;
  bool sign_seen = false;
  bool separator_seen = false;
  for (const char c : text) {
    if (static_cast<unsigned char>(c - '0') < 10) {
      if (body_length < kAmountTextLimit) body[body_length++] = c;
    } else if (c == decimal_separator) {
      if (!separator_seen && body_length < kAmountTextLimit) body[body_length++] = c;
      separator_seen = true;
    } else if (c == '(' || c == '-') {
      sign_seen = true;
      if (body_length == kAmountTextLimit) break;  // nothing further can change the result
    }
  }

  if (sign_seen) {
    buffer.chars[0] = '-';
    buffer.chars[1] = '0';
    // The prefix pushes a long result past the limit: its last characters are lost.
    return {buffer.chars, std::min(body_length + 2, kAmountTextLimit)};
  }
  if (body_length == 0) {
    body[0] = '0';
    return {body, 1};
  }
  return {body, body_length};
}

std::string CleanAmountText(std::string_view text, char decimal_separator) {
  CleanAmountBuffer buffer;
  return std::string(CleanAmountTextInto(text, decimal_separator, buffer));
}

bool ReadAmountDecimal(std::string_view text, char decimal_separator, AmountDecimal& decimal) {
  // One walk that cleans and reads at once. Leading zeros are counted as digits: an
  // over-cautious test costs only the long way.
  std::uint64_t n = 0;
  int digits = 0;
  int digits_before_separator = -1;  // -1: no separator yet
  bool sign_seen = false;
  for (const char c : text) {
    const auto digit = static_cast<unsigned char>(c - '0');
    if (digit < 10) {
      n = n * 10 + digit;  // wraps only past 19 digits, which then go the long way
      ++digits;
    } else if (c == '(' || c == '-') {
      sign_seen = true;
    } else if (c == decimal_separator && digits_before_separator < 0) {
      digits_before_separator = digits;
    }
  }
  const bool separator_seen = digits_before_separator >= 0;
  const std::size_t clean_length =
      std::size_t(digits) + (separator_seen ? 1 : 0) + (sign_seen ? 2 : 0);
  if (clean_length > rtl::kConvertTextLimit || digits > 19) return false;
  decimal.negative = sign_seen;
  decimal.digits = n;
  decimal.decimals = separator_seen ? digits - digits_before_separator : 0;
  return true;
}

rtl::Extended AmountValue(std::string_view text, char decimal_separator) {
  // The clean text of a usual amount holds a 64-bit integer and a power of ten; anything else
  // takes the two steps as they are.
  AmountDecimal decimal;
  if (ReadAmountDecimal(text, decimal_separator, decimal)) {
    return rtl::DecimalToExtended(decimal.negative, decimal.digits, -decimal.decimals);
  }
  rtl::Extended value;  // stays zero only if a separator that the locale refuses is passed
  CleanAmountBuffer buffer;
  rtl::TextToFloat(CleanAmountTextInto(text, decimal_separator, buffer), value, decimal_separator);
  return value;
}

bool AcceptsTypedCharacter(char c, char decimal_separator) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return false;
  return (c >= '0' && c <= '9') || c == '-' || c == '\b' || c == decimal_separator;
}

rtl::TColor SignColor(rtl::Extended value, rtl::TColor positive, rtl::TColor negative) {
  return value >= rtl::Extended{} ? positive : negative;  // -0 compares equal to 0
}

}  // namespace coinfold
