/*
 * Reads an integer setting from the process environment, strictly parsed and range-checked.
 */
#include "rtl/environment.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace rtl {

int WholeNumberFromEnvironment(const char* name, int fallback, int low, int high,
                               std::ostream& err) {
  const char* env = std::getenv(name);
  if (env == nullptr || *env == '\0') return fallback;
  const std::string_view text = env;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so END must also reach the end of the
  // text; a leading space or "+" is refused too.
  if (ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high)
    return value;
  err << "coinfold: " << name << "='" << text << "' is not a whole number from " << low << " to "
      << high << "; using " << fallback << "\n";
  return fallback;
}

}  // namespace rtl
