/*
 * Applies the single-character case rules of the header to whole strings, returning changed copies
 * or comparing in place.
 */
#include "rtl/ascii.h"

#include <algorithm>

namespace rtl {

std::string AsciiLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiToLower(c);
  return out;
}

std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiToUpper(c);
  return out;
}

bool SameTextIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // The sizes are compared first, since equal reads as many characters of B as A has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiToLower(x) == AsciiToLower(y);
         });
}

}  // namespace rtl
