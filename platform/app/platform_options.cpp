#include "app/platform_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "app/script_runner.h"
#include "app/state_dump.h"
#include "rtl/locale.h"
#include "vcl/application.h"
#include "vcl/event_trace.h"

namespace app {
namespace {

// A whole decimal number from LOW to HIGH, nothing else.
bool ParseBoundedInt(std::string_view text, int low, int high, int& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  value = int(v);
  return true;
}

// --script=- needs a standard input to read: closed, or a folder, it is an error (an empty
// script would run nothing and end as a success).
bool StandardInputUsable(const PlatformOptions& options, std::string& error) {
  if (!options.script || *options.script != "-") return true;
  struct stat info {};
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

DisplaySettings SettingsOf(const PlatformOptions& options, bool probing) {
  DisplaySettings s;
  s.screen_width = options.screen_width;
  s.screen_height = options.screen_height;
  s.screen_given = options.screen_given;
  s.pixels_per_inch = options.pixels_per_inch;
  s.ppi_given = options.ppi_given;
  s.probing = probing;
  return s;
}

// What one StartPlatform set up. It lives to the end of the process: windows may still be
// destroyed (and reach the display) after main returns.
struct Session {
  std::unique_ptr<win::Display> display;
};
Session*& CurrentSession() {
  static Session* session = nullptr;
  return session;
}

// Stores VALUE of an option in OPTIONS; false with WHY when the value is bad.
using ApplyOption = bool (*)(const std::string& value, PlatformOptions& options,
                             std::string& why);

bool ApplyPlatform(const std::string& value, PlatformOptions& options, std::string&) {
  options.platform = value;  // checked against the registry when the display is chosen
  return true;
}

bool ApplyScript(const std::string& value, PlatformOptions& options, std::string&) {
  options.script = value;
  return true;
}

bool ApplyScreen(const std::string& value, PlatformOptions& options, std::string& why) {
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

bool ApplyPpi(const std::string& value, PlatformOptions& options, std::string& why) {
  if (!ParseBoundedInt(value, kMinPixelsPerInch, kMaxPixelsPerInch, options.pixels_per_inch)) {
    why = "expected a whole number of pixels per inch from " + std::to_string(kMinPixelsPerInch) +
          " to " + std::to_string(kMaxPixelsPerInch);
    return false;
  }
  options.ppi_given = true;
  return true;
}

bool ApplyProfile(const std::string& value, PlatformOptions& options, std::string&) {
  options.profile = value;
  return true;
}

bool FaultOrdinal(const std::string& value, int& nth, std::string& why) {
  if (ParseBoundedInt(value, 1, kMaxFaultOrdinal, nth)) return true;
  why = "expected a whole number from 1 to " + std::to_string(kMaxFaultOrdinal) +
        " (the ordinal of the call that fails)";
  return false;
}
bool ApplyFailAlloc(const std::string& value, PlatformOptions& options, std::string& why) {
  return FaultOrdinal(value, options.fail_alloc, why);
}
bool ApplyFailWindow(const std::string& value, PlatformOptions& options, std::string& why) {
  return FaultOrdinal(value, options.fail_window, why);
}

bool ApplyDumpAtExit(const std::string&, PlatformOptions& options, std::string&) {
  options.dump_at_exit = true;
  return true;
}

struct OptionSpec {
  std::string_view name;
  const char* value_name;  // as the usage shows it; nullptr: a flag, which takes no value
  ApplyOption apply;
};
constexpr OptionSpec kOptions[] = {
    {"--platform", "", ApplyPlatform},  // the value names come from the registry
    {"--script", "FILE", ApplyScript},
    {"--screen", "WxH", ApplyScreen},
    {"--ppi", "N", ApplyPpi},
    {"--profile", "FILE", ApplyProfile},
    {"--dump-at-exit", nullptr, ApplyDumpAtExit},
    {"--fail-alloc", "N", ApplyFailAlloc},
    {"--fail-window", "N", ApplyFailWindow},
};

std::string JoinedDisplayNames(std::string_view separator) {
  std::string names;
  for (const std::string& name : RegisteredDisplayNames())
    names += (names.empty() ? "" : std::string(separator)) + name;
  return names;
}

std::string Usage() {
  std::string usage = "platform options:";
  for (const OptionSpec& option : kOptions) {
    usage += ' ';
    usage += option.name;
    if (option.value_name) {
      usage += '=';
      usage += option.name == "--platform" ? JoinedDisplayNames("|") : option.value_name;
    }
  }
  return usage;
}

// False with ERROR when NAME is not a registered display.
bool CheckDisplayName(const std::string& name, std::string& error) {
  if (FindDisplayFactory(name)) return true;
  error = "the " + name + " display is not built into this program (--platform=" + name +
          "); the platforms built in are: " + JoinedDisplayNames(" ");
  return false;
}

}  // namespace

bool ParsePlatformOptions(int argc, const char* const* argv, PlatformOptions& options,
                          std::string& error) {
  options = PlatformOptions{};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 2) != "--" || arg.size() == 2) {
      error = "unexpected argument '" + std::string(arg) + "' (" + Usage() + ")";
      return false;
    }
    const std::size_t eq = arg.find('=');
    const std::string name(arg.substr(0, eq));
    const bool has_value = eq != std::string_view::npos;
    const std::string value = has_value ? std::string(arg.substr(eq + 1)) : std::string();

