// The profile, the screen figures and the clipboard, as the window system passes them on.
#include <cstdio>
#include <fstream>

#include "win_test_support.h"

namespace {

using namespace win;

// Checks that profile lookups, screen figures and clipboard text reach the window system from
// their backing source: a profile file or the display currently set. The tests switch that source
// and query again, so they also show that answers follow the switch.
class Glue : public wintest::WinTest {};

TEST_F(Glue, ProfileStringsComeFromTheFileWithDefaultsForWhatIsMissing) {
  std::string path = ::testing::TempDir() + "win_glue_profile.ini";
  {
    // The inner block closes the stream, which flushes the text to disk before the profile is
    // read.
    std::ofstream f(path);
    f << "[intl]\nsDecimal=,\nsThousand=\n";
  }
  SetProfilePath(path);
  EXPECT_EQ(GetProfileString("intl", "sDecimal", "."), ",");
  // Section and key match without regard to case. The key exists with no value, so the default ","
  // must not be used.
  EXPECT_EQ(GetProfileString("INTL", "sthousand", ","), "") << "present but empty is empty";
  EXPECT_EQ(GetProfileString("intl", "sList", ";"), ";");
  std::remove(path.c_str());
  SetProfilePath("");
  EXPECT_EQ(GetProfileString("intl", "sDecimal", "."), ".");
}

TEST_F(Glue, AnUnreadableProfileIsReportedAndReadsAsEmpty) {
  SetProfilePath(::testing::TempDir() + "no/such/dir/win.ini");
  ::testing::internal::CaptureStderr();
  // The report has to appear during this lookup, since the path was set before capturing began.
  EXPECT_EQ(GetProfileString("intl", "sDecimal", "."), ".");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("win.ini"), std::string::npos) << err;
}

TEST_F(Glue, ScreenAndClipboardComeFromTheDisplay) {
  display::OffscreenDisplay big(1024, 768, 96);
  SetDisplay(&big);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_EQ(GetScreenPixelsPerInch(), 96);
  EXPECT_FALSE(HasClipboardText());
  SetClipboardText("1,5");
  EXPECT_EQ(big.GetClipboard(), "1,5");
  EXPECT_EQ(GetClipboardText(), "1,5");
  // The window system holds a pointer to big, which is destroyed when this body ends, before
  // TearDown runs. The fixture's display therefore goes back in first.
  SetDisplay(&display_);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetScreenPixelsPerInch(), 120);
}

}  // namespace
