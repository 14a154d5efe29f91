// The number conversions against their peers: pattern formatting, text to value (with the
// amount field's cleaning) and the general format, each peer on the same inputs.
#include <benchmark/benchmark.h>
#include <unicode/decimfmt.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "coinfold/amount_text.h"
#include "rtl/float_convert.h"
#include "rtl/float_format.h"

namespace {

// The ICU formatter is built from this same string, but FormatSnprintf writes the grouping and
// parentheses by hand and FormatToChars fixes only the two decimals, so a changed pattern has to
// be carried into those two as well.
constexpr const char* kPattern = "#,##0.00;(#,##0.00)";
constexpr rtl::Separators kSeparators{'.', ','};
constexpr std::size_t kCount = 1024;  // a power of two: the index wraps with a mask

// A fixed mixed array of amounts as the field shows them, with their clean texts and values.
struct Amounts {
  // The five vectors run in parallel: index i is the same amount in each of them.
  std::vector<std::string> display;  // "(1,234.56)", "970.33", ...
  std::vector<std::string> clean;    // what CleanAmountText makes of them
  std::vector<rtl::Extended> value;
  std::vector<double> as_double;
  std::vector<long double> as_long_double;
};

// Built on the first call and kept. Each benchmark calls it before its timing loop, so the
// building is never timed.
const Amounts& TheAmounts() {
  static const Amounts amounts = [] {
    Amounts a;
    // The fixed seed gives the same amounts on each run. One more draw anywhere in the loop would
    // change all the amounts after it.
    std::mt19937_64 rng(1548);
    const rtl::FloatPattern display(kPattern);
    for (std::size_t i = 0; i < kCount; ++i) {
      // Cents up to ten million, a few larger and a few with more decimals.
      std::string text;
      const int kind = static_cast<int>(rng() % 8);
      // Kind 0 stays below 1,000,000,000.00, the other kinds below 10,000,000.00.
      const long long cents = static_cast<long long>(rng() % (kind == 0 ? 100000000000LL : 1000000000LL));
      if (kind == 1) {
        // Three decimals, so the display text is rounded: 970.337 stays in value, while display
        // and clean hold 970.34.
        text = std::to_string(cents % 100000) + "." + std::to_string(100 + rng() % 900);
      } else {
        // Adding 100 and cutting the first character keeps a leading zero: 123405 cents give
        // "1234" and "105", hence "1234.05".
        text = std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1);
      }
      if (rng() % 3 == 0) text = "-" + text;
      rtl::Extended v;
      rtl::TextToFloat(text, v, '.');
      a.display.push_back(display.Format(v, kSeparators));
      // "(1,234.56)" becomes "-01234.56", which strtold can read too.
      a.clean.push_back(coinfold::CleanAmountText(a.display.back(), '.'));
      a.value.push_back(v);
      a.as_double.push_back(v.ToDouble());
      // Read from the text itself, not widened from the double, which would carry the double's
      // rounding along.
      a.as_long_double.push_back(std::strtold(text.c_str(), nullptr));
    }
    return a;
  }();
  return amounts;
}

void FormatCoinfold(benchmark::State& state) {
  const Amounts& a = TheAmounts();
  // Parsed once outside the loop, so only the formatting is timed.
  const rtl::FloatPattern pattern(kPattern);
  char out[rtl::kResultLimit];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pattern.Format(a.value[i], kSeparators, out));
    benchmark::DoNotOptimize(out);
    // 1023 + 1 masked with 1023 is 0, so the index wraps without a division or a branch.
    i = (i + 1) & (kCount - 1);
  }
}

void FormatIcu(benchmark::State& state) {
  const Amounts& a = TheAmounts();
  UErrorCode status = U_ZERO_ERROR;
  auto symbols = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale::getUS(), status);
  // The formatter adopts the symbols, hence release().
  icu::DecimalFormat format(icu::UnicodeString(kPattern), symbols.release(), status);
  // ICU rounds half to even by default; with this mode 0.125 gives 0.13 instead of 0.12.
  format.setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
  if (U_FAILURE(status)) {
    state.SkipWithError("ICU could not build the formatter");
    return;
  }
  icu::UnicodeString text;
  std::string utf8;
  std::size_t i = 0;
  for (auto _ : state) {
    // Both ICU calls append to their target, so without clearing, the strings would grow with each
    // iteration.
    text.remove();
    utf8.clear();
    format.format(a.as_double[i], text);
    text.toUTF8String(utf8);
    benchmark::DoNotOptimize(utf8.data());
    i = (i + 1) & (kCount - 1);
  }
}

