// Golden screenshots of the sample on the offscreen platform: the start-up window at 120 and 96
// pixels per inch and each state a person meets, drawn by the real program's `screenshot` and
// compared pixel for pixel with the PNGs in this folder. A failing case leaves the new picture
// and a difference picture (differing pixels in magenta) in the build tree and names them.
//
// To accept new pictures after a deliberate change of the look, run the test with
// COINFOLD_UPDATE_GOLDEN=1 and look at every changed PNG before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/offscreen.h"
#include "gdi/gdi.h"
#include "png_diff.h"
#include "program.h"
#include "rtl/exceptions.h"
#include "rtl/locale.h"
#include "sample/Unit1.h"
#include "vcl/vcl.h"
#include "win/win.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSample = COINFOLD_SAMPLE;
constexpr const char* kGoldenDir = COINFOLD_GOLDEN_DIR;
constexpr const char* kFailureDir = COINFOLD_GOLDEN_FAILURE_DIR;

bool Updating() {
  const char* v = std::getenv("COINFOLD_UPDATE_GOLDEN");
  return v && *v && std::string(v) != "0";
}

// Compares the picture at ACTUAL with the golden NAME.png; on a difference keeps both pictures
// and the difference in the failure folder.
void ExpectMatchesGolden(const std::string& name, const std::string& actual) {
  const std::string golden = std::string(kGoldenDir) + "/" + name + ".png";
  if (Updating()) {
    fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
    std::cout << "updated " << golden << std::endl;
    return;
  }
  pngtest::Image want, got;
  std::string error;
  ASSERT_TRUE(pngtest::ReadPng(golden, want, error)) << error;
  ASSERT_TRUE(pngtest::ReadPng(actual, got, error)) << error;
  const pngtest::Difference d = pngtest::Compare(got, want);
  if (d.same_size && d.differing == 0) return;
  fs::create_directories(kFailureDir);
  const std::string kept = std::string(kFailureDir) + "/" + name + ".actual.png";
  const std::string diff = std::string(kFailureDir) + "/" + name + ".diff.png";
  fs::copy_file(actual, kept, fs::copy_options::overwrite_existing);
  EXPECT_TRUE(pngtest::WriteDiffPng(got, want, 0, diff, error)) << error;
  ADD_FAILURE() << name << ": " << pngtest::Describe(d, got, want) << "\n  new picture: " << kept
                << "\n  difference:  " << diff << "\n  golden:      " << golden;
}

struct Case {
  const char* name;
  int ppi;
  const char* steps;  // script lines before the screenshot
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The focus starts on Button1; three Tabs reach Amount, which selects its whole text.
const Case kCases[] = {
    {"start_120ppi", 120, ""},
    {"start_96ppi", 96, ""},
    // Amount being edited: the last three characters selected, the caret after them.
    {"editing_selection", 120, "key Tab Tab Tab End shift+Left shift+Left shift+Left\n"},
    // Amount 100 makes Balance negative: red like Discount; Discount now has the focus.
    {"negative_balance_red", 120, "key Tab Tab Tab\ntype 100\nkey Tab\n"},
    // Show Properties of Amount: the banner and the listing, the focus on Button1.
    {"listing_filled", 120, "click Button1\n"},
    // Amounts longer than their fields show their right ends, cents and all.
    {"long_amounts_right_end", 120, "key Tab Tab Tab\ntype 12345678901234\nkey Tab\n"},
};

class GoldenScreenshot : public ::testing::TestWithParam<Case> {};

TEST_P(GoldenScreenshot, ProgramDrawsTheGoldenPicture) {
  const Case& c = GetParam();
  const std::string dir = pngtest::TempDir();
  const std::string shot = dir + "/" + c.name + ".png";
  const std::string script = dir + "/script.txt";
  pngtest::WriteFile(script, std::string(c.steps) + "screenshot " + shot + "\nclose\n");
  const std::string err = dir + "/err.txt";
  const int status = pngtest::Run(
      {{kSample, "--script=" + script, "--ppi=" + std::to_string(c.ppi)}, {"LC_ALL=C"}, "", err});
  ASSERT_EQ(status, 0) << pngtest::ReadFile(err);
  ExpectMatchesGolden(c.name, shot);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sample, GoldenScreenshot, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The stop box the application shows for a platform failure (here the one a failed window
// creation raises), over the sample's window, as the offscreen screen composes them. The box is
// modal, so the picture is taken from inside its loop, where the queued input arrives.
TEST(GoldenMessageBox, StopBoxOverTheSampleWindow) {
  win::ResetWindowSystem();
  display::OffscreenDisplay screen;
  win::SetDisplay(&screen);
  rtl::DecimalSeparator = '.';
  rtl::ThousandSeparator = ',';
  vcl::Application->CreateForm(Form1);
  ASSERT_NE(Form1, nullptr);
  Form1->Show();
  vcl::Application->ProcessMessages();

  const std::string dir = pngtest::TempDir();
  const std::string shot = dir + "/message_box.png";
  std::string write_error;
  bool box_seen = false;
  screen.QueueInput([&] {
    const win::HWND box = win::GetActiveWindow();
    box_seen = box != 0 && box != Form1->Handle();
    const gdi::Surface composed = screen.ComposeScreen();
    gdi::WritePng(composed, gdi::Rect{0, 0, composed.width, composed.height}, shot, write_error);
    win::InputKeyDown(win::VK_RETURN, 0, '\r');
    win::InputKeyUp(win::VK_RETURN, 0);
  });
  vcl::Application->ShowException(rtl::Exception("Error creating window"));
  EXPECT_TRUE(box_seen) << "no message box was active while it was shown";
  EXPECT_FALSE(win::IsWindow(win::GetActiveWindow()) && win::GetActiveWindow() != Form1->Handle())
      << "Return closes the box";
  EXPECT_EQ(write_error, "");
  ExpectMatchesGolden("message_box", shot);

  vcl::Application->Reset();
  Form1 = nullptr;
  win::SetDisplay(nullptr);
  win::ResetWindowSystem();
  fs::remove_all(dir);
}

}  // namespace
