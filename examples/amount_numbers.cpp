// The number engine on its own: an amount text as a person might type it is cleaned, converted
// to the platform's extended value, and formatted with a display pattern.
//
//   amount_numbers [TEXT [PATTERN]]     default: "$ -1,234.5" and "#,##0.00;(#,##0.00)"
#include <cstdio>
#include <string>

#include "coinfold/amount_text.h"
#include "rtl/extended.h"
#include "rtl/float_convert.h"
#include "rtl/float_format.h"

int main(int argc, char** argv) {
  const std::string text = argc > 1 ? argv[1] : "$ -1,234.5";
  const std::string pattern = argc > 2 ? argv[2] : "#,##0.00;(#,##0.00)";
  // Fixed separators; rtl::InitLocale would read them from a profile or the POSIX locale.
  const rtl::Separators seps{'.', ','};

  // The amount field's rule: keep digits, the first decimal separator and a leading sign.
  const std::string clean = coinfold::CleanAmountText(text, seps.decimal);

  // The conversion itself refuses what is not a number; a clean text always converts.
  rtl::Extended value;
  if (!rtl::TextToFloat(clean, value, seps.decimal)) {
    std::fprintf(stderr, "%s\n", rtl::InvalidFloatMessage(clean).c_str());
    return 1;
  }

  // Compile the pattern once, format as often as needed.
  const rtl::FloatPattern display(pattern);
  std::printf("clean=%s\n", clean.c_str());
  std::printf("value=%s\n", rtl::FormatExtendedG21(value).c_str());
  std::printf("general=%s\n", rtl::FloatToStr(value, seps).c_str());
  std::printf("display=%s\n", display.Format(value, seps).c_str());
  return 0;
}
