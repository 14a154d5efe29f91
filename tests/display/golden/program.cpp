/*
 * Runs child processes with an adjusted environment and a deadline, and has helpers for the text
 * they exchange through files and pipes. Start spawns a program with its standard streams
 * redirected, Wait polls until it ends and collects it, and Run joins the two, a failed start
 * passing through Wait as -1. Shell goes through popen instead and has no deadline.
 */
#include "program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace pngtest {

int Start(const Program& program) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its '=', so an extra "PATHS=x" does not replace an inherited "PATH=/bin".
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& extra : program.env)
      if (extra.compare(0, name.size(), name) == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), program.env.begin(), program.env.end());
  // These hold pointers into the strings of env and args, which must stay unchanged until the
  // spawn.
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = program.argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A program that reads standard input gets end of file at once instead of waiting.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const auto out = [](const std::string& p) { return p.empty() ? std::string("/dev/null") : p; };
  posix_spawn_file_actions_addopen(&actions, 1, out(program.stdout_path).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, out(program.stderr_path).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // No search of PATH is made, so argv[0] must be the program's path.
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? int(pid) : -1;
}

int Wait(int pid, int timeout_ms) {
  // To waitpid, 0 or -1 would mean a whole group of children or any child, so a failed start must
  // stop here.
  if (pid <= 0) return -1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      // This wait blocks until the killed child is collected, so no zombie is left.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGKILL from elsewhere gives 128 + 9 = 137.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

int Run(const Program& program, int timeout_ms) {
  return Wait(Start(program), timeout_ms);
}

std::string Shell(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int rc = pclose(pipe);
  // Unlike Wait, a shell ended by a signal gives -1 here.
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

bool Have(const std::string& tool) {
  int status = 0;
  Shell("command -v " + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

std::map<std::string, std::string> ParseDump(const std::string& text) {
  std::map<std::string, std::string> dump;
  std::istringstream in(text);
  // The split is at the first '=', so "a=b=c" gives "b=c" for "a"; lines without one are skipped.
  for (std::string line; std::getline(in, line);)
    if (const auto eq = line.find('='); eq != std::string::npos)
      dump.emplace(line.substr(0, eq), line.substr(eq + 1));
  return dump;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text is written out before a
  // program is started to read it.
  std::ofstream(path, std::ios::binary) << text;
}

std::string TempDir() {
  const char* base = std::getenv("TMPDIR");
  // mkdtemp overwrites the six X's in this string's own buffer, which then holds the new
  // directory's name.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/coinfold-shot-XXXXXX";
  if (!mkdtemp(pattern.data())) return "/tmp";
  return pattern;
}

}  // namespace pngtest
