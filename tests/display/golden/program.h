// Runs a program for the screenshot tests: arguments, extra environment, standard output to a
// file, and a time limit, so that a program that hangs fails its test instead of the run.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pngtest {

struct Program {
  std::vector<std::string> argv;  // the program first
  std::vector<std::string> env;   // "NAME=VALUE" added to (or replacing in) the environment
  std::string stdout_path;        // "" : /dev/null
  std::string stderr_path;        // "" : /dev/null
};

// Starts PROGRAM; the process id, or -1.
int Start(const Program& program);
// Waits up to TIMEOUT_MS for PID to end and returns its exit status (128 + N for signal N);
// -1 when it was still running, after which it is killed.
int Wait(int pid, int timeout_ms);
// Start and Wait.
int Run(const Program& program, int timeout_ms = 30000);

// The output of a shell command (its standard output), and its exit status in STATUS.
std::string Shell(const std::string& command, int* status = nullptr);
// Whether the shell finds the program TOOL (tests skip what needs a tool not installed).
bool Have(const std::string& tool);

// The NAME=VALUE lines of state dumps in TEXT, by name (the first of each name).
std::map<std::string, std::string> ParseDump(const std::string& text);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
// A fresh temporary directory for one test.
std::string TempDir();

}  // namespace pngtest
