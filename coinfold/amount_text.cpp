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

rtl::Extended AmountValue(std::string_view text, char decimal_separator) {
  rtl::Extended value;  // stays zero only if a separator that the locale refuses is passed
  CleanAmountBuffer buffer;
  rtl::TextToFloat(CleanAmountTextInto(text, decimal_separator, buffer), value, decimal_separator);
  return value;
}

rtl::TColor SignColor(rtl::Extended value, rtl::TColor positive, rtl::TColor negative) {
  return value >= rtl::Extended{} ? positive : negative;  // -0 compares equal to 0
}

}  // namespace coinfold