// "%.2f" of the magnitude, then thousands separators and parentheses by hand.
void FormatSnprintf(benchmark::State& state) {
  const Amounts& a = TheAmounts();
  char digits[64];
  char out[96];
  std::size_t i = 0;
  for (auto _ : state) {
    const double d = a.as_double[i];
    const int n = std::snprintf(digits, sizeof digits, "%.2f", std::fabs(d));
    const char* point = std::strchr(digits, '.');
    const int integer_digits = static_cast<int>(point - digits);
    int o = 0;
    // Negative zero has its sign bit set; the second test keeps it out of parentheses.
    if (std::signbit(d) && d != 0) out[o++] = '(';
    for (int k = 0; k < integer_digits; ++k) {
      out[o++] = digits[k];
      const int left = integer_digits - k - 1;
      // For "1234567" left is 6 after the 1 and 3 after the 4, giving "1,234,567"; the last digit
      // has left 0 and gets no comma.
      if (left > 0 && left % 3 == 0) out[o++] = ',';
    }
    // Copies the point and two decimals without the terminating null; o holds the length.
    std::memcpy(out + o, point, static_cast<std::size_t>(n - integer_digits));
    o += n - integer_digits;
    if (out[0] == '(') out[o++] = ')';
    benchmark::DoNotOptimize(out);
    benchmark::DoNotOptimize(o);
    i = (i + 1) & (kCount - 1);
  }
}

void FormatToChars(benchmark::State& state) {
  const Amounts& a = TheAmounts();
  char out[64];
  std::size_t i = 0;
  for (auto _ : state) {
    auto r = std::to_chars(out, out + sizeof out, a.as_double[i], std::chars_format::fixed, 2);
    benchmark::DoNotOptimize(r.ptr);
    benchmark::DoNotOptimize(out);
    i = (i + 1) & (kCount - 1);
  }
}

void ParseCoinfold(benchmark::State& state) {
  const Amounts& a = TheAmounts();
  std::size_t i = 0;
  for (auto _ : state) {
    rtl::Extended v;
    // These amounts have far fewer than 19 digits, so AmountValue reads them in one walk as an
    // integer and a power of ten, without building the clean text.
    v = coinfold::AmountValue(a.display[i], '.');  // cleaned and converted
    benchmark::DoNotOptimize(v);
    i = (i + 1) & (kCount - 1);
  }
}

void ParseStrtold(benchmark::State& state) {
  const Amounts& a = TheAmounts();
  std::size_t i = 0;
  for (auto _ : state) {
    // strtold stops at a parenthesis or comma, so it gets the text already cleaned; that cleaning
    // is not in its time.
    benchmark::DoNotOptimize(std::strtold(a.clean[i].c_str(), nullptr));
    i = (i + 1) & (kCount - 1);
  }
}

void GeneralCoinfold(benchmark::State& state) {
  const Amounts& a = TheAmounts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rtl::FloatToStr(a.value[i], kSeparators));
    i = (i + 1) & (kCount - 1);
  }
}

void GeneralSnprintf(benchmark::State& state) {
  const Amounts& a = TheAmounts();
  char out[64];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%.15Lg", a.as_long_double[i]));
    benchmark::DoNotOptimize(out);
    i = (i + 1) & (kCount - 1);
  }
}

// The initializer runs during static initialization, so the benchmarks are registered before main
// runs them. The part of a name before the slash groups the peers.
const bool kRegistered = [] {
  benchmark::RegisterBenchmark("BM_Format/coinfold", FormatCoinfold);
  benchmark::RegisterBenchmark("BM_Format/icu", FormatIcu);
  benchmark::RegisterBenchmark("BM_Format/snprintf", FormatSnprintf);
  benchmark::RegisterBenchmark("BM_Format/to_chars", FormatToChars);
  benchmark::RegisterBenchmark("BM_Parse/coinfold", ParseCoinfold);
  benchmark::RegisterBenchmark("BM_Parse/strtold", ParseStrtold);
  benchmark::RegisterBenchmark("BM_General/coinfold", GeneralCoinfold);
  benchmark::RegisterBenchmark("BM_General/snprintf", GeneralSnprintf);
  return true;
}();

}  // namespace
