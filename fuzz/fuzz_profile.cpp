// The profile reader and the separators taken from it, on any bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "rtl/locale.h"
#include "rtl/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const rtl::Profile profile = rtl::Profile::FromText(text);
  for (const char* key : {"sDecimal", "sThousand", "", "a"}) {
    if (const auto value = profile.Get("intl", key)) {
      if (value->find('\n') != std::string::npos) __builtin_trap();  // one line per value
    }
  }
  std::ostringstream diagnostics;
  const rtl::Separators seps =
      rtl::SettleSeparators(rtl::SeparatorsFromProfile(profile), "the fuzzed profile", diagnostics);
  // Whatever the profile says, the separators can serve amount texts.
  if (!rtl::IsUsableSeparator(seps.decimal) || !rtl::IsUsableSeparator(seps.thousands) ||
      seps.decimal == seps.thousands) {
    __builtin_trap();
  }
  return 0;
}
