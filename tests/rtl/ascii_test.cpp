// The ASCII case rules of names: only A-Z and a-z pair up.
#include "rtl/ascii.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_view_literals;

TEST(AsciiCase, OnlyLettersAToZPairUp) {
  struct Case {
    std::string_view a, b;
    bool same;
  };
  const Case cases[] = {
      {"TEdit", "tedit", true},
      {"Form1.Edit1", "FORM1.EDIT1", true},
      {"", "", true},
      {"Edit", "Edit1", false},
      {"[", "{", false},  // 0x5B and 0x7B differ by the case bit, yet are not letters
      {"@", "`", false},
      {"\xC9", "\xE9", false},  // Windows-1252 E-acute in both cases: bytes above 127 stay
      {"a\0b"sv, "A\0B"sv, true},
      {"a\0b"sv, "A\0C"sv, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rtl::SameTextIgnoringAsciiCase(c.a, c.b), c.same) << c.a << " / " << c.b;
  EXPECT_EQ(rtl::AsciiUpperCase("tForm1_z\xE9[`"), "TFORM1_Z\xE9[`");
  EXPECT_EQ(rtl::AsciiLowerCase("TFORM1_Z\xC9@"), "tform1_z\xC9@");
}

}  // namespace
