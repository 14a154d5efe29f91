// Text to value on any bytes: never a crash; amount texts clean and convert alike in one walk or
// two; a value that converts prints back (21 digits) to the same value, and its general format
// reads back to the same general format.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "coinfold/amount_text.h"
#include "rtl/decimal_image.h"
#include "rtl/float_convert.h"
#include "rtl/float_format.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool SameBits(rtl::Extended a, rtl::Extended b) {
  return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the decimal separator.
  const char separator = data[0] == ',' ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  // Cleaning and converting in one walk gives the bits of the two steps taken one by one.
  rtl::Extended clean_value;
  Check(rtl::TextToFloat(coinfold::CleanAmountText(text, separator), clean_value, separator));
  Check(SameBits(coinfold::AmountValue(text, separator), clean_value));

  rtl::Extended value = rtl::Extended::FromInt(12345);
  const rtl::Extended before = value;
  if (!rtl::TextToFloat(text, value, separator)) {
    Check(SameBits(value, before));  // failure leaves the value alone
    Check(rtl::InvalidFloatMessage(text).size() == text.size() + 38);
    return 0;
  }
  Check(value.IsFinite());
  Check(value.significand == 0 || (value.significand >> 63) != 0 || value.BiasedExponent() == 0);

  // 21 significant digits are enough to bring every extended value back exactly.
  const std::string printed = rtl::FormatExtendedG21(value);
  rtl::Extended again;
  Check(rtl::TextToFloat(printed, again, '.'));
  Check(SameBits(again, value));

  // The general format reads back to a value with the same general format.
  const rtl::Separators seps{separator, separator == '.' ? ',' : '.'};
  const std::string general = rtl::FloatToStr(value, seps);
  rtl::Extended reread;
  Check(rtl::TextToFloat(general, reread, separator));
  Check(rtl::FloatToStr(reread, seps) == general);

  const rtl::DecimalImage image = rtl::MakeDecimalImage(value, 18, rtl::kUnlimitedDecimals);
  Check(image.count <= rtl::DecimalImage::kMaxDigits);
  Check(image.count == 0 || (image.digits[0] != '0' && image.digits[image.count - 1] != '0'));
  return 0;
}
