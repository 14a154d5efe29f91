// The options of coinfold-sample-qt: those of the platform's sample that Qt can honour. Qt's own
// options (-platform, -style, ...) are left for QApplication.
//
//   --platform=x11|offscreen  x11 is Qt's xcb platform; without the option Qt chooses (xcb,
//                             wayland), and with --script it is offscreen
//   --script=FILE             replay FILE ("-": standard input); see script.h
//   --screen=WxH              the screen FormCreate centres the window on when offscreen
//                             (default 640x480)
//   --ppi=N                   pixels per inch the form is laid out for (offscreen default 120;
//                             otherwise the screen's own figure)
//   --profile=FILE            the profile the locale is read from
//   --dump-at-exit            print the state dump when the program ends
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sample_qt {

struct SampleOptions {
  std::string platform;  // "x11", "offscreen" or "" to let Qt choose
  std::optional<std::string> script;
  int screen_width = 640, screen_height = 480;
  int pixels_per_inch = 120;
  bool ppi_given = false;
  std::optional<std::string> profile;
  bool dump_at_exit = false;
};

inline constexpr int kUsageExitCode = 2;

// Takes the "--" options out of ARGV; REST receives the program name and everything else (for
// QApplication). False with ERROR, a sentence naming the option, for an unknown option or a bad
// value.
bool ParseSampleOptions(int argc, char** argv, SampleOptions& options, std::vector<char*>& rest,
                        std::string& error);

}  // namespace sample_qt
