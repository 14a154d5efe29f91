#include "coinfold/amount_field_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "coinfold/amount_text.h"
#include "rtl/decimal_image.h"
#include "rtl/float_convert.h"
#include "rtl/float_format.h"

namespace {

using coinfold::AmountValue;
using coinfold::BalanceText;
using coinfold::DisplayText;
using coinfold::EditingText;

constexpr rtl::Separators kPoint{'.', ','};
constexpr rtl::Separators kComma{',', '.'};
const char* const kSamplePatterns[] = {"#,##0.00;(#,##0.00)", "0.00;(0.00)",
                                       "$#,##0.00;($#,##0.00)"};

rtl::Extended Value(const std::string& number) {
  rtl::Extended value;
  EXPECT_TRUE(rtl::TextToFloat(number, value, '.')) << number;
  return value;
}

bool SameBits(rtl::Extended a, rtl::Extended b) {
  return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
}

// The number TEXT shows, read without the field's 63-character reach: its digits (wherever
// they stand), the first decimal separator and the sign of a "-" or "(", handed to the
// conversion as significant digits and an exponent.
rtl::Extended ShownValue(const std::string& text, char decimal) {
  std::string digits;
  int decimals = 0;
  bool point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (!digits.empty() || c != '0') digits += c;
      decimals += point;
    } else if (c == decimal) {
      point = true;
    }
  }
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    --decimals;
  }
  if (digits.empty()) return rtl::Extended{};
  const bool negative = text.find_first_of("-(") != std::string::npos;
  return Value((negative ? "-" : "") + digits + "E" + std::to_string(-decimals));
}

// The value an image stands for: 0.d1d2... x 10^K.
rtl::Extended ImageValue(const rtl::DecimalImage& image) {
  if (image.IsZero()) return rtl::Extended{};
  return Value(std::string(image.negative ? "-" : "") + std::string(image.digits, image.count) +
               "E" + std::to_string(image.exponent - image.count));
}

// The largest value of PRECISION digits a field reads back (63 integer digits, 61 when
// negative), with the sign of VALUE, when VALUE has more integer digits than that; else VALUE.
rtl::Extended WithinReach(rtl::Extended value, int precision) {
  const rtl::DecimalImage image = rtl::MakeDecimalImage(value, precision, rtl::kUnlimitedDecimals);
  const int reach = image.negative ? 61 : 63;
  if (image.IsZero() || image.exponent <= reach) return value;
  return Value(std::string(image.negative ? "-" : "") + std::string(std::size_t(precision), '9') +
               "E" + std::to_string(reach - precision));
}

// The value of the platform's general format of VALUE, exponent form and all.
rtl::Extended GeneralValue(rtl::Extended value) {
  rtl::Extended read;
  EXPECT_TRUE(rtl::TextToFloat(rtl::FloatToStr(value, kPoint), read, '.'));
  return read;
}

TEST(EditingText, WritesTheGeneralFormatsDigitsWithoutAnExponent) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1548.65", "1548.65"},
      {"-578.32", "-578.32"},
      {"0", "0"},
      {"-0", "0"},
      {"100000000000000", "100000000000000"},
      {"1000000000000000", "1000000000000000"},
      {"-1E20", "-100000000000000000000"},
      {"0.0001", "0.0001"},
      {"0.00001", "0.00001"},
      {"-0.000015", "-0.000015"},
      // A number of 16 to 18 significant digits, as a display text keeps them, is written
      // with all of them; one that no 18 digits hold keeps the general format's 15.
      {"12345678901234.56", "12345678901234.56"},
      {"-123456789012345678", "-123456789012345678"},
      {"1.23456789012345678E-9", "0.00000000123456789012345678"},
      {"1234567890123456789", "1234567890123460000"},
      {"0.1234567890123456789", "0.123456789012346"},
  };
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(EditingText(Value(number), kPoint), text) << number;
  }
  EXPECT_EQ(EditingText(Value("-1.5E-5"), kComma), "-0,000015");
  EXPECT_EQ(EditingText(Value("1548.65"), kComma), "1548,65");
}

