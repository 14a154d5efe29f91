// The platform options: parsing, bad values, and the choice of display.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/platform_options.h"
#include "display/offscreen.h"

namespace {

using app::PlatformOptions;

// Builds an argument vector as main would get it, with the program name in slot 0 and the options
// from slot 1 on. The array leaves room for fifteen options.
bool Parse(const std::vector<const char*>& args, PlatformOptions& options, std::string& error) {
  const char* argv[16] = {"prog"};
  std::size_t argc = 1;
  for (const char* a : args) argv[argc++] = a;
  return app::ParsePlatformOptions(int(argc), argv, options, error);
}

TEST(PlatformOptions, DefaultsAndEveryOption) {
  PlatformOptions o;
  std::string error;
  ASSERT_TRUE(Parse({}, o, error)) << error;
  EXPECT_EQ(o.platform, "");
  // With no option given, the script tests as false; further down it compares equal to the text
  // that was passed.
  EXPECT_FALSE(o.script);
  EXPECT_EQ(o.screen_width, 640);
  EXPECT_EQ(o.screen_height, 480);
  EXPECT_EQ(o.pixels_per_inch, 120);
  // Kept apart from the value, so that the default of 120 can be told from a 120 that was asked
  // for.
  EXPECT_FALSE(o.ppi_given);
  EXPECT_FALSE(o.profile);
  EXPECT_FALSE(o.dump_at_exit);

  // The same options object is parsed into again, so the values passed here differ from the
  // defaults checked above; a field left untouched would show.
  ASSERT_TRUE(Parse({"--platform=tty", "--script=-", "--screen=1024x768", "--ppi=96",
                     "--profile=/tmp/win.ini", "--dump-at-exit"},
                    o, error))
      << error;
  EXPECT_EQ(o.platform, "tty");
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.screen_width, 1024);
  EXPECT_EQ(o.screen_height, 768);
  EXPECT_TRUE(o.screen_given);
  EXPECT_EQ(o.pixels_per_inch, 96);
  EXPECT_TRUE(o.ppi_given);
  EXPECT_EQ(o.profile, "/tmp/win.ini");
  EXPECT_TRUE(o.dump_at_exit);

  // The limits themselves are good values.
  ASSERT_TRUE(Parse({"--screen=1x32767", "--ppi=2400"}, o, error)) << error;
  EXPECT_EQ(o.screen_height, 32767);
  ASSERT_TRUE(Parse({"--ppi=16"}, o, error)) << error;
}

// Each message must begin with the option or argument at fault, as it was typed, so that a user
// with several options can see which one was refused.
TEST(PlatformOptions, BadOptionsAreNamed) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // Several rows sit just outside a limit: 32768 against 32767 for the screen, 15 and 2401 against
  // 16 to 2400 for the pixels per inch. The twenty-digit width is too large for a 64-bit integer
  // and must be refused, not wrapped. A leading blank, a plus sign and a fraction are refused too.
  // In the last row a good option comes first, and the error still names the bad one.
  const Case cases[] = {
      {{"--verbose"}, "unknown option '--verbose'"},
      {{"--script"}, "--script needs a value"},
      {{"--script="}, "--script needs a value"},
      {{"file.txt"}, "unexpected argument 'file.txt'"},
      {{"-x"}, "unexpected argument '-x'"},
      {{"--"}, "unexpected argument '--'"},
      {{"--screen=640"}, "--screen=640: expected WIDTHxHEIGHT"},
      {{"--screen=0x480"}, "--screen=0x480: expected"},
      {{"--screen=640x-1"}, "--screen=640x-1: expected"},
      {{"--screen=640x480x2"}, "--screen=640x480x2: expected"},
      {{"--screen=32768x100"}, "--screen=32768x100: expected"},
      {{"--screen=99999999999999999999x1"}, "--screen=99999999999999999999x1: expected"},
      {{"--screen= 640x480"}, "--screen= 640x480: expected"},
      {{"--ppi=15"}, "--ppi=15: expected a whole number of pixels per inch from 16 to 2400"},
      {{"--ppi=2401"}, "--ppi=2401: expected"},
      {{"--ppi=96.5"}, "--ppi=96.5: expected"},
      {{"--ppi=+96"}, "--ppi=+96: expected"},
      {{"--dump-at-exit=yes"}, "--dump-at-exit takes no value"},
      {{"--ppi=96", "--bogus=1"}, "unknown option '--bogus'"},
  };
  for (const Case& c : cases) {
    PlatformOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
    // Only the beginning is compared, which lets a row stop at "expected" and leave out the rest.
    // If the message is shorter than the row, substr returns all of it and the comparison fails.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.args[0];
  }
}

