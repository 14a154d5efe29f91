// Backslash escapes that let any single-byte text travel on one line: "\\" backslash, "\t"
// TAB, "\n" line feed, "\r" carriage return and "\xHH" any byte. The script runner reads them
// in clipboard texts; the state dump writes them into its values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtl {

// Decodes TEXT into OUT (replacing its contents). Returns false and puts a message in ERROR
// for a backslash that starts none of the escapes above.
bool UnescapeText(std::string_view text, std::string& out, std::string& error);

// Appends TEXT to OUT with backslash, TAB, CR, LF and every other byte below 0x20 or 0x7F
// escaped (the others as \xHH with upper-case digits); all other bytes are copied unchanged.
void AppendEscaped(std::string_view text, std::string& out);
// The same escaping into OUT, which has room for MaxEscapedLength(TEXT.size()) bytes; returns
// the end of what was written.
char* WriteEscaped(std::string_view text, char* out);
inline constexpr std::size_t MaxEscapedLength(std::size_t n) { return 4 * n; }  // "\xHH" each
std::string EscapeText(std::string_view text);

}  // namespace rtl
