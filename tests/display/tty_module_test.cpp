// The sample's terminal display comes from its module, found beside the program's folder: a
// copy of the program in a folder of its own shows what happens when that module is missing,
// is no library at all, or is some other library.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tty_tmux.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exit_code = -1;
  std::string output;
};

// The program at PROGRAM with --platform=tty, with no terminal to take over: its standard input
// and output are none, and in a session of its own it has no /dev/tty either.
RunResult RunTty(const fs::path& program) {
  RunResult run;
  const std::string command =
      "setsid -w " + tty_test::Quote(program.string()) + " --platform=tty </dev/null 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class TtyModule : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tty_test::TempDir();
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "lib" / "coinfold");
    program_ = dir_ / "bin" / "coinfold-sample";
    fs::copy_file(COINFOLD_SAMPLE, program_);
    fs::permissions(program_, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Module() const { return dir_ / "lib" / "coinfold" / "coinfold-tty.so"; }

  fs::path dir_, program_;
};

// The module in its place is what looks for the terminal: here there is none, and it says so.
TEST_F(TtyModule, LoadedFromBesideTheProgram) {
  fs::copy_file(COINFOLD_TTY_MODULE, Module());
  const RunResult run = RunTty(program_);
  EXPECT_EQ(run.exit_code, 2) << run.output;
  EXPECT_NE(run.output.find("--platform=tty: no terminal: "), std::string::npos) << run.output;
}

TEST_F(TtyModule, MissingOrBrokenModuleIsAClearError) {
  const struct {
    const char* what;
    const char* module;  // copied in as coinfold-tty.so; "" none, "-" a text file
    std::string said;
  } cases[] = {
      {"missing", "", "--platform=tty: coinfold-tty.so is not installed (looked for "},
      {"not a library", "-", "--platform=tty: coinfold-tty.so cannot be loaded: "},
      {"another library", COINFOLD_OTHER_MODULE,
       "--platform=tty: coinfold-tty.so is not the terminal display's module"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Module());
    if (std::string(c.module) == "-")
      std::ofstream(Module()) << "not a shared object\n";
    else if (*c.module)
      fs::copy_file(c.module, Module());
    const RunResult run = RunTty(program_);
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
  }
  // Where it looked, from the program's own folder.
  fs::remove(Module());
  EXPECT_NE(RunTty(program_).output.find((dir_ / "bin" / "../lib/coinfold/coinfold-tty.so").string()),
            std::string::npos);
}

}  // namespace
