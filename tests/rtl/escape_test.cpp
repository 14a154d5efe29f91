/*
 * Checks that text turned into backslash escapes and back keeps its bytes. One helper decodes a
 * field and fails the test if that is refused; the other encodes behind a "[" already in the
 * string, so expected texts begin with that bracket. Both directions are compared with texts
 * written out by hand, then all 256 byte values go through encoding and decoding in turn.
 */
#include "rtl/escape.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using rtl::AppendEscaped;

std::string Unescaped(const std::string& field) {
  std::string out, error;
  EXPECT_TRUE(rtl::UnescapeText(field, out, error)) << field << ": " << error;
  return out;
}

std::string Escaped(const std::string& text) {
  std::string out = "[";  // appends, never replaces
  AppendEscaped(text, out);
  return out;
}

TEST(Escapes, DecodesEveryEscape) {
  EXPECT_EQ(Unescaped(R"(a\\b)"), "a\\b");
  EXPECT_EQ(Unescaped(R"(\t\n\r)"), "\t\n\r");
  // Hex digits are taken in either case. The length 5 is needed because the last decoded byte is
  // NUL, which would otherwise end the expected string early.
  EXPECT_EQ(Unescaped(R"(\x41\x7e\xA0\xff\x00)"), std::string("A~\xA0\xFF\0", 5));
  EXPECT_EQ(Unescaped("plain \xE9 text"), "plain \xE9 text");
  EXPECT_EQ(Unescaped(""), "");
}

TEST(Escapes, RefusesBrokenEscapesWithAMessage) {
  for (const std::string field : {R"(\)", R"(ab\q)", R"(\x)", R"(\x4)", R"(\x4g)", R"(\X41)"}) {
    std::string out, error;
    EXPECT_FALSE(rtl::UnescapeText(field, out, error)) << field;
    EXPECT_NE(error.find("bad escape"), std::string::npos) << field;
  }
  std::string out, error;
  rtl::UnescapeText(R"(1\q2)", out, error);
  // The message quotes just the two characters of the broken escape, not the field around it.
  EXPECT_EQ(error, R"(bad escape '\q' (use \\, \t, \n, \r or \xHH))");
}

TEST(Escapes, EscapesBackslashAndControlBytesOnly) {
  EXPECT_EQ(Escaped("a\\b\tc\nd\re"), R"([a\\b\tc\nd\re)");
  EXPECT_EQ(Escaped(std::string("\0\x01\x1F\x7F", 4)), R"([\x00\x01\x1F\x7F)");
  EXPECT_EQ(Escaped("\x80\xA0\xFF $(1,234.50)"), "[\x80\xA0\xFF $(1,234.50)");
}

// Long texts go eight bytes at a time until a word holds a byte to escape: each such byte,
// and its neighbours that need none (0x1F/0x20, 0x7E/0x80, 0x5B/0x5D), at every place.
TEST(Escapes, AByteToEscapeIsFoundAtEveryPlaceOfALongText) {
  const std::string plain = "\x80\xFF ~ []{}\x7E\x20 ok, fine";  // 20 bytes, none escaped
  for (const auto& [byte, escape] : std::vector<std::pair<char, std::string>>{
           {'\0', "\\x00"}, {'\x1F', "\\x1F"}, {'\x7F', "\\x7F"}, {'\\', "\\\\"}, {'\t', "\\t"}}) {
    // With the added byte the text is 21 long: two whole words and a tail of five. Place 8 starts
    // the second word, and place 20 is the very end.
    for (std::size_t at = 0; at <= plain.size(); ++at) {
      const std::string text = plain.substr(0, at) + byte + plain.substr(at);
      EXPECT_EQ(Escaped(text), "[" + plain.substr(0, at) + escape + plain.substr(at)) << at;
    }
  }
}

TEST(Escapes, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  std::string escaped;
  AppendEscaped(all, escaped);
  EXPECT_EQ(escaped.find_first_of("\t\n\r"), std::string::npos);
  EXPECT_EQ(Unescaped(escaped), all);
}

}  // namespace