TEST(EditingText, StaysWithinWhatAFieldReadsBack) {
  // The largest amounts a field holds round up, at 15 digits, past its 63 (negative: 61)
  // integer digits: they are written as the largest 15-digit number that still reads back.
  const std::string nines15(15, '9');
  EXPECT_EQ(EditingText(AmountValue(std::string(63, '9'), '.'), kPoint),
            nines15 + std::string(48, '0'));
  EXPECT_EQ(EditingText(AmountValue("-" + std::string(61, '9'), '.'), kPoint),
            "-" + nines15 + std::string(46, '0'));
  EXPECT_EQ(EditingText(Value("1E300"), kPoint), nines15 + std::string(48, '0'));
  // One more digit after the point than "0." leaves room for: the leading zero goes.
  const std::string tiny = "." + std::string(61, '0') + "1";
  EXPECT_EQ(EditingText(AmountValue(tiny, '.'), kPoint), tiny);
  const std::string tiny_negative = "-." + std::string(59, '0') + "1";
  EXPECT_EQ(EditingText(AmountValue(tiny_negative, '.'), kPoint), tiny_negative);
  EXPECT_EQ(EditingText(AmountValue("0." + std::string(59, '0') + "1", '.'), kPoint),
            "0." + std::string(59, '0') + "1");
}

TEST(DisplayText, KeepsThePatternFrom1E18On) {
  struct Case {
    const char* pattern;
    const char* number;
    const char* text;
  };
  const Case cases[] = {
      {"#,##0.00;(#,##0.00)", "1E18", "1,000,000,000,000,000,000.00"},
      {"0.00;(0.00)", "1E18", "1000000000000000000.00"},
      {"$#,##0.00;($#,##0.00)", "1E18", "$1,000,000,000,000,000,000.00"},
      {"$#,##0.00;($#,##0.00)", "-12345678901234567890", "($12,345,678,901,234,567,900.00)"},
      {"0.00;(0.00)", "-1E18", "(1000000000000000000.00)"},
      {"0.00;", "-1E19", "-10000000000000000000.00"},
      {"#,##0 'USD'", "999999999999999999.5", "1,000,000,000,000,000,000 USD"},
      // Below 1E18 nothing changes.
      {"#,##0.00;(#,##0.00)", "999999999999999999", "999,999,999,999,999,999.00"},
      {"0.00;(0.00)", "-578.32", "(578.32)"},
      {"0.00E+00", "1E20", "1.00E+20"},
      // Where the pattern gives the general format, it is written out.
      {"", "1E20", "100000000000000000000"},
      {";(0.00)", "0.00001", "0.00001"},
      {";(0.00)", "-0.00001", "-0.00001"},
      {"0.00;(0.00);", "0", "0.00"},
      {";(0.00);", "-0.000015", "-0.000015"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayText(c.pattern, Value(c.number), kPoint), c.text)
        << c.pattern << " " << c.number;
  }
  EXPECT_EQ(DisplayText("#,##0.00;(#,##0.00)", Value("1E18"), kComma),
            "1.000.000.000.000.000.000,00");
}

TEST(DisplayText, IsThePatternFormattingBelow1E18) {
  const char* const patterns[] = {"#,##0.00;(#,##0.00)", "$#,##0.00;($#,##0.00)", "0.00;",
                                  ";(0.00)", "#.##", "0,000", "0.00E+00", "0.#0 'USD'",
                                  "#-#0.0;(0.0);'zero'", ""};
  std::mt19937_64 random(18);
  for (int round = 0; round < 3000; ++round) {
    // Below 1E15 and from 0.0001 up, where the general format writes no exponent either.
    const std::string number = (random() % 2 ? "-" : "") + std::to_string(1 + random() % 999999) +
                               "E" + std::to_string(static_cast<int>(random() % 14) - 4);
    const rtl::Extended value = Value(number);
    const char* pattern = patterns[round % std::size(patterns)];
    EXPECT_EQ(DisplayText(pattern, value, kComma), rtl::FormatFloat(pattern, value, kComma))
        << pattern << " " << number;
  }
}

