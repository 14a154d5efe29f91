// Pattern formatting: the display table of the amount field, the further pattern examples,
// sections, quotes, scientific sections, the 223-character pattern window and the 255-character
// result.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "rtl/float_convert.h"
#include "rtl/float_format.h"

namespace {

using rtl::Extended;
using rtl::FormatFloat;

// The first field is the decimal separator and the second the thousands separator. Patterns are
// written with "." and "," under either pair; these two constants only decide which characters
// come out.
constexpr rtl::Separators kDot{'.', ','};
constexpr rtl::Separators kComma{',', '.'};

// Reads the text with "." whatever separators a test formats with, so the tables always use a
// point. EXPECT_TRUE does not stop the test: a rejected text is reported by its spelling and the
// run goes on.
Extended Value(const char* text) {
  Extended v;
  EXPECT_TRUE(rtl::TextToFloat(text, v, '.')) << text;
  return v;
}

// The amount field's display table: one value under the four patterns.
struct DisplayRow {
  const char* value;
  const char* grouped;   // "#,##0.00;(#,##0.00)"
  const char* plain;     // "0.00;(0.00)"
  const char* currency;  // "$#,##0.00;($#,##0.00)"
  const char* general;   // ""
};

class DisplayTableTest : public testing::TestWithParam<DisplayRow> {};

// Each row runs all four checks even when one fails, since EXPECT_EQ does not return. The empty
// pattern in the last check asks for the general format, which keeps the digits that the two-place
// patterns round away.
TEST_P(DisplayTableTest, FormatsUnderEachPattern) {
  const DisplayRow& r = GetParam();
  const Extended v = Value(r.value);
  EXPECT_EQ(FormatFloat("#,##0.00;(#,##0.00)", v, kDot), r.grouped) << r.value;
  EXPECT_EQ(FormatFloat("0.00;(0.00)", v, kDot), r.plain) << r.value;
  EXPECT_EQ(FormatFloat("$#,##0.00;($#,##0.00)", v, kDot), r.currency) << r.value;
  EXPECT_EQ(FormatFloat("", v, kDot), r.general) << r.value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayTableTest,
    testing::Values(
        DisplayRow{"1548.65", "1,548.65", "1548.65", "$1,548.65", "1548.65"},
        DisplayRow{"-578.32", "(578.32)", "(578.32)", "($578.32)", "-578.32"},
        DisplayRow{"970.33", "970.33", "970.33", "$970.33", "970.33"},
        DisplayRow{"0", "0.00", "0.00", "$0.00", "0"},
        DisplayRow{"-0", "0.00", "0.00", "$0.00", "0"},
        DisplayRow{"-0.004", "0.00", "0.00", "$0.00", "-0.004"},
        DisplayRow{"-0.005", "(0.01)", "(0.01)", "($0.01)", "-0.005"},
        DisplayRow{"2.675", "2.68", "2.68", "$2.68", "2.675"},
        DisplayRow{"999.995", "1,000.00", "1000.00", "$1,000.00", "999.995"},
        DisplayRow{"1234567.891", "1,234,567.89", "1234567.89", "$1,234,567.89", "1234567.891"},
        DisplayRow{"1E18", "1E18", "1E18", "1E18", "1E18"}));

struct PatternCase {
  const char* pattern;
  const char* value;
  const char* result;
};

class PatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, Formats) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(FormatFloat(c.pattern, Value(c.value), kDot), c.result)
      << '"' << c.pattern << "\" with " << c.value;
}

// An empty section has two fallbacks. In "0.00;" the second is empty, so -5 uses the first with a
// minus put before it. In ";(0.00)" the first is empty, so 5 comes out in the general format;
// -0.004 rounds to zero, goes to that same first section and therefore shows as "-0.004". An
// automatic minus stands before leading literals, as in "-$5.00". Integer digits beyond the
// placeholders are still written, so ".00" shows 15.5 as "15.50".
INSTANTIATE_TEST_SUITE_P(
    Examples, PatternTest,
    testing::Values(
        PatternCase{"#,##0", "1548.65", "1,549"}, PatternCase{"0,000", "5", "0,005"},
        PatternCase{"#.##", "0", ""}, PatternCase{"0.#0", "1.5", "1.50"},
        PatternCase{".00", "15.5", "15.50"}, PatternCase{"0000.00", "12.3", "0012.30"},
        PatternCase{"0.00;", "-5", "-5.00"}, PatternCase{";(0.00)", "5", "5"},
        PatternCase{";(0.00)", "-5", "(5.00)"}, PatternCase{"0.00E+00", "1234.5", "1.23E+03"},
        PatternCase{"0.00E-00", "0.0012345", "1.23E-03"},
        PatternCase{"0.00E-00", "1234.5", "1.23E03"}, PatternCase{"0.00 USD", "12", "12.00 USD"},
        PatternCase{";(0.00)", "-0.004", "-0.004"}, PatternCase{"$0.00", "-5", "-$5.00"},
        PatternCase{"0.00;(0.00)", "-0.004", "0.00"}));

