// The options every program of the platform takes on its command line, whatever toolkit it
// shows its windows with (the platform's own, or Qt for the Qt sample):
//
//   --platform=NAME   where the windows are shown; each program checks the name itself
//   --script=FILE     replay the input of FILE ("-": standard input); see script_parser.h
//   --screen=WxH      the offscreen screen size (default 640x480)
//   --ppi=N           the offscreen pixels per inch (default 120)
//   --profile=FILE    the profile the locale is read from
//   --dump-at-exit    print the state dump when the program ends
//
// A program adds options of its own to the same table (OptionSpec) and decides what becomes of
// an argument the table does not know.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harness {

struct SharedOptions {
  std::string platform;               // as given, or "" to choose
  std::optional<std::string> script;  // the file, "-" for standard input
  int screen_width = 640, screen_height = 480;
  bool screen_given = false;
  int pixels_per_inch = 120;
  bool ppi_given = false;
  std::optional<std::string> profile;
  bool dump_at_exit = false;
};

// The exit status of a bad command line or a script that cannot be understood.
inline constexpr int kUsageExitCode = 2;
// Limits of --screen (mouse positions travel as signed 16-bit numbers) and --ppi.
inline constexpr int kMaxScreenSide = 32767;
inline constexpr int kMinPixelsPerInch = 16, kMaxPixelsPerInch = 2400;

// A whole decimal number from LOW to HIGH and nothing else (no sign, no blanks).
bool ParseBoundedInt(std::string_view text, int low, int high, int& value);

// One option: "--NAME=VALUE", or "--NAME" alone for a flag.
struct OptionSpec {
  std::string name;        // "--script"
  std::string value_name;  // how the usage shows the value ("FILE"); empty for a flag
  // Stores VALUE; false with WHY when the value is bad.
  std::function<bool(const std::string& value, std::string& why)> apply;
};

// The shared options, storing into OPTIONS. PLATFORMS is how the usage shows --platform's
// value ("x11|offscreen"); CHECK_PLATFORM, when given, refuses a name with WHY.
std::vector<OptionSpec> SharedOptionSpecs(
    SharedOptions& options, const std::string& platforms,
    std::function<bool(const std::string& name, std::string& why)> check_platform = {});

// The options of SPECS as a usage shows them: " --platform=P --script=FILE ... --dump-at-exit".
std::string UsageOf(const std::vector<OptionSpec>& specs);

enum class OptionResult {
  Taken,    // one of SPECS, applied
  Unknown,  // not one of SPECS: the caller decides
  Bad,      // one of SPECS, wrongly given: ERROR says how
};
// Takes ARG ("--NAME[=VALUE]") by SPECS. USAGE goes in parentheses after a missing value.
OptionResult TakeOption(std::string_view arg, const std::vector<OptionSpec>& specs,
                        const std::string& usage, std::string& error);

// True when an argument is exactly "--help": the program prints its usage and ends with status 0.
bool AsksForHelp(int argc, const char* const* argv);

// The usage a program prints for --help: "usage: PROGRAM [--platform=P] [--script=FILE] ...",
// a line of its own for each option.
std::string HelpText(const std::string& program, const std::vector<OptionSpec>& specs);

// The name of an option argument: "--screen" of "--screen=640x480".
std::string OptionName(std::string_view arg);

// --script=- needs a standard input to read: closed, or a folder, it is an error (an empty
// script would run nothing and end as a success). True for any other script.
bool StandardInputUsable(const SharedOptions& options, std::string& error);

}  // namespace harness
