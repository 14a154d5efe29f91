/*
 * Translates colours to text and back through one name table, so both directions agree on the
 * names. ColorToString searches the table by value and falls back to hex digits. IdentToColor
 * searches it by name, then picks the hex or the decimal parser by the first character. A parser
 * stores its result only once the whole text has passed, so a refused text leaves the caller's
 * colour as it was.
 */
#include "rtl/color.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace rtl {
namespace {

struct ColorName {
  TColor value;
  std::string_view name;
};

// Tried in this order; the first match names the colour.
constexpr std::array<ColorName, 37> kColorNames{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
}};

// Works on byte ranges rather than the C locale, so bytes outside A to Z, accented letters
// included, compare exactly.
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Identifiers compare as the form language compares them: without regard to ASCII case.
bool SameIdentifier(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "$" and one to eight hex digits: the bits of the colour as an unsigned 32-bit number.
bool ParseHexColor(std::string_view digits, TColor& color) {
  // Eight digits fill the 32 bits; a ninth would push the first one out of the shift below.
  if (digits.empty() || digits.size() > 8) return false;
  std::uint32_t bits = 0;
  for (char c : digits) {
    const int d = HexDigitValue(c);
    if (d < 0) return false;
    bits = (bits << 4) | std::uint32_t(d);
  }
  // Bit patterns from $80000000 up become negative colours: "$FFFFFFEA" gives -22, the value
  // ColorToString writes that way.
  color = static_cast<TColor>(bits);
  return true;
}

}  // namespace

// An optional sign and decimal digits within the signed 32-bit range.
bool DecimalToColor(std::string_view text, TColor& color) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Tested after the sign is removed, so a lone "-" or "+" is refused as well as an empty text.
  if (text.empty()) return false;
  // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    // Checking after each digit keeps the magnitude near ten times the limit at most, so the
    // 64-bit sum cannot overflow however long the text is.
    if (magnitude > limit) return false;
  }
  color = static_cast<TColor>(negative ? -magnitude : magnitude);
  return true;
}

std::string ColorToString(TColor color) {
  for (const ColorName& entry : kColorNames) {
    if (entry.value == color) return std::string(entry.name);
  }
  char buffer[16];
  // The unsigned cast gives negative colours their two's complement digits; "$", eight digits and
  // the terminator take 10 of the 16 bytes.
  std::snprintf(buffer, sizeof buffer, "$%08X",
                static_cast<unsigned>(static_cast<std::uint32_t>(color)));
  return buffer;
}

bool IdentToColor(const std::string& text, TColor& color) {
  for (const ColorName& entry : kColorNames) {
    if (SameIdentifier(text, entry.name)) {
      color = entry.value;
      return true;
    }
  }
  if (!text.empty() && text.front() == '$') {
    return ParseHexColor(std::string_view(text).substr(1), color);
  }
  return DecimalToColor(text, color);
}

}  // namespace rtl
