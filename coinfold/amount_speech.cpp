#include "coinfold/amount_speech.h"

namespace coinfold {

std::string SpokenAmount(rtl::Extended value, rtl::Separators seps) {
  if (value.IsZero()) return "0";  // negative zero included: it is neither shown nor red
  std::string said = rtl::FloatToStr(value, seps);
  if (value.SignBit()) said += ", negative";
  return said;
}

std::string SpokenAmount(double value, rtl::Separators seps) {
  return SpokenAmount(rtl::Extended::FromDouble(value), seps);
}

}  // namespace coinfold
