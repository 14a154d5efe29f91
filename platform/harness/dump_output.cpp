/*
 * Writes the dump and flushes at once, so that a failed write shows in the stream state here, with
 * errno's reason if set.
 */
#include "harness/dump_output.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace harness {

bool WriteStateDump(std::ostream& out, const std::string& dump, std::string& error) {
  errno = 0;
  out << dump << std::flush;
  if (out) return true;
  error = "the state dump cannot be written to standard output" +
          (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
  return false;
}

}  // namespace harness
