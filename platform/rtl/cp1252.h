// Windows-1252, the single-byte text inside the platform and the number engine, and its
// conversions to Unicode and UTF-8 at the edges (glyph lookup, X11 titles and clipboard,
// terminals, the Qt widget).
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// The code point of byte B; the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to themselves (C1 controls), which no font has a glyph for.
char32_t Cp1252ToUnicode(unsigned char b);
// The byte for code point C, or -1 when Windows-1252 has no such character.
int UnicodeToCp1252(char32_t c);

std::string Cp1252ToUtf8(std::string_view text);
// Characters Windows-1252 lacks, and malformed UTF-8 sequences, become REPLACEMENT (the window
// system's default character '?'); none are dropped.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

}  // namespace rtl
