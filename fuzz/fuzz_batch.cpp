// The batch protocol of coinfold-fmt on any bytes: one well-formed answer line per request line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/batch.h"

namespace {

// Separator pairs the locale can end up with; the first input byte picks one.
constexpr rtl::Separators kSeparators[] = {{'.', ','}, {',', '.'}, {',', '\xA0'}, {'/', '\''}};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const rtl::Separators seps = kSeparators[data[0] % std::size(kSeparators)];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  coinfold::fmt::RequestRunner runner(seps);
  const std::string answers = coinfold::fmt::AnswerBatchText(input, runner);

  std::size_t lines = 0;
  for (char c : input) lines += c == '\n';
  if (!input.empty() && input.back() != '\n') ++lines;
  std::size_t answered = 0;
  for (std::size_t at = 0; at < answers.size(); ++answered) {
    const std::size_t end = answers.find('\n', at);
    Check(end != std::string::npos);
    const std::string_view line = std::string_view(answers).substr(at, end - at);
    Check(line.starts_with("ok\t") || line.starts_with("error\t"));
    for (std::size_t i = line.find('\t') + 1; i < line.size(); ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      Check(byte >= 0x20 && byte != 0x7F);  // every control byte is escaped
    }
    at = end + 1;
  }
  Check(answered == lines);
  return 0;
}
