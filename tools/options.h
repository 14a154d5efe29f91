// The command line of coinfold-fmt: [--decimal C] [--thousands C] [REQUEST ARG... | -].
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "rtl/float_format.h"

namespace coinfold::fmt {

struct Options {
  std::optional<char> decimal;
  std::optional<char> thousands;
  std::vector<std::string> request;  // the request and its arguments; empty for the batch mode
  bool help = false;                 // --help: print the usage and do nothing else
};

// Reads ARGS (without the program name). Options come before the request; "--" ends them.
// "--help" among the options sets HELP.
// Returns false with a message in ERROR for an unknown option, a missing value or a value that
// is not exactly one character.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// The separators the tool works with: those given by --decimal and --thousands, the platform's
// locale source (rtl::LoadLocaleSeparators, which reports on DIAGNOSTICS) for any not given.
// A given separator that the locale rules refuse, or two given ones that are equal, is a usage
// error: false with a message in ERROR. A given one equal to the locale's other separator is
// mended as the locale mends it (the decimal separator stays), with a message.
bool ChooseSeparators(const Options& options, rtl::Separators& separators, std::string& error,
                      std::ostream& diagnostics);

// The usage text, listing every request.
std::string UsageText();

}  // namespace coinfold::fmt
