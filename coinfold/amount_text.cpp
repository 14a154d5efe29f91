#include "coinfold/amount_text.h"

#include <algorithm>

#include "rtl/float_convert.h"

namespace coinfold {

std::string CleanAmountText(std::string_view text, char decimal_separator) {
  // The digits and the separator kept, without the "-0" prefix; more than the limit can never
  // show, so collecting stops there while the walk still looks for a sign.
  char body[kAmountTextLimit];
  std::size_t body_length = 0;
  bool sign_seen = false;
  bool separator_seen = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (body_length < kAmountTextLimit) body[body_length++] = c;
    } else if (c == '(' || c == '-') {
      sign_seen = true;
      if (body_length == kAmountTextLimit) break;  // nothing further can change the result
    } else if (c == decimal_separator && !separator_seen) {
      separator_seen = true;
      if (body_length < kAmountTextLimit) body[body_length++] = c;
    }
  }

  std::string clean;
  if (sign_seen) {
    clean.reserve(kAmountTextLimit);
    clean = "-0";
    // The prefix pushes a long result past the limit: its last characters are lost.
    clean.append(body, std::min(body_length, kAmountTextLimit - clean.size()));
  } else if (body_length == 0) {
    clean = "0";
  } else {
    clean.assign(body, body_length);
  }
  return clean;
}

rtl::Extended AmountValue(std::string_view text, char decimal_separator) {
  rtl::Extended value;  // stays zero only if a separator that the locale refuses is passed
  rtl::TextToFloat(CleanAmountText(text, decimal_separator), value, decimal_separator);
  return value;
}

rtl::TColor SignColor(rtl::Extended value, rtl::TColor positive, rtl::TColor negative) {
  return value >= rtl::Extended{} ? positive : negative;  // -0 compares equal to 0
}

}  // namespace coinfold
