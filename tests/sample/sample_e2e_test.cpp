// The real sample program on the offscreen platform: each test replays a script into it with
// --script and checks the state dumps it prints (looked up by name) and the traced events.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct RunResult {
  int exit_code = -1;
  std::vector<std::map<std::string, std::string>> dumps;
  std::vector<std::string> events;  // "Coinfold1.OnChange", in the order printed
  std::string output;
};

// Writes SCRIPT to a file of its own, runs the program on it and splits what it prints.
RunResult RunScript(const std::string& script) {
  char path[] = "/tmp/coinfold-sample-script-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  close(fd);
  std::ofstream(path) << script;

  RunResult result;
  const std::string command = std::string(COINFOLD_SAMPLE_PROGRAM) + " --script=" + path;
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  char buffer[4096];
  std::size_t n;
  while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pipe ? pclose(pipe) : -1;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  unlink(path);

  std::map<std::string, std::string> dump;
  bool in_dump = false;
  std::size_t start = 0;
  while (start < result.output.size()) {
    std::size_t end = result.output.find('\n', start);
    if (end == std::string::npos) end = result.output.size();
    const std::string line = result.output.substr(start, end - start);
    start = end + 1;
    if (line.rfind("event ", 0) == 0) {
      result.events.push_back(line.substr(6));
    } else if (line.empty()) {
      if (in_dump) result.dumps.push_back(dump);
      dump.clear();
      in_dump = false;
    } else if (const std::size_t eq = line.find('='); eq != std::string::npos) {
      dump[line.substr(0, eq)] = line.substr(eq + 1);
      in_dump = true;
    }
  }
  return result;
}

// The position of EVENT in the trace (the size when it is missing).
std::size_t IndexOf(const std::vector<std::string>& events, const std::string& event) {
  return std::size_t(std::find(events.begin(), events.end(), event) - events.begin());
}

using Expected = std::map<std::string, std::string>;

// Every NAME=VALUE of EXPECTED is in DUMP.
void ExpectDump(const std::map<std::string, std::string>& dump, const Expected& expected) {
  for (const auto& [name, value] : expected) {
    auto it = dump.find(name);
    if (it == dump.end()) {
      ADD_FAILURE() << name << " is missing from the dump";
    } else {
      EXPECT_EQ(it->second, value) << "for " << name;
    }
  }
}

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

TEST(SampleProgram, StartsWithTheFirstValuesAndEndsWithExitCodeZero) {
  const RunResult run = RunScript("dump\n");
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  ExpectDump(run.dumps[0], kStart);
}

TEST(SampleProgram, ClosingTheMainWindowEndsTheProgramWithCodeZero) {
  const RunResult run = RunScript("close\ndump\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.dumps.empty()) << "nothing runs after the window closed";
}

TEST(SampleProgram, OneKeystrokeTravelsFromAmountToTheBalanceDisplay) {
  const RunResult run = RunScript(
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
  ExpectDump(run.dumps[1], {{"Coinfold1.Text", "1548.655"},
                            {"Coinfold1.NumericValue", "1548.655"},
                            {"Coinfold3.Text", "$970.34"},
                            {"Coinfold3.Font.Color", "clBlack"}});
  EXPECT_EQ(run.events, (std::vector<std::string>{"Coinfold1.OnKeyPress", "Coinfold1.OnChange",
                                                  "Coinfold3.OnChange"}));
}

TEST(SampleProgram, MinusAsTheWholeAmountLeavesTheDiscountAlone) {
  const RunResult run = RunScript("key Tab Tab Tab\ntype -\ndump\n");
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  ExpectDump(run.dumps[0], {{"Coinfold1.Text", "-"},
                            {"Coinfold1.NumericValue", "-0"},
                            {"Coinfold3.Text", "($578.32)"},
                            {"Coinfold3.Font.Color", "clRed"}});
}

TEST(SampleProgram, ClearingTheDiscountMakesTheBalanceTheAmount) {
  const RunResult run = RunScript("key Tab Tab Tab Tab\nkey BackSpace\ndump\nkey Tab\ndump\n");
  ASSERT_EQ(run.dumps.size(), 2u) << run.output;
  ExpectDump(run.dumps[0], {{"ActiveControl", "Coinfold2"},
                            {"Coinfold2.Text", ""},
                            {"Coinfold2.NumericValue", "0"},
                            {"Coinfold3.Text", "$1,548.65"}});
  ExpectDump(run.dumps[1], {{"ActiveControl", "Coinfold3"}, {"Coinfold2.Text", "0.00"}});
}

TEST(SampleProgram, ShowPropertiesListsTheFiveLinesOfEachField) {
  const RunResult run =
      RunScript("click Button1\ndump\nclick Button2\ndump\nclick Button3\ndump\n");
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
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

TEST(SampleProgram, ClickingShowPropertiesFirstMovesTheFocusOutOfTheChangedAmount) {
  const RunResult run = RunScript(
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
  EXPECT_LT(IndexOf(ev, "Button1.OnClick"), ev.size());
}

TEST(SampleProgram, TabIntoBalanceShowsTheBareNumberAndOutOfItTheDisplayText) {
  const RunResult run = RunScript(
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

TEST(SampleProgram, OnlyNumberCharactersCanBeTypedButPastedTextIsCleaned) {
  const RunResult run = RunScript(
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
  ExpectDump(run.dumps[2], {{"Coinfold1.Text", "(2,000.50)"},
                            {"Coinfold1.Font.Color", "clBlack"},
                            {"Coinfold3.Text", "($2,578.82)"},
                            {"Coinfold3.Font.Color", "clRed"}});
  ExpectDump(run.dumps[3], {{"Coinfold1.Text", "(2,000.50)"}, {"Coinfold1.Font.Color", "clRed"}});
}

}  // namespace
