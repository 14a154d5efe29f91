// Windows-1252 and UTF-8: the tables, the decoder, and the replacing and the refusing
// conversions.
#include "rtl/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252Test, RoundTripsThroughUtf8) {
  std::string all;
  // An int counter is needed because a char could not reach 256. Byte 0 is left out; the other 255
  // include those to which Windows-1252 assigns no character, such as 0x81, and these must survive
  // the round trip too.
  for (int b = 1; b < 256; ++b) all += char(b);
  EXPECT_EQ(rtl::Utf8ToCp1252(rtl::Cp1252ToUtf8(all)), all);
  // The round trip shows only that the two functions undo each other; this fixes the actual UTF-8
  // bytes.
  EXPECT_EQ(rtl::Cp1252ToUtf8("\x80 \xE9"), "\xE2\x82\xAC \xC3\xA9");  // euro, e-acute
}

TEST(Cp1252Test, UnmappableAndMalformedBecomeTheDefaultCharacter) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  // A bad sequence yields one question mark as a whole, not one per byte: the three bytes ED A0 80
  // become a single mark, and the z after them is kept.
  const Case cases[] = {
      {"1\xE2\x82\xAC", "1\x80"},   // euro maps into 0x80..0x9F
      {"\xE4\xB8\xAD!", "?!"},      // a CJK character: not in Windows-1252
      {"\xF0\x9F\x98\x80x", "?x"},  // outside the BMP
      {"a\xC3", "a?"},              // truncated sequence
      {"\xC0\xAF", "?"},            // overlong '/'
      {"\xED\xA0\x80z", "?z"},      // a surrogate
      {"\x80z", "?z"},              // stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(Cp1252Test, StrictConversionRefusesWhatTheOtherReplaces) {
  struct Case {
    const char* utf8;
    const char* error;  // "" when it converts
  };
  // Byte positions in the messages count from 1 and name the start of the bad sequence: in
  // "abc\xC3" the lone C3 is byte 4. A well-formed character outside the code page is reported by
  // its code point instead.
  const Case cases[] = {
      {"1\xE2\x82\xAC \xC3\xA9", ""},
      {"ab\xE4\xB8\xAD", "the character \xE4\xB8\xAD (U+4E2D) is not in Windows-1252"},
      {"\xF0\x9F\x98\x80", "the character \xF0\x9F\x98\x80 (U+1F600) is not in Windows-1252"},
      {"abc\xC3", "malformed UTF-8 at byte 4"},
      {"\xC0\xAF", "malformed UTF-8 at byte 1"},
      {"x\xED\xA0\x80", "malformed UTF-8 at byte 2"},
      {"\x80", "malformed UTF-8 at byte 1"},
      {"\xF4\x90\x80\x80", "malformed UTF-8 at byte 1"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    std::string out, error;
    const bool ok = rtl::Utf8ToCp1252Strict(c.utf8, out, error);
    EXPECT_EQ(ok, *c.error == '\0') << c.utf8;
    EXPECT_EQ(error, c.error) << c.utf8;
    if (ok) {
      // The output is compared only on success, where the strict and the replacing conversion must
      // agree.
      EXPECT_EQ(out, rtl::Utf8ToCp1252(c.utf8));
    }
  }
}

TEST(Cp1252Test, DecodeAndAppendAgreeOnEveryLength) {
  for (const char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
    std::string utf8;
    rtl::AppendUtf8(utf8, c);
    // The trailing z shows that the decoder stops at the end of the sequence; the five characters
    // take 1, 2, 3, 4 and 4 bytes.
    const rtl::Utf8Char decoded = rtl::DecodeUtf8(utf8 + "z");
    EXPECT_EQ(decoded.code_point, c);
    EXPECT_EQ(decoded.length, utf8.size());
  }
  // Length 0 stands for empty as well as malformed input, so a loop that advances by the length
  // must handle 0 itself or it would never move on.
  EXPECT_EQ(rtl::DecodeUtf8("").length, 0u);
  EXPECT_EQ(rtl::DecodeUtf8("\xE2\x82").length, 0u);  // truncated
}

TEST(Cp1252Test, ACutEndIsDroppedAndACompleteTextKept) {
  struct Case {
    const char* utf8;
    std::size_t length;
  };
  // Lengths are in bytes. Only an unfinished last sequence is cut: "a\xE2\x82" lacks its third
  // byte and shrinks to 1, while the complete euro sign keeps all 4.
  const Case cases[] = {
      {"", 0},
      {"ab", 2},
      {"a\xC3\xA9", 3},
      {"a\xC3", 1},
      {"a\xE2\x82", 1},
      {"a\xE2\x82\xAC", 4},
      {"\xF0\x9F\x98", 0},
      {"\xF0\x9F\x98\x80", 4},
      {"a\x80\x80\x80\x80", 5},  // no first byte within a sequence's reach: left alone
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::Utf8LengthWithoutCutEnd(c.utf8), c.length) << c.utf8;
}

}  // namespace
