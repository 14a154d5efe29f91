// Fuzzes the script reader (--script=FILE): any bytes either parse into commands or give one
// "line N: ..." error naming a line of the input, with no commands left behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "harness/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<harness::ScriptCommand> commands;
  std::string error;
  const bool ok = harness::ParseScript(text, commands, error);

  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  if (!ok) {
    if (!commands.empty()) std::abort();
    if (error.rfind("line ", 0) != 0) std::abort();
    const long n = std::strtol(error.c_str() + 5, nullptr, 10);
    if (n < 1 || std::size_t(n) > lines) std::abort();
    return 0;
  }
  int last = 0;
  for (const harness::ScriptCommand& c : commands) {
    // Commands come in file order, one per line at most.
    if (c.line <= last || std::size_t(c.line) > lines) std::abort();
    last = c.line;
    // A key line names at least one key.
    if (c.kind == harness::ScriptCommand::Kind::Keys && c.keys.empty()) std::abort();
  }
  return 0;
}
