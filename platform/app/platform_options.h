// The platform options: the command line of a program built on the class library belongs to
// the platform, which takes it before the program's own code runs (as a desktop toolkit takes
// its display options):
//
//   --platform=NAME               where the windows are shown: a display of the registry
//                                 (display_registry.h), such as x11, tty or offscreen. Default:
//                                 offscreen with --script; otherwise x11 when an X display can
//                                 be opened, else tty when standard input and output are
//                                 terminals
//   --script=FILE                 replay the input of FILE ("-": standard input); see
//                                 harness/script_parser.h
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
// Asking for a display that was not built in (not registered) is an error of the same kind.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/display_registry.h"
#include "harness/shared_options.h"
#include "win/win.h"

namespace app {

// The shared options (harness/shared_options.h) and the fault injection only the platform has.
struct PlatformOptions : harness::SharedOptions {
  int fail_alloc = 0;   // 0: no injected failure
  int fail_window = 0;  // 0: no injected failure
  std::string program;  // how messages name the program (argv[0]'s last part); may be empty
};

inline constexpr int kPlatformUsageExitCode = harness::kUsageExitCode;
// Largest N of --fail-alloc and --fail-window.
inline constexpr int kMaxFaultOrdinal = 1000000000;

// Parses ARGV[1..ARGC-1]. False with ERROR (a complete sentence naming the option) when an
// option is unknown or its value bad.
bool ParsePlatformOptions(int argc, const char* const* argv, PlatformOptions& options,
                          std::string& error);

// ---- The choice of display -------------------------------------------------------------------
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
