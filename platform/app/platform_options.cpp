#include "app/platform_options.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/script_runner.h"
#include "app/state_dump.h"
#include "display/offscreen.h"
#include "rtl/locale.h"
#include "vcl/application.h"
#include "vcl/event_trace.h"

namespace app {
namespace {

constexpr const char* kUsage =
    "platform options: --platform=x11|tty|offscreen --script=FILE --screen=WxH --ppi=N "
    "--profile=FILE --dump-at-exit --fail-alloc=N --fail-window=N";

std::map<std::string, DisplayFactory, std::less<>>& Factories() {
  static std::map<std::string, DisplayFactory, std::less<>> factories;
  return factories;
}

// A whole decimal number from LOW to HIGH, nothing else.
bool ParseBoundedInt(std::string_view text, int low, int high, int& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  value = int(v);
  return true;
}

// Everything IN holds; false on a read error.
bool ReadAll(std::istream& in, std::string& text) {
  char buffer[4096];
  text.clear();
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    text.append(buffer, std::size_t(in.gcount()));
  return !in.bad();
}

bool ReadScriptText(const std::string& file, std::istream& script_input, std::string& text,
                    std::string& error) {
  if (file == "-") {
    if (!ReadAll(script_input, text)) {
      error = "cannot read the script from standard input";
      return false;
    }
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the script " + file + ": " + std::strerror(errno);
    return false;
  }
  if (!ReadAll(in, text)) {
    error = "cannot read the script " + file;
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

const DisplayRegistration kOffscreen(
    "offscreen", [](const DisplaySettings& s, std::string&) -> std::unique_ptr<win::Display> {
      return std::make_unique<display::OffscreenDisplay>(s.screen_width, s.screen_height,
                                                         s.pixels_per_inch);
    });

}  // namespace

bool ParsePlatformOptions(int argc, const char* const* argv, PlatformOptions& options,
                          std::string& error) {
  options = PlatformOptions{};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 2) != "--" || arg.size() == 2) {
      error = "unexpected argument '" + std::string(arg) + "' (" + kUsage + ")";
      return false;
    }
    const std::size_t eq = arg.find('=');
    const std::string name(arg.substr(0, eq));
    const bool has_value = eq != std::string_view::npos;
    const std::string value = has_value ? std::string(arg.substr(eq + 1)) : std::string();

    if (name == "--dump-at-exit") {
      if (has_value) {
        error = "--dump-at-exit takes no value";
        return false;
      }
      options.dump_at_exit = true;
      continue;
    }
    const bool known = name == "--platform" || name == "--script" || name == "--screen" ||
                       name == "--ppi" || name == "--profile" || name == "--fail-alloc" ||
                       name == "--fail-window";
    if (!known) {
      error = "unknown option '" + name + "' (" + kUsage + ")";
      return false;
    }
    if (value.empty()) {
      error = name + " needs a value (" + kUsage + ")";
      return false;
    }
    if (name == "--platform") {
      if (value != "x11" && value != "tty" && value != "offscreen") {
        error = "--platform=" + value + ": the platform is one of x11, tty or offscreen";
        return false;
      }
      options.platform = value;
    } else if (name == "--script") {
      options.script = value;
    } else if (name == "--screen") {
      const std::size_t x = value.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos ||
          !ParseBoundedInt(std::string_view(value).substr(0, x), 1, kMaxScreenSide, w) ||
          !ParseBoundedInt(std::string_view(value).substr(x + 1), 1, kMaxScreenSide, h)) {
        error = "--screen=" + value + ": expected WIDTHxHEIGHT in pixels, each from 1 to " +
                std::to_string(kMaxScreenSide) + " (such as 640x480)";
        return false;
      }
      options.screen_width = w;
      options.screen_height = h;
      options.screen_given = true;
    } else if (name == "--ppi") {
      if (!ParseBoundedInt(value, kMinPixelsPerInch, kMaxPixelsPerInch,
                           options.pixels_per_inch)) {
        error = "--ppi=" + value + ": expected a whole number of pixels per inch from " +
                std::to_string(kMinPixelsPerInch) + " to " + std::to_string(kMaxPixelsPerInch);
        return false;
      }
      options.ppi_given = true;
    } else if (name == "--fail-alloc" || name == "--fail-window") {
      int& nth = name == "--fail-alloc" ? options.fail_alloc : options.fail_window;
      if (!ParseBoundedInt(value, 1, kMaxFaultOrdinal, nth)) {
        error = name + "=" + value + ": expected a whole number from 1 to " +
                std::to_string(kMaxFaultOrdinal) + " (the ordinal of the call that fails)";
        return false;
      }
    } else {
      options.profile = value;
    }
  }
  return true;
}

void RegisterDisplayFactory(const std::string& name, DisplayFactory factory) {
  if (!factory) {
    Factories().erase(name);
    return;
  }
  Factories()[name] = std::move(factory);
}

const DisplayFactory* FindDisplayFactory(std::string_view name) {
  auto& factories = Factories();
  auto it = factories.find(name);
  return it == factories.end() ? nullptr : &it->second;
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
          "output are not a terminal; choose one with --platform=x11, --platform=tty or "
          "--platform=offscreen";
      return nullptr;
    }
    name = "tty";
  }
  chosen = name;
  const DisplayFactory* factory = FindDisplayFactory(name);
  if (!factory) {
    error = "the " + name + " display is not built into this program (--platform=" + name +
            "); the platforms built in are:";
    for (const auto& entry : Factories()) error += " " + entry.first;
    return nullptr;
  }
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
  // The whole script is read and checked before anything else happens.
  std::vector<ScriptCommand> commands;
  if (options.script) {
    std::string text, why;
    if (!ReadScriptText(*options.script, script_input, text, error)) return kPlatformUsageExitCode;
    if (!ParseScript(text, commands, why)) {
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
    vcl::Application->AddExitHook([&out] { out << TakeStateDump() << std::flush; });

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
  if (ParsePlatformOptions(argc, argv, options, error))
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
