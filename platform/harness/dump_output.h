// Writing a state dump out: a dump that does not get out (standard output full, closed, or a
// pipe whose reader has gone) is a failed run, not a quiet success, so the writer says so.
#pragma once

#include <iosfwd>
#include <string>

namespace harness {

// The exit status of a run whose dump could not be written.
inline constexpr int kDumpFailedExitCode = 1;

// Writes DUMP to OUT and flushes it. False with ERROR ("the state dump cannot be written to
// standard output: REASON") when it did not get out.
bool WriteStateDump(std::ostream& out, const std::string& dump, std::string& error);

}  // namespace harness
