// The options of coinfold-sample-qt: the platform's shared options (harness/shared_options.h)
// as Qt can honour them. Qt's own options (-platform, -style, ...) are left for QApplication.
//
//   --platform=x11|offscreen  x11 is Qt's xcb platform; without the option Qt chooses (xcb,
//                             wayland), and with --script it is offscreen
//   --script=FILE             replay FILE ("-": standard input); see harness/script_parser.h
//   --screen=WxH              the screen FormCreate centres the window on when offscreen
//                             (default 640x480)
//   --ppi=N                   pixels per inch the form is laid out for (offscreen default 120;
//                             otherwise the screen's own figure)
//   --profile=FILE            the profile the locale is read from
//   --dump-at-exit            print the state dump when the program ends
#pragma once

#include <string>
#include <vector>

#include "harness/shared_options.h"

namespace sample_qt {

// How the program names itself in its messages.
inline constexpr const char* kProgramName = "coinfold-sample-qt";

// Takes the "--" options out of ARGV; REST receives the program name and everything else (for
// QApplication). False with ERROR, a sentence naming the option, for an unknown option or a bad
// value.
bool ParseSampleOptions(int argc, char** argv, harness::SharedOptions& options,
                        std::vector<char*>& rest, std::string& error);

// What --help prints: the sample's options, and a word on Qt's own.
std::string SampleHelpText();

}  // namespace sample_qt
