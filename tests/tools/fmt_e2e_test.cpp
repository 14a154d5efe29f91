// Runs the built coinfold-fmt as a script would: arguments, standard input, exit status.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// STATUS stays -1 unless the tool exits by itself, so a crash or a failed fork matches neither of
// the expected values, 0 and 1.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Reads raw bytes, so NULs and CRs arrive unchanged. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return bytes;
  char buffer[65536];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, std::size_t(got));
  close(fd);
  return bytes;
}

// Makes up a name but creates nothing, so it also serves for a file that must be missing. The
// process id keeps test processes running side by side apart, and the counter does so for calls
// within one process.
std::string TempPath(const std::string& name) {
  static int counter = 0;
  return ::testing::TempDir() + "fmt_e2e_" + std::to_string(getpid()) + "_" +
         std::to_string(counter++) + "_" + name;
}

// Runs the tool with ARGS, INPUT on standard input and exactly the environment ENV.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "",
                std::vector<std::string> env = {"LC_ALL=C"}) {
  // Plain files stand in for pipes, so the parent need not feed input and drain two outputs at
  // once, and a large batch cannot block on a full pipe.
  const std::string in_path = TempPath("in"), out_path = TempPath("out"),
                    err_path = TempPath("err");
  // The stream is a temporary that closes at the end of this statement, so the input is on disk
  // before the child opens it.
  std::ofstream(in_path, std::ios::binary) << input;
  std::vector<std::string> words = {COINFOLD_FMT_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  // The pointers lead into the strings of WORDS and ENV, so both vectors must be complete before
  // this step and stay untouched until execve. Growing them later could move the strings.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // All memory is set up before the fork, so the child makes nothing but system calls.
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and stream buffers copied from the test process, which would
    // otherwise run or be written twice. 126 tells of a file that did not open, and 127 below of a
    // tool that did not start.
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The environment is replaced, not extended, because a locale or profile variable of the
    // calling shell would change the separators. execve returns only when it fails.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ToolRun run;
  int status = 0;
  // A tool ended by a signal has no exit status, so WIFEXITED is checked before the value is
  // taken.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  run.out = ReadFile(out_path);
  run.err = ReadFile(err_path);
  for (const std::string& p : {in_path, out_path, err_path}) unlink(p.c_str());
  return run;
}

TEST(FmtArguments, TheExampleFormatsANegativeAmount) {
  // The number begins with a dash but follows the request name, so it must be read as an argument
  // and not as an option.
  const ToolRun run = RunTool({"format", "#,##0.00;(#,##0.00)", "-1234.5"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "(1,234.50)\n");
  EXPECT_EQ(run.err, "");
}

TEST(FmtArguments, EachRequestPrintsItsResult) {
  // Results are printed bare, without the "ok" field of the batch. "sign" looks at the amount
  // itself: -0.004 is negative although two decimals would show it as zero.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"clean", "($1,234.00)"}, "-01234.00\n"},
      {{"convert", "1548.65"}, "1548.65000000000000002\n"},
      {{"value", "1,548.65"}, "1548.6500000000001\n"},
      {{"general", "1.5E-5"}, "1.5E-5\n"},
      {{"display", "$#,##0.00;($#,##0.00)", "(578.32)"}, "($578.32)\n"},
      {{"sign", "-0.004"}, "negative\n"},
      {{"color", "-16"}, "clBtnFace\n"},
      {{"sum", "1,548.65", "(578.32)"}, "970.33\n"},
      {{"display", "0.00 'a\tb'", "1"}, "1.00 a\tb\n"},  // no escaping outside the batch
  };
  for (const auto& [args, out] : cases) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 0) << args[0];
    EXPECT_EQ(run.out, out) << args[0];
    EXPECT_EQ(run.err, "") << args[0];
  }
}

