// The Qt sample on Qt's xcb platform under a private Xvfb, driven as a person would drive it:
// xdotool types, tabs and clicks, xclip offers the clipboard, Alt+F4 closes. The state dump at
// exit must be the one the platform's sample prints for the same steps as a script.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "program.h"
#include "xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using pngtest::Shell;

constexpr const char* kTitle = "Coinfold Cumstom Component Sample";

using pngtest::Have;
using pngtest::ParseDump;

TEST(QtSampleOnX11, KeysClicksAndPasteGiveThePlatformSamplesDump) {
  for (const char* tool : {"Xvfb", "xdotool", "xclip"})
    if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
  XvfbServer server("1024x768x24", 120);
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  const std::string dir = pngtest::TempDir();
  const std::string display = "DISPLAY=" + server.Name();

  const int app = pngtest::Start({{COINFOLD_SAMPLE_QT, "--platform=x11", "--ppi=120", "--dump-at-exit"},
                                  {display, "COINFOLD_CARET_BLINK_MS=0", "LC_ALL=C"},
                                  dir + "/dump.txt",
                                  dir + "/err.txt"});
  ASSERT_GT(app, 0);
  auto x = [&](const std::string& args) {
    int status = 0;
    const std::string out = Shell(display + " timeout 10 xdotool " + args + " 2>&1", &status);
    EXPECT_EQ(status, 0) << "xdotool " << args << ": " << out;
    return out;
  };
  std::string window = x(std::string("search --sync --onlyvisible --name '^") + kTitle + "$'");
  while (!window.empty() && window.back() == '\n') window.pop_back();
  ASSERT_FALSE(window.empty()) << pngtest::ReadFile(dir + "/err.txt");
  x("windowfocus --sync " + window);

  pngtest::WriteFile(dir + "/clip.txt", "(2,000.50)");
  const int clip = pngtest::Start({{"/usr/bin/env", "xclip", "-selection", "clipboard", "-quiet",
                                    "-loops", "0", "-i", dir + "/clip.txt"},
                                   {display},
                                   "",
                                   ""});
  ASSERT_GT(clip, 0);
  for (int i = 0; i < 200; ++i) {
    if (Shell(display + " timeout 5 xclip -selection clipboard -o 2>/dev/null") == "(2,000.50)") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Into Amount, a digit at its end, then Discount replaced by the pasted amount, then the
  // listing of Balance; each step waits for the program to have taken the keys.
  x("key --delay 20 Tab Tab Tab End 5 Tab shift+Insert Tab Tab");
  x("mousemove --window " + window + " 455 115 click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  x("key alt+F4");
  EXPECT_EQ(pngtest::Wait(app, 10000), 0) << pngtest::ReadFile(dir + "/err.txt");
  pngtest::Wait(clip, 0);

  // The same steps as a script through the platform's sample, on a screen of the same size.
  pngtest::WriteFile(dir + "/steps.script",
                     "key Tab Tab Tab End 5 Tab\nclipboard (2,000.50)\nkey shift+Insert Tab Tab\n"
                     "click Button3\ndump\n");
  ASSERT_EQ(pngtest::Run({{COINFOLD_SAMPLE, "--script=" + dir + "/steps.script", "--screen=1024x768"},
                          {},
                          dir + "/expected.txt",
                          ""}),
            0);
  const auto expected = ParseDump(pngtest::ReadFile(dir + "/expected.txt"));
  const auto dump = ParseDump(pngtest::ReadFile(dir + "/dump.txt"));
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(dump, expected);
  // The steps really ran: the typed digit, the paste, the click.
  EXPECT_EQ(expected.at("Coinfold1.Text"), "1,548.66");
  EXPECT_EQ(expected.at("Coinfold2.Text"), "(2000.50)");
  EXPECT_EQ(expected.at("Label4.Caption"), "Balance - Coinfold3");
  fs::remove_all(dir);
}

}  // namespace
