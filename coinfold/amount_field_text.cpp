#include "coinfold/amount_field_text.h"

#include "coinfold/amount_text.h"
#include "rtl/decimal_image.h"
#include "rtl/float_convert.h"

namespace coinfold {
namespace {

// The general format's precision and the pattern formatter's own.
constexpr int kEditingPrecision = 15;
constexpr int kDisplayPrecision = 18;

// A field reads back the first this many characters of its clean text.
constexpr int kReadLimit = static_cast<int>(rtl::kConvertTextLimit);

// The clean text of a negative number starts "-0" where its text starts "-".
int SignCost(bool negative) { return negative ? 2 : 0; }

// The most integer digits a field reads back.
int IntegerDigitReach(bool negative) { return kReadLimit - SignCost(negative); }

// The most digits after the point a field reads back: ".ddd", no leading zero.
int DecimalReach(bool negative) { return kReadLimit - 1 - SignCost(negative); }

// Below this binary exponent a value has fewer integer digits than any reach (2^199 < 1E60),
// so the usual amounts skip the reach check.
constexpr int kReachCheckExponent = 199;

bool MayPassReach(rtl::Extended value) {
  return value.BiasedExponent() - rtl::Extended::kBias >= kReachCheckExponent;
}

// The largest number of PRECISION significant digits that a field reads back: all nines, as
// many integer digits as it can hold.
rtl::DecimalImage LargestImage(bool negative, int precision) {
  rtl::DecimalImage image;
  image.negative = negative;
  image.count = precision;
  image.exponent = IntegerDigitReach(negative);
  for (int i = 0; i < precision; ++i) image.digits[i] = '9';
  return image;
}

rtl::Extended LargestDisplayValue(bool negative) {
  auto make = [](bool minus) {
    const int exponent = IntegerDigitReach(minus) - kDisplayPrecision;
    const std::string text = std::string(minus ? "-" : "") +
                             std::string(kDisplayPrecision, '9') + "E" + std::to_string(exponent);
    rtl::Extended value;
    rtl::TextToFloat(text, value, '.');
    return value;
  };
  static const rtl::Extended kPositive = make(false);
  static const rtl::Extended kNegative = make(true);
  return negative ? kNegative : kPositive;
}

bool IsInfinity(rtl::Extended value) {
  return !value.IsFinite() && (value.significand & 0x7FFFFFFFFFFFFFFFULL) == 0;
}

// VALUE, or the largest value a field reads back when VALUE rounded to the display precision
// has more integer digits than that.
rtl::Extended WithinReach(rtl::Extended value) {
  if (IsInfinity(value)) return LargestDisplayValue(value.SignBit());
  if (!value.IsFinite() || !MayPassReach(value)) return value;
  const rtl::DecimalImage image =
      rtl::MakeDecimalImage(value, kDisplayPrecision, rtl::kUnlimitedDecimals);
  if (image.exponent <= IntegerDigitReach(image.negative)) return value;
  return LargestDisplayValue(image.negative);
}

// VALUE as a plain number of at most PRECISION significant digits, written out in full, into
// OUT, which has room for rtl::kResultLimit characters; returns the length.
std::size_t WritePlainNumber(rtl::Extended value, rtl::Separators seps, int precision,
                             char* out) {
  const bool negative = value.SignBit();
  rtl::DecimalImage image = rtl::MakeDecimalImage(value, precision, DecimalReach(negative));
  if (image.special) {
    if (!IsInfinity(value)) {  // NaN: no text reads back as it
      const std::string general = rtl::FloatToStr(value, seps);
      return general.copy(out, rtl::kResultLimit);
    }
    image = LargestImage(negative, precision);
  }
  char* p = out;
  if (image.IsZero()) {
    *p++ = '0';
    return 1;
  }
  if (image.exponent > IntegerDigitReach(negative)) {
    image = LargestImage(negative, precision);
  }
  if (negative) *p++ = '-';
  const int count = image.count;
  if (image.exponent > 0) {
    const int integer_digits = image.exponent;
    for (int i = 0; i < integer_digits; ++i) *p++ = i < count ? image.digits[i] : '0';
    if (count > integer_digits) {
      *p++ = seps.decimal;
      for (int i = integer_digits; i < count; ++i) *p++ = image.digits[i];
    }
    return static_cast<std::size_t>(p - out);
  }
  // "0.00001"; only where the leading zero would push the last digit past what a field reads,
  // ".00001".
  const int zeros = -image.exponent;
  if (SignCost(negative) + 2 + zeros + count <= kReadLimit) *p++ = '0';
  *p++ = seps.decimal;
  for (int i = 0; i < zeros; ++i) *p++ = '0';
  for (int i = 0; i < count; ++i) *p++ = image.digits[i];
  return static_cast<std::size_t>(p - out);
}

std::size_t WriteGeneralText(rtl::Extended value, rtl::Separators seps, char* out) {
  return WritePlainNumber(value, seps, kEditingPrecision, out);
}

// Whether a field holding the LENGTH characters of TEXT has VALUE.
bool ReadsBackAs(const char* text, std::size_t length, rtl::Separators seps, rtl::Extended value) {
  return AmountValue(std::string_view(text, length), seps.decimal) == value;
}

}  // namespace

std::string EditingText(rtl::Extended value, rtl::Separators seps) {
  char text[rtl::kResultLimit];
  const std::size_t general = WriteGeneralText(value, seps, text);
  if (!value.IsFinite() || ReadsBackAs(text, general, seps, value))
    return std::string(text, general);
  // A display text keeps up to 18 significant digits ("12,345,678,901,234.56"): the value it
  // gave a field is written with as many as hold it, so that taking the focus does not change
  // the amount. Any other value keeps the general format's 15.
  char longer[rtl::kResultLimit];
  for (int precision = kEditingPrecision + 1; precision <= kDisplayPrecision; ++precision) {
    const std::size_t length = WritePlainNumber(value, seps, precision, longer);
    if (ReadsBackAs(longer, length, seps, value)) return std::string(longer, length);
  }
  return std::string(text, general);
}

std::size_t DisplayText(const rtl::FloatPattern& pattern, rtl::Extended value,
                        rtl::Separators seps, char* out) {
  value = WithinReach(value);
  // Only grouping can make a value below 1E18 pass the limit (each other character of the
  // pattern writes at most one, and there are 18 integer digits at most); from 1E18 on the
  // decimals are all zeros, so dropping them changes nothing either.
  constexpr rtl::FloatPattern::Decoration kDecorations[] = {
      {.grouping = true, .decimals = true},
      {.grouping = false, .decimals = true},
      {.grouping = false, .decimals = false},
  };
  for (const auto& decoration : kDecorations) {
    const rtl::FloatPattern::WideResult result = pattern.FormatWide(value, seps, decoration, out);
    if (result.general) return WriteGeneralText(value, seps, out);
    if (result.length <= rtl::kResultLimit) return result.length;
  }
  // The pattern's own characters leave no room for the number: the number alone.
  static const rtl::FloatPattern kNumberAlone("0");
  return kNumberAlone.FormatWide(value, seps, kDecorations[2], out).length;
}

std::string DisplayText(const rtl::FloatPattern& pattern, rtl::Extended value,
                        rtl::Separators seps) {
  char text[rtl::kResultLimit];
  return std::string(text, DisplayText(pattern, value, seps, text));
}

std::string DisplayText(std::string_view pattern, rtl::Extended value, rtl::Separators seps) {
  return DisplayText(rtl::FloatPattern(pattern), value, seps);
}

std::size_t DisplayTextOf(const rtl::FloatPattern& pattern, std::string_view text,
                          rtl::Separators seps, char* out) {
  // A usual amount is far from every limit DisplayText minds, where it shows as Format writes
  // it; the pattern's fixed-decimals way writes it from the decimal of its text.
  AmountDecimal decimal;
  std::size_t length = 0;
  if (ReadAmountDecimal(text, seps.decimal, decimal) &&
      pattern.TryFormatDecimal(decimal.negative, decimal.digits, decimal.decimals, seps, out,
                               length)) {
    return length;
  }
  return DisplayText(pattern, AmountValue(text, seps.decimal), seps, out);
}

std::string BalanceText(double amount, double discount, rtl::Separators seps) {
  const rtl::Extended sum =
      rtl::Add(rtl::Extended::FromDouble(amount), rtl::Extended::FromDouble(discount));
  char text[rtl::kResultLimit];
  return std::string(text, WriteGeneralText(sum, seps, text));
}

}  // namespace coinfold
