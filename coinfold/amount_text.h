// The amount-text rules of the amount field, free of any window system: reducing any text to a
// plain signed decimal, reading its value, and picking the sign colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/color.h"
#include "rtl/extended.h"

namespace coinfold {

// Amount texts and patterns are held in at most this many characters.
inline constexpr std::size_t kAmountTextLimit = 255;

// Digits and the first decimal separator are kept; the first "(" or "-" puts "-0" in front;
// everything else is dropped; an empty result is "0"; the result is cut to 255 characters.
std::string CleanAmountText(std::string_view text, char decimal_separator);

// Room for a clean amount text built without allocating: two characters for the "-0" prefix in
// front of the kept digits.
struct CleanAmountBuffer {
  char chars[kAmountTextLimit + 2];
};
// CleanAmountText into BUFFER; the result views BUFFER.
std::string_view CleanAmountTextInto(std::string_view text, char decimal_separator,
                                     CleanAmountBuffer& buffer);

// The extended value of TEXT: cleaned, then converted (never fails).
rtl::Extended AmountValue(std::string_view text, char decimal_separator);

// The number of an amount text as a decimal: -DIGITS x 10^-DECIMALS when NEGATIVE.
struct AmountDecimal {
  bool negative = false;
  std::uint64_t digits = 0;
  int decimals = 0;
};
// TEXT's clean text read as a decimal, for the texts amounts are made of: a clean text within
// the conversion's 63 characters that holds at most 19 digits. AmountValue of such a text is
// the extended nearest to that decimal. False for any other text, with DECIMAL unspecified.
bool ReadAmountDecimal(std::string_view text, char decimal_separator, AmountDecimal& decimal);

// The keystroke filter of an amount field: whether the typed character C may reach the text.
// Digits, "-", BackSpace and the decimal separator pass; letters, blanks, "+", "(", ")", the
// thousands separator, characters from 128 up and every other control character do not.
bool AcceptsTypedCharacter(char c, char decimal_separator);

// POSITIVE for values >= 0 (negative zero included), NEGATIVE otherwise.
rtl::TColor SignColor(rtl::Extended value, rtl::TColor positive, rtl::TColor negative);

}  // namespace coinfold
