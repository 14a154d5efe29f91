// The platform options: the command line of a program built on the class library belongs to
// the platform, which takes it before the program's own code runs (as a desktop toolkit takes
// its display options):
//
//   --platform=x11|tty|offscreen  where the windows are shown. Default: offscreen with
//                                 --script; otherwise x11 when an X display can be opened, else
//                                 tty when standard input and output are terminals
//   --script=FILE                 replay the input of FILE ("-": standard input); see
//                                 script_parser.h
//   --screen=WxH                  the offscreen screen size (default 640x480)
//   --ppi=N                       the offscreen pixels per inch (default 120; x11: the server's
//                                 figure unless given)
//   --profile=FILE                the profile the locale is read from (rtl/locale.h)
//   --dump-at-exit                print the state dump (state_dump.h) when the loop ends
//   --fail-alloc=N                fault injection: the Nth global allocation of the run fails
//   --fail-window=N               fault injection: the Nth window creation of the run fails
//                                 (see docs/reliability.md)
//
// Unknown options and bad values are reported and end the program with exit status 2, as does
// a script that cannot be understood (then nothing of it runs).
//
// Displays are chosen by name from a registry: the offscreen display is always there; the x11
// and tty displays register themselves with a DisplayRegistration object at namespace scope in
// a source the program links in whole (an OBJECT library such as tty_register.cpp's, or a
// static library linked with $<LINK_LIBRARY:WHOLE_ARCHIVE,...>; a plain static library would
// drop the unreferenced object). Asking for a display that was not built in is an error.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/win.h"

namespace app {

struct PlatformOptions {
  std::string platform;               // "x11", "tty", "offscreen", or "" to choose
  std::optional<std::string> script;  // the file, "-" for standard input
  int screen_width = 640, screen_height = 480;
  bool screen_given = false;
  int pixels_per_inch = 120;
  bool ppi_given = false;
  std::optional<std::string> profile;
  bool dump_at_exit = false;
  int fail_alloc = 0;   // 0: no injected failure
  int fail_window = 0;  // 0: no injected failure
};

inline constexpr int kPlatformUsageExitCode = 2;
// Limits of --screen (mouse positions travel as signed 16-bit numbers) and --ppi.
inline constexpr int kMaxScreenSide = 32767;
inline constexpr int kMinPixelsPerInch = 16, kMaxPixelsPerInch = 2400;
// Largest N of --fail-alloc and --fail-window.
inline constexpr int kMaxFaultOrdinal = 1000000000;

// Parses ARGV[1..ARGC-1]. False with ERROR (a complete sentence naming the option) when an
// option is unknown or its value bad.
bool ParsePlatformOptions(int argc, const char* const* argv, PlatformOptions& options,
                          std::string& error);

// ---- The display registry --------------------------------------------------------------------
struct DisplaySettings {
  int screen_width = 640, screen_height = 480;
  bool screen_given = false;
  int pixels_per_inch = 120;
  bool ppi_given = false;
  // True when the display is only being tried for the default choice: it should fail quietly
  // (and quickly) when it cannot be used.
  bool probing = false;
};
// Makes the display, or returns nullptr with ERROR saying why it cannot be used.
using DisplayFactory =
    std::function<std::unique_ptr<win::Display>(const DisplaySettings&, std::string& error)>;

// Registers (or replaces) the factory of NAME; an empty FACTORY removes NAME.
void RegisterDisplayFactory(const std::string& name, DisplayFactory factory);
const DisplayFactory* FindDisplayFactory(std::string_view name);

struct DisplayRegistration {
  DisplayRegistration(const std::string& name, DisplayFactory factory) {
    RegisterDisplayFactory(name, std::move(factory));
  }
};

// What the default choice needs to know of the surroundings.
struct PlatformSurroundings {
  bool terminal = false;  // standard input and output are terminals
};
PlatformSurroundings CurrentSurroundings();

// Creates the display OPTIONS ask for (or the default one). Returns nullptr with ERROR when
// none can be had; CHOSEN receives the name.
std::unique_ptr<win::Display> CreateDisplay(const PlatformOptions& options,
                                            const PlatformSurroundings& surroundings,
                                            std::string& chosen, std::string& error);

// ---- Start-up ----------------------------------------------------------------------------------
// Sets the platform up for OPTIONS: reads and parses the script (SCRIPT_INPUT for "-"), reads
// the locale, installs the display, the script runner and the dump at exit. Returns 0, or the
// exit status with ERROR saying why. OUT receives dumps and traces, ERR the locale's
// complaints and the script's run-time failures. Replaces what an earlier call set up.
int StartPlatform(const PlatformOptions& options, std::istream& script_input, std::ostream& out,
                  std::ostream& err, std::string& error);

// ParsePlatformOptions and StartPlatform on the process's own streams; on failure it writes the
// message to standard error and exits with status 2. Call it first thing in main().
void InitializePlatform(int argc, const char* const* argv);

// The display StartPlatform installed (nullptr before).
win::Display* PlatformDisplay();

}  // namespace app