// A ";" inside quotes does not separate sections, and a fourth section is ignored. 0.00001 becomes
// 0.00 in the first section, so the third one formats it, here with four places. A section chosen
// for negative values gets no automatic minus: -5 under the second section "x" is just "x", while
// under the single section "abc" it is "-abc".
INSTANTIATE_TEST_SUITE_P(
    Sections, PatternTest,
    testing::Values(
        // Positive zero exactly takes the third section; the sign bit the second; a zero image
        // the third when it is there, else the first without sign.
        PatternCase{"0.00;(0.00);zero", "0", "zero"}, PatternCase{"0.00;(0.00);zero", "-0", "zero"},
        PatternCase{"0.00;(0.00);zero", "0.004", "zero"},
        PatternCase{"0.00;(0.00);zero", "-0.004", "zero"},
        PatternCase{"0.00;(0.00);zero", "-0.005", "(0.01)"},
        PatternCase{"0.00;(0.00);", "0", "0.00"}, PatternCase{"0.00;;", "-5", "-5.00"},
        PatternCase{"0.00;(0.00);0.0000", "0.00001", "0.0000"},
        PatternCase{"0.00;(0.00);z;ignored", "0", "z"},
        PatternCase{";;zero", "5", "5"}, PatternCase{";;zero", "0", "zero"},
        PatternCase{";", "-2.5", "-2.5"}, PatternCase{"'a;b'0;x", "5", "a;b5"},
        PatternCase{"\"a;b\"0;x", "-5", "x"}, PatternCase{"abc", "-5", "-abc"}));

// A "," anywhere in the section, even after the point, turns on grouping by threes, so "0,0.0,0"
// shows 1234.5 as "1,234.50". A second "." is skipped: "0.0.0" means two decimals. "#" drops zeros
// that are not needed, so 0.4 under "#" is empty. The 1E18 limit applies to the rounded value:
// 999999999999999999 still follows the pattern, and half more rounds up to 1E18 and leaves it.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, PatternTest,
    testing::Values(
        PatternCase{"0", "123456", "123456"}, PatternCase{"#,##0", "1234567", "1,234,567"},
        PatternCase{"#", "0.4", ""}, PatternCase{"0", "0.5", "1"}, PatternCase{"#", "0", ""},
        PatternCase{"00.0", "-1.25", "-01.3"}, PatternCase{"0.0000", "0.001", "0.0010"},
        PatternCase{".00", "0.05", ".05"}, PatternCase{"#,###.##", "1234567.891", "1,234,567.89"},
        PatternCase{"0,0.0,0", "1234.5", "1,234.50"}, PatternCase{"#0.##", "3.1", "3.1"},
        PatternCase{"##.##", "0.25", ".25"}, PatternCase{"0.00", "100000000000000000", "100000000000000000.00"},
        PatternCase{"0", "999999999999999999", "999999999999999999"},
        PatternCase{"0", "999999999999999999.5", "1E18"},
        PatternCase{"#,##0.00;(#,##0.00)", "-1E18", "-1E18"},
        PatternCase{"0.00", "-1E20", "-1E20"}, PatternCase{"Total: 0.00!", "7", "Total: 7.00!"},
        PatternCase{"0 Eur", "5", "5 Eur"}, PatternCase{"9-0", "5", "9-5"},
        PatternCase{"0.0.0", "1.25", "1.25"}));

