/*
 * Turns the command line into an Options value and then into the two separators the tool works
 * with. ParseOptions runs first and checks only the form of an option, leaving an absent separator
 * empty. ChooseSeparators then judges whether the given characters are usable and fills the gaps
 * from the locale. Both report failure by returning false with a text in ERROR, which the caller
 * prints.
 */
#include "tools/options.h"

#include <string_view>

#include "rtl/locale.h"
#include "tools/requests.h"

namespace coinfold::fmt {
namespace {

// "--decimal C" or "--decimal=C": sets SLOT and advances I past what it used.
bool TakeSeparator(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                   std::optional<char>& slot, std::string& error) {
  const std::string& arg = args[i];
  std::string value;
  // IsOption has already matched the name, so a longer word has '=' here: "--decimal=," is cut
  // after 10 characters and leaves ",". "--decimal=" leaves an empty value, which the length check
  // refuses.
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
  } else if (i + 1 < args.size()) {
    value = args[++i];
  } else {
    error = std::string(name) + " needs a character";
    return false;
  }
  if (value.size() != 1) {
    error = std::string(name) + " takes exactly one character, not '" + value + "'";
    return false;
  }
  slot = value[0];
  return true;
}

// The character after the name must be '=' or absent, so "--decimals" is not taken for
// "--decimal".
bool IsOption(const std::string& arg, std::string_view name) {
  return arg.compare(0, name.size(), name) == 0 &&
         (arg.size() == name.size() || arg[name.size()] == '=');
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // The break skips the loop's own increment, so "--" is stepped over here and stays out of
      // the request.
      ++i;
      break;
    }
    if (arg == "-" || arg.empty() || arg[0] != '-') break;
    if (arg == "--help") {
      options.help = true;
    } else if (IsOption(arg, "--decimal")) {
      if (!TakeSeparator(args, i, "--decimal", options.decimal, error)) return false;
    } else if (IsOption(arg, "--thousands")) {
      if (!TakeSeparator(args, i, "--thousands", options.thousands, error)) return false;
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  // Words after the request name are not parsed as options, so "convert -5" keeps "-5" as its
  // argument.
  options.request.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  if (options.request.size() == 1 && options.request[0] == "-") options.request.clear();
  return true;
}

bool ChooseSeparators(const Options& options, rtl::Separators& separators, std::string& error,
                      std::ostream& diagnostics) {
  for (const auto& [given, name] :
       {std::pair{options.decimal, "--decimal"}, std::pair{options.thousands, "--thousands"}}) {
    if (given && !rtl::IsUsableSeparator(*given)) {
      error = std::string(name) + " " + rtl::DescribeSeparator(*given) +
              " cannot be a separator (digits, blanks, control characters, '+', '-', '(', 'E' "
              "and 'e' would break amount texts)";
      return false;
    }
  }
  // With both separators given the locale is not consulted at all.
  if (options.decimal && options.thousands) {
    if (*options.decimal == *options.thousands) {
      error = "--decimal and --thousands must differ";
      return false;
    }
    separators = rtl::Separators{*options.decimal, *options.thousands};
    return true;
  }
  const rtl::Separators locale = rtl::LoadLocaleSeparators("", diagnostics);
  // The mix can clash: "--decimal ," with a locale whose thousands separator is ',' gives two
  // equal characters, which is why the choice is settled below.
  rtl::SeparatorChoice choice{options.decimal.value_or(locale.decimal),
                              options.thousands.value_or(locale.thousands)};
  separators = rtl::SettleSeparators(choice, "the options and the locale", diagnostics);
  return true;
}

std::string UsageText() {
  std::string usage =
      "usage: coinfold-fmt [--decimal C] [--thousands C] REQUEST ARG...\n"
      "       coinfold-fmt [--decimal C] [--thousands C] [-]   (batch: requests on standard "
      "input)\n"
      "       coinfold-fmt --help                              (this text)\n"
      "requests:\n";
  for (const RequestInfo& request : AllRequests()) {
    usage += "  ";
    usage += request.name;
    usage += ' ';
    usage += request.arguments;
    usage += '\n';
  }
  return usage;
}

}  // namespace coinfold::fmt
