// One smoke run of the real sample program (when it has been built beside these tests): a
// script with a bad line ends the program with status 2 before anything of it runs, and a good
// one ends with status 0 after its last line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// build/tests/app/app_tests -> build/sample/coinfold-sample
std::string SampleProgram() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const auto sample = self.parent_path().parent_path().parent_path() / "sample" / "coinfold-sample";
  return std::filesystem::exists(sample, ec) ? sample.string() : "";
}

struct SampleRun {
  int status = -1;
  std::string out;  // standard output and standard error together
};

SampleRun RunSample(const std::string& program, const std::string& script_path) {
  SampleRun run;
  const std::string command = "'" + program + "' --script='" + script_path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ScriptSampleSmoke, BadLineStopsBeforeAnythingRunsGoodScriptEndsWithZero) {
  const std::string program = SampleProgram();
  if (program.empty()) GTEST_SKIP() << "the sample program is not built";
  const std::string bad = ::testing::TempDir() + "smoke_bad.txt";
  std::ofstream(bad) << "dump\nclick Button1\nkey Tab\nkey Retrun\n";
  const SampleRun failed = RunSample(program, bad);
  EXPECT_EQ(failed.status, 2);
  EXPECT_EQ(failed.out, "coinfold-sample: script " + bad +
                            ", line 4: unknown key 'Retrun'; nothing of the script was run\n");

  const std::string good = ::testing::TempDir() + "smoke_good.txt";
  std::ofstream(good) << "key Tab Tab Tab\ntype -\ndump\n";
  const SampleRun ran = RunSample(program, good);
  EXPECT_EQ(ran.status, 0) << ran.out;
  EXPECT_NE(ran.out.find("\nCoinfold1.Text=-\n"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("\nCoinfold3.Text=($578.32)\n"), std::string::npos) << ran.out;
  EXPECT_EQ(ran.out.substr(ran.out.size() - 2), "\n\n") << "the dump is the last output";
}

}  // namespace
