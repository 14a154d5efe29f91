#include "rtl/escape.h"

#include <cstdint>
#include <cstring>

namespace rtl {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string BadEscape(std::string_view escape) {
  return "bad escape '" + std::string(escape) + "' (use \\\\, \\t, \\n, \\r or \\xHH)";
}

}  // namespace

// Decoding copies the runs between escapes in one append: nearly every text has none.
bool UnescapeText(std::string_view text, std::string& out, std::string& error) {
  out.clear();
  std::size_t i = 0;
  for (;;) {
    const std::size_t backslash = text.find('\\', i);
    out.append(text.data() + i, (backslash == std::string_view::npos ? text.size() : backslash) - i);
    if (backslash == std::string_view::npos) return true;
    i = backslash;
    if (i + 1 == text.size()) {
      error = BadEscape(text.substr(i));
      return false;
    }
    switch (text[i + 1]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        const int high = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        const int low = i + 3 < text.size() ? HexValue(text[i + 3]) : -1;
        if (high < 0 || low < 0) {
          error = BadEscape(text.substr(i, 4));
          return false;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        error = BadEscape(text.substr(i, 2));
        return false;
    }
    i += 2;
  }
}

namespace {
// The bytes AppendEscaped writes as escapes, one flag each.
struct EscapedBytes {
  bool of[256];
  constexpr EscapedBytes() : of() {
    for (int b = 0; b < 256; ++b) of[b] = b < 0x20 || b == 0x7F || b == '\\';
  }
};
constexpr EscapedBytes kEscaped;

bool NeedsEscape(unsigned char byte) { return kEscaped.of[byte]; }
}  // namespace

void AppendEscaped(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + MaxEscapedLength(text.size()));
  out.resize(static_cast<std::size_t>(WriteEscaped(text, out.data() + start) - out.data()));
}

namespace {
// Whether any of the 8 bytes of W is one AppendEscaped escapes: below 0x20, 0x7F or a
// backslash (each test is exact for the word as a whole, which is all that is asked).
bool AnyEscapedByte(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const auto has_zero = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  const bool below_space = ((w - kOnes * 0x20) & ~w & kHighs) != 0;
  return below_space || has_zero(w ^ (kOnes * 0x7F)) || has_zero(w ^ (kOnes * '\\'));
}
}  // namespace

char* WriteEscaped(std::string_view text, char* out) {
  // Eight bytes at a time while none of them needs an escape: nearly every text.
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    if (AnyEscapedByte(w)) break;
    std::memcpy(out, &w, 8);
    out += 8;
  }
  for (const char c : text.substr(i)) {
    const auto byte = static_cast<unsigned char>(c);
    if (!NeedsEscape(byte)) {
      *out++ = c;
      continue;
    }
    *out++ = '\\';
    switch (c) {
      case '\\': *out++ = '\\'; break;
      case '\t': *out++ = 't'; break;
      case '\n': *out++ = 'n'; break;
      case '\r': *out++ = 'r'; break;
      default:
        *out++ = 'x';
        *out++ = kHexDigits[byte >> 4];
        *out++ = kHexDigits[byte & 0xF];
    }
  }
  return out;
}

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(text, out);
  return out;
}

}  // namespace rtl
