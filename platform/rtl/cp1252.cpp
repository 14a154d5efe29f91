/*
 * Converts between Windows-1252 and UTF-8 by way of Unicode code points. Towards UTF-8, each byte
 * is mapped to a code point and then encoded. The other way, the replacing and the strict
 * conversion share one loop that decodes a sequence, maps it to a byte and handles failure
 * according to the replacement. Both directions read the same table for 0x80 to 0x9F, so they stay
 * inverse to each other.
 */
#include "rtl/cp1252.h"

#include <cstdio>
#include <optional>

namespace rtl {
namespace {

// 0x80..0x9F; everything else is the Latin-1 code point of the same value.
constexpr char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// The one conversion loop: with a REPLACEMENT every bad sequence or character becomes it;
// without one the first is refused.
bool ConvertUtf8ToCp1252(std::string_view utf8, std::optional<char> replacement, std::string& out,
                         std::string& error) {
  // On a refusal OUT keeps the bytes converted before the bad spot.
  out.clear();
  // Each pass consumes at least one byte and appends exactly one, so this reservation is enough.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const Utf8Char ch = DecodeUtf8(utf8.substr(i));
    if (ch.length == 0) {
      if (!replacement) {
        error = "malformed UTF-8 at byte " + std::to_string(i + 1);
        return false;
      }
      // One replacement covers the bad byte and the continuation bytes after it: E2 82 41 becomes
      // the replacement followed by "A".
      out += *replacement;
      ++i;  // resynchronise on the next byte that can start a sequence
      while (i < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[i]))) ++i;
      continue;
    }
    const int byte = UnicodeToCp1252(ch.code_point);
    if (byte < 0) {
      if (!replacement) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", unsigned(ch.code_point));
        error = "the character " + std::string(utf8.substr(i, ch.length)) + " (" + hex +
                ") is not in Windows-1252";
        return false;
      }
      out += *replacement;
    } else {
      out += char(byte);
    }
    i += ch.length;
  }
  return true;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
  return char32_t(b);
}

int UnicodeToCp1252(char32_t c) {
  // 0x80 to 0x9F must go through the table: U+0081 is found there and gives 0x81, while U+0080 is
  // absent and gives -1.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

Utf8Char DecodeUtf8(std::string_view text) {
  if (text.empty()) return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    return {};  // a continuation byte, an overlong lead (0xC0, 0xC1) or past U+10FFFF
  }
  // Must come before the loop, which reads LENGTH bytes without checking the size again.
  if (text.size() < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[k]);
    if (!IsContinuation(b)) return {};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  // Two-byte forms need no test because the leads C0 and C1 are already refused. The upper bound
  // still matters for lead F4: F4 90 80 80 decodes to 0x110000.
  const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
  if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return {};
  return {c, length};
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::size_t Utf8LengthWithoutCutEnd(std::string_view utf8) {
  std::size_t lead = utf8.size();
  for (int back = 0; back < 4 && lead > 0; ++back) {
    const auto b = static_cast<unsigned char>(utf8[--lead]);
    if (IsContinuation(b)) continue;  // look further back for the sequence's first byte
    const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // For "A" E2 82 the lead is at offset 1 and needs three bytes but has two, so the result is 1.
    return utf8.size() - lead < need ? lead : utf8.size();
  }
  // Reached for an empty text, or when only continuation bytes were found in the last four;
  // nothing is cut then.
  return utf8.size();
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8, char replacement) {
  // The error text stays empty, since a replacement rules out both refusals.
  std::string out, unused;
  ConvertUtf8ToCp1252(utf8, replacement, out, unused);
  return out;
}

bool Utf8ToCp1252Strict(std::string_view utf8, std::string& out, std::string& error) {
  return ConvertUtf8ToCp1252(utf8, std::nullopt, out, error);
}

}  // namespace rtl
