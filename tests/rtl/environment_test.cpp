// Numbers from the environment: whole numbers in range are taken, anything
// else keeps the default and says why, so a typo never turns a 10 s wait into 1 ms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "rtl/environment.h"
#include "support/scoped_env.h"

namespace {

constexpr const char* kName = "COINFOLD_TEST_ENVIRONMENT_MS";

TEST(WholeNumberFromEnvironment, TakesWholeNumbersInRangeAndRefusesTheRest) {
  const struct {
    const char* text;  // nullptr: unset
    int expected;
    bool message;
  } cases[] = {
      {nullptr, 500, false},
      {"", 500, false},
      {"0", 0, false},
      {"250", 250, false},
      {"3600000", 3600000, false},
      {"3600001", 500, true},
      {"-1", 500, true},
      {"abc", 500, true},
      {"10s", 500, true},
      {" 10", 500, true},
      {"+10", 500, true},
      {"1.5", 500, true},
      {"99999999999999999999", 500, true},
  };
  testing_support::ScopedEnv variable(kName, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(unset)");
    variable.Set(c.text);
    std::ostringstream err;
    EXPECT_EQ(rtl::WholeNumberFromEnvironment(kName, 500, 0, 3600000, err), c.expected);
    if (c.message)
      EXPECT_EQ(err.str(), std::string("coinfold: ") + kName + "='" + c.text +
                               "' is not a whole number from 0 to 3600000; using 500\n");
    else
      EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
