// The fault options through the real sample program: a failed global allocation changes
// nothing a person can see; a failed window creation shows the platform's error in a stop box
// captioned with the application title, and the program runs on and ends cleanly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using reltest::DumpValue;
using reltest::DumpValues;
using reltest::ProgramRun;
using reltest::RunProgram;
using ::testing::HasSubstr;

// The application's title (the sample keeps the platform's default).
const std::string kBox = "Coinfold\tError creating window.";

ProgramRun RunSample(const std::string& script, std::vector<std::string> options = {}) {
  std::vector<std::string> command = {COINFOLD_SAMPLE_PATH,
                                      "--script=" + reltest::WriteTempFile("script", script)};
  command.insert(command.end(), options.begin(), options.end());
  return RunProgram(command);
}

// Edits both fields and lists Amount's properties.
const char* const kEditing =
    "click Coinfold1\n"
    "key shift+End\n"
    "type 1234.5\n"
    "key Tab\n"
    "type -100\n"
    "key Tab\n"
    "click Button1\n"
    "dump\n"
    "close\n";

class FailedAllocation : public ::testing::TestWithParam<int> {};

TEST_P(FailedAllocation, ProgramBehavesExactlyAsWithoutTheFault) {
  const ProgramRun plain = RunSample(kEditing);
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(DumpValue(plain.out, "Coinfold1.Text"), "1,234.50");
  ASSERT_EQ(DumpValue(plain.out, "Coinfold3.Text"), "$1,134.50");
  ASSERT_EQ(DumpValue(plain.out, "ListBox1.Items.Count"), "5");

  const ProgramRun faulty = RunSample(kEditing, {"--fail-alloc=" + std::to_string(GetParam())});
  EXPECT_EQ(faulty.status, 0);
  EXPECT_EQ(faulty.err, "");
  EXPECT_EQ(faulty.out, plain.out);
  EXPECT_THAT(DumpValues(faulty.out, "MessageBox"), ::testing::IsEmpty());
}

// The sample's three fields each allocate one block, in order.
INSTANTIATE_TEST_SUITE_P(EachField, FailedAllocation, ::testing::Values(1, 2, 3));

// Every window creation of the start failing in turn. The box is open while the script's first
// line runs, so the first dump lists it. A window failing while the form is built ends the
// start (exit status 1 once the box is closed); one failing while the form is shown is only
// reported, and the program runs on through the rest of the script and ends with exit status 0
// (the form stays hidden: a window is shown only once all its children exist); past the last
// window nothing changes. The sanitizer build runs the same with a sanitized program, so
// every one of these ends also without a leak.
TEST(FailedWindowCreation, EachWindowInTurnIsReportedAndTheProgramRunsOn) {
  const char* const kDismissAndGoOn =
      "dump\nkey Return\ndump\nkey Tab\ntype 7\nkey Tab\ndump\nclose\n";
  const ProgramRun plain = RunSample(kDismissAndGoOn);
  ASSERT_EQ(plain.status, 0) << plain.err;

  int failed_start = 0, ran_on = 0, n = 1;
  for (;; ++n) {
    SCOPED_TRACE("--fail-window=" + std::to_string(n));
    const std::vector<std::string> option = {"--fail-window=" + std::to_string(n)};
    const ProgramRun run = RunSample(kDismissAndGoOn, option);
    if (run.out == plain.out && run.status == 0) break;  // past the last window
    ASSERT_LT(n, 100) << "the fault never stops mattering";
    ASSERT_EQ(DumpValues(run.out, "MessageBox"), std::vector<std::string>{kBox}) << run.out;
    if (run.status == 1) {
      EXPECT_THAT(run.err, HasSubstr("Error creating window"));
      ++failed_start;
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(DumpValues(run.out, "Form1.Caption").size(), 3u) << "a dump is missing";
    ++ran_on;
  }
  EXPECT_GT(failed_start, 0);
  EXPECT_GT(ran_on, 0);
  std::cout << n - 1 << " window creations: " << failed_start << " end the start, " << ran_on
            << " are reported while the program runs on" << std::endl;
}

class BadFaultOption : public ::testing::TestWithParam<const char*> {};

TEST_P(BadFaultOption, IsRefusedWithExitStatus2) {
  const ProgramRun run = RunSample("dump\n", {GetParam()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  const std::string option(GetParam());
  EXPECT_THAT(run.err, HasSubstr(option.substr(0, option.find('='))));
}

INSTANTIATE_TEST_SUITE_P(Values, BadFaultOption,
                         ::testing::Values("--fail-alloc=0", "--fail-alloc=x", "--fail-alloc=-1",
                                           "--fail-window=", "--fail-window=2.5",
                                           "--fail-window=99999999999"));

}  // namespace
