// Runs a built program as a person's shell would: arguments, a script file, the exit status
// and what it printed. The end-to-end tests of the fault options and the valgrind session use
// it.
#pragma once

#include <string>
#include <vector>

namespace reltest {

struct ProgramRun {
  int status = -1;  // the exit status; 128 + N when signal N ended the program
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs COMMAND (the program first) with standard input empty, in the caller's environment
// without DISPLAY, COINFOLD_PROFILE and the locale variables, plus LC_ALL=C. A program still
// running after TIMEOUT_SECONDS is killed (the status then tells SIGALRM).
ProgramRun RunProgram(const std::vector<std::string>& command, int timeout_seconds = 120);

// The bytes of the file PATH ("" when it cannot be read).
std::string ReadFile(const std::string& path);
// Writes TEXT to a new file in the test's temporary directory and returns its path.
std::string WriteTempFile(const std::string& name, const std::string& text);

// The value of the first "NAME=" line of a state dump in OUT, or "<missing>".
std::string DumpValue(const std::string& out, const std::string& name);
// Every "NAME=" line's value, in order.
std::vector<std::string> DumpValues(const std::string& out, const std::string& name);

}  // namespace reltest
