// The real sample programs on their offscreen platforms: each test replays a script into the
// platform's sample and, where it is built, the Qt sample, with --script, and checks the state
// dumps it prints (looked up by name) and the traced events; both must give the same.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Everything one run of a sample leaves behind. The raw output is kept beside the parsed dumps and
// events, so a failed assertion can print it and the comparison of two programs can be made on the
// exact bytes.
struct RunResult {
  // Overwritten by every run; -1 can't be mistaken for a status a program returns, so it never
  // matches an expected 0 or 2.
  int exit_code = -1;
  // One map per dump block, in the order printed. Tests assert the size before they index, since a
  // script that stops early leaves fewer blocks.
  std::vector<std::map<std::string, std::string>> dumps;
  std::vector<std::string> events;  // "Coinfold1.OnChange", in the order printed
  std::string output;
};

// What COMMAND writes to standard output (add 2>&1 for standard error too), and its exit status.
std::string CommandOutput(const std::string& command, int& exit_code) {
  // The command goes through the shell by way of popen, which is why callers may put env in front
  // and redirections behind. Paths are inserted unquoted, so they must hold no blanks or shell
  // characters.
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  // A fatal ASSERT can't be used in a function that returns a value, so after this check the code
  // goes on, and the read loop and the close test the pipe again.
  EXPECT_NE(pipe, nullptr) << command;
  char buffer[4096];
  std::size_t n;
  while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // pclose waits for the command to end and yields a wait status, not an exit code. A status that
  // is no normal exit, including the -1 used when the pipe never opened, becomes -1 in the next
  // line.
  const int status = pipe ? pclose(pipe) : -1;
  exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// Writes SCRIPT to a file of its own, runs PROGRAM on it (with the platform options OPTIONS)
// and splits what it prints.
RunResult RunScript(const std::string& program, const std::string& script,
                    const std::string& options = "") {
  // mkstemp fills in the six X in place, so this has to be a writable array. The name it picks is
  // new for each call, which keeps tests running at the same time from reading each other's
  // scripts.
  char path[] = "/tmp/coinfold-sample-script-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  close(fd);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file. A named stream still open at the launch could leave the program an incomplete script.
  std::ofstream(path) << script;

  RunResult result;
  // Only standard output is captured here. Error messages go elsewhere, so tests that need them
  // call CommandOutput with 2>&1 themselves.
  result.output = CommandOutput(program + " --script=" + path + " " + options, result.exit_code);
  // The program has ended by now, because CommandOutput returns only after pclose, so the script
  // can be removed.
  unlink(path);

  std::map<std::string, std::string> dump;
  // Tells a blank line that closes a dump from one that stands alone, which would otherwise add an
  // empty map. "A=1", "B=2" and a blank line give one dump of two entries; a second blank line
  // adds nothing. A block with no blank line after it is not recorded.
  bool in_dump = false;
  std::size_t start = 0;
  while (start < result.output.size()) {
    std::size_t end = result.output.find('\n', start);
    // A last line without a newline still counts: it runs to the end of the output, and start then
    // passes the size and ends the loop.
    if (end == std::string::npos) end = result.output.size();
    const std::string line = result.output.substr(start, end - start);
    start = end + 1;
    // Tested before the search for '=', so a traced event can't end up as an entry of a dump.
    // "event " is six characters, hence substr(6).
    if (line.rfind("event ", 0) == 0) {
      result.events.push_back(line.substr(6));
    } else if (line.empty()) {
      if (in_dump) result.dumps.push_back(dump);
      dump.clear();
      in_dump = false;
    } else if (const std::size_t eq = line.find('='); eq != std::string::npos) {
      // Split at the first '=', so the value may itself contain further ones. A name printed twice
      // in one block keeps its later value.
      dump[line.substr(0, eq)] = line.substr(eq + 1);
      in_dump = true;
    }
  }
  return result;
}

// The position of EVENT in the trace (the size when it is missing).
std::size_t IndexOf(const std::vector<std::string>& events, const std::string& event) {
  // Finds the first occurrence only. Because a missing event compares as later than every present
  // one, a "less than" check passes when just its right side is missing; a chain of such checks
  // needs a final one against the size.
  return std::size_t(std::find(events.begin(), events.end(), event) - events.begin());
}

using Expected = std::map<std::string, std::string>;

// Every NAME=VALUE of EXPECTED is in DUMP.
void ExpectDump(const std::map<std::string, std::string>& dump, const Expected& expected) {
  // One-sided on purpose of the loop: names in the dump that are not expected are ignored, so a
  // test lists just what it is about. Failures are non-fatal, so one run reports every wrong or
  // missing value.
  for (const auto& [name, value] : expected) {
    auto it = dump.find(name);
    if (it == dump.end()) {
      ADD_FAILURE() << name << " is missing from the dump";
    } else {
      EXPECT_EQ(it->second, value) << "for " << name;
    }
  }
}

// The programs the scripts run against: the platform's sample and, where it is built, the Qt
// one.
std::vector<std::string> Programs() {
  // Both suites take their parameters from this list, so a program added here runs through all of
  // the SampleProgram and AmountRange tests. The macros must be string literals holding the
  // program's path.
  std::vector<std::string> programs{COINFOLD_SAMPLE_PROGRAM};
#ifdef COINFOLD_SAMPLE_QT_PROGRAM
  programs.push_back(COINFOLD_SAMPLE_QT_PROGRAM);
#endif
  return programs;
}

// Gives the short label used in test names, since gtest does not accept the slashes and dashes of
// a path there. The search covers the whole path, and the labels of two programs must differ
// because gtest also refuses duplicate names.
std::string ProgramName(const std::string& program) {
  return program.find("-qt") != std::string::npos ? "qt" : "platform";
}

// The parameter is the path of the program to run. Each test starts a fresh process, so no state
// passes from one test to the next.
class SampleProgram : public ::testing::TestWithParam<std::string> {};

// The position fits a 640 by 480 screen with each half truncated: 320 - 305 = 15 and 240 - 188 =
// 52. NumericValue is written with 17 significant digits, which is why 1548.65 appears as
// 1548.6500000000001, while Text is the formatted amount. The balance is the sum of the other two:
// 1548.65 - 578.32 = 970.33.
const Expected kStart = {{"Form1.Caption", "Coinfold Cumstom Component Sample"},
                         {"Form1.Left", "15"},
                         {"Form1.Top", "52"},
                         {"Form1.Width", "610"},
                         {"Form1.Height", "377"},
                         {"ActiveControl", "Button1"},
                         {"Label1.Caption", "Amount"},
                         {"Label2.Caption", "Discount"},
                         {"Label3.Caption", "Balance"},
                         {"Label4.Caption", ""},
                         {"Coinfold1.Text", "1,548.65"},
                         {"Coinfold1.Font.Color", "clBlack"},
                         {"Coinfold1.SelLength", "0"},
                         {"Coinfold1.NumericValue", "1548.6500000000001"},
                         {"Coinfold2.Text", "(578.32)"},
                         {"Coinfold2.Font.Color", "clRed"},
                         {"Coinfold3.Text", "$970.33"},
                         {"Coinfold3.Font.Color", "clBlack"},
                         {"Button1.Caption", "Show Properties"},
                         {"Button2.Caption", "Show Properties"},
                         {"Button3.Caption", "Show Properties"},
                         {"ListBox1.Items.Count", "0"}};

TEST_P(SampleProgram, StartsWithTheFirstValuesAndEndsWithExitCodeZero) {
  const RunResult run = RunScript(GetParam(), "dump\n");
  EXPECT_EQ(run.exit_code, 0);
  // Has to be the fatal form: the next line indexes the dumps, and an empty vector would be read
  // out of bounds.
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  ExpectDump(run.dumps[0], kStart);
}

TEST_P(SampleProgram, HelpListsTheOptionsAndStartsNothing) {
  int exit_code = -1;
  // No display is there to open: the usage alone, on standard output, and status 0.
  const std::string out = CommandOutput(
      "env -u DISPLAY -u WAYLAND_DISPLAY " + GetParam() + " --ppi=96 --help", exit_code);
  EXPECT_EQ(exit_code, 0) << out;
  // rfind with position 0 can match only at the very start, so this also fails when something is
  // printed ahead of the usage.
  EXPECT_EQ(out.rfind("usage: coinfold-sample", 0), 0u) << out;
  for (const char* option : {"[--platform=", "[--script=FILE]", "[--dump-at-exit]"})
    EXPECT_NE(out.find(option), std::string::npos) << option << " in " << out;
}

TEST_P(SampleProgram, ClosingTheMainWindowEndsTheProgramWithCodeZero) {
  // The dump after the close is there to prove that it doesn't run: if the script went on, it
  // would print a block and the check for no dumps would fail.
  const RunResult run = RunScript(GetParam(), "close\ndump\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.dumps.empty()) << "nothing runs after the window closed";
}

// Whether a line is found wrong before the script runs or fails while it runs, the message names
// the program, the script and the line in the same words.
TEST_P(SampleProgram, AScriptsFailureNamesTheProgramTheScriptAndTheLine) {
  const std::string program = GetParam();
  // The messages begin with the bare program name. For a path without a slash rfind gives npos,
  // and npos + 1 wraps to 0, so the whole string is taken.
  const std::string name = program.substr(program.rfind('/') + 1);
  // The program's name is part of the file name, so the instances for two programs can run side by
  // side without overwriting each other's script.
  const std::string path = ::testing::TempDir() + "failing-" + name + ".txt";
  const struct {
    std::string script, message;
  } cases[] = {
      {"dump\nkey Retrun\n", "line 2: unknown key 'Retrun'; nothing of the script was run"},
      {"dump\nclick Button9\n",
       "line 2: the main window has no control named 'Button9'; nothing of the script was run"},
      {"key Tab\nscreenshot /nonexistent-directory/shot.png\n",
       "line 2: screenshot /nonexistent-directory/shot.png: "},
  };
  for (const auto& c : cases) {
    std::ofstream(path) << c.script;
    int status = -1;
    const std::string output = CommandOutput(program + " --script=" + path + " 2>&1", status);
    EXPECT_EQ(status, 2) << c.script;
    // (Qt may warn of its own surroundings first.)
    EXPECT_NE(output.find(name + ": script " + path + ", " + c.message), std::string::npos)
        << output;
  }
  unlink(path.c_str());
}

TEST_P(SampleProgram, OneKeystrokeTravelsFromAmountToTheBalanceDisplay) {
  // Three Tabs lead from Button1 to Coinfold1; a fourth reaches Coinfold2, a fifth Coinfold3 and a
  // sixth ListBox1. The scripts below count on this order. End is needed because entering the
  // field selects its whole text, which the typed 5 would replace. Tracing starts after it, so
  // only the effects of the 5 are recorded.
  const RunResult run = RunScript(GetParam(), 
      "key Tab Tab Tab\n"
      "dump\n"
      "key End\n"
      "trace on\n"
      "type 5\n"
      "trace off\n"
      "dump\n");
  ASSERT_EQ(run.dumps.size(), 2u) << run.output;
  ExpectDump(run.dumps[0], {{"ActiveControl", "Coinfold1"},
                            {"Coinfold1.Text", "1548.65"},
                            {"Coinfold1.SelStart", "0"},
                            {"Coinfold1.SelLength", "7"}});
  // The new amount reaches the balance at once, without leaving the field: 1548.655 - 578.32 =
  // 970.335, shown with two decimals as $970.34.
  ExpectDump(run.dumps[1], {{"Coinfold1.Text", "1548.655"},
                            {"Coinfold1.NumericValue", "1548.655"},
                            {"Coinfold3.Text", "$970.34"},
                            {"Coinfold3.Font.Color", "clBlack"}});
  // Compared as a whole list, so an extra or repeated event fails as well as a wrong order. The
  // key press comes before the change it causes, and the change of the amount before that of the
  // balance.
  EXPECT_EQ(run.events, (std::vector<std::string>{"Coinfold1.OnKeyPress", "Coinfold1.OnChange",
                                                  "Coinfold3.OnChange"}));
}

TEST_P(SampleProgram, MinusAsTheWholeAmountLeavesTheDiscountAlone) {
  // The typed minus replaces the selected text, leaving a sign with no digits. That reads as
  // negative zero, so the balance is the discount alone, -578.32, in its negative format and
  // colour.
  const RunResult run = RunScript(GetParam(), "key Tab Tab Tab\ntype -\ndump\n");
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  ExpectDump(run.dumps[0], {{"Coinfold1.Text", "-"},
                            {"Coinfold1.NumericValue", "-0"},
                            {"Coinfold3.Text", "($578.32)"},
                            {"Coinfold3.Font.Color", "clRed"}});
}

TEST_P(SampleProgram, ClearingTheDiscountMakesTheBalanceTheAmount) {
  // BackSpace deletes the whole text because entering the field selected it. The first dump is
  // taken with the focus still inside, where the field may stay empty; the Tab then leaves it, and
  // only that turns the zero into 0.00.
  const RunResult run = RunScript(GetParam(), "key Tab Tab Tab Tab\nkey BackSpace\ndump\nkey Tab\ndump\n");
  ASSERT_EQ(run.dumps.size(), 2u) << run.output;
  ExpectDump(run.dumps[0], {{"ActiveControl", "Coinfold2"},
                            {"Coinfold2.Text", ""},
                            {"Coinfold2.NumericValue", "0"},
                            {"Coinfold3.Text", "$1,548.65"}});
  ExpectDump(run.dumps[1], {{"ActiveControl", "Coinfold3"}, {"Coinfold2.Text", "0.00"}});
}

TEST_P(SampleProgram, ShowPropertiesListsTheFiveLinesOfEachField) {
  const RunResult run =
      RunScript(GetParam(), "click Button1\ndump\nclick Button2\ndump\nclick Button3\ndump\n");
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  // The value in each item starts after 26 characters of indent and padded label, so the blanks in
  // these strings matter. The count stays 5 in all three dumps, which shows that each click
  // replaces the listing and doesn't append to it.
  ExpectDump(run.dumps[0], {{"Label4.Caption", "Amount - Coinfold1"},
                            {"ListBox1.Items.Count", "5"},
                            {"ListBox1.Items[0]", "   ColorNegative          clRed"},
                            {"ListBox1.Items[1]", "   ColorPositive          clBlack"},
                            {"ListBox1.Items[2]", "   Format                 #,##0.00;(#,##0.00)"},
                            {"ListBox1.Items[3]", "   NumericValue           1548.65"},
                            {"ListBox1.Items[4]", "   Text                   1,548.65"}});
  ExpectDump(run.dumps[1], {{"Label4.Caption", "Discount - Coinfold2"},
                            {"ListBox1.Items.Count", "5"},
                            {"ListBox1.Items[2]", "   Format                 0.00;(0.00)"},
                            {"ListBox1.Items[3]", "   NumericValue           -578.32"},
                            {"ListBox1.Items[4]", "   Text                   (578.32)"}});
  ExpectDump(run.dumps[2],
             {{"Label4.Caption", "Balance - Coinfold3"},
              {"ListBox1.Items.Count", "5"},
              {"ListBox1.Items[2]", "   Format                 $#,##0.00;($#,##0.00)"},
              {"ListBox1.Items[3]", "   NumericValue           970.33"},
              {"ListBox1.Items[4]", "   Text                   $970.33"}});
}

TEST_P(SampleProgram, ClickingShowPropertiesFirstMovesTheFocusOutOfTheChangedAmount) {
  // The trace starts after the typing, so the changes recorded are those of the click. Leaving the
  // field formats 100 as 100.00, and that has to happen before Button1's handler reads the field,
  // or the listing would show the bare 100. The balance is 100 - 578.32 = -478.32.
  const RunResult run = RunScript(GetParam(), 
      "key Tab Tab Tab\n"
      "type 100\n"
      "trace on\n"
      "click Button1\n"
      "trace off\n"
      "dump\n");
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  ExpectDump(run.dumps[0], {{"ActiveControl", "Button1"},
                            {"Coinfold1.Text", "100.00"},
                            {"Coinfold3.Text", "($478.32)"},
                            {"Label4.Caption", "Amount - Coinfold1"},
                            {"ListBox1.Items[3]", "   NumericValue           100"},
                            {"ListBox1.Items[4]", "   Text                   100.00"}});
  const auto& ev = run.events;
  EXPECT_LT(IndexOf(ev, "Coinfold1.OnChange"), IndexOf(ev, "Coinfold3.OnChange"));
  EXPECT_LT(IndexOf(ev, "Coinfold3.OnChange"), IndexOf(ev, "Button1.OnClick"));
  // Closes the chain: with the click inside the trace, the two checks above prove that both
  // changes were traced too. Only the order is checked, so further events between them are
  // allowed.
  EXPECT_LT(IndexOf(ev, "Button1.OnClick"), ev.size());
}

TEST_P(SampleProgram, TabIntoBalanceShowsTheBareNumberAndOutOfItTheDisplayText) {
  // The click leaves a filled listing and the focus on Button1, from where five Tabs reach the
  // balance. The first dump then shows the listing cleared. Unlike Coinfold1, this field has no
  // selection after it is entered.
  const RunResult run = RunScript(GetParam(), 
      "click Button1\n"
      "key Tab Tab Tab Tab Tab\n"
      "dump\n"
      "key Tab\n"
      "dump\n");
  ASSERT_EQ(run.dumps.size(), 2u) << run.output;
  ExpectDump(run.dumps[0], {{"ActiveControl", "Coinfold3"},
                            {"Coinfold3.Text", "970.33"},
                            {"Coinfold3.Font.Color", "clBlack"},
                            {"Coinfold3.SelLength", "0"},
                            {"Coinfold2.Text", "(578.32)"},
                            {"Label4.Caption", ""},
                            {"ListBox1.Items.Count", "0"}});
  ExpectDump(run.dumps[1], {{"ActiveControl", "ListBox1"},
                            {"Coinfold3.Text", "$970.33"},
                            {"ListBox1.Items.Count", "0"}});
}

TEST_P(SampleProgram, OnlyNumberCharactersCanBeTypedButPastedTextIsCleaned) {
  // The field's text is still selected when the refused characters are typed, so a single one let
  // through would replace 1548.65 and show up in the first dump. The trailing blank of the type
  // line is one of the characters tried.
  const RunResult run = RunScript(GetParam(), 
      "key Tab Tab Tab\n"
      "type abc($)+ \n"
      "key Return\n"
      "dump\n"
      "clipboard (2,000.50)\n"
      "key ctrl+v\n"
      "dump\n"
      "key shift+Insert\n"
      "dump\n"
      "key Tab\n"
      "dump\n");
  ASSERT_EQ(run.dumps.size(), 4u) << run.output;
  ExpectDump(run.dumps[0], {{"ActiveControl", "Coinfold1"},
                            {"Coinfold1.Text", "1548.65"},
                            {"Coinfold3.Text", "$970.33"}});
  // Ctrl+V types character 22, which the filter refuses like every control character.
  ExpectDump(run.dumps[1], {{"Coinfold1.Text", "1548.65"}});
  // Parentheses mean a negative amount, so the balance is -2000.50 - 578.32 = -2578.82. The
  // balance turns red at once, but the edited field keeps its black until it loses the focus, as
  // the last dump shows.
  ExpectDump(run.dumps[2], {{"Coinfold1.Text", "(2,000.50)"},
                            {"Coinfold1.Font.Color", "clBlack"},
                            {"Coinfold3.Text", "($2,578.82)"},
                            {"Coinfold3.Font.Color", "clRed"}});
  ExpectDump(run.dumps[3], {{"Coinfold1.Text", "(2,000.50)"}, {"Coinfold1.Font.Color", "clRed"}});
}

// ---- Amounts of any size, under either separator setting ----------------------------------

// A locale setting: the options that choose it and its two separators.
struct SeparatorSetting {
  // Becomes part of the test name, so it may hold only letters, digits and underscores.
  const char* name;
  std::string profile;  // the [intl] lines of a profile; empty: the defaults
  char decimal, thousands;
};

// Runs each test for every pairing of program and separator setting. Tests write amounts once,
// with "." and ","; Local turns both the script and the expected texts into the setting's form,
// and Run adds the option that selects the setting.
class AmountRange
    : public ::testing::TestWithParam<std::tuple<std::string, SeparatorSetting>> {
 protected:
  const std::string& Program() const { return std::get<0>(GetParam()); }
  const SeparatorSetting& Setting() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    // The default setting needs no file: profile_ and options_ stay empty, which TearDown and Run
    // both accept.
    if (Setting().profile.empty()) return;
    char path[] = "/tmp/coinfold-sample-profile-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // Recorded before the file is written, so TearDown removes it whatever happens next. TearDown
    // runs after a fatal failure in SetUp too.
    profile_ = path;
    std::ofstream(profile_) << "[intl]\n" << Setting().profile;
    options_ = "--profile=" + profile_;
  }
  void TearDown() override {
    if (!profile_.empty()) unlink(profile_.c_str());
  }

  // TEXT, written with "." and ",", in this setting's separators.
  std::string Local(std::string text) const {
    // Both separators are exchanged in one pass over the characters. Replacing one kind after the
    // other would go wrong when they swap roles: "1,548.65" has to become "1.548,65", not a text
    // with a single kind of separator.
    for (char& c : text) {
      if (c == '.') {
        c = Setting().decimal;
      } else if (c == ',') {
        c = Setting().thousands;
      }
    }
    return text;
  }
  Expected Local(const Expected& expected) const {
    Expected local;
    for (const auto& [name, value] : expected) {
      // Only field texts and list items follow the locale. NumericValue is dumped with a point
      // under every setting, so 1548.6500000000001 must pass through unchanged. The choice is made
      // by name: an entry with "Text" or "Items" in its name is converted.
      const bool text = name.find("Text") != std::string::npos || name.find("Items") != std::string::npos;
      local[name] = text ? Local(value) : value;
    }
    return local;
  }
  RunResult Run(const std::string& script) const {
    // The whole script is converted, clipboard lines included, so a "." or "," in a script given
    // to Run must be a separator of an amount and nothing else, such as part of a file name.
    return RunScript(Program(), Local(script), options_);
  }

  std::string profile_, options_;
};

TEST_P(AmountRange, StartsWithTheAmountsOfTheSampleInTheLocalesSeparators) {
  const RunResult run = Run("click Button1\ndump\n");
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  ExpectDump(run.dumps[0], Local(Expected{{"Coinfold1.Text", "1,548.65"},
                                          {"Coinfold1.NumericValue", "1548.6500000000001"},
                                          {"Coinfold2.Text", "(578.32)"},
                                          {"Coinfold2.NumericValue", "-578.32000000000005"},
                                          {"Coinfold3.Text", "$970.33"},
                                          {"ListBox1.Items[4]", "   Text                   1,548.65"}}));
}

TEST_P(AmountRange, AFifteenDigitAmountKeepsItsValueThroughEditingAndBalance) {
  const RunResult run = Run(
      "key Tab Tab Tab\n"
      "type 1000000000000000\n"
      "key Tab\n"
      "dump\n"
      "key shift+Tab\n"
      "dump\n"
      "key Tab\n"
      "type 0\n"
      "key Tab\n"
      "dump\n"
      "key Tab\n"
      "dump\n");
  ASSERT_EQ(run.dumps.size(), 4u) << run.output;
  // The exact balance is 1000000000000000 - 578.32 = 999999999999421.68. It is shown to 15
  // significant digits, which gives 999999999999422 and then the two zeros of the format.
  const Expected left = {{"Coinfold1.Text", "1,000,000,000,000,000.00"},
                         {"Coinfold1.NumericValue", "1000000000000000"},
                         {"Coinfold3.Text", "$999,999,999,999,422.00"},
                         {"Coinfold3.Font.Color", "clBlack"}};
  ExpectDump(run.dumps[0], Local(left));
  // Back in the field, the text is the bare number with all 16 characters selected, so it has lost
  // its grouping and decimals but none of its digits.
  ExpectDump(run.dumps[1], {{"ActiveControl", "Coinfold1"},
                            {"Coinfold1.Text", "1000000000000000"},
                            {"Coinfold1.SelLength", "16"},
                            {"Coinfold3.Text", Local("$999,999,999,999,422.00")}});
  // Discount 0, then the focus in Balance (the bare sum) and out of it (its display text).
  ExpectDump(run.dumps[2], {{"ActiveControl", "Coinfold3"},
                            {"Coinfold2.Text", Local("0.00")},
                            {"Coinfold3.Text", "1000000000000000"}});
  ExpectDump(run.dumps[3], Local(Expected{{"Coinfold1.Text", "1,000,000,000,000,000.00"},
                                          {"Coinfold3.Text", "$1,000,000,000,000,000.00"},
                                          {"Coinfold3.NumericValue", "1000000000000000"}}));
}

// An amount of more significant digits than the general format's 15 keeps its cents when the
// field takes the focus and gives it up again, untouched.
TEST_P(AmountRange, ASixteenDigitAmountKeepsItsCentsThroughTheFocus) {
  const RunResult run = Run(
      "key Tab Tab Tab\n"
      "type 12345678901234.56\n"
      "key Tab\n"
      "dump\n"
      "key shift+Tab\n"
      "dump\n"
      "key Tab\n"
      "dump\n");
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  // The typed amount has 16 significant digits; cut to 15 it would come back as 12345678901234.6.
  // The dumped value ends in .561 because it is the nearest double, written with 17 digits.
  const Expected shown = {{"Coinfold1.Text", "12,345,678,901,234.56"},
                          {"Coinfold1.NumericValue", "12345678901234.561"}};
  ExpectDump(run.dumps[0], Local(shown));
  ExpectDump(run.dumps[1], {{"ActiveControl", "Coinfold1"},
                            {"Coinfold1.Text", Local("12345678901234.56")},
                            {"Coinfold1.NumericValue", "12345678901234.561"}});
  ExpectDump(run.dumps[2], Local(shown));
}

TEST_P(AmountRange, ATinyAmountGivesATinyBalanceNotANegativeOne) {
  // The discount is set to 0 first, so the balance is the tiny amount alone and its sign and
  // colour can't come from the discount.
  const RunResult run = Run(
      "key Tab Tab Tab Tab\n"
      "type 0\n"
      "key shift+Tab\n"
      "type 0.00001\n"
      "dump\n"
      "key Tab\n"
      "dump\n");
  ASSERT_EQ(run.dumps.size(), 2u) << run.output;
  // While the field has the focus it keeps the typed digits and its value, and the balance rounds
  // to $0.00 in the positive format and colour.
  ExpectDump(run.dumps[0], {{"Coinfold1.Text", Local("0.00001")},
                            {"Coinfold1.NumericValue", "1.0000000000000001e-05"},
                            {"Coinfold3.Text", Local("$0.00")},
                            {"Coinfold3.Font.Color", "clBlack"}});
  // Left, Amount shows 0.00, which is what it reads as from then on.
  ExpectDump(run.dumps[1], {{"Coinfold1.Text", Local("0.00")},
                            {"Coinfold1.NumericValue", "0"},
                            {"Coinfold3.Text", Local("$0.00")},
                            {"Coinfold3.Font.Color", "clBlack"}});
}

TEST_P(AmountRange, AmountsFrom1E18OnKeepTheirDigits) {
  const std::string digits255 = [] {
    // Whole groups of ten are added until the length is 260, then the text is cut to exactly 255.
    std::string digits;
    while (digits.size() < 255) digits += "1234567890";
    return digits.substr(0, 255);
  }();
  // Each amount goes into Discount, then the focus moves over Balance (its bare sum) to the
  // list; the last one is pasted into Amount.
  const RunResult run = Run(
      "key Tab Tab Tab Tab\n"
      "type 1000000000000000000\n"
      "key Tab\n"
      "dump\n"
      "key Tab\n"
      "dump\n"
      "key shift+Tab shift+Tab\n"
      "type 12345678901234567890\n"
      "key Tab Tab\n"
      "dump\n"
      "key shift+Tab shift+Tab shift+Tab\n"
      "clipboard " + digits255 + "\n"
      "key shift+Insert Tab\n"
      "dump\n");
  ASSERT_EQ(run.dumps.size(), 4u) << run.output;
  // Coinfold2's format has no thousands separator, so its text stays ungrouped. The sum with the
  // amount is 1000000000000001548.65; at 15 significant digits the 1548.65 is rounded away, which
  // leaves the bare 1000000000000000000.
  ExpectDump(run.dumps[0], Local(Expected{{"ActiveControl", "Coinfold3"},
                                          {"Coinfold2.Text", "1000000000000000000.00"},
                                          {"Coinfold2.NumericValue", "1e+18"},
                                          {"Coinfold3.Text", "1000000000000000000"}}));
  ExpectDump(run.dumps[1],
             Local(Expected{{"Coinfold3.Text", "$1,000,000,000,000,000,000.00"},
                            {"Coinfold3.NumericValue", "1e+18"}}));
  // The two fields keep different numbers of digits. The discount shows 12345678901234567890 to 18
  // digits, ending in 67900, while the balance shows the sum to 15, so its digits end at 346 and
  // zeros follow.
  ExpectDump(run.dumps[2], Local(Expected{{"Coinfold2.Text", "12345678901234567900.00"},
                                          {"Coinfold2.NumericValue", "1.2345678901234567e+19"},
                                          {"Coinfold3.Text", "$12,345,678,901,234,600,000.00"}}));
  // The field reads the first 63 digits of what it holds and shows them to 18 digits, which
  // it then reads as its value.
  ExpectDump(run.dumps[3],
             Local(Expected{{"ActiveControl", "Coinfold2"},
                            {"Coinfold1.Text",
                             "123,456,789,012,345,679,000,000,000,000,000,000,000,000,000,000,000,"
                             "000,000,000,000.00"},
                            {"Coinfold1.NumericValue", "1.2345678901234569e+62"}}));
}

// Combine pairs each program with each of the three settings, giving names such as platform_comma.
// The quoted setting expects the same separators as the bare one, so a profile value in quotes
// must read like one without.
INSTANTIATE_TEST_SUITE_P(
    BothSeparatorSettings, AmountRange,
    ::testing::Combine(
        ::testing::ValuesIn(Programs()),
        ::testing::Values(SeparatorSetting{"point", "", '.', ','},
                          SeparatorSetting{"comma", "sDecimal=,\nsThousand=.\n", ',', '.'},
                          SeparatorSetting{"quoted_comma", "sDecimal=\",\"\nsThousand=\".\"\n", ',',
                                           '.'})),
    [](const auto& param_info) {
      return ProgramName(std::get<0>(param_info.param)) + "_" + std::get<1>(param_info.param).name;
    });

#ifdef COINFOLD_SAMPLE_QT_PROGRAM
// Scripts over every kind of line and event, whose whole output (dumps and traced events) must
// be the same, byte for byte, from both programs.
TEST(BothSamples, PrintTheSameForEachScript) {
  char profile[] = "/tmp/coinfold-sample-comma-XXXXXX";
  const int fd = mkstemp(profile);
  ASSERT_GE(fd, 0);
  close(fd);
  // Written and closed within the statement, before any program reads it. Just one of the cases
  // below uses this profile; the others run under the default separators.
  std::ofstream(profile) << "[intl]\nsDecimal=,\nsThousand=.\n";
  struct Case {
    const char* script;
    std::string options;
  };
  // The last two scripts are wrong on purpose, so that both programs must also agree on what they
  // print and return when a script is refused. The alt+F4 case has no dump line, so its state
  // comes from --dump-at-exit.
  const Case cases[] = {
      {"trace on\ndump\n", ""},
      {"trace on\nkey Tab Tab Tab\ntype 5a\nkey Return Escape\nkey Tab\nclick Button1\n"
       "key space\nclick ListBox1\nkey Tab\nkey shift+Tab\ntrace off\ndump\n",
       ""},
      {"key Tab Tab Tab\nkey End\ntype -\nkey Home Delete shift+End\ndump\nkey BackSpace\n"
       "clipboard ($1,234.00)\nkey shift+Insert\ndump\nkey shift+Home ctrl+Insert shift+Delete\n"
       "dump\nkey ctrl+z shift+Insert Left Left shift+Left\ndump\nkey shift+Tab\ndump\n",
       ""},
      // Clicks into a field's text are left out: where the caret lands depends on the font.
      {"click Button3\nkey Tab Tab Tab Tab\ndump\nkey Tab Tab\ndump\nkey shift+Tab shift+Tab\n"
       "type 9,5.\nkey Tab\ndump\nclose\n",
       ""},
      {"key Tab Tab Tab\ntype 12,5\nkey Tab\ndump\nclick Button1\ndump\n",
       " --profile=" + std::string(profile)},
      {"key Tab Tab Tab Tab\ntype 999.995\nkey alt+F4\n", " --dump-at-exit"},
      // Return clicks the focused button, the arrows leave a button's focus alone, and Left
      // or Right ends a field's selection at its edge.
      {"trace on\nkey Return\nkey Tab Left Right\ndump\nkey Tab Tab Return Tab Left\ndump\n"
       "key End shift+Left shift+Left Right\ndump\nkey Home shift+Right Left\ndump\n",
       ""},
      {"key Tab\nbogus line\n", ""},
      {"dump\nclick Button9\n", ""},
  };
  for (const Case& c : cases) {
    // This test shows agreement, not correctness: the expected values are checked by the suites
    // above. Standard error is not compared, since its messages name the program and so would
    // differ.
    const RunResult platform = RunScript(COINFOLD_SAMPLE_PROGRAM, c.script, c.options);
    const RunResult qt = RunScript(COINFOLD_SAMPLE_QT_PROGRAM, c.script, c.options);
    EXPECT_EQ(qt.output, platform.output) << c.script;
    EXPECT_EQ(qt.exit_code, platform.exit_code) << c.script;
  }
  unlink(profile);
}

// The options only our own platform has are refused by name, and Qt's own are passed on.
TEST(QtSample, RefusesThePlatformsOwnOptionsAndPassesQtsOn) {
  struct Case {
    const char* options;
    int exit_code;
    const char* message;  // in what it writes to standard error
  };
  const Case cases[] = {
      {"--platform=tty", 2, "--platform=tty: the Qt sample runs on x11 or offscreen"},
      {"--fail-alloc=3", 2, "--fail-alloc: the fault injection belongs to the platform's own sample"},
      {"--ppi=5", 2, "--ppi=5: expected a whole number of pixels per inch from 16 to 2400"},
      {"stray", 2, "unexpected argument 'stray'"},
      {"-style=fusion", 0, ""},
  };
  for (const Case& c : cases) {
    int exit_code = -1;
    // The empty script from /dev/null lets an accepted option run the program to a normal end
    // without any input. Standard error is merged in because the refusals are written there.
    const std::string output = CommandOutput(
        std::string(COINFOLD_SAMPLE_QT_PROGRAM) + " --script=/dev/null " + c.options + " 2>&1",
        exit_code);
    EXPECT_EQ(exit_code, c.exit_code) << c.options;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.options << ": " << output;
  }
}

// With no display, the window Qt cannot show is reported as a platform that cannot start
// (status 2, the way out named) rather than by Qt's abort().
TEST(QtSample, WithoutADisplaySaysSoAndEndsWithStatusTwo) {
  // The missing display must be reported both when the platform is left to the default and when
  // x11 is asked for by name.
  for (const char* options : {"", " --platform=x11"}) {
    int exit_code = -1;
    const std::string output =
        CommandOutput(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                          COINFOLD_SAMPLE_QT_PROGRAM + options + " 2>&1 </dev/null",
                      exit_code);
    // An abort ends a process by a signal and can't produce status 2, so this tells the reported
    // failure from a crash.
    EXPECT_EQ(exit_code, 2) << options << ": " << output;
    EXPECT_NE(output.find("coinfold-sample-qt: Qt found no platform to show the window on"),
              std::string::npos)
        << options << ": " << output;
  }
}
#endif

// The labels from ProgramName make the instances readable as platform and qt, where gtest would
// otherwise number them.
INSTANTIATE_TEST_SUITE_P(Each, SampleProgram, ::testing::ValuesIn(Programs()),
                         [](const auto& param_info) { return ProgramName(param_info.param); });

}  // namespace
