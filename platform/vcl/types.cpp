#include "vcl/types.h"

#include <cstdint>
#include <cstdlib>

namespace vcl {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;  // as the window system's MulDiv answers a zero divisor
  const std::int64_t product = std::int64_t(a) * b;
  const std::int64_t half = std::llabs(c) / 2;
  // Round half away from zero.
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
  return int(negative ? -magnitude : magnitude);
}

}  // namespace vcl