// A stand-in for a display that registers itself: an offscreen display of a size of its own,
// so that a test can tell which one was made.
class DisplayChoiceTest : public ::testing::Test {
 protected:
  // Registrations outlive the fixture object. Registering an empty factory takes the name out
  // again, so the next test starts without these two displays.
  void TearDown() override {
    app::RegisterDisplayFactory("x11", {});
    app::RegisterDisplayFactory("tty", {});
  }
  static void RegisterFake(const std::string& name, int width, bool opens) {
    // Width and opens are captured by value because the factory is called later, when this
    // function has already returned.
    app::RegisterDisplayFactory(
        name, [width, opens](const app::DisplaySettings& s,
                             std::string& error) -> std::unique_ptr<win::Display> {
          if (!opens) {
            error = "cannot open display \":9\"";
            return nullptr;
          }
          return std::make_unique<display::OffscreenDisplay>(width, 100, s.pixels_per_inch);
        });
  }
  // Returns the name of the display chosen, or "error: " and the message, so one comparison covers
  // both outcomes. TERMINAL is passed in, so the result does not depend on where the tests run.
  // WIDTH is written only on success and otherwise keeps its earlier value.
  std::string Choose(const std::vector<const char*>& args, bool terminal, int* width = nullptr) {
    PlatformOptions o;
    std::string error, chosen;
    EXPECT_TRUE(Parse(args, o, error)) << error;
    app::PlatformSurroundings surroundings;
    surroundings.terminal = terminal;
    auto display = app::CreateDisplay(o, surroundings, chosen, error);
    if (!display) return "error: " + error;
    if (width) *width = display->ScreenWidth();
    return chosen;
  }
};

TEST_F(DisplayChoiceTest, OffscreenWithScriptOrWhenAsked) {
  // With an x11 display available, offscreen has to win because of the script and not for lack of
  // another. The width confirms it: 800 comes from the screen option, while the fake would report
  // 111.
  RegisterFake("x11", 111, true);
  int width = 0;
  EXPECT_EQ(Choose({"--script=-", "--screen=800x600"}, true, &width), "offscreen");
  EXPECT_EQ(width, 800);
  EXPECT_EQ(Choose({"--platform=offscreen"}, true), "offscreen");
  // An explicit platform wins over the script's default.
  EXPECT_EQ(Choose({"--script=-", "--platform=x11"}, false, &width), "x11");
  EXPECT_EQ(width, 111);
}

TEST_F(DisplayChoiceTest, DefaultIsX11ThenTerminalElseAnErrorNamingAllThree) {
  int width = 0;
  RegisterFake("x11", 111, true);
  RegisterFake("tty", 222, true);
  EXPECT_EQ(Choose({}, false, &width), "x11");
  EXPECT_EQ(width, 111);

  RegisterFake("x11", 111, false);  // no X server to talk to
  EXPECT_EQ(Choose({}, true, &width), "tty");
  EXPECT_EQ(width, 222);
  // The tty display is still registered and would open, but without a terminal it is no candidate;
  // as x11 fails as well, no display remains. The message then has to offer all three options by
  // name.
  const std::string none = Choose({}, false);
  EXPECT_NE(none.find("error: no place to show the windows"), std::string::npos) << none;
  for (const char* name : {"--platform=x11", "--platform=tty", "--platform=offscreen"})
    EXPECT_NE(none.find(name), std::string::npos) << none;
}

TEST_F(DisplayChoiceTest, DisplaysNotBuiltInOrNotOpeningAreErrors) {
  EXPECT_EQ(Choose({"--platform=tty"}, true),
            "error: the tty display is not built into this program (--platform=tty); the "
            "platforms built in are: offscreen");
  // Without an x11 display the default goes to the terminal, which is not built in either.
  EXPECT_EQ(Choose({}, true).substr(0, 27), "error: the tty display is n");
  // Now the name is known but the display does not open, which gives a different error: the option
  // followed by the factory's own message. A display asked for by name is not replaced by another,
  // even with a terminal present.
  RegisterFake("x11", 111, false);
  EXPECT_EQ(Choose({"--platform=x11"}, true), "error: --platform=x11: cannot open display \":9\"");
  // Names are matched exactly, as registered.
  EXPECT_EQ(Choose({"--platform=X11"}, true),
            "error: the X11 display is not built into this program (--platform=X11); the "
            "platforms built in are: offscreen x11");
}

TEST_F(DisplayChoiceTest, AnyRegisteredDisplayCanBeChosenAndTheUsageListsThem) {
  RegisterFake("mine", 333, true);
  int width = 0;
  EXPECT_EQ(Choose({"--platform=mine"}, false, &width), "mine");
  EXPECT_EQ(width, 333);
  PlatformOptions o;
  std::string error;
  EXPECT_FALSE(Parse({"--bogus"}, o, error));
  // The usage text takes its platform names from the registrations, so the fake appears beside
  // offscreen, and x11 and tty, not registered here, are absent.
  EXPECT_NE(error.find("(platform options: --platform=mine|offscreen --script=FILE"),
            std::string::npos)
      << error;
  // TearDown removes only x11 and tty, so this test takes out its own name. The choice below then
  // fails, which also shows that an empty factory unregisters a display.
  app::RegisterDisplayFactory("mine", {});
  EXPECT_EQ(Choose({"--platform=mine"}, false),
            "error: the mine display is not built into this program (--platform=mine); the "
            "platforms built in are: offscreen");
}

// A display that is not there is refused before the script is even read.
TEST(PlatformStart, AMissingDisplayIsRefusedFirst) {
  PlatformOptions o;
  std::string error;
  // Parsing accepts both values: it neither checks that the platform exists nor opens the script.
  // Both are wrong on purpose, so the error returned by the start tells which was looked at first.
  ASSERT_TRUE(Parse({"--platform=wayland", "--script=/nonexistent/script"}, o, error)) << error;
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(app::StartPlatform(o, in, out, err, error), app::kPlatformUsageExitCode);
  EXPECT_EQ(error,
            "the wayland display is not built into this program (--platform=wayland); the "
            "platforms built in are: offscreen");
  // A refused start leaves no display behind.
  EXPECT_EQ(app::PlatformDisplay(), nullptr);
}

}  // namespace
