/*
 * Splits the command line in two: options in the harness's table go to the caller's options, and
 * everything else is kept for QApplication. Parsing and help are built from that one table, so an
 * option added there shows up in both. An unknown option is no error at this stage: main refuses
 * the first argument that QApplication leaves over.
 */
#include "sample-qt/sample_options.h"

#include <string_view>

namespace sample_qt {
namespace {

bool CheckPlatform(const std::string& name, std::string& why) {
  if (name == "x11" || name == "offscreen") return true;
  why = std::string("the Qt sample runs on x11 or offscreen") +
        (name == "tty" ? " (the terminal is the platform's own sample's)" : "");
  return false;
}

std::vector<harness::OptionSpec> SampleOptionSpecs(harness::SharedOptions& options) {
  return harness::SharedOptionSpecs(options, "x11|offscreen", CheckPlatform);
}

}  // namespace

std::string SampleHelpText() {
  // The table is built around an options object, so help hands it a throwaway one; nothing is
  // parsed into it.
  harness::SharedOptions scratch;
  return harness::HelpText(kProgramName, SampleOptionSpecs(scratch)) +
         "and Qt's own options (such as --style=fusion)\n";
}

bool ParseSampleOptions(int argc, char** argv, harness::SharedOptions& options,
                        std::vector<char*>& rest, std::string& error) {
  const std::vector<harness::OptionSpec> specs = SampleOptionSpecs(options);
  const std::string usage = "options:" + harness::UsageOf(specs) + ", and Qt's own options";
  // QApplication takes the first entry as the program name, so it goes in before any argument;
  // with argc 0 the list stays empty.
  rest.assign(argv, argv + (argc > 0 ? 1 : 0));
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 2) != "--") {
      rest.push_back(argv[i]);
      continue;
    }
    const std::string name = harness::OptionName(arg);
    if (name == "--fail-alloc" || name == "--fail-window") {
      error = name + ": the fault injection belongs to the platform's own sample";
      return false;
    }
    switch (harness::TakeOption(arg, specs, usage, error)) {
      case harness::OptionResult::Taken:
        break;
      case harness::OptionResult::Unknown:
        // Qt takes its options with two dashes as well (--style=fusion).
        rest.push_back(argv[i]);
        break;
      case harness::OptionResult::Bad:
        return false;
    }
  }
  return true;
}

}  // namespace sample_qt