// A text as people type or paste amounts: up to 20 digits (19 and more leave the decimal way),
// leading zeros, either separator anywhere, signs, currency and grouping characters.
std::string RandomTypedText(std::mt19937_64& random, char decimal) {
  static const char kOthers[] = {'$', ',', '.', ' ', '(', ')', '-', 'x', '\''};
  std::string text;
  const int digits = static_cast<int>(random() % 21);
  const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: none
  const bool tiny = random() % 8 == 0;
  for (int i = 0; i < digits; ++i) {
    if (i == point) text += decimal;
    if (random() % 12 == 0) text += kOthers[random() % std::size(kOthers)];
    text += static_cast<char>('0' + (tiny && i < digits - 2 ? 0 : random() % 10));
  }
  if (point == digits) text += decimal;
  if (random() % 4 == 0) text.insert(0, 1, random() % 2 ? '-' : '(');
  return text;
}

// The display text of a field text, written from the text's digits where it can be, is the
// display text of the text's value.
TEST(DisplayText, OfAFieldTextIsThatOfItsValue) {
  const char* const patterns[] = {
      "#,##0.00;(#,##0.00)", "0.00;(0.00)", "$#,##0.00;($#,##0.00)", "0", "#,##0", "0.0#",
      "#.########", "0.00000000", "0.000000000", "000000000000000.00", "0.00;;'zero'",
      ";(0.00)", "0.00;", "'a text longer than sixteen'0.00", "0.00E+00", ""};
  // Typed amounts, halfway cents, zeros, the edges of the way's range and of 18 digits: 19
  // digits must leave it, "1.124999999999999999" shows 1.13 (its extended at 18 digits).
  const char* const texts[] = {
      "1234.56", "$12.30", "1,234,567.85", "2.675", "-2.675", "0.005", "-0.004", "-0", "0", "",
      "(", "0.0000000000000000001", "99999999999999.99", "999999999999.995", "99999999999999.5",
      "123456789012345678", "1234567890123456789", "12345678901234567890",
      "1.124999999999999999", "-.1249999999999999999", "2.67499999999999999"};
  std::mt19937_64 random(1234);
  int written_from_digits = 0, compared = 0;
  for (const rtl::Separators seps : {kPoint, kComma}) {
    std::vector<std::string> inputs(std::begin(texts), std::end(texts));
    for (std::string& text : inputs) {
      for (char& c : text) c = c == '.' ? seps.decimal : c == ',' ? seps.thousands : c;
    }
    for (int i = 0; i < 20000; ++i) inputs.push_back(RandomTypedText(random, seps.decimal));
    for (const char* text : patterns) {
      const rtl::FloatPattern pattern(text);
      for (const std::string& input : inputs) {
        char from_text[rtl::kResultLimit];
        char from_value[rtl::kResultLimit];
        const std::size_t n = coinfold::DisplayTextOf(pattern, input, seps, from_text);
        const std::size_t m =
            DisplayText(pattern, AmountValue(input, seps.decimal), seps, from_value);
        ASSERT_EQ(std::string(from_text, n), std::string(from_value, m))
            << text << " with '" << input << "'";
        coinfold::AmountDecimal decimal;
        std::size_t length = 0;
        written_from_digits += coinfold::ReadAmountDecimal(input, seps.decimal, decimal) &&
                               pattern.TryFormatDecimal(decimal.negative, decimal.digits,
                                                        decimal.decimals, seps, from_text, length);
        ++compared;
      }
    }
  }
  EXPECT_GT(written_from_digits, compared / 2);  // the decimal way is the one compared
}