INSTANTIATE_TEST_SUITE_P(
    Scientific, PatternTest,
    testing::Values(
        PatternCase{"0.00E+00", "0", "0.00E+00"}, PatternCase{"0E+0000000", "5", "5E+0000"},
        PatternCase{"##0.0E+0", "12345", "123.5E+2"}, PatternCase{"0.0e-0", "-0.000123", "-1.2e-4"},
        PatternCase{"0.00E+", "1234.5", "1.23E+3"}, PatternCase{"0.###E+00", "1.5", "1.5E+00"},
        PatternCase{"0E+00", "1E-300", "1E-300"}, PatternCase{"0.00E+00", "9.999", "1.00E+01"},
        PatternCase{"0.00E+00;(0.00E+00)", "-1234.5", "(1.23E+03)"},
        PatternCase{"0.0E", "5", "5.0E"}, PatternCase{"0.0'E+'00", "5", "5.0E+00"}));

// Either quote character may enclose the other. An unterminated quote runs to the end of the
// pattern and swallows a ";", so "0.00 \"ab;(0)" is one section and -5 gets its automatic minus.
// In "'0" the zero is a literal, so the value does not appear at all.
INSTANTIATE_TEST_SUITE_P(
    Quotes, PatternTest,
    testing::Values(
        PatternCase{"'#'0.00\"E+0\"", "5", "#5.00E+0"}, PatternCase{"\"it's\" 0", "5", "it's 5"},
        PatternCase{"0.00 'abc", "5", "5.00 abc"}, PatternCase{"0.00 \"ab;(0)", "-5", "-5.00 ab;(0)"},
        PatternCase{"0'", "5", "5"}, PatternCase{"'0", "5", "0"}, PatternCase{"''0", "5", "5"}));

TEST(FloatPatternTest, UsesTheLocaleSeparatorsWhateverThePatternSays) {
  EXPECT_EQ(FormatFloat("#,##0.00;(#,##0.00)", Value("1234567.891"), kComma), "1.234.567,89");
  EXPECT_EQ(FormatFloat("#,##0.00;(#,##0.00)", Value("-1548.65"), kComma), "(1.548,65)");
  EXPECT_EQ(FormatFloat("0.00E+00", Value("1234.5"), kComma), "1,23E+03");
  // The formatter takes the separators as given: a blank groups the digits here, although
  // IsUsableSeparator refuses one for a locale.
  EXPECT_EQ(FormatFloat("#,##0.00", Value("1234.5"), rtl::Separators{'.', ' '}), "1 234.50");
}

TEST(FloatPatternTest, OnlyThe223FirstPatternCharactersCount) {
  // The 224th character would be a second placeholder.
  const std::string pattern_224 = std::string(222, 'x') + "00";
  // The 222 literals and the first "0" fill the window. If the second "0" counted, the result
  // would end in "05".
  EXPECT_EQ(FormatFloat(pattern_224, Value("5"), kDot), std::string(222, 'x') + "5");
  // A 255-character pattern whose placeholders all lie beyond the window shows none.
  const std::string pattern_255 = std::string(223, 'a') + std::string(32, '0');
  EXPECT_EQ(FormatFloat(pattern_255, Value("-5"), kDot), "-" + std::string(223, 'a'));
  // The ";" at 224 is outside, so there is only one section.
  const std::string two_sections = std::string(223, '0') + ";(0)";
  // Only the first two characters matter: with the second section in view the result would start
  // with "(5".
  EXPECT_EQ(FormatFloat(two_sections, Value("-5"), kDot).substr(0, 2), "-0");
}

TEST(FloatPatternTest, NulEndsThePattern) {
  // The explicit length keeps the NUL inside the string; built from the bare literal it would end
  // there and test nothing.
  EXPECT_EQ(FormatFloat(std::string("0.00\0abc", 8), Value("5"), kDot), "5.00");
  // The literal is split because "\00" would be read as a single octal escape and lose a zero.
  EXPECT_EQ(FormatFloat(std::string("\0" "0.00", 5), Value("5"), kDot), "5");  // empty: general
}

// The full text a pattern of "," and PLACES "0"s asks for with the value 5.
std::string GroupedZeros(int places = 222) {
  // Places count down to 1, the units, and a comma follows places 4, 7, 10 and so on, so 4 places
  // give "0,005". The test on place > 1 keeps a comma from following the last digit. For 222
  // places there are 73 commas, hence 295 characters.
  std::string full;
  for (int place = places; place >= 1; --place) {
    full += place == 1 ? '5' : '0';
    if (place > 1 && place % 3 == 1) full += ',';
  }
  return full;
}

