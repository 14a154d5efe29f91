#include "app/platform_options.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <utility>

#include "app/script_runner.h"
#include "app/state_dump.h"
#include "harness/dump_output.h"
#include "harness/script_commands.h"
#include "rtl/locale.h"
#include "vcl/application.h"
#include "vcl/event_trace.h"

namespace app {
namespace {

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

// --fail-alloc=N and --fail-window=N: the ordinal of the call that fails.
harness::OptionSpec FaultOption(std::string name, int& nth) {
  return {std::move(name), "N", [&nth](const std::string& value, std::string& why) {
            if (harness::ParseBoundedInt(value, 1, kMaxFaultOrdinal, nth)) return true;
            why = "expected a whole number from 1 to " + std::to_string(kMaxFaultOrdinal) +
                  " (the ordinal of the call that fails)";
            return false;
          }};
}

std::string JoinedDisplayNames(std::string_view separator) {
  std::string names;
  for (const std::string& name : RegisteredDisplayNames())
    names += (names.empty() ? "" : std::string(separator)) + name;
  return names;
}

// False with ERROR when NAME is not a registered display.
bool CheckDisplayName(const std::string& name, std::string& error) {
  if (FindDisplayFactory(name)) return true;
  error = "the " + name + " display is not built into this program (--platform=" + name +
          "); the platforms built in are: " + JoinedDisplayNames(" ");
  return false;
}

// The platform's options, storing into OPTIONS. The display names come from the registry;
// whether the one asked for is there is checked when the display is chosen.
std::vector<harness::OptionSpec> PlatformOptionSpecs(PlatformOptions& options) {
  std::vector<harness::OptionSpec> specs =
      harness::SharedOptionSpecs(options, JoinedDisplayNames("|"));
  specs.push_back(FaultOption("--fail-alloc", options.fail_alloc));
  specs.push_back(FaultOption("--fail-window", options.fail_window));
  return specs;
}

}  // namespace

bool ParsePlatformOptions(int argc, const char* const* argv, PlatformOptions& options,
                          std::string& error) {
  options = PlatformOptions{};
  const std::vector<harness::OptionSpec> specs = PlatformOptionSpecs(options);
  const std::string usage = "platform options:" + harness::UsageOf(specs);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 2) != "--" || arg.size() == 2) {
      error = "unexpected argument '" + std::string(arg) + "' (" + usage + ")";
      return false;
    }
    switch (harness::TakeOption(arg, specs, usage, error)) {
      case harness::OptionResult::Taken:
        break;
      case harness::OptionResult::Unknown:
        error = "unknown option '" + harness::OptionName(arg) + "' (" + usage + ")";
        return false;
      case harness::OptionResult::Bad:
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
  std::unique_ptr<harness::ScriptCommands> commands;
  if (options.script) {
    commands = harness::OpenCheckedScript(*options.script, script_input, error);
    if (!commands) return kPlatformUsageExitCode;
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

  if (options.script) {
    ScriptRunner::Hooks hooks;
    hooks.program = options.program;
    hooks.source = harness::ScriptSourceName(*options.script);
    ScriptRunner::Install(std::make_shared<ScriptRunner>(std::move(commands), out, err, hooks));
  }
  if (options.dump_at_exit)
    vcl::Application->AddExitHook([&out, &err] {
      std::string why;
      if (harness::WriteStateDump(out, TakeStateDump(), why)) return;
      err << why << std::endl;
      vcl::Application->SetExitCode(harness::kDumpFailedExitCode);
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
  if (harness::AsksForHelp(argc, argv)) {
    std::cout << harness::HelpText(program, PlatformOptionSpecs(options)) << std::flush;
    std::exit(std::cout ? 0 : 1);
  }
  if (ParsePlatformOptions(argc, argv, options, error) &&
      harness::StandardInputUsable(options, error)) {
    options.program = program;
    status = StartPlatform(options, std::cin, std::cout, std::cerr, error);
  }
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
