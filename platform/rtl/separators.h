// The two locale separators every value-to-text conversion writes.
#pragma once

namespace rtl {

struct Separators {
  char decimal = '.';
  char thousands = ',';
};

}  // namespace rtl
