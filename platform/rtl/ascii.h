// Case rules for names: class names, property and component names, profile sections and keys,
// font faces. Only A-Z and a-z pair up; every other byte is itself. They never look at the C
// locale, which the terminal display sets from the environment.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

constexpr char AsciiToLower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
constexpr char AsciiToUpper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string AsciiLowerCase(std::string_view text);
std::string AsciiUpperCase(std::string_view text);

// A and B are equal once A-Z and a-z are taken as the same letters.
bool SameTextIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace rtl
