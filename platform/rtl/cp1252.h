// Windows-1252, the single-byte text inside the platform and the number engine, and its
// conversions to Unicode and UTF-8 at the edges (glyph lookup, X11 titles and clipboard,
// terminals, scripts, the Qt widget). One UTF-8 decoder serves both ways of meeting bad input:
// replacing it (what arrives from outside at run time) or refusing it (a script, which is
// checked before it runs).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtl {

// The code point of byte B; the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to themselves (C1 controls), which no font has a glyph for.
char32_t Cp1252ToUnicode(unsigned char b);
// The byte for code point C, or -1 when Windows-1252 has no such character.
int UnicodeToCp1252(char32_t c);

// The UTF-8 sequence at the front of TEXT: its code point and its length in bytes. The length
// is 0 when TEXT is empty or the sequence malformed (a stray continuation byte, a truncated
// sequence, an overlong form, a surrogate, or a code point past U+10FFFF).
struct Utf8Char {
  char32_t code_point = 0;
  std::size_t length = 0;
};
Utf8Char DecodeUtf8(std::string_view text);
// Appends the UTF-8 form of C (at most U+10FFFF) to OUT.
void AppendUtf8(std::string& out, char32_t c);
// The length of UTF8 without a last sequence that lost its end, as a text cut at a byte limit
// may end; a complete text keeps its length.
std::size_t Utf8LengthWithoutCutEnd(std::string_view utf8);

std::string Cp1252ToUtf8(std::string_view text);
// Characters Windows-1252 lacks, and malformed UTF-8 sequences, become REPLACEMENT (the window
// system's default character '?'); none are dropped.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');
// The same conversion refusing what the other replaces: false with ERROR naming the first
// malformed sequence ("malformed UTF-8 at byte N", counted from 1) or the first character that
// Windows-1252 lacks.
bool Utf8ToCp1252Strict(std::string_view utf8, std::string& out, std::string& error);

}  // namespace rtl
