// Value to text: the general format and pattern formatting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rtl/extended.h"

namespace rtl {

struct Separators {
  char decimal = '.';
  char thousands = ',';
};

// Results of both conversions are held in at most this many characters.
inline constexpr std::size_t kResultLimit = 255;
// Only this many characters of a pattern take part in formatting.
inline constexpr std::size_t kPatternLimit = 223;

// General format with 15 significant digits ("970.33", "1E15", "1.5E-5", "0").
std::string FloatToStr(Extended value, Separators seps);
std::string FloatToStr(Extended value);  // with the locale separators

// A pattern compiled once ("#,##0.00;(#,##0.00)") and used for any number of values.
class FloatPattern {
 public:
  explicit FloatPattern(std::string_view pattern);
  // Writes at most kResultLimit characters to OUT (which has room for kResultLimit) and returns
  // how many were written.
  std::size_t Format(Extended value, Separators seps, char* out) const;
  std::string Format(Extended value, Separators seps) const;

 private:
  // The compiled sections; no allocation on the format path.
};

// Formats VALUE with PATTERN (at most the first kPatternLimit characters, a NUL ends it earlier).
std::string FormatFloat(std::string_view pattern, Extended value, Separators seps);
std::string FormatFloat(std::string_view pattern, Extended value);  // locale separators

}  // namespace rtl
