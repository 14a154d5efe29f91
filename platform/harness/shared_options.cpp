/*
 * Turns command-line arguments into fields of SharedOptions by way of a table. SharedOptionSpecs
 * builds the table, whose entries each hold a function that checks a value and stores it;
 * TakeOption splits an argument at its "=", finds the entry and calls that function. UsageOf and
 * HelpText print the same table, so an entry added to it is both accepted and shown. The entries
 * point into the caller's SharedOptions, which must outlive them.
 */
#include "harness/shared_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

namespace harness {

// from_chars would accept a minus sign, hence the test of the first character. Leading zeros pass:
// "0640" gives 640. The range is checked in long long before narrowing, a number too long even for
// that fails through ec, and VALUE is untouched on failure.
bool ParseBoundedInt(std::string_view text, int low, int high, int& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  value = int(v);
  return true;
}

namespace {

// Splits at the first "x": "640x480" gives 640 and 480, while "640x480x2" fails because "480x2" is
// not a number. Both sides go to locals first, so a bad height leaves the earlier size whole.
bool ApplyScreen(const std::string& value, SharedOptions& options, std::string& why) {
  const std::size_t x = value.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos ||
      !ParseBoundedInt(std::string_view(value).substr(0, x), 1, kMaxScreenSide, w) ||
      !ParseBoundedInt(std::string_view(value).substr(x + 1), 1, kMaxScreenSide, h)) {
    why = "expected WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(kMaxScreenSide) +
          " (such as 640x480)";
    return false;
  }
  options.screen_width = w;
  options.screen_height = h;
  options.screen_given = true;
  return true;
}

bool ApplyPpi(const std::string& value, SharedOptions& options, std::string& why) {
  // Parsed straight into the option, which keeps its old value when the parse fails.
  if (!ParseBoundedInt(value, kMinPixelsPerInch, kMaxPixelsPerInch, options.pixels_per_inch)) {
    why = "expected a whole number of pixels per inch from " + std::to_string(kMinPixelsPerInch) +
          " to " + std::to_string(kMaxPixelsPerInch);
    return false;
  }
  options.ppi_given = true;
  return true;
}

}  // namespace

std::vector<OptionSpec> SharedOptionSpecs(
    SharedOptions& options, const std::string& platforms,
    std::function<bool(const std::string& name, std::string& why)> check_platform) {
  // The lambdas copy this pointer, not the options. An option given twice simply stores twice, so
  // the last one wins.
  SharedOptions* o = &options;
  auto platform = [o, check = std::move(check_platform)](const std::string& v, std::string& why) {
    if (check && !check(v, why)) return false;
    o->platform = v;
    return true;
  };
  auto script = [o](const std::string& v, std::string&) {
    o->script = v;
    return true;
  };
  auto screen = [o](const std::string& v, std::string& why) { return ApplyScreen(v, *o, why); };
  auto ppi = [o](const std::string& v, std::string& why) { return ApplyPpi(v, *o, why); };
  auto profile = [o](const std::string& v, std::string&) {
    o->profile = v;
    return true;
  };
  auto dump_at_exit = [o](const std::string&, std::string&) {
    o->dump_at_exit = true;
    return true;
  };
  return {{"--platform", platforms, platform}, {"--script", "FILE", script},
          {"--screen", "WxH", screen},         {"--ppi", "N", ppi},
          {"--profile", "FILE", profile},      {"--dump-at-exit", "", dump_at_exit}};
}

std::string UsageOf(const std::vector<OptionSpec>& specs) {
  std::string usage;
  for (const OptionSpec& option : specs) {
    usage += ' ' + option.name;
    if (!option.value_name.empty()) usage += '=' + option.value_name;
  }
  return usage;
}

bool AsksForHelp(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::string_view(argv[i]) == "--help") return true;
  return false;
}

std::string HelpText(const std::string& program, const std::vector<OptionSpec>& specs) {
  std::string text = "usage: " + program;
  for (const OptionSpec& option : specs) {
    text += "\n         [" + option.name;
    if (!option.value_name.empty()) text += '=' + option.value_name;
    text += ']';
  }
  return text + "\n";
}

// Without an "=" find gives npos, and substr then takes the whole argument.
std::string OptionName(std::string_view arg) {
  return std::string(arg.substr(0, arg.find('=')));
}

OptionResult TakeOption(std::string_view arg, const std::vector<OptionSpec>& specs,
                        const std::string& usage, std::string& error) {
  const std::size_t eq = arg.find('=');
  const std::string name = OptionName(arg);
  const bool has_value = eq != std::string_view::npos;
  // Cut at the first "=" only, so "--script=a=b" names the file "a=b".
  const std::string value = has_value ? std::string(arg.substr(eq + 1)) : std::string();

  const OptionSpec* option = nullptr;
  // No break: of two entries with the same name the later one is used.
  for (const OptionSpec& candidate : specs)
    if (candidate.name == name) option = &candidate;
  if (!option) return OptionResult::Unknown;
  const bool flag = option->value_name.empty();
  // Tests for the "=" rather than for a value, so "--dump-at-exit=" is refused too.
  if (flag && has_value) {
    error = name + " takes no value";
    return OptionResult::Bad;
  }
  if (!flag && value.empty()) {
    error = name + " needs a value (" + usage + ")";
    return OptionResult::Bad;
  }
  // WHY completes the message, as in "--ppi=9: expected a whole number of pixels per inch from 16
  // to 2400".
  if (std::string why; !option->apply(value, why)) {
    error = name + "=" + value + ": " + why;
    return OptionResult::Bad;
  }
  return OptionResult::Taken;
}

bool StandardInputUsable(const SharedOptions& options, std::string& error) {
  if (!options.script || *options.script != "-") return true;
  struct stat info {};
  // fstat fails on a closed descriptor, which tells that case apart from an input that is merely
  // empty.
  if (::fstat(STDIN_FILENO, &info) != 0) {
    error = "--script=-: standard input cannot be read: " + std::string(std::strerror(errno));
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "--script=-: standard input is a folder";
    return false;
  }
  return true;
}

}  // namespace harness