TEST(FloatPatternTest, ResultsAreCutToTheirFirst255Characters) {
  // The comma switches grouping on and uses one character, so the 222 zeros exactly fill the
  // 223-character window.
  const std::string pattern = "," + std::string(222, '0');
  ASSERT_EQ(GroupedZeros().size(), 295u);
  EXPECT_EQ(FormatFloat(pattern, Value("5"), kDot), GroupedZeros().substr(0, 255));

  // The buffer form never writes past kResultLimit characters.
  char buffer[rtl::kResultLimit + 8];
  // The eight extra bytes are a guard: they are filled with "#" and must still hold it after the
  // call.
  std::memset(buffer, '#', sizeof buffer);
  const rtl::FloatPattern compiled(pattern);
  EXPECT_EQ(compiled.Format(Value("-5"), kDot, buffer), rtl::kResultLimit);
  // The minus counts towards the limit, which leaves room for 254 characters of the number.
  EXPECT_EQ(std::string(buffer, rtl::kResultLimit), "-" + GroupedZeros().substr(0, 254));
  EXPECT_EQ(std::string(buffer + rtl::kResultLimit, 8), std::string(8, '#'));

  // An unterminated quote copies to the end of the (223-character) pattern, then the cut.
  const std::string quoted = "," + std::string(150, '0') + "'" + std::string(100, 'q');
  // The comma, 150 zeros and the quote take 152 characters, so 71 of the "q" lie inside the
  // window. The number is 199 characters long with its commas, and the cut at 255 then leaves 56
  // of them.
  EXPECT_EQ(FormatFloat(quoted, Value("5"), kDot),
            (GroupedZeros(150) + std::string(71, 'q')).substr(0, 255));
  EXPECT_EQ(FormatFloat(std::string(300, 'L'), Value("1"), kDot), std::string(223, 'L'));
}

// Sections of one run of placeholders are written in one go; an empty quote inside the run
// forces the step-by-step way without changing the result, so the two must agree.
TEST(FloatPatternTest, OneRunSectionsMatchTheStepByStepWay) {
  std::mt19937_64 rng(970);
  const char* patterns[] = {"#,##0.00;(#,##0.00)", "0.00", "$#,##0.00 USD", "0000.0#", ".00",
                            "#,##0", "0,000.000,0", "##.##", "0.#0", "#,###,###,###,###,##0.000"};
  for (const char* pattern : patterns) {
    std::string stepwise = pattern;
    // The quotes must go behind a placeholder to split the run: "0.00" becomes "0''.00". Before
    // the first placeholder they would leave the run whole.
    stepwise.insert(stepwise.find_first_of("#0") + 1, "''");
    for (int i = 0; i < 300; ++i) {
      const int digits = std::uniform_int_distribution<int>(1, 18)(rng);
      // The exponents reach from values that round to zero in these patterns up to values past
      // 1E18, where the pattern is dropped, so both ways must agree there too.
      const int exponent = std::uniform_int_distribution<int>(-22, 20)(rng);
      std::string text = (i % 3 == 0 ? "-0." : "0.") + std::to_string(rng() % 1000000000000000000ULL).substr(0, digits) +
                         "E" + std::to_string(exponent);
      // Exact zeros would hardly come up at random, so they are put in: "0" at 0, 100 and 200,
      // "-0" at 50, 150 and 250.
      if (i % 50 == 0) text = i % 100 == 0 ? "0" : "-0";
      const Extended v = Value(text.c_str());
      ASSERT_EQ(FormatFloat(pattern, v, kDot), FormatFloat(stepwise, v, kDot))
          << pattern << " with " << text;
    }
  }
}

TEST(FloatPatternTest, ACompiledPatternFormatsManyValues) {
  // The pattern is compiled once without separators. They come with each Format call, so one
  // object serves both locales, and no call may leave anything behind for the next.
  const rtl::FloatPattern pattern("#,##0.00;(#,##0.00)");
  EXPECT_EQ(pattern.Format(Value("1548.65"), kDot), "1,548.65");
  EXPECT_EQ(pattern.Format(Value("-578.32"), kDot), "(578.32)");
  EXPECT_EQ(pattern.Format(Value("0"), kDot), "0.00");
  EXPECT_EQ(pattern.Format(Value("1548.65"), kComma), "1.548,65");
}

}  // namespace
