// Numbers the programs take from the environment (COINFOLD_X11_TIMEOUT_MS,
// COINFOLD_CARET_BLINK_MS). A value that is not a whole number in range is said to be wrong
// and the default used: "10s" must not become ten milliseconds, nor "abc" none at all.
#pragma once

#include <ostream>

namespace rtl {

// The environment variable NAME as a whole number from LOW to HIGH; FALLBACK when it is unset
// or empty, and FALLBACK with a message on ERR when it holds anything else.
int WholeNumberFromEnvironment(const char* name, int fallback, int low, int high,
                               std::ostream& err);

}  // namespace rtl
