// The locale separators, read once at start-up. Sources, first that applies:
//  1. the profile (--profile=FILE or the environment variable COINFOLD_PROFILE), section
//     [intl], keys sDecimal and sThousand, first character; empty or missing gives the default;
//  2. otherwise the POSIX locale (LC_NUMERIC), where each is one Windows-1252 character;
//  3. otherwise "." and ",".
// A separator that would break the amount-text rules (a digit, a blank or control character,
// "+", "-", "(", "E" or "e") is refused with a message and its default used.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/float_format.h"

namespace rtl {

class Profile;

// The separators every conversion uses when none are passed explicitly.
extern char DecimalSeparator;
extern char ThousandSeparator;

inline constexpr char kDefaultDecimalSeparator = '.';
inline constexpr char kDefaultThousandSeparator = ',';

inline Separators LocaleSeparators() {
  return Separators{DecimalSeparator, ThousandSeparator};
}

// Works out the separators from PROFILE_PATH (empty: COINFOLD_PROFILE, then POSIX locale);
// writes any complaint to DIAGNOSTICS. Pure apart from reading the file and environment.
Separators LoadLocaleSeparators(const std::string& profile_path, std::ostream& diagnostics);

// LoadLocaleSeparators, then stores the result in DecimalSeparator and ThousandSeparator.
void InitLocale(const std::string& profile_path, std::ostream& diagnostics);

// --- The steps of LoadLocaleSeparators, for callers with a source of their own. ---

// False for the characters that would break the amount-text rules: digits, blanks and control
// characters (0x00 to 0x20, 0x7F), "+", "-", "(", "E" and "e".
bool IsUsableSeparator(char c);

// C for a message: 'x' when printable ASCII, else \xHH.
std::string DescribeSeparator(char c);

// The Windows-1252 character that TEXT, written in the locale's CODESET ("UTF-8",
// "ANSI_X3.4-1968", ...), stands for; nullopt unless it is exactly one such character.
std::optional<char> LocaleTextToWindows1252(std::string_view text, const std::string& codeset);

// The separators a profile gives ([intl] sDecimal and sThousand, first character); nullopt
// where the value is empty or missing. Nothing is checked yet.
struct SeparatorChoice {
  std::optional<char> decimal;
  std::optional<char> thousands;
};
SeparatorChoice SeparatorsFromProfile(const Profile& profile);

// The final pair from what SOURCE (named in messages, e.g. "the profile 'x.ini'") gave: a
// missing separator takes its default; a refused one takes its default with a message; if both
// end up equal, the decimal separator stays and the thousands separator becomes "," (or "."
// when the decimal separator is ","), with a message.
Separators SettleSeparators(SeparatorChoice choice, const std::string& source,
                            std::ostream& diagnostics);

}  // namespace rtl
