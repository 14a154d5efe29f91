/*
 * Settles which two characters number conversions write as the decimal and thousands separators.
 * Control runs from InitLocale to LoadLocaleSeparators, which takes a raw choice from the profile
 * if one is named and otherwise from the POSIX locale; SettleSeparators then checks it, and
 * InitLocale stores the pair in the two globals. A raw choice leaves a field empty where its
 * source gave nothing usable, and the defaults come in later, while settling or when the profile
 * cannot be loaded. The globals are plain characters without locking, so InitLocale belongs ahead
 * of any thread that converts values.
 */
#include "rtl/locale.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "rtl/profile.h"

namespace rtl {

// Starting with the defaults keeps LocaleSeparators usable before InitLocale has run.
char DecimalSeparator = kDefaultDecimalSeparator;
char ThousandSeparator = kDefaultThousandSeparator;

namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The locale name LC_NUMERIC takes from the environment, as setlocale(LC_NUMERIC, "") picks it.
std::string NumericLocaleName() {
  // LC_ALL overrides LC_NUMERIC, which overrides LANG, and an empty variable counts as unset:
  // LC_ALL empty with LC_NUMERIC=de_DE.UTF-8 gives de_DE.UTF-8. The name serves only the messages;
  // newlocale looks at the environment itself.
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    std::string value = EnvironmentValue(name);
    if (!value.empty()) return value;
  }
  return "C";
}

// LC_NUMERIC of the environment's locale, read without touching the process's own locale.
SeparatorChoice SeparatorsFromPosixLocale() {
  SeparatorChoice choice;
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return choice;  // not installed: nothing usable
    // The character set LC_NUMERIC's own texts are written in, which need not be LC_CTYPE's.
#if defined(__GLIBC__)
  const std::string codeset = nl_langinfo_l(_NL_NUMERIC_CODESET, numeric);
#else
  const std::string codeset = nl_langinfo_l(CODESET, numeric);
#endif
  choice.decimal = LocaleTextToWindows1252(nl_langinfo_l(RADIXCHAR, numeric), codeset);
  choice.thousands = LocaleTextToWindows1252(nl_langinfo_l(THOUSEP, numeric), codeset);
  // The nl_langinfo_l texts belong to the locale object, so they must be converted before it is
  // freed; codeset and both choices are copies by now.
  freelocale(numeric);
  return choice;
}

char CheckedSeparator(std::optional<char> given, char fallback, const char* what,
                      const std::string& source, std::ostream& diagnostics) {
  // A source that gives nothing is no error, so the default is taken silently; only a refused
  // character is reported.
  if (!given) return fallback;
  if (IsUsableSeparator(*given)) return *given;
  diagnostics << "locale: the " << what << " separator " << DescribeSeparator(*given) << " from "
              << source
              << " is refused (digits, blanks, control characters, '+', '-', '(', 'E' and 'e' "
                 "would break amount texts); using "
              << DescribeSeparator(fallback) << "\n";
  return fallback;
}

}  // namespace

bool IsUsableSeparator(char c) {
  // Plain char may be signed, which would make 0xA0 negative and refuse it as a control character;
  // as an unsigned byte it is 160 and passes.
  const auto byte = static_cast<unsigned char>(c);
  if (byte <= 0x20 || byte == 0x7F) return false;
  if (c >= '0' && c <= '9') return false;
  switch (c) {
    case '+':
    case '-':
    case '(':
    case 'E':
    case 'e':
      return false;
    default:
      return true;
  }
}

std::string DescribeSeparator(char c) {
  const auto byte = static_cast<unsigned char>(c);
  char text[8];
  if (byte > 0x20 && byte < 0x7F) {
    std::snprintf(text, sizeof text, "'%c'", c);
  } else {
    std::snprintf(text, sizeof text, "\\x%02X", byte);
  }
  return text;
}

std::optional<char> LocaleTextToWindows1252(std::string_view text, const std::string& codeset) {
  if (text.empty()) return std::nullopt;
  iconv_t converter = iconv_open("WINDOWS-1252", codeset.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    // A character set iconv does not know: only plain ASCII can be taken as it stands.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) return text[0];
    return std::nullopt;
  }
  std::string input(text);
  char* in = input.data();
  std::size_t in_left = input.size();
  char output[8];
  char* out = output;
  std::size_t out_left = sizeof output;
  const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  const std::size_t written = sizeof output - out_left;
  // The whole text must have become one byte. UTF-8 C2 A0 converts to the single byte A0 and is
  // taken; two characters leave written at 2 and give nullopt, as does a sequence cut short.
  if (result == static_cast<std::size_t>(-1) || in_left != 0 || written != 1) return std::nullopt;
  return output[0];
}

SeparatorChoice SeparatorsFromProfile(const Profile& profile) {
  SeparatorChoice choice;
  const std::optional<std::string> decimal = profile.Get("intl", "sDecimal");
  const std::optional<std::string> thousands = profile.Get("intl", "sThousand");
  if (decimal && !decimal->empty()) choice.decimal = decimal->front();
  if (thousands && !thousands->empty()) choice.thousands = thousands->front();
  return choice;
}

Separators SettleSeparators(SeparatorChoice choice, const std::string& source,
                            std::ostream& diagnostics) {
  Separators seps;
  seps.decimal =
      CheckedSeparator(choice.decimal, kDefaultDecimalSeparator, "decimal", source, diagnostics);
  seps.thousands = CheckedSeparator(choice.thousands, kDefaultThousandSeparator, "thousands",
                                    source, diagnostics);
  // Equality is tested after the defaults are in, since a default can cause the clash: a given
  // decimal ',' with no thousands separator makes both ',', and the thousands separator becomes
  // '.'.
  if (seps.decimal == seps.thousands) {
    const char mended = seps.decimal == kDefaultThousandSeparator ? kDefaultDecimalSeparator
                                                                  : kDefaultThousandSeparator;
    diagnostics << "locale: the decimal and thousands separators from " << source << " are both "
                << DescribeSeparator(seps.decimal)
                << "; keeping it as the decimal separator and using " << DescribeSeparator(mended)
                << " as the thousands separator\n";
    seps.thousands = mended;
  }
  return seps;
}

Separators LoadLocaleSeparators(const std::string& profile_path, std::ostream& diagnostics) {
  const std::string path =
      profile_path.empty() ? EnvironmentValue("COINFOLD_PROFILE") : profile_path;
  if (!path.empty()) {
    std::string error;
    Profile profile;
    // A profile that was named but cannot be loaded gives the defaults; the POSIX locale is not
    // tried.
    if (!Profile::Load(path, profile, error)) {
      diagnostics << "locale: " << error << "; using the separators "
                  << DescribeSeparator(kDefaultDecimalSeparator) << " and "
                  << DescribeSeparator(kDefaultThousandSeparator) << "\n";
      return Separators{kDefaultDecimalSeparator, kDefaultThousandSeparator};
    }
    return SettleSeparators(SeparatorsFromProfile(profile), "the profile '" + path + "'",
                            diagnostics);
  }
  return SettleSeparators(SeparatorsFromPosixLocale(), "the locale '" + NumericLocaleName() + "'",
                          diagnostics);
}

void InitLocale(const std::string& profile_path, std::ostream& diagnostics) {
  const Separators seps = LoadLocaleSeparators(profile_path, diagnostics);
  DecimalSeparator = seps.decimal;
  ThousandSeparator = seps.thousands;
}

}  // namespace rtl
