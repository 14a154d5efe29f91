// Text to value: the platform's conversion of a decimal text into an extended value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/extended.h"

namespace rtl {

// Only this many characters of a text take part in a conversion; the rest is ignored.
inline constexpr std::size_t kConvertTextLimit = 63;

// Converts TEXT (blanks, sign, digits, the decimal separator, exponent; see the README's number
// rules). Returns false, leaving VALUE alone, when the text is not of that form or overflows.
bool TextToFloat(std::string_view text, Extended& value, char decimal_separator) noexcept;

// The nearest extended to N x 10^SCALE, negated when NEGATIVE (N = 0 gives a signed zero), for
// -19 <= SCALE <= 19: what TextToFloat gives for such a number written out, without reading text.
Extended DecimalToExtended(bool negative, std::uint64_t n, int scale) noexcept;

// As TextToFloat with the locale's decimal separator; raises EConvertError with
// "'TEXT' is not a valid floating point value" on failure.
Extended StrToFloat(std::string_view text);

// The message StrToFloat raises for TEXT.
std::string InvalidFloatMessage(std::string_view text);

}  // namespace rtl
