// The sample on a real X11 window under a private Xvfb, driven as a person would drive it:
// xdotool types, tabs and clicks, xclip offers and reads the clipboard, Alt+F4 closes. The state
// dump at exit must show what was done, and the window's pixels (import -window) must equal the
// offscreen `screenshot` of the same steps as a script.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "png_diff.h"
#include "program.h"
#include "xvfb_server.h"

// Xlib last: its macros must not reach the headers above.
#include "clipboard_owner.h"

namespace {

namespace fs = std::filesystem;
using pngtest::Shell;

constexpr const char* kSample = COINFOLD_SAMPLE;
constexpr const char* kTitle = "Coinfold Cumstom Component Sample";
// The screen both platforms use, so that the centred form has the same position in both dumps.
constexpr const char* kScreen = "1024x768";

using pngtest::Have;
using pngtest::ParseDump;

class X11Sample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"Xvfb", "xdotool", "xclip", "import"})
      if (!Have(tool)) {
        missing_ = tool;
        return;
      }
    // 120 pixels per inch: the layout the form was recorded at.
    server_ = new XvfbServer("1024x768x24", 120);
    if (!server_->Name().empty()) setenv("DISPLAY", server_->Name().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!missing_.empty()) GTEST_SKIP() << missing_ << " is not installed";
    ASSERT_TRUE(server_ && !server_->Name().empty()) << "Xvfb did not start";
    dir_ = pngtest::TempDir();
  }
  void TearDown() override {
    if (app_ > 0) pngtest::Wait(app_, 0);  // kills one left running by a failed check
    if (clip_ > 0) pngtest::Wait(clip_, 0);
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Starts the sample on x11 and gives its window the input focus.
  void StartSample(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv = {kSample, "--platform=x11", "--dump-at-exit"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    app_ = pngtest::Start(
        {argv, {"COINFOLD_CARET_BLINK_MS=0", "LC_ALL=C"}, dir_ + "/dump.txt", dir_ + "/err.txt"});
    ASSERT_GT(app_, 0);
    window_ = Shell(std::string("timeout 10 xdotool search --sync --onlyvisible --name '^") +
                    kTitle + "$'");
    while (!window_.empty() && window_.back() == '\n') window_.pop_back();
    ASSERT_FALSE(window_.empty()) << "no window appeared\n" << pngtest::ReadFile(dir_ + "/err.txt");
    ASSERT_EQ(window_.find('\n'), std::string::npos) << "more than one window: " << window_;
    X("windowfocus --sync " + window_);
  }

  void X(const std::string& xdotool_args) {
    int status = 0;
    const std::string out = Shell("timeout 10 xdotool " + xdotool_args + " 2>&1", &status);
    ASSERT_EQ(status, 0) << "xdotool " << xdotool_args << ": " << out;
  }

  // Offers TEXT on the CLIPBOARD selection from xclip until the test ends, and waits until the
  // server knows the owner.
  void OfferClipboard(const std::string& text) {
    pngtest::WriteFile(dir_ + "/clip.txt", text);
    clip_ = pngtest::Start({{"/usr/bin/env", "xclip", "-selection", "clipboard", "-quiet", "-loops",
                             "0", "-i", dir_ + "/clip.txt"},
                            {},
                            "",
                            ""});
    ASSERT_GT(clip_, 0);
    for (int i = 0; i < 200 && ReadClipboard() != text; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ReadClipboard(), text);
  }
  static std::string ReadClipboard() {
    return Shell("timeout 5 xclip -selection clipboard -o 2>/dev/null");
  }

  // The window's pixels, retaken until they equal the picture at WANT (the program works
  // through the sent input in its own time) or two seconds have passed; the last comparison.
  ::testing::AssertionResult WindowShows(const std::string& want, const std::string& label) {
    pngtest::Image expected, got;
    std::string error;
    if (!pngtest::ReadPng(want, expected, error)) return ::testing::AssertionFailure() << error;
    const std::string shot = dir_ + "/" + label + ".x11.png";
    pngtest::Difference d;
    for (int attempt = 0; attempt < 40; ++attempt) {
      if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      int status = 0;
      const std::string out = Shell("import -window " + window_ + " " + shot + " 2>&1", &status);
      if (status != 0) return ::testing::AssertionFailure() << "import: " << out;
      if (!pngtest::ReadPng(shot, got, error)) return ::testing::AssertionFailure() << error;
      d = pngtest::Compare(got, expected);
      if (d.same_size && d.differing == 0) return ::testing::AssertionSuccess();
    }
    const std::string kept = fs::temp_directory_path() / ("coinfold-" + label + ".x11.png");
    const std::string diff = fs::temp_directory_path() / ("coinfold-" + label + ".diff.png");
    fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
    pngtest::WriteDiffPng(got, expected, 0, diff, error);
    return ::testing::AssertionFailure() << label << ": " << pngtest::Describe(d, got, expected)
                                         << "\n  x11: " << kept << "\n  difference: " << diff;
  }

  // Closes the window with Alt+F4 and returns the dump the program printed as it ended.
  std::string CloseWithAltF4() {
    X("key alt+F4");
    const int status = pngtest::Wait(app_, 10000);
    app_ = -1;
    EXPECT_EQ(status, 0) << pngtest::ReadFile(dir_ + "/err.txt");
    return pngtest::ReadFile(dir_ + "/dump.txt");
  }

  // Runs the same steps offscreen as a script (screenshots included); its dump.
  std::string RunOffscreen(const std::string& script, const std::vector<std::string>& extra = {}) {
    pngtest::WriteFile(dir_ + "/steps.txt", script + "close\n");
    std::vector<std::string> argv = {kSample, "--script=" + dir_ + "/steps.txt",
                                     std::string("--screen=") + kScreen, "--dump-at-exit"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    const std::string out = dir_ + "/offscreen-dump.txt", err = dir_ + "/offscreen-err.txt";
    EXPECT_EQ(pngtest::Run({argv, {"LC_ALL=C"}, out, err}), 0) << pngtest::ReadFile(err);
    return pngtest::ReadFile(out);
  }

  static XvfbServer* server_;
  static std::string missing_;
  std::string dir_, window_;
  int app_ = -1, clip_ = -1;
};

XvfbServer* X11Sample::server_ = nullptr;
std::string X11Sample::missing_;

// Button3's centre in the client area, from the form description (120 pixels per inch: the
// recorded layout, unscaled).
constexpr int kButton3X = 341 + 228 / 2, kButton3Y = 101 + 28 / 2;

TEST_F(X11Sample, PersonsStepsReachTheDumpAndTheWindowEqualsTheOffscreenPicture) {
  const std::string editing = dir_ + "/editing.png", listed = dir_ + "/listed.png";
  const std::string offscreen_dump = RunOffscreen(
      "key Tab Tab Tab\ntype 25\nscreenshot " + editing +
      "\nkey Tab\ntype -100\nkey Tab\nclipboard 1234.5\nkey shift+Tab shift+Tab shift+Insert\n"
      "click Button3\nscreenshot " +
      listed + "\n");

  ASSERT_NO_FATAL_FAILURE(StartSample());
  X("key --delay 10 Tab Tab Tab");  // Button2, Button3, Amount (its text selected)
  X("type --delay 10 25");
  // The caret stands after "25" (the blink is off); Balance is already negative and red.
  EXPECT_TRUE(WindowShows(editing, "editing"));
  X("key Tab");  // Discount, its text selected
  X("type --delay 10 -- -100");
  X("key Tab");  // Balance
  ASSERT_NO_FATAL_FAILURE(OfferClipboard("1234.5"));
  X("key --delay 10 shift+Tab shift+Tab shift+Insert");  // back to Amount, paste over it
  X("mousemove --window " + window_ + " " + std::to_string(kButton3X) + " " +
    std::to_string(kButton3Y) + " click 1");
  EXPECT_TRUE(WindowShows(listed, "listed"));
  const std::string dump_text = CloseWithAltF4();

  const auto dump = ParseDump(dump_text);
  ASSERT_FALSE(dump.empty()) << pngtest::ReadFile(dir_ + "/err.txt");
  EXPECT_EQ(dump.at("Form1.Caption"), kTitle);
  EXPECT_EQ(dump.at("ActiveControl"), "Button3");
  EXPECT_EQ(dump.at("Coinfold1.Text"), "1,234.50");  // pasted, formatted when it left
  EXPECT_EQ(dump.at("Coinfold2.Text"), "(100.00)");
  EXPECT_EQ(dump.at("Coinfold2.Font.Color"), "clRed");
  EXPECT_EQ(dump.at("Coinfold3.Text"), "$1,134.50");
  EXPECT_EQ(dump.at("Coinfold3.Font.Color"), "clBlack");
  EXPECT_EQ(dump.at("Label4.Caption"), "Balance - Coinfold3");
  EXPECT_EQ(dump.at("ListBox1.Items.Count"), "5");
  EXPECT_EQ(dump.at("ListBox1.Items[4]"), "   Text                   $1,134.50");
  EXPECT_EQ(dump.count("MessageBox"), 0u);
  // Everything else too: the window system behaves the same on both platforms.
  EXPECT_EQ(dump_text, offscreen_dump);
}

TEST_F(X11Sample, TitleAndCopyingToTheClipboardOfOtherPrograms) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  EXPECT_EQ(Shell("xdotool getwindowname " + window_), std::string(kTitle) + "\n");
  X("key --delay 10 Tab Tab Tab ctrl+Insert");  // Amount's whole text selected, copied
  std::string copied;
  for (int i = 0; i < 100 && (copied = ReadClipboard()) != "1548.65"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(copied, "1548.65");
  X("key --delay 10 Tab shift+Delete");  // Discount's text cut: it leaves the field
  for (int i = 0; i < 100 && (copied = ReadClipboard()) != "-578.32"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(copied, "-578.32");
  const auto dump = ParseDump(CloseWithAltF4());
  ASSERT_FALSE(dump.empty());
  EXPECT_EQ(dump.at("Coinfold2.Text"), "");
  EXPECT_EQ(dump.at("Coinfold3.Text"), "$1,548.65");
}

// With the desktop's Xft.dpi at 96 the sample scales its layout as the offscreen platform does
// at --ppi=96: the same picture at start.
TEST_F(X11Sample, DesktopPixelsPerInchScaleTheWindowAsOffscreen) {
  if (!Have("xrdb")) GTEST_SKIP() << "xrdb is not installed";
  const std::string start = dir_ + "/start96.png";
  RunOffscreen("screenshot " + start + "\n", {"--ppi=96"});
  int status = 0;
  Shell("echo 'Xft.dpi: 96' | xrdb -nocpp -merge 2>&1", &status);
  ASSERT_EQ(status, 0);
  StartSample();
  Shell("xrdb -remove 2>&1");  // read at start; later tests see the server's own figure
  if (HasFatalFailure()) return;
  EXPECT_TRUE(WindowShows(start, "start96"));
  const auto dump = ParseDump(CloseWithAltF4());
  EXPECT_EQ(dump.at("Coinfold1.Text"), "1,548.65");
}

// The window destroyed by another client ends the program as its close box would: status 0,
// the dump printed. Its size hints leave the placing to a window manager.
TEST_F(X11Sample, WindowDestroyedFromOutsideEndsTheProgramWithItsDump) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  const std::string hints = Shell("xprop -id " + window_ + " WM_NORMAL_HINTS 2>&1");
  EXPECT_NE(hints.find("program specified location"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("user specified location"), std::string::npos) << hints;
  X("key --delay 10 Tab Tab Tab 7");
  X("windowclose " + window_);
  const int status = pngtest::Wait(app_, 10000);
  app_ = -1;
  EXPECT_EQ(status, 0) << pngtest::ReadFile(dir_ + "/err.txt");
  const auto dump = ParseDump(pngtest::ReadFile(dir_ + "/dump.txt"));
  ASSERT_FALSE(dump.empty()) << pngtest::ReadFile(dir_ + "/err.txt");
  EXPECT_EQ(dump.at("Coinfold1.Text"), "7");  // still being edited
}

// On a server whose default visual has a palette (8-bit PseudoColor) the window is drawn
// through a TrueColor visual of its own: its fields white, its banner blue, not black.
TEST_F(X11Sample, PaletteServerStillShowsTheColours) {
  XvfbServer eight("800x600x8", 120);
  ASSERT_FALSE(eight.Name().empty()) << "Xvfb did not start at 8 bits";
  const std::string display = "DISPLAY=" + eight.Name();
  app_ = pngtest::Start({{kSample, "--platform=x11", "--dump-at-exit"},
                         {display, "COINFOLD_CARET_BLINK_MS=0", "LC_ALL=C"},
                         dir_ + "/dump.txt",
                         dir_ + "/err.txt"});
  ASSERT_GT(app_, 0);
  std::string win = Shell(display + " timeout 10 xdotool search --sync --onlyvisible --name '^" +
                          kTitle + "$'");
  while (!win.empty() && win.back() == '\n') win.pop_back();
  ASSERT_FALSE(win.empty()) << pngtest::ReadFile(dir_ + "/err.txt");
  pngtest::Image got;
  std::string error;
  int white = 0, blue = 0, black = 0;
  for (int attempt = 0; attempt < 40 && white < 1000; ++attempt) {
    if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Shell(display + " import -window " + win + " " + dir_ + "/eight.png 2>&1");
    if (!pngtest::ReadPng(dir_ + "/eight.png", got, error)) continue;
    white = blue = black = 0;
    for (std::uint32_t p : got.pixels) {
      white += p == 0xFFFFFF;
      blue += p == 0x0000FF;
      black += p == 0;
    }
  }
  EXPECT_GT(white, 1000) << error;
  EXPECT_GT(blue, 1000);
  EXPECT_LT(black, int(got.pixels.size()) / 4);
  Shell(display + " timeout 10 xdotool windowclose " + win);
  EXPECT_EQ(pngtest::Wait(app_, 10000), 0) << pngtest::ReadFile(dir_ + "/err.txt");
  app_ = -1;
}

// Two quick clicks on an amount select all of it, as a desktop field does.
TEST_F(X11Sample, DoubleClickSelectsTheWholeAmount) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  constexpr int kAmountX = 125 + 185 - 40, kAmountY = 23 + 30 / 2;  // on its digits
  X("mousemove --window " + window_ + " " + std::to_string(kAmountX) + " " +
    std::to_string(kAmountY) + " click --repeat 2 --delay 80 1");
  const auto dump = ParseDump(CloseWithAltF4());
  ASSERT_FALSE(dump.empty());
  EXPECT_EQ(dump.at("ActiveControl"), "Coinfold1");
  EXPECT_EQ(dump.at("Coinfold1.SelStart"), "0");
  EXPECT_EQ(dump.at("Coinfold1.SelLength"), "7");  // "1548.65"
}

// Another program holds the clipboard and never answers the paste: the key typed after it is
// taken and Alt+F4 ends the program at once, not after the paste's deadline of 1.5 s.
TEST_F(X11Sample, AClipboardOwnerThatNeverAnswersHoldsUpNoKeys) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  X("key --delay 10 Tab Tab Tab");  // Amount, its text selected
  const pid_t owner = StartOwner(server_->Name(), Owner::Silent);
  ASSERT_GT(owner, 0);
  const auto start = std::chrono::steady_clock::now();
  X("key --delay 10 shift+Insert 7");
  // Alt+F4 in a later batch of events: one that comes with the key would close the window first.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  X("key alt+F4");
  const int status = pngtest::Wait(app_, 10000);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  app_ = -1;
  StopOwner(owner);
  EXPECT_EQ(status, 0) << pngtest::ReadFile(dir_ + "/err.txt");
  EXPECT_LT(seconds, 1.2) << "the keys waited for the paste";
  const auto dump = ParseDump(pngtest::ReadFile(dir_ + "/dump.txt"));
  ASSERT_FALSE(dump.empty()) << pngtest::ReadFile(dir_ + "/err.txt");
  EXPECT_EQ(dump.at("Coinfold1.Text"), "7");  // typed over the selection, still being edited
}

}  // namespace
