// Pattern formatting of any pattern and any extended bits (infinities, NaNs and odd encodings
// included): never a crash, never more than 255 characters, never a write past the buffer; the
// same text with and without the fixed-decimals way; the wide formatting a field uses differs
// from the platform's only from 1E18 on or where the platform's result would be cut.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "coinfold/amount_field_text.h"
#include "rtl/float_convert.h"
#include "rtl/float_format.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

// Input: 10 bytes of extended (significand, then sign and exponent), the decimal and the
// thousands separator, then the pattern.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  rtl::Extended value;
  std::memcpy(&value.significand, data, 8);
  std::memcpy(&value.sign_exponent, data + 8, 2);
  const rtl::Separators seps{static_cast<char>(data[10]), static_cast<char>(data[11])};
  const std::string_view pattern(reinterpret_cast<const char*>(data) + 12, size - 12);

  const rtl::FloatPattern compiled(pattern);
  // Exactly the promised room, on the heap, so that the sanitizer sees any write past it.
  const std::unique_ptr<char[]> out(new char[rtl::kResultLimit]);
  const std::size_t length = compiled.Format(value, seps, out.get());
  Check(length <= rtl::kResultLimit);
  const std::string text = rtl::FormatFloat(pattern, value, seps);
  Check(text == std::string(out.get(), length));
  // The fixed-decimals way of the usual amounts gives what the decimal image gives.
  const std::size_t exact_length = compiled.FormatWithoutFixedDecimals(value, seps, out.get());
  Check(text == std::string(out.get(), exact_length));
  Check(rtl::FloatToStr(value, seps).size() <= rtl::kResultLimit);

  const rtl::FloatPattern::WideResult wide = compiled.FormatWide(value, seps, {}, out.get());
  const std::string wide_text(out.get(), std::min(wide.length, rtl::kResultLimit));
  if (wide_text != text && wide.length <= rtl::kResultLimit) {
    static const rtl::Extended kPatternLimit = [] {
      rtl::Extended limit;
      rtl::TextToFloat("999999999999999999.5", limit, '.');
      return limit;
    }();
    Check(!(value.Abs() < kPatternLimit));
  }
  Check(coinfold::DisplayText(compiled, value, seps, out.get()) <= rtl::kResultLimit);
  return 0;
}
