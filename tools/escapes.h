// The escapes of the batch protocol: "\\" backslash, "\t" TAB, "\n" line feed, "\r" carriage
// return and "\xHH" any byte, so that any text fits in one TAB-separated field of one line.
#pragma once

#include <string>
#include <string_view>

namespace coinfold::fmt {

// Decodes FIELD into OUT (replacing its contents). Returns false and puts a message in ERROR
// for a backslash that starts none of the escapes above.
bool UnescapeField(std::string_view field, std::string& out, std::string& error);

// Appends TEXT to OUT with backslash, TAB, CR, LF and every other byte below 0x20 or 0x7F
// escaped; all other bytes are copied as they are.
void AppendEscaped(std::string_view text, std::string& out);

}  // namespace coinfold::fmt