    const OptionSpec* option = nullptr;
    for (const OptionSpec& candidate : kOptions)
      if (candidate.name == name) option = &candidate;
    if (!option) {
      error = "unknown option '" + name + "' (" + Usage() + ")";
      return false;
    }
    if (!option->value_name && has_value) {
      error = name + " takes no value";
      return false;
    }
    if (option->value_name && value.empty()) {
      error = name + " needs a value (" + Usage() + ")";
      return false;
    }
    if (std::string why; !option->apply(value, options, why)) {
      error = name + "=" + value + ": " + why;
      return false;
    }
  }
  return true;
}

PlatformSurroundings CurrentSurroundings() {
  PlatformSurroundings s;
  s.terminal = isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
  return s;
}

std::unique_ptr<win::Display> CreateDisplay(const PlatformOptions& options,
                                            const PlatformSurroundings& surroundings,
                                            std::string& chosen, std::string& error) {
  std::string name = options.platform;
  if (name.empty() && options.script) name = "offscreen";
  if (name.empty()) {
    // The default: a real window when an X display can be opened, else the terminal.
    if (const DisplayFactory* x11 = FindDisplayFactory("x11")) {
      std::string ignored;
      if (auto display = (*x11)(SettingsOf(options, true), ignored)) {
        chosen = "x11";
        return display;
      }
    }
    if (!surroundings.terminal) {
      error =
          "no place to show the windows: no X display can be opened and standard input and "
          "output are not a terminal; choose one with ";
      const std::vector<std::string> names = RegisteredDisplayNames();
      for (std::size_t i = 0; i < names.size(); ++i) {
        error += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
        error += "--platform=" + names[i];
      }
      return nullptr;
    }
    name = "tty";
  }
  chosen = name;
  if (!CheckDisplayName(name, error)) return nullptr;
  const DisplayFactory* factory = FindDisplayFactory(name);
  std::string why;
  auto display = (*factory)(SettingsOf(options, false), why);
  if (!display) {
    error = "--platform=" + name + ": " + (why.empty() ? "the display cannot be opened" : why);
    return nullptr;
  }
  return display;
}

int StartPlatform(const PlatformOptions& options, std::istream& script_input, std::ostream& out,
                  std::ostream& err, std::string& error) {
  // A display that is not there, and the whole script, are checked before anything happens.
  if (!options.platform.empty() && !CheckDisplayName(options.platform, error))
    return kPlatformUsageExitCode;
  std::unique_ptr<ScriptCommands> commands;
  if (options.script) {
    auto reader = std::make_unique<ScriptReader>();
    if (!reader->Open(*options.script, script_input, error)) return kPlatformUsageExitCode;
    std::string why;
    commands = CheckedCommands(std::move(reader), why);
    if (!commands) {
      const std::string source =
          *options.script == "-" ? std::string("standard input") : *options.script;
      error = "script " + source + ", " + why + "; nothing of the script was run";
      return kPlatformUsageExitCode;
    }
  }

  // The locale, from the profile given, else as rtl::LoadLocaleSeparators finds it.
  std::string profile = options.profile.value_or("");
  rtl::InitLocale(profile, err);
  if (profile.empty()) {
    if (const char* env = std::getenv("COINFOLD_PROFILE")) profile = env;
  }
  win::SetProfilePath(profile);

  std::string chosen;
  std::unique_ptr<win::Display> display =
      CreateDisplay(options, CurrentSurroundings(), chosen, error);
  if (!display) return kPlatformUsageExitCode;

  Session*& session = CurrentSession();
  if (session) win::SetDisplay(nullptr);
  delete session;
  session = new Session;
  session->display = std::move(display);
  win::SetDisplay(session->display.get());

  vcl::SetEventTracer({});
  TakeShownMessageBoxes();
  win::SetMessageBoxObserver(
      [](const std::string& caption, const std::string& text) { RecordMessageBox(caption, text); });

  if (options.script)
    ScriptRunner::Install(std::make_shared<ScriptRunner>(std::move(commands), out, err));
  if (options.dump_at_exit)
    vcl::Application->AddExitHook([&out, &err] {
      errno = 0;
      out << TakeStateDump() << std::flush;
      if (out) return;
      // A dump that did not get out is a failed run, not a quiet success.
      err << "the state dump cannot be written to standard output"
          << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << std::endl;
      vcl::Application->SetExitCode(1);
    });

  // Counted from here: nothing before this point allocates global memory or creates windows.
  win::FailGlobalAlloc(options.fail_alloc);
  win::FailWindowCreation(options.fail_window);
  return 0;
}

void InitializePlatform(int argc, const char* const* argv) {
  PlatformOptions options;
  std::string error;
  const char* program = argc > 0 && argv[0] ? argv[0] : "coinfold";
  if (const char* slash = std::strrchr(program, '/')) program = slash + 1;
  int status = kPlatformUsageExitCode;
  // Output to a pipe whose reader has gone (a dump, a screenshot into a FIFO) is an error the
  // program reports, not a signal that ends it silently.
  std::signal(SIGPIPE, SIG_IGN);
  if (ParsePlatformOptions(argc, argv, options, error) && StandardInputUsable(options, error))
    status = StartPlatform(options, std::cin, std::cout, std::cerr, error);
  if (status != 0) {
    std::cerr << program << ": " << error << std::endl;
    std::exit(status);
  }
}

win::Display* PlatformDisplay() {
  Session* session = CurrentSession();
  return session ? session->display.get() : nullptr;
}

}  // namespace app
