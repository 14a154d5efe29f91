#include "rtl/escape.h"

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

char* WriteEscaped(std::string_view text, char* out) {
  for (const char c : text) {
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
