// Outside inputs the real programs must survive without hanging or losing output unnoticed:
// scripts from a closed or odd standard input, endless or over-long lines, a FIFO, a state
// dump onto a full, closed or abandoned standard output, and a profile that is a FIFO. The
// script and dump cases hold for the Qt sample too, where it is built.
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

using reltest::ProgramRun;
using reltest::RunProgram;
using ::testing::HasSubstr;

const std::string kSample = COINFOLD_SAMPLE_PATH;

// Runs the shell command line LINE, in which $SAMPLE (SAMPLE) and $FMT name the programs.
ProgramRun Shell(const std::string& line, int timeout_seconds = 60,
                 const std::string& sample = kSample) {
  return RunProgram(
      {"/bin/sh", "-c", "SAMPLE='" + sample + "'; FMT='" + COINFOLD_FMT_PATH + "'; " + line},
      timeout_seconds);
}

// The sample programs the script and dump cases run against.
std::vector<std::string> Samples() {
  std::vector<std::string> samples{kSample};
#ifdef COINFOLD_SAMPLE_QT_PATH
  samples.push_back(COINFOLD_SAMPLE_QT_PATH);
#endif
  return samples;
}

class ScriptInput : public ::testing::TestWithParam<std::string> {
 protected:
  // LINE with $SAMPLE naming the sample under test.
  ProgramRun ShellWithSample(const std::string& line) { return Shell(line, 60, GetParam()); }
};
using DumpOutput = ScriptInput;

TEST_P(ScriptInput, AClosedOrFolderStandardInputIsAnError) {
  const struct {
    const char* redirect;
    const char* says;
  } cases[] = {{"<&-", "--script=-: standard input cannot be read: Bad file descriptor"},
               {"< /", "--script=-: standard input is a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.redirect);
    const ProgramRun run =
        ShellWithSample(std::string("exec \"$SAMPLE\" --script=- ") + c.redirect);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(c.says));
  }
}

// Endless input, or a line longer than the limit, is refused with its line number before
// anything runs, however long the input is.
TEST_P(ScriptInput, EndlessOrOverlongLinesAreRefusedWithTheirNumber) {
  ProgramRun run = RunProgram({GetParam(), "--script=/dev/zero"});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("script /dev/zero, line 1: longer than 1048576 bytes; nothing"));

  const std::string script = reltest::WriteTempFile(
      "long", "dump\n# fine\ntype " + std::string(2 << 20, '1') + "\ndump\n");
  run = RunProgram({GetParam(), "--script=" + script});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("line 3: longer than 1048576 bytes"));
  EXPECT_EQ(run.out, "") << "nothing of the script ran";
}

// A script FIFO is read as a stream (once), checked whole, then run from the copy.
TEST_P(ScriptInput, AFifoScriptIsCheckedThenRun) {
  const std::string fifo = ::testing::TempDir() + "script_fifo_" + std::to_string(getpid());
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const ProgramRun run =
      ShellWithSample("printf 'click Coinfold1\\ntype 7\\nclick Button1\\nclose\\n' > '" + fifo +
                      "' & exec \"$SAMPLE\" --script='" + fifo + "' --dump-at-exit");
  unlink(fifo.c_str());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(reltest::DumpValue(run.out, "ActiveControl"), "Button1") << run.out;
}

// A screenshot that cannot be written names the system's reason, fails the run with status 2,
// and leaves no file behind.
TEST_P(ScriptInput, AScreenshotThatCannotBeWrittenNamesTheReason) {
  const std::string missing = ::testing::TempDir() + "no_such_folder_" +
                              std::to_string(getpid()) + "/shot.png";
  const struct {
    std::string path;
    const char* says;
  } cases[] = {{"/dev/full", "cannot write /dev/full: No space left on device"},
               {missing, "No such file or directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string script = reltest::WriteTempFile("shot", "screenshot " + c.path + "\n");
    const ProgramRun run = RunProgram({GetParam(), "--script=" + script});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("screenshot " + c.path + ": "));
    EXPECT_THAT(run.err, HasSubstr(c.says));
  }
  EXPECT_FALSE(::access(missing.c_str(), F_OK) == 0);
}

// A dump that does not reach standard output is reported, and the run fails with status 1.
TEST_P(DumpOutput, AFullClosedOrAbandonedStandardOutputIsReported) {
  const std::string script = reltest::WriteTempFile("dump", "dump\n");
  const std::string run_script = "\"$SAMPLE\" --script='" + script + "'";
  const struct {
    std::string line;
    const char* says;
  } cases[] = {
      {run_script + " > /dev/full", "No space left on device"},
      {run_script + " >&-", "Bad file descriptor"},
      {"\"$SAMPLE\" --script=/dev/null --dump-at-exit > /dev/full", "No space left on device"},
      // A reader that has gone before the dump: the sleep lets it go first.
      {"{ sleep 0.2; " + run_script + "; echo \"status=$?\" >&2; } | true", "Broken pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ProgramRun run = ShellWithSample("{ " + c.line + "; echo \"status=$?\" >&2; } | cat");
    EXPECT_THAT(run.err, HasSubstr("the state dump cannot be written to standard output: " +
                                   std::string(c.says)));
    EXPECT_THAT(run.err, HasSubstr("status=1"));
  }
}

// A profile that is a FIFO nobody writes to is not waited for: reported, defaults used.
TEST(ProfileInput, AFifoProfileIsReportedAndTheDefaultsServe) {
  const std::string fifo = ::testing::TempDir() + "profile_fifo_" + std::to_string(getpid());
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ProgramRun run = RunProgram({kSample, "--script=/dev/null", "--profile=" + fifo}, 20);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("is not a regular file"));
  run = Shell("COINFOLD_PROFILE='" + fifo + "' exec \"$FMT\" sum 1 2", 20);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "3\n");
  unlink(fifo.c_str());
}

std::string SampleName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param.find("-qt") != std::string::npos ? "qt" : "platform";
}
INSTANTIATE_TEST_SUITE_P(EachSample, ScriptInput, ::testing::ValuesIn(Samples()), SampleName);
INSTANTIATE_TEST_SUITE_P(EachSample, DumpOutput, ::testing::ValuesIn(Samples()), SampleName);

}  // namespace
