// What a screen reader says for an amount, free of any window system, so that every widget
// showing amounts (the amount field on the class library, a Qt widget) speaks them alike.
#pragma once

#include <string>

#include "rtl/extended.h"
#include "rtl/float_format.h"

namespace coinfold {

// The amount said plainly: the value in the general format (15 significant digits, a leading
// "-" when negative), then ", negative" for values below zero. A display shows the sign by
// parentheses or colour, which a listener neither sees nor reliably hears, so it is said in
// words. Negative zero reads "0", as it shows and colours like zero. "-578.32, negative",
// "970.33", "0".
std::string SpokenAmount(rtl::Extended value, rtl::Separators seps);
std::string SpokenAmount(double value, rtl::Separators seps);

}  // namespace coinfold
