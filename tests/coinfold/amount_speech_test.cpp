/*
 * Checks the phrase spoken for an amount. Each field text is read by AmountValue, and SpokenAmount
 * must then say the same thing for the extended value and for its double.
 */
#include "coinfold/amount_speech.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coinfold/amount_text.h"

namespace {

struct SpokenCase {
  std::string text;  // what the field holds
  char decimal;
  std::string said;
};

TEST(SpokenAmount, SaysTheValueAndTheSignInWords) {
  const std::vector<SpokenCase> cases = {
      {"(578.32)", '.', "-578.32, negative"},
      {"$970.33", '.', "970.33"},
      {"1,548.65", '.', "1548.65"},
      {"0.00", '.', "0"},
      {"-", '.', "0"},        // negative zero: shown and coloured as zero
      {"-0.00", '.', "0"},
      {"(0.01)", '.', "-0.01, negative"},
      {"(1.548,65)", ',', "-1548,65, negative"},
      {"1000000000000000", '.', "1E15"},
  };
  for (const SpokenCase& c : cases) {
    const rtl::Extended value = coinfold::AmountValue(c.text, c.decimal);
    // The thousands separator is whichever of the two characters the decimal is not: with ',' the
    // text "(1.548,65)" is said as "-1548,65, negative", without its grouping.
    const rtl::Separators seps{c.decimal, c.decimal == ',' ? '.' : ','};
    EXPECT_EQ(coinfold::SpokenAmount(value, seps), c.said) << c.text;
    EXPECT_EQ(coinfold::SpokenAmount(value.ToDouble(), seps), c.said) << c.text;
  }
}

}  // namespace