TEST(FmtArguments, AFailedConversionIsAnErrorWithExitStatusOne) {
  // Standard output stays empty on failure, so a script that captures it cannot take the message
  // for a result.
  const ToolRun run = RunTool({"general", "12abc"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "coinfold-fmt: '12abc' is not a valid floating point value\n");
}

TEST(FmtArguments, UsageErrorsExitWithStatusOne) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"frobnicate", "1"}, "coinfold-fmt: unknown request 'frobnicate'\n"},
      {{"format", "0.00"}, "coinfold-fmt: 'format' takes PATTERN NUMBER\n"},
      {{"clean", "1", "2"}, "coinfold-fmt: 'clean' takes TEXT\n"},
      {{"--bogus", "clean", "1"}, "coinfold-fmt: unknown option '--bogus'\n"},
      {{"--decimal"}, "coinfold-fmt: --decimal needs a character\n"},
      {{"--thousands", "ab", "clean", "1"},
       "coinfold-fmt: --thousands takes exactly one character, not 'ab'\n"},
      {{"--decimal", "5", "clean", "1"}, "coinfold-fmt: --decimal '5' cannot be a separator"},
      {{"--decimal", ",", "--thousands", ",", "clean", "1"},
       "coinfold-fmt: --decimal and --thousands must differ\n"},
  };
  for (const auto& [args, message] : cases) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 1) << message;
    EXPECT_EQ(run.out, "") << message;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The message for '5' is given without a line feed, which leaves the rest of that line
    // open.
    EXPECT_EQ(run.err.rfind(message, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("usage: coinfold-fmt"), std::string::npos) << run.err;
  }
}

TEST(FmtArguments, HelpPrintsTheUsageOnStandardOutput) {
  // In the second list --help stands after one option and before a request, and the usage must
  // still be printed in place of the request's result.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--decimal", ",", "--help", "clean", "1"}}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("usage: coinfold-fmt", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("  display PATTERN TEXT\n"), std::string::npos) << run.out;
  }
  // After the request it is the request's argument, as any other word.
  const ToolRun request = RunTool({"clean", "--help"});
  EXPECT_EQ(request.status, 0) << request.err;
  EXPECT_EQ(request.out.find("usage"), std::string::npos) << request.out;
}