TEST(DisplayText, DropsDecorationRatherThanCutANumber) {
  // Grouping alone takes "," followed by 222 "0"s past 255 characters.
  const std::string zeros = "," + std::string(222, '0');
  const std::string cut = rtl::FormatFloat(zeros, Value("5"), kPoint);
  EXPECT_EQ(cut.size(), 255u);
  EXPECT_TRUE(AmountValue(cut, '.') == rtl::Extended{});  // the 5 was cut off
  EXPECT_EQ(DisplayText(zeros, Value("5"), kPoint), std::string(221, '0') + "5");

  // From 1E18 on: the grouping goes, then the decimals, then the pattern's other characters.
  const rtl::Extended big = Value("1E62");
  const std::string one = "1" + std::string(62, '0');
  const std::string decimals = "#,##0." + std::string(200, '0');
  const std::string fraction = "." + std::string(200, '0');
  EXPECT_EQ(DisplayText(decimals, Value("1E30"), kPoint).size(), 31u + 10 + 201);
  EXPECT_EQ(DisplayText(decimals, Value("1E42"), kPoint), "1" + std::string(42, '0') + fraction);
  EXPECT_EQ(DisplayText(decimals, big, kPoint), one);
  const std::string literal = "'" + std::string(180, 'x') + "'#,##0.00";
  EXPECT_EQ(DisplayText(literal, big, kPoint), std::string(180, 'x') + one + ".00");
  const std::string filler = "'" + std::string(200, 'x') + "'0;(0)";
  EXPECT_EQ(DisplayText(filler, big, kPoint), one);
  // Its sign comes with it; a negative amount has 61 integer digits at most.
  const std::string negative_filler = "0;'" + std::string(195, 'x') + "'(0)";
  EXPECT_EQ(DisplayText(negative_filler, big.Negated(), kPoint),
            "-" + std::string(18, '9') + std::string(43, '0'));
}

TEST(DisplayText, StaysWithinWhatAFieldReadsBack) {
  const std::string nines18(18, '9');
  EXPECT_EQ(DisplayText("0.00;(0.00)", AmountValue(std::string(63, '9'), '.'), kPoint),
            nines18 + std::string(45, '0') + ".00");
  EXPECT_EQ(DisplayText("0.00;(0.00)", Value("-1E70"), kPoint),
            "(" + nines18 + std::string(43, '0') + ".00)");
  const rtl::Extended infinity{0x8000000000000000ULL, rtl::Extended::kMaxExponent};
  EXPECT_EQ(DisplayText("0", infinity, kPoint), nines18 + std::string(45, '0'));
  EXPECT_EQ(EditingText(infinity.Negated(), kPoint), "-" + std::string(15, '9') + std::string(46, '0'));
}

TEST(BalanceText, AddsTheTwoValuesAndWritesThemOut) {
  EXPECT_EQ(BalanceText(1548.65, -578.32, kPoint), "970.33");
  EXPECT_EQ(BalanceText(1548.65, -578.32, kComma), "970,33");
  EXPECT_EQ(BalanceText(1e15, 0, kPoint), "1000000000000000");
  EXPECT_EQ(BalanceText(0.00001, 0, kPoint), "0.00001");
  EXPECT_EQ(BalanceText(1e15, -1e15, kPoint), "0");
  // Beyond what a field holds: the largest balance it reads back.
  const double most = AmountValue(std::string(63, '9'), '.').ToDouble();
  EXPECT_EQ(BalanceText(most, most, kPoint), std::string(15, '9') + std::string(48, '0'));
}

// A random amount text from 1E-30 to 1E254, either sign, up to 255 characters, written out.
std::string RandomAmountText(std::mt19937_64& random, char decimal) {
  const int exponent = -30 + static_cast<int>(random() % 285);  // of the first digit
  const int digits = 1 + static_cast<int>(random() % 20);
  std::string significant;
  significant += static_cast<char>('1' + random() % 9);
  for (int i = 1; i < digits; ++i) significant += static_cast<char>('0' + random() % 10);
  std::string text = random() % 2 ? "-" : "";
  if (exponent < 0) {
    text += "0";
    text += decimal;
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += significant;
  } else {
    const auto integer = static_cast<std::size_t>(exponent + 1);
    std::string whole = significant.substr(0, std::min(integer, significant.size()));
    whole.resize(integer, '0');
    text += whole;
    if (significant.size() > integer) text += decimal + significant.substr(integer);
  }
  return text.substr(0, coinfold::kAmountTextLimit);
}

