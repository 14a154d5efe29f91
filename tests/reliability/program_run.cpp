/*
 * Runs a program in a forked child whose output goes to two temporary files, not pipes, so the
 * parent can simply wait and read both afterwards, with no pipe to fill up and block the child.
 * The name lookups then work on that captured text, one "NAME=value" per line.
 */
#include "program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace reltest {
namespace {

// "LC_" has no equals sign, so it matches LC_ALL, LC_CTYPE and the rest; the caller's LC_ALL
// cannot then compete with the LC_ALL=C put in first.
bool Dropped(const char* entry) {
  static const char* const kDropped[] = {
      "DISPLAY=", "COINFOLD_PROFILE=", "LANG=", "LANGUAGE=", "LC_"};
  for (const char* prefix : kDropped)
    if (std::strncmp(entry, prefix, std::strlen(prefix)) == 0) return true;
  return false;
}

}  // namespace

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id keeps parallel test processes apart and the counter separates calls within one,
// so equal names never share a file.
std::string WriteTempFile(const std::string& name, const std::string& text) {
  static int counter = 0;
  const std::string path = ::testing::TempDir() + "reliability_" + std::to_string(getpid()) + "_" +
                           std::to_string(counter++) + "_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

ProgramRun RunProgram(const std::vector<std::string>& command, int timeout_seconds) {
  const std::string out_path = WriteTempFile("out", ""), err_path = WriteTempFile("err", "");
  std::vector<std::string> words = command;
  std::vector<std::string> env = {"LC_ALL=C"};
  for (char** e = environ; *e; ++e)
    if (!Dropped(*e)) env.emplace_back(*e);
  // These point into the strings of words and env, so neither vector may change before execve.
  std::vector<char*> argv, envp;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  ProgramRun run;
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_TRUNC);
    const int err = open(err_path.c_str(), O_WRONLY | O_TRUNC);
    // _exit skips the exit handlers and stdio buffers inherited from the test process.
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    alarm(unsigned(timeout_seconds));  // survives exec: a hung program is ended
    // execve does not search PATH, so the command needs a path; a failed start gives status 127.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return run;
  }
  // A timeout ends in SIGALRM, 14 on Linux, hence 142.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFile(out_path);
  run.err = ReadFile(err_path);
  return run;
}

std::vector<std::string> DumpValues(const std::string& out, const std::string& name) {
  std::vector<std::string> values;
  std::istringstream lines(out);
  const std::string prefix = name + "=";
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, prefix.size(), prefix) == 0) values.push_back(line.substr(prefix.size()));
  return values;
}

std::string DumpValue(const std::string& out, const std::string& name) {
  const std::vector<std::string> values = DumpValues(out, name);
  return values.empty() ? "<missing>" : values.front();
}

}  // namespace reltest