TEST(FmtArguments, SeparatorOptionsSetTheLocale) {
  ToolRun run = RunTool({"--decimal", ",", "--thousands", ".", "display", "#,##0.00", "1548,65"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1.548,65\n");
  // This is the one-word form of the options. Byte A0 shows that a separator may lie outside ASCII
  // as long as it is a single byte.
  run = RunTool({"--decimal=,", "--thousands=\xA0", "format", "#,##0.00", "1234567,5"});
  // The literal is broken after each \xA0 because a hex escape takes in every hex digit that
  // follows, here the digits of the number.
  EXPECT_EQ(run.out,
            "1\xA0"
            "234\xA0"
            "567,50\n");
  EXPECT_EQ(run.err, "");
}

TEST(FmtBatch, AnswersEveryLineAndGoesOnAfterBadRequests) {
  const std::string input =
      "format\t#,##0.00;(#,##0.00)\t-1234.5\n"
      "nonsense\n"
      "clean\t1\\t2\n"
      "display\t0.00 'tab\\there'\t2.675\n"
      "convert\tx\\x01\n"
      "sum\t1\n"
      "sign\t-";  // the last line needs no line feed
  const std::string expected =
      "ok\t(1,234.50)\n"
      "error\tbad request\n"
      "ok\t12\n"
      "ok\t2.68 tab\\there\n"
      "error\t'x\\x01' is not a valid floating point value\n"
      "error\tbad request\n"
      "ok\tpositive\n";
  // No arguments at all and a lone dash both select the batch on standard input.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"-"}}) {
    const ToolRun run = RunTool(args, input);
    // Refused requests show only in their answer lines; the batch as a whole still succeeds.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
  }
}

// On a terminal each answer comes as soon as its request is read, before the input ends.
TEST(FmtBatch, AnswersAtOnceWhenStandardOutputIsATerminal) {
  // The tool gets the slave side of a pseudo-terminal as standard output, and the test reads what
  // it writes from the master side. Requests travel through an ordinary pipe.
  int master = -1, slave = -1, request_pipe[2];
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(pipe(request_pipe), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(request_pipe[0], 0);
    dup2(slave, 1);
    // The child must drop its copy of the write end. Otherwise the tool would hold its own input
    // open and never see the end of it.
    close(request_pipe[1]);
    char path[] = COINFOLD_FMT_PATH;
    char* argv[] = {path, nullptr};
    char lc_all[] = "LC_ALL=C";
    char* envp[] = {lc_all, nullptr};
    execve(path, argv, envp);
    _exit(127);
  }
  // With the parent's copy closed, only the child holds the terminal open, so reading the master
  // ends when the tool exits early.
  close(slave);
  close(request_pipe[0]);
  const std::string request = "clean\t(1,234)\n";
  ASSERT_EQ(write(request_pipe[1], request.data(), request.size()), ssize_t(request.size()));

  std::string answer;
  pollfd ready{master, POLLIN, 0};
  // The request pipe is still open here, so the tool cannot be answering because its input ended.
  // Each wait is limited to 10 seconds, so a tool that holds its answer back fails the test
  // instead of hanging it.
  while (answer.find('\n') == std::string::npos && poll(&ready, 1, 10000) == 1) {
    char buffer[256];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    answer.append(buffer, std::size_t(got));
  }
  EXPECT_EQ(answer, "ok\t-01234\r\n");  // the terminal turns LF into CR LF
  // This ends the tool's input and has to come before waitpid, which would otherwise wait for a
  // tool that is itself waiting for requests.
  close(request_pipe[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(FmtBatch, SeparatorOptionsApplyToTheBatch) {
  // The options change how "(0,5)" is read, but "value" still writes its result with a decimal
  // point.
  const ToolRun run = RunTool({"--decimal", ",", "--thousands", "."},
                              "display\t#,##0.00\t1.548,65\nvalue\t(0,5)\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ok\t1.548,65\nok\t-0.5\n");
}

TEST(FmtBatch, AnyBytesGiveOneAnswerLinePerLine) {
  std::string input;
  unsigned seed = 1;
  for (int line = 0; line < 2000; ++line) {
    // Every third line starts as a real request, so the random bytes also reach the pattern code
    // and not just the check of the request name.
    input += line % 3 == 0 ? "display\t" : "";
    for (int i = 0; i < 40; ++i) {
      // A fixed linear congruential sequence gives the same input on each run; unsigned overflow
      // simply wraps. The byte is taken from bit 16 upwards because the low bits of such a
      // generator repeat after short periods.
      seed = seed * 1103515245 + 12345;
      const char c = char(seed >> 16);
      input += c == '\n' ? ' ' : c;
    }
    input += '\n';
  }
  const ToolRun run = RunTool({}, input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2000);
}

TEST(FmtLocale, TheProfileFromTheEnvironmentGivesTheSeparators) {
  const std::string profile = TempPath("intl.ini");
  // The profile has CR LF line ends, and the CR must not become part of a separator. Under
  // LC_ALL=C the locale offers no decimal comma, so the comma can only come from here.
  std::ofstream(profile) << "[intl]\r\nsDecimal=,\r\nsThousand=.\r\n";
  const ToolRun run = RunTool({"display", "#,##0.00;(#,##0.00)", "(1.234,5)"}, "",
                              {"LC_ALL=C", "COINFOLD_PROFILE=" + profile});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "(1.234,50)\n");
  EXPECT_EQ(run.err, "");
  // An option still wins over the profile.
  EXPECT_EQ(
      RunTool({"--decimal", "/", "clean", "1/5,3"}, "", {"LC_ALL=C", "COINFOLD_PROFILE=" + profile})
          .out,
      "1/53\n");
  unlink(profile.c_str());
}

TEST(FmtLocale, AnUnreadableProfileIsReportedAndTheDefaultsServe) {
  const std::string missing = TempPath("missing.ini");
  const ToolRun run =
      RunTool({"display", "#,##0.00", "1548.65"}, "", {"LC_ALL=C", "COINFOLD_PROFILE=" + missing});
  // An unreadable profile is a warning, not a failure: the result is still printed, and the path
  // appears on standard error.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1,548.65\n");
  EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
}

TEST(FmtLocale, ARefusedProfileSeparatorIsReportedAndReplaced) {
  const std::string profile = TempPath("minus.ini");
  std::ofstream(profile) << "[intl]\nsThousand=-\n";
  const ToolRun run =
      RunTool({"display", "#,##0.00", "-1548.65"}, "", {"COINFOLD_PROFILE=" + profile});
  // A minus between the groups would give -1-548.65, so the comma takes its place while the amount
  // keeps its own minus.
  EXPECT_EQ(run.out, "-1,548.65\n");
  EXPECT_NE(run.err.find("thousands separator '-'"), std::string::npos) << run.err;
  unlink(profile.c_str());
}

// The POSIX locale is the source when there is no profile. Only the C locales are installed on
// a minimal system, so the test compiles two for itself when the locale sources exist: German
// (decimal comma, thousands point) and Swiss German (thousands U+2019, 0x92 in Windows-1252).
class FmtPosixLocale : public ::testing::Test {
 protected:
  // Runs after skipped and failed tests too. When Compile was never called there is no directory
  // to remove.
  void TearDown() override {
    if (!dir_.empty()) (void)std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  // Compiles NAME's UTF-8 locale into a directory of the test's own; false when it cannot.
  bool Compile(const std::string& name) {
    if (dir_.empty()) dir_ = TempPath("locales");
    // The output name contains a slash, so localedef writes a directory there and leaves the
    // system's locale archive alone. Its last part must equal the locale name in the variables,
    // since LOCPATH is searched by that name.
    const std::string command = "mkdir -p '" + dir_ + "' && localedef -i " + name + " -f UTF-8 '" +
                                dir_ + "/" + name + ".UTF-8' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }
  // glibc's newlocale loses its copy of LOCPATH (a plain C program shows it too), which a
  // sanitizer build of the tool would report as a leak of its own.
  std::vector<std::string> Environment(const std::string& locale_variable) const {
    // Call this after Compile, which sets the directory. LC_ALL is left out because it would
    // override both LANG and LC_NUMERIC.
    return {"LOCPATH=" + dir_, locale_variable, "ASAN_OPTIONS=detect_leaks=0"};
  }

  std::string dir_;
};

TEST_F(FmtPosixLocale, GivesBothSeparators) {
  // A system without the locale sources skips the test, so their absence is not counted as a
  // failure of the tool.
  if (!Compile("de_DE")) GTEST_SKIP() << "localedef or the de_DE locale sources are missing";
  const ToolRun run =
      RunTool({"display", "#,##0.00;(#,##0.00)", "(1.234,5)"}, "", Environment("LANG=de_DE.UTF-8"));
  EXPECT_EQ(run.out, "(1.234,50)\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(FmtPosixLocale, ConvertsFromTheLocaleCharacterSetToWindows1252) {
  if (!Compile("de_CH")) GTEST_SKIP() << "localedef or the de_CH locale sources are missing";
  // LC_NUMERIC alone decides, whatever character set LC_CTYPE has.
  for (const std::string ctype : {"LC_CTYPE=C", "LC_CTYPE=de_CH.UTF-8"}) {
    std::vector<std::string> env = Environment("LC_NUMERIC=de_CH.UTF-8");
    env.push_back(ctype);
    const ToolRun run = RunTool({"display", "#,##0.00", "1234567.5"}, "", env);
    // U+2019 takes three bytes in UTF-8 but must arrive as the single byte 92, also when LC_CTYPE
    // is C and its character set has no such sign.
    EXPECT_EQ(run.out,
              "1\x92"
              "234\x92"
              "567.50\n")
        << ctype;
    EXPECT_EQ(run.err, "") << ctype;
  }
}

}  // namespace
