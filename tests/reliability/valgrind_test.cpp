// One sample session under valgrind's memcheck: editing both fields (typed text, a paste with
// a byte above 127, focus moves), listing properties, closing. Memcheck must find no error and
// no definitely lost block, and the session must end as it does without valgrind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

namespace {

using reltest::DumpValue;
using reltest::ProgramRun;
using reltest::RunProgram;
using ::testing::HasSubstr;

const char* const kSession =
    "click Coinfold1\n"
    "key shift+End\n"
    "type 1234.5\n"
    "key Tab\n"
    "type -7\n"
    "clipboard 12\\x8034\n"
    "key shift+Insert\n"
    "key ctrl+z\n"
    "key BackSpace\n"
    "key Tab\n"
    "click Button1\n"
    "click Button3\n"
    "dump\n"
    "close\n";

TEST(Valgrind, SampleSessionHasNoErrorAndNoDefiniteLeak) {
  const std::string script = reltest::WriteTempFile("session", kSession);
  const ProgramRun plain = RunProgram({COINFOLD_SAMPLE_PATH, "--script=" + script});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(DumpValue(plain.out, "Coinfold1.Text"), "1,234.50");
  ASSERT_EQ(DumpValue(plain.out, "ListBox1.Items.Count"), "5");

  constexpr int kErrorStatus = 99;
  const std::string log = reltest::WriteTempFile("memcheck", "");
  const ProgramRun checked = RunProgram(
      {COINFOLD_VALGRIND_PATH, "--tool=memcheck",
       "--error-exitcode=" + std::to_string(kErrorStatus), "--leak-check=full",
       "--errors-for-leak-kinds=definite", "--show-leak-kinds=definite", "--track-origins=yes",
       "--log-file=" + log, COINFOLD_SAMPLE_PATH, "--script=" + script},
      600);
  const std::string text = reltest::ReadFile(log);
  EXPECT_EQ(checked.status, 0) << text;
  EXPECT_THAT(text, HasSubstr("ERROR SUMMARY: 0 errors"));
  EXPECT_THAT(text, HasSubstr("definitely lost: 0 bytes in 0 blocks"));
  EXPECT_EQ(checked.out, plain.out);
}

}  // namespace
