// The options every program takes, as a program builds its table from them: what is taken,
// what is left to the program, and how a bad one is named.
#include <gtest/gtest.h>

#include <string>

#include "harness/shared_options.h"

namespace {

using harness::OptionResult;

TEST(SharedOptions, TakesItsOwnLeavesTheRestAndNamesTheBadOnes) {
  harness::SharedOptions options;
  const auto specs = harness::SharedOptionSpecs(
      options, "a|b", [](const std::string& name, std::string& why) {
        why = "only a or b";
        return name == "a" || name == "b";
      });
  const std::string usage = harness::UsageOf(specs);
  EXPECT_EQ(usage, " --platform=a|b --script=FILE --screen=WxH --ppi=N --profile=FILE "
                   "--dump-at-exit");

  struct Case {
    const char* arg;
    OptionResult result;
    const char* error;
  };
  const Case cases[] = {
      {"--platform=b", OptionResult::Taken, ""},
      {"--screen=800x600", OptionResult::Taken, ""},
      {"--dump-at-exit", OptionResult::Taken, ""},
      {"--style=fusion", OptionResult::Unknown, ""},  // the program's own, or its toolkit's
      {"--fail-alloc=3", OptionResult::Unknown, ""},
      {"--platform=c", OptionResult::Bad, "--platform=c: only a or b"},
      {"--script", OptionResult::Bad, "--script needs a value ( --platform=a|b"},
      {"--profile=", OptionResult::Bad, "--profile needs a value"},
      {"--dump-at-exit=yes", OptionResult::Bad, "--dump-at-exit takes no value"},
      {"--ppi=96x", OptionResult::Bad, "--ppi=96x: expected a whole number"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(harness::TakeOption(c.arg, specs, usage, error), c.result) << c.arg;
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.arg;
  }
  EXPECT_EQ(options.platform, "b") << "a refused name is not stored";
  EXPECT_EQ(options.screen_width, 800);
  EXPECT_TRUE(options.screen_given);
  EXPECT_TRUE(options.dump_at_exit);
  EXPECT_FALSE(options.script);
}

}  // namespace