// Every text a field holds reads back as the value it shows, on the whole road: focus gained
// (the plain number), focus lost (the display text, formatted a second time by the
// text-assignment rule), the balance and its display text.
TEST(FieldTexts, EveryTextReadsBackAsTheValueItShows) {
  for (const rtl::Separators seps : {kPoint, kComma}) {
    std::mt19937_64 random(20261224);
    const char decimal = seps.decimal;
    for (int round = 0; round < 20000; ++round) {
      const std::string typed = RandomAmountText(random, decimal);
      const rtl::Extended held = AmountValue(typed, decimal);

      const std::string editing = EditingText(held, seps);
      ASSERT_EQ(editing.find('E'), std::string::npos) << typed;
      const rtl::Extended edited = AmountValue(editing, decimal);
      ASSERT_TRUE(SameBits(edited, ShownValue(editing, decimal))) << typed << " " << editing;
      // The editing text is the general format's 15 digits (exactly the general format where
      // that writes no exponent) wherever they hold the value; else it holds the value itself,
      // or is those 15 digits after all.
      const std::string general = rtl::FloatToStr(held, seps);
      if (SameBits(GeneralValue(held), held) || !SameBits(edited, held)) {
        ASSERT_TRUE(SameBits(edited, GeneralValue(held))) << typed << " " << editing;
        if (general.find('E') == std::string::npos) {
          ASSERT_EQ(editing, general);
        }
      }

      const char* pattern = kSamplePatterns[round % 3];
      const rtl::FloatPattern compiled(pattern);
      const std::string display = DisplayText(compiled, edited, seps);
      ASSERT_EQ(display.find('E'), std::string::npos) << typed;
      const rtl::Extended shown = AmountValue(display, decimal);
      ASSERT_TRUE(shown == ShownValue(display, decimal)) << typed << " " << display;
      ASSERT_TRUE(shown == ImageValue(rtl::MakeDecimalImage(edited, 18, 2)))
          << typed << " " << display;
      ASSERT_EQ(DisplayText(compiled, shown, seps), display) << typed;
      // Taking the focus again changes nothing: the editing text of what the display shows
      // holds it exactly. So too for the typed amount's own display (up to 18 digits).
      ASSERT_TRUE(SameBits(AmountValue(EditingText(shown, seps), decimal), shown)) << display;
      const std::string typed_display = DisplayText(compiled, held, seps);
      const rtl::Extended typed_shown = AmountValue(typed_display, decimal);
      ASSERT_TRUE(SameBits(AmountValue(EditingText(typed_shown, seps), decimal), typed_shown))
          << typed_display;

      const double amount = held.ToDouble();
      const double discount = AmountValue(RandomAmountText(random, decimal), decimal).ToDouble();
      const std::string balance = BalanceText(amount, discount, seps);
      ASSERT_EQ(balance.find('E'), std::string::npos) << balance;
      const rtl::Extended sum =
          rtl::Add(rtl::Extended::FromDouble(amount), rtl::Extended::FromDouble(discount));
      const rtl::Extended balance_value = AmountValue(balance, decimal);
      ASSERT_TRUE(SameBits(balance_value, GeneralValue(WithinReach(sum, 15)))) << balance;
      const std::string balance_display = DisplayText(kSamplePatterns[2], balance_value, seps);
      ASSERT_EQ(balance_display.find('E'), std::string::npos) << balance_display;
      ASSERT_TRUE(AmountValue(balance_display, decimal) == ShownValue(balance_display, decimal))
          << balance_display;
    }
  }
}

}  // namespace
