// Texts of any bytes and length, patterns of any content and colours across the whole range,
// given to fields with and without the focus: the field never raises, never shows more than
// 255 characters, and what it reads follows the amount-text rules.
#include <cstdint>
#include <random>
#include <string>

#include "coinfold/amount_field_text.h"
#include "coinfold/amount_text.h"
#include "coinfold_test_support.h"
#include "rtl/float_format.h"

namespace {

using namespace ctltest;

std::string RandomText(std::mt19937& rng, std::size_t max_length, const std::string& alphabet) {
  std::uniform_int_distribution<std::size_t> length(0, max_length);
  std::uniform_int_distribution<int> any_byte(1, 255);  // a NUL ends a C string anyway
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> coin(0, 3);
  std::string s(length(rng), ' ');
  for (char& c : s) c = coin(rng) == 0 ? char(any_byte(rng)) : alphabet[pick(rng)];
  return s;
}

class BadInput : public FieldTest {};

TEST_F(BadInput, AnyTextPatternAndColourKeepsTheRules) {
  vcl::TButton* button = AddButton("Button1");
  ProbeField* f = AddField("Amount");
  Show();
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<std::int64_t> colour(INT32_MIN, INT32_MAX);
  const std::string text_chars = "0123456789.,-()$E+ e\r\n";
  const std::string pattern_chars = "#0.,;E+-e\"'$() 9";
  for (int round = 0; round < 300; ++round) {
    const bool focused = round % 3 == 0;
    if (focused != f->Focused()) {
      if (focused)
        f->SetFocus();
      else
        button->SetFocus();
      Pump();
    }
    const std::string pattern = RandomText(rng, round % 10 == 0 ? 300 : 30, pattern_chars);
    const std::string text = RandomText(rng, round % 7 == 0 ? 400 : 40, text_chars);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_NO_THROW({
      f->SetColorPositive(vcl::TColor(colour(rng)));
      f->SetColorNegative(vcl::TColor(colour(rng)));
      f->SetFormat(pattern);
      f->SetText(text);
    });
    const std::string shown = f->Text();
    ASSERT_LE(shown.size(), 255u);
    const rtl::Extended value = coinfold::AmountValue(shown, '.');
    EXPECT_EQ(f->NumericValue(), value.ToDouble());
    EXPECT_EQ(f->Font().Color(),
              coinfold::SignColor(value, f->ColorPositive(), f->ColorNegative()));
    if (!focused) {
      // Unfocused, the field shows the assigned text's value under the pattern.
      EXPECT_EQ(shown, coinfold::DisplayText(f->Format(),
                                             coinfold::AmountValue(text.substr(0, 255), '.'),
                                             rtl::Separators{}));
    } else {
      EXPECT_EQ(shown, text.substr(0, std::min<std::size_t>(text.size(), 255)));
    }
  }
}

}  // namespace
