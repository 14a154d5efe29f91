// The Windows-1252 conversions belong to the run-time library (the number engine needs them
// without any drawing); the drawing layer and the displays use them under these names.
#pragma once

#include "rtl/cp1252.h"

namespace gdi {

using rtl::Cp1252ToUnicode;
using rtl::Cp1252ToUtf8;
using rtl::UnicodeToCp1252;
using rtl::Utf8ToCp1252;

}  // namespace gdi
