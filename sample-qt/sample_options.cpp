#include "sample-qt/sample_options.h"

#include <charconv>
#include <string_view>

namespace sample_qt {
namespace {

constexpr const char* kUsage =
    "options: --platform=x11|offscreen --script=FILE --screen=WxH --ppi=N --profile=FILE "
    "--dump-at-exit, and Qt's own options";
constexpr int kMaxScreenSide = 32767;
constexpr int kMinPixelsPerInch = 16, kMaxPixelsPerInch = 2400;

// A whole decimal number from LOW to HIGH, nothing else.
bool ParseBoundedInt(std::string_view text, int low, int high, int& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  value = int(v);
  return true;
}

}  // namespace

bool ParseSampleOptions(int argc, char** argv, SampleOptions& options, std::vector<char*>& rest,
                        std::string& error) {
  rest.assign(argv, argv + (argc > 0 ? 1 : 0));
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 2) != "--") {
      rest.push_back(argv[i]);
      continue;
    }
    const std::size_t eq = arg.find('=');
    const std::string name(arg.substr(0, eq));
    const std::string value(eq == std::string_view::npos ? "" : arg.substr(eq + 1));
    if (name == "--dump-at-exit") {
      if (eq != std::string_view::npos) {
        error = "--dump-at-exit takes no value";
        return false;
      }
      options.dump_at_exit = true;
      continue;
    }
    const bool known = name == "--platform" || name == "--script" || name == "--screen" ||
                       name == "--ppi" || name == "--profile";
    if (!known) {
      if (name == "--fail-alloc" || name == "--fail-window") {
        error = name + ": the fault injection belongs to the platform's own sample";
        return false;
      }
      // Qt takes its options with two dashes as well (--style=fusion).
      rest.push_back(argv[i]);
      continue;
    }
    if (eq == std::string_view::npos || value.empty()) {
      error = name + " needs a value (" + kUsage + ")";
      return false;
    }
    if (name == "--platform") {
      if (value != "x11" && value != "offscreen") {
        error = "--platform=" + value + ": the Qt sample runs on x11 or offscreen" +
                (value == "tty" ? " (the terminal is the platform's own sample's)" : "");
        return false;
      }
      options.platform = value;
    } else if (name == "--script") {
      options.script = value;
    } else if (name == "--screen") {
      const std::size_t x = value.find('x');
      if (x == std::string::npos ||
          !ParseBoundedInt(std::string_view(value).substr(0, x), 1, kMaxScreenSide,
                           options.screen_width) ||
          !ParseBoundedInt(std::string_view(value).substr(x + 1), 1, kMaxScreenSide,
                           options.screen_height)) {
        error = "--screen=" + value + ": expected WIDTHxHEIGHT in pixels, each from 1 to " +
                std::to_string(kMaxScreenSide);
        return false;
      }
    } else if (name == "--ppi") {
      if (!ParseBoundedInt(value, kMinPixelsPerInch, kMaxPixelsPerInch, options.pixels_per_inch)) {
        error = "--ppi=" + value + ": expected a whole number of pixels per inch from " +
                std::to_string(kMinPixelsPerInch) + " to " + std::to_string(kMaxPixelsPerInch);
        return false;
      }
      options.ppi_given = true;
    } else {
      options.profile = value;
    }
  }
  return true;
}

}  // namespace sample_qt
