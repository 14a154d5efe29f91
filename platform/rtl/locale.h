// The locale separators, read once at start-up. Sources, first that applies:
//  1. the profile (--profile=FILE or the environment variable COINFOLD_PROFILE), section
//     [intl], keys sDecimal and sThousand, first character; empty or missing gives the default;
//  2. otherwise the POSIX locale (LC_NUMERIC), where each is one Windows-1252 character;
//  3. otherwise "." and ",".
// A separator that would break the amount-text rules (a digit, a blank or control character,
// "+", "-", "(", "E" or "e") is refused with a message and its default used.
#pragma once

#include <iosfwd>
#include <string>

#include "rtl/float_format.h"

namespace rtl {

// The separators every conversion uses when none are passed explicitly.
extern char DecimalSeparator;
extern char ThousandSeparator;

inline Separators LocaleSeparators() { return Separators{DecimalSeparator, ThousandSeparator}; }

// Works out the separators from PROFILE_PATH (empty: COINFOLD_PROFILE, then POSIX locale);
// writes any complaint to DIAGNOSTICS. Pure apart from reading the file and environment.
Separators LoadLocaleSeparators(const std::string& profile_path, std::ostream& diagnostics);

// LoadLocaleSeparators, then stores the result in DecimalSeparator and ThousandSeparator.
void InitLocale(const std::string& profile_path, std::ostream& diagnostics);

}  // namespace rtl
