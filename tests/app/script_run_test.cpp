// Scripts replayed into the message loop of the demonstration form, through the platform's
// start-up as a program gets it: each line complete before the next, dumps between lines,
// traces, message boxes, close, run-time failures, and scripts that never start.
#include <fstream>

#include "app/script_runner.h"
#include <sstream>

#include "app/platform_options.h"
#include "app/state_dump.h"
#include "rtl/locale.h"
#include "vcl_test_support.h"

namespace vcltest {
namespace {

// The value of NAME in the first dump of TEXT that has it ("" with a failure when none has).
std::string DumpValue(const std::string& text, const std::string& name) {
  const std::string key = name + "=";
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    if (text.compare(pos, key.size(), key) == 0) return text.substr(pos + key.size(), end - pos - key.size());
    pos = end + 1;
  }
  ADD_FAILURE() << "no line " << name << " in:\n" << text;
  return "";
}

// The dumps of OUT, each without its closing empty line.
std::vector<std::string> Dumps(const std::string& out) {
  std::vector<std::string> dumps;
  std::size_t pos = 0;
  for (std::size_t end; (end = out.find("\n\n", pos)) != std::string::npos; pos = end + 2)
    dumps.push_back(out.substr(pos, end + 1 - pos));
  return dumps;
}

class ScriptRunTest : public VclTest {
 protected:
  // Starts the platform with SCRIPT on standard input and ARGS, creates the demonstration form,
  // lets PREPARE adjust it, and runs the loop. The exit status.
  int RunScript(const std::string& script, std::vector<const char*> args = {},
                std::function<void(TDemoForm&)> prepare = {}) {
    const char* argv[16] = {"demo", "--script=-"};
    int argc = 2;
    for (const char* a : args) argv[argc++] = a;
    app::PlatformOptions options;
    if (!app::ParsePlatformOptions(argc, argv, options, error_)) return -1;
    options.program = "demo";
    std::istringstream in(script);
    const int status = app::StartPlatform(options, in, out_, err_, error_);
    if (status != 0) return status;
    form_ = CreateDemoForm();
    if (prepare) prepare(*form_);
    return vcl::Application->Run();
  }

  std::ostringstream out_, err_;
  std::string error_;
  TDemoForm* form_ = nullptr;
};

TEST_F(ScriptRunTest, EachLineActsOnTheStateTheLinesBeforeLeft) {
  const int status = RunScript(
      "dump\n"
      "type 4x!2\n"      // into Edit2, which has the focus first and all its text selected
      "key shift+Left\n"
      "dump\n"
      "key Tab\n"        // to OkButton
      "key Tab\n"        // to Edit1, whose key-press handler turns x into 7 and swallows !
      "type x!\n"
      "click CancelButton\n"
      "dump\n");
  ASSERT_EQ(status, 0) << error_ << err_.str();
  const auto dumps = Dumps(out_.str());
  ASSERT_EQ(dumps.size(), 3u) << out_.str();
  EXPECT_EQ(DumpValue(dumps[0], "ActiveControl"), "Edit2");
  EXPECT_EQ(DumpValue(dumps[0], "Edit2.Text"), "two");
  EXPECT_EQ(DumpValue(dumps[1], "Edit2.Text"), "4x!2");
  EXPECT_EQ(DumpValue(dumps[1], "Edit2.SelStart"), "3");
  EXPECT_EQ(DumpValue(dumps[1], "Edit2.SelLength"), "1");
  EXPECT_EQ(DumpValue(dumps[2], "Edit1.Text"), "7");
  EXPECT_EQ(DumpValue(dumps[2], "ActiveControl"), "CancelButton");
  EXPECT_EQ(form_->log.back(), "click CancelButton");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(ScriptRunTest, ClipboardEscapesReachThePasteAndTheDumpEscapesThemAgain) {
  ASSERT_EQ(RunScript("clipboard a\\tb\\\\c \\x41\nkey shift+Insert\ndump\n"), 0) << error_;
  EXPECT_EQ(win::GetClipboardText(), "a\tb\\c A");
  EXPECT_EQ(DumpValue(out_.str(), "Edit2.Text"), "a\\tb\\\\c A");
}

TEST_F(ScriptRunTest, TracePrintsEventsWhileOn) {
  ASSERT_EQ(RunScript("clipboard x\ntrace on\nkey Tab\ntrace off\nkey Tab\n"), 0) << error_;
  // The focus has moved when the control being left runs its focus-lost processing.
  EXPECT_EQ(out_.str(), "event Edit2.OnExit\nevent OkButton.OnEnter\n");
}

TEST_F(ScriptRunTest, TraceAtTheTopSeesTheFormBeingCreated) {
  ASSERT_EQ(RunScript("trace on\ntrace off\ntrace on\ndump\n"), 0) << error_;
  const std::string out = out_.str();
  const std::size_t created = out.find("event DemoForm.OnCreate\n");
  EXPECT_NE(created, std::string::npos) << out;
  EXPECT_LT(created, out.find("DemoForm.Caption=")) << out;
  // Once the leading lines are done, tracing is back to line by line.
  out_.str("");
  vcl::Application->Reset();
  ASSERT_EQ(RunScript("dump\ntrace on\n"), 0) << error_;
  EXPECT_EQ(out_.str().find("event"), std::string::npos) << out_.str();
}

TEST_F(ScriptRunTest, MessageBoxesAreDumpedOnceAndTheScriptGoesOnInsideThem) {
  const int status = RunScript("click OkButton\ndump\nkey Return\ndump\n", {},
                               [](TDemoForm& form) {
                                 form.OkButton->OnClick = [](vcl::TObject*) {
                                   throw rtl::Exception("No\tgood");
                                 };
                               });
  ASSERT_EQ(status, 0) << error_;
  const auto dumps = Dumps(out_.str());
  ASSERT_EQ(dumps.size(), 2u) << out_.str();
  // The dump ran while the box was up; its TAB separates caption and text, the TAB inside the
  // text is escaped.
  EXPECT_NE(dumps[0].find("\nMessageBox=Coinfold\tNo\\tgood.\n"), std::string::npos) << dumps[0];
  EXPECT_EQ(dumps[1].find("MessageBox="), std::string::npos) << dumps[1];
}

TEST_F(ScriptRunTest, CloseEndsTheRunAndTheDumpAtExitFollows) {
  ASSERT_EQ(RunScript("key Tab\nclose\ndump\ntype 1\n", {"--dump-at-exit"}), 0) << error_;
  const auto dumps = Dumps(out_.str());
  ASSERT_EQ(dumps.size(), 1u) << "the dump after close never ran:\n" << out_.str();
  EXPECT_EQ(DumpValue(dumps[0], "ActiveControl"), "OkButton");
  EXPECT_EQ(out_.str().substr(out_.str().size() - 2), "\n\n");

  // Alt+F4 closes the main window as well.
  out_.str("");
  vcl::Application->Reset();
  ASSERT_EQ(RunScript("key alt+F4\ndump\n"), 0) << error_;
  EXPECT_EQ(out_.str(), "");
}

TEST_F(ScriptRunTest, TheRunEndsAfterTheLastLineWithItsEffectsComplete) {
  ASSERT_EQ(RunScript("# only a comment, then one key\nkey 9", {"--dump-at-exit"}), 0) << error_;
  EXPECT_EQ(DumpValue(out_.str(), "Edit2.Text"), "9");
}

// A line of many keys goes out in slices, one per poll, and arrives whole and in order before
// the next line runs.
TEST_F(ScriptRunTest, ALongTypeLineArrivesWholeBeforeTheNextLine) {
  std::string digits;
  for (std::size_t i = 0; i < 3 * app::ScriptRunner::kKeysPerStep + 5; ++i)
    digits += char('0' + i % 10);
  ASSERT_EQ(RunScript("type " + digits + "\ntype !\n"), 0) << error_;
  const std::string text = win::GetWindowTextDirect(form_->Edit2->Handle());  // beyond 255
  EXPECT_EQ(text.size(), digits.size() + 1);
  EXPECT_TRUE(text == digits + "!");
}

// A dump standard output cannot take is an error of the run, with status 1.
TEST_F(ScriptRunTest, ADumpThatCannotBeWrittenEndsTheRunWithStatus1) {
  out_.setstate(std::ios::badbit);
  EXPECT_EQ(RunScript("dump\ntype 5\ndump\n"), 1);
  EXPECT_EQ(err_.str().rfind("demo: script standard input, line 1: the state dump cannot be "
                             "written to standard output",
                             0),
            0u)
      << err_.str();
}

TEST_F(ScriptRunTest, AClickOnAControlTheFormDoesNotHaveRunsNothingOfTheScript) {
  EXPECT_EQ(RunScript("dump\ntype 5\nclick NoSuchButton\ndump\n"), 2);
  EXPECT_EQ(err_.str(),
            "demo: script standard input, line 3: the main window has no control named "
            "'NoSuchButton'; nothing of the script was run\n");
  EXPECT_EQ(out_.str(), "") << "the lines before it did not run either";
}

TEST_F(ScriptRunTest, ALineThatFailsWhileRunningStopsTheRunWithStatus2) {

  out_.str("");
  err_.str("");
  vcl::Application->Reset();
  EXPECT_EQ(RunScript("screenshot /nonexistent-directory/shot.png\ndump\n"), 2);
  EXPECT_EQ(
      err_.str().rfind(
          "demo: script standard input, line 1: screenshot /nonexistent-directory/shot.png: ", 0),
      0u)
      << err_.str();
}

TEST_F(ScriptRunTest, AScriptThatCannotBeUnderstoodDoesNotRunAtAll) {
  win::SetClipboardText("before");
  EXPECT_EQ(RunScript("clipboard after\ntype zzz\nkey Tab Tabb\n"), 2);
  EXPECT_EQ(error_,
            "script standard input, line 3: unknown key 'Tabb'; nothing of the script was run");
  EXPECT_EQ(win::GetClipboardText(), "before");

  // The form run without the script: nothing of it reaches the loop.
  TDemoForm* form = CreateDemoForm();
  vcl::Application->Run();
  EXPECT_EQ(form->Edit2->Text(), "two");
}

TEST_F(ScriptRunTest, ScreenshotWritesTheClientAreaAsPng) {
  const std::string path = ::testing::TempDir() + "script_run_shot.png";
  std::remove(path.c_str());
  ASSERT_EQ(RunScript("screenshot " + path + "\n"), 0) << error_ << err_.str();
  std::ifstream png(path, std::ios::binary);
  ASSERT_TRUE(png) << path;
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
  const auto be32 = [&](int at) {
    return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
           int(header[at + 3]);
  };
  const win::RECT client = win::GetClientRect(form_->Handle());
  EXPECT_EQ(be32(16), client.Width());
  EXPECT_EQ(be32(20), client.Height());
  EXPECT_GT(client.Width(), 300);
}

// The process-level contract: exit status 2 and a message on standard error.
TEST_F(ScriptRunTest, InitializePlatformExitsWith2OnBadOptionsAndScripts) {
  const std::string path = ::testing::TempDir() + "script_bad.txt";
  std::ofstream(path) << "dump\n\nwiggle\n";
  const std::string script_option = "--script=" + path;
  const char* bad_script[] = {"coinfold-sample", script_option.c_str()};
  EXPECT_EXIT(app::InitializePlatform(2, bad_script), ::testing::ExitedWithCode(2),
              "coinfold-sample: script .*script_bad.txt, line 3: unknown command 'wiggle'");
  const char* bad_option[] = {"coinfold-sample", "--ppi=many"};
  EXPECT_EXIT(app::InitializePlatform(2, bad_option), ::testing::ExitedWithCode(2),
              "coinfold-sample: --ppi=many: expected a whole number");
  const char* missing[] = {"coinfold-sample", "--script=/nonexistent/script.txt"};
  EXPECT_EXIT(app::InitializePlatform(2, missing), ::testing::ExitedWithCode(2),
              "cannot open the script /nonexistent/script.txt: No such file");
}

TEST_F(ScriptRunTest, ScreenAndPixelsPerInchReachTheOffscreenDisplay) {
  ASSERT_EQ(RunScript("dump\n", {"--screen=800x600", "--ppi=96"}), 0) << error_;
  ASSERT_NE(app::PlatformDisplay(), nullptr);
  EXPECT_EQ(win::GetSystemMetrics(win::SM_CXSCREEN), 800);
  EXPECT_EQ(win::GetSystemMetrics(win::SM_CYSCREEN), 600);
  EXPECT_EQ(win::GetScreenPixelsPerInch(), 96);
}

TEST_F(ScriptRunTest, ProfileGivesTheLocaleAndTheWindowSystemItsProfile) {
  const std::string path = ::testing::TempDir() + "script_profile.ini";
  std::ofstream(path) << "[intl]\nsDecimal=,\nsThousand=.\n";
  const std::string option = "--profile=" + path;
  const char saved_decimal = rtl::DecimalSeparator, saved_thousand = rtl::ThousandSeparator;
  const int status = RunScript("dump\n", {option.c_str()});
  const char decimal = rtl::DecimalSeparator, thousand = rtl::ThousandSeparator;
  rtl::DecimalSeparator = saved_decimal;
  rtl::ThousandSeparator = saved_thousand;
  ASSERT_EQ(status, 0) << error_;
  EXPECT_EQ(decimal, ',');
  EXPECT_EQ(thousand, '.');
  EXPECT_EQ(win::GetProfileString("intl", "sThousand", "?"), ".");
}

}  // namespace
}  // namespace vcltest
