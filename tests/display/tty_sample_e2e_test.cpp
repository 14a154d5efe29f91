// The sample application on the terminal, driven in tmux as a person would use it.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "tty_tmux.h"

namespace {

using tty_test::Tmux;

constexpr const char* kSample = COINFOLD_SAMPLE;

std::string Line(const std::string& screen, int n) {
  std::istringstream in(screen);
  std::string line;
  for (int i = 0; i <= n && std::getline(in, line); ++i) {
  }
  return line;
}

// Where TEXT first stands on SCREEN: {column, line}, or {-1, -1}.
std::pair<int, int> Find(const std::string& screen, const std::string& text) {
  std::istringstream in(screen);
  std::string line;
  for (int y = 0; std::getline(in, line); ++y)
    if (const auto x = line.find(text); x != std::string::npos) return {int(x), y};
  return {-1, -1};
}

// An X10 mouse report (the terminal's own, as tmux sends it): BUTTON 0 press, 3 release,
// 32 motion with the button held; COL and LINE from 0.
std::string MouseReport(int button, int col, int line) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "-H 1b 5b 4d %02x %02x %02x", 32 + button, 33 + col, 33 + line);
  return buf;
}

class TtySample : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tty_test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    dir_ = tty_test::TempDir();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::unique_ptr<Tmux> Start(const std::string& redirect = "") {
    auto t = std::make_unique<Tmux>(
        std::string(kSample) + " --platform=tty --dump-at-exit" + redirect, 100, 30);
    EXPECT_TRUE(t->WaitForText("$970.33]")) << t->Last();
    // The window stands centred: where its top-left cell is on the terminal.
    const auto [x, y] = Find(t->Screen(), "    Amount  [");
    EXPECT_GE(x, 0) << t->Screen();
    dx_ = x;
    dy_ = y - 2;
    return t;
  }
  // Line N of the window (0: its first row, under the caption line) as the terminal shows it.
  std::string Row(const std::string& screen, int n) const {
    const std::string line = Line(screen, n + dy_ + 1);
    return line.size() > std::size_t(dx_) ? line.substr(std::size_t(dx_)) : "";
  }
  // A click (press and release) on the window's cell COL, ROW.
  std::string Click(int col, int row) const {
    return MouseReport(0, col + dx_, row + dy_ + 1) + " " + MouseReport(3, col + dx_, row + dy_ + 1);
  }
  int dx_ = 0, dy_ = 0;
  std::filesystem::path dir_;
};

TEST_F(TtySample, StartScreenShowsTheFirstValuesInTheirColours) {
  auto t = Start();
  const std::string s = t->Screen();
  EXPECT_EQ(Line(s, 0).find(" Coinfold Cumstom Component Sample"), 0u) << s;
  // Each control in its place on the grid: rows of 20 pixels, columns of the form font.
  EXPECT_EQ(Row(s, 1), "    Amount  [         1,548.65]   [   Show Properties   ]") << s;
  EXPECT_EQ(Row(s, 3), "  Discount  [         (578.32)]   [   Show Properties   ]") << s;
  EXPECT_EQ(Row(s, 5), "   Balance  [          $970.33]   [   Show Properties   ]") << s;
  // Centred in the terminal, as the window centres itself on the screen.
  EXPECT_NEAR(double(dx_), (100.0 - 60.0) / 2.0, 1.0) << s;
  EXPECT_GT(dy_, 3) << s;
  EXPECT_NE(Line(s, 29).find("Alt+F4, F10 or Ctrl+Q: close"), std::string::npos) << s;
  const std::string e = t->Screen(true);
  EXPECT_NE(e.find("\033[38;5;196m(578.32)"), std::string::npos) << "Discount in red\n" << e;
  EXPECT_NE(Line(e, dy_ + 6).find("\033[48;5;231m[          $970.33]"), std::string::npos)
      << "Balance on white\n" << e;
  EXPECT_EQ(Line(e, dy_ + 6).find("\033[38;5;196m"), std::string::npos) << "and not red\n" << e;
  // The focus starts on Button1: its caption is reversed.
  EXPECT_NE(Line(e, dy_ + 2).find("\033[7m Show Properties "), std::string::npos) << e;
  EXPECT_NE(Line(e, dy_ + 8).find("\033[48;5;21m"), std::string::npos) << "the blue banner\n" << e;
}

TEST_F(TtySample, TypingIntoAmountUpdatesBalance) {
  auto t = Start();
  t->Keys("Tab Tab Tab");  // Button2, Button3, Amount (its text selected)
  ASSERT_TRUE(t->WaitForText("[          1548.65]")) << t->Last();
  t->Keys("1 0 0");
  ASSERT_TRUE(t->WaitForText("[              100]")) << t->Last();
  EXPECT_TRUE(t->WaitForText("[        ($478.32)]")) << t->Last();
  EXPECT_NE(t->Screen(true).find("\033[38;5;196m($478.32)"), std::string::npos)
      << "a negative balance is red\n" << t->Screen(true);
  t->Keys("BSpace");
  EXPECT_TRUE(t->WaitForText("[        ($568.32)]")) << t->Last();
}

TEST_F(TtySample, TabOrderLeadsOverTheButtonsAndFieldsToTheList) {
  auto t = Start();
  auto focused_row = [&]() {
    const std::string y = t->Var("cursor_y");
    return t->Var("cursor_flag") == "1" ? std::atoi(y.c_str()) : -1;
  };
  // Terminal screen readers follow the cursor: it stands at the focused control, at the start
  // of a button's caption as at the caret of a field.
  auto cursor_at = [&](int x, int y) {
    return t->WaitFor([&](const std::string&) {
      return focused_row() == y && t->Var("cursor_x") == std::to_string(x);
    });
  };
  EXPECT_TRUE(cursor_at(dx_ + 38, dy_ + 2)) << "on Button1's caption";
  t->Keys("Tab");  // Button2: the focus mark moves down
  ASSERT_TRUE(t->WaitFor([&](const std::string& e) {
    return Line(e, dy_ + 4).find("\033[7m Show Properties ") != std::string::npos;
  }, true)) << t->Last();
  EXPECT_TRUE(cursor_at(dx_ + 38, dy_ + 4)) << "on Button2's caption";
  t->Keys("Tab Tab");  // Button3, Amount
  ASSERT_TRUE(t->WaitForText("[          1548.65]")) << t->Last();
  EXPECT_EQ(focused_row(), dy_ + 2);
  t->Keys("Tab");  // Discount
  ASSERT_TRUE(t->WaitForText("[          -578.32]")) << t->Last();
  EXPECT_TRUE(t->WaitForText("[         1,548.65]")) << t->Last();
  t->Keys("Tab");  // Balance shows its bare number while focused
  ASSERT_TRUE(t->WaitForText("[           970.33]")) << t->Last();
  EXPECT_TRUE(t->WaitForText("[         (578.32)]")) << t->Last();
  EXPECT_EQ(focused_row(), dy_ + 6);
  t->Keys("Tab");  // the list box; Balance formatted again
  ASSERT_TRUE(t->WaitForText("[          $970.33]")) << t->Last();
  EXPECT_TRUE(cursor_at(dx_ + 4, dy_ + 9)) << "the empty list's first row, inside its frame";
  t->Keys("BTab");  // shift+Tab back to Balance, which, read-only, keeps its display text
  EXPECT_TRUE(t->WaitFor([&](const std::string&) { return focused_row() == dy_ + 6; }));
  EXPECT_NE(t->Screen().find("[          $970.33]"), std::string::npos) << t->Screen();
}

TEST_F(TtySample, ShowPropertiesListsTheFieldByKeyAndByMouse) {
  auto t = Start();
  t->Keys("Enter");  // Button1 has the focus
  ASSERT_TRUE(t->WaitForText("Amount - Coinfold1")) << t->Last();
  const std::string s = t->Screen();
  for (const char* item :
       {"   ColorNegative          clRed", "   ColorPositive          clBlack",
        "   Format                 #,##0.00;(#,##0.00)", "   NumericValue           1548.65",
        "   Text                   1,548.65"})
    EXPECT_NE(s.find(item), std::string::npos) << item << "\n" << s;
  // A click on the NumericValue item (the window's row 11, column 14) selects it.
  t->Keys(Click(14, 11));
  ASSERT_TRUE(t->WaitFor([&](const std::string& e) {
    const std::string line = Line(e, dy_ + 12);
    return line.find("\033[48;5;18m") != std::string::npos &&
           line.find("NumericValue") != std::string::npos;
  }, true)) << "the selected item in the highlight colour\n" << t->Last();
  // A click into Discount (row 3, column 20) gives it the focus: it shows its bare number.
  t->Keys(Click(20, 3));
  ASSERT_TRUE(t->WaitForText("[          -578.32]")) << t->Last();
  // A click on Button3 (row 5, column 45).
  t->Keys(Click(45, 5));
  ASSERT_TRUE(t->WaitForText("Balance - Coinfold3")) << t->Last();
  EXPECT_TRUE(t->WaitForText("   NumericValue           970.33")) << t->Last();
  EXPECT_TRUE(t->WaitForText("   Text                   $970.33")) << t->Last();
  EXPECT_TRUE(t->WaitForText("   Format                 $#,##0.00;($#,##0.00)")) << t->Last();
}

TEST_F(TtySample, PasteFromTheTerminalAndFromTheProgramsClipboard) {
  auto t = Start();
  t->Keys("Tab Tab Tab");
  ASSERT_TRUE(t->WaitForText("[          1548.65]")) << t->Last();
  t->Run("set-buffer -b p -- -12.5");
  t->Run("paste-buffer -p -b p -t 0");  // replaces the selected text
  ASSERT_TRUE(t->WaitForText("[            -12.5]")) << t->Last();
  EXPECT_TRUE(t->WaitForText("[        ($590.82)]")) << t->Last();
  t->Keys("S-IC");  // the pasted text is on the in-program clipboard too
  EXPECT_TRUE(t->WaitForText("[       -12.5-12.5]")) << t->Last();
}

TEST_F(TtySample, ClosingRestoresTheTerminalAndTheDumpAgreesWithTheScreen) {
  const auto dump_file = dir_ / "dump.txt";
  auto t = Start(" > " + dump_file.string());
  t->Keys("Tab Tab Tab 2 5");
  ASSERT_TRUE(t->WaitForText("[        ($553.32)]")) << t->Last();
  t->Keys(Click(45, 5));  // Button3 lists Balance
  ASSERT_TRUE(t->WaitForText("   Text                   ($553.32)")) << t->Last();
  const std::string shown = t->Screen();
  t->Keys("F10");
  ASSERT_TRUE(t->WaitForText("EXIT=0")) << t->Last();
  EXPECT_EQ(t->Var("alternate_on"), "0");
  EXPECT_EQ(t->Var("mouse_any_flag"), "0");
  EXPECT_EQ(t->Var("cursor_flag"), "1");

  std::map<std::string, std::string> dump;
  std::istringstream in(tty_test::ReadFile(dump_file));
  for (std::string line; std::getline(in, line);)
    if (const auto eq = line.find('='); eq != std::string::npos)
      dump[line.substr(0, eq)] = line.substr(eq + 1);
  ASSERT_FALSE(dump.empty()) << tty_test::ReadFile(dump_file);
  EXPECT_EQ(dump["Form1.Caption"], "Coinfold Cumstom Component Sample");
  EXPECT_EQ(dump["Coinfold1.Text"], "25.00");  // formatted once the click took the focus
  EXPECT_EQ(dump["Coinfold3.Text"], "($553.32)");
  EXPECT_EQ(dump["Coinfold3.Font.Color"], "clRed");
  EXPECT_EQ(dump["Label4.Caption"], "Balance - Coinfold3");
  EXPECT_EQ(dump["ListBox1.Items.Count"], "5");
  for (const std::string key : {"Form1.Caption", "Coinfold1.Text", "Coinfold2.Text",
                                "Coinfold3.Text", "Label4.Caption", "ListBox1.Items[0]",
                                "ListBox1.Items[4]"})
    EXPECT_NE(shown.find(dump[key]), std::string::npos) << key << "=" << dump[key] << "\n"
                                                        << shown;
}

TEST_F(TtySample, TypedDigitWritesOnlyTheChangedCells) {
  auto t = Start();
  t->Keys("Tab Tab Tab End");
  ASSERT_TRUE(t->WaitFor([&](const std::string&) {
    return t->Var("cursor_x") == std::to_string(dx_ + 30);
  }));
  const auto log = dir_ / "out";
  t->Run("pipe-pane -O -t 0 " + tty_test::Quote("cat > " + log.string()));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  t->Keys("7");
  ASSERT_TRUE(t->WaitForText("[         1548.657]")) << t->Last();
  ASSERT_TRUE(t->WaitForText("[          $970.34]")) << t->Last();
  const std::uintmax_t size = tty_test::SettledFileSize(log);
  t->Run("pipe-pane -t 0");
  std::cout << "bytes written to the terminal for one digit typed into Amount: " << size << "\n";
  RecordProperty("bytes_per_digit", int(size));
  EXPECT_GT(size, 0u);
  EXPECT_LT(size, 300u);  // Amount's and Balance's new texts, not the window
}

// Texts longer than their fields stay inside them, the part beside the caret in view, whether
// typed, pasted or formatted; the label, the brackets and the buttons keep their cells.
TEST_F(TtySample, LongTextsStayInsideTheirFields) {
  auto t = Start();
  const auto [x, y] = Find(t->Screen(), "Amount  [");
  ASSERT_GE(x, 0) << t->Screen();
  const std::string amount_row = Line(t->Screen(), y);
  const std::string label = amount_row.substr(0, std::size_t(x) + 8);
  const std::string buttons = amount_row.substr(amount_row.find("]   [") + 1);
  auto field = [&](const std::string& inside) { return label + "[" + inside + "]" + buttons; };
  t->Keys("Tab Tab Tab 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2");
  EXPECT_TRUE(t->WaitFor([&](const std::string& s) {
    return Line(s, y) == field("67890123456789012");
  })) << t->Last();
  EXPECT_EQ(t->Var("cursor_x"), std::to_string(x + 8 + 18)) << "on the right bracket";
  t->Keys("Home");
  EXPECT_TRUE(t->WaitFor([&](const std::string& s) {
    return Line(s, y) == field("12345678901234567");
  })) << t->Last();
  EXPECT_EQ(t->Var("cursor_x"), std::to_string(x + 8 + 1));
  t->Keys("End S-Home");
  t->Run("set-buffer -b p -- " + std::string(100, '7'));
  t->Run("paste-buffer -p -b p -t 0");
  EXPECT_TRUE(t->WaitFor([&](const std::string& s) {
    return Line(s, y) == field(std::string(17, '7'));
  })) << t->Last();
  // Formatted without the focus: the right end, cents and all, in Amount and in Balance.
  t->Keys("End S-Home 7 7 7 7 7 7 7 7 7 7 7 7 7 7 Tab");
  EXPECT_TRUE(t->WaitFor([&](const std::string& s) {
    return Line(s, y) == field("77,777,777,777.00");
  })) << t->Last();
  EXPECT_TRUE(t->WaitFor([&](const std::string& s) {
    const std::string balance = Line(s, y + 4);
    const auto at = balance.find("[77,777,777,198.");
    return at != std::string::npos && balance.substr(at + 18) == "]" + buttons;
  })) << t->Last();
}

// A drag over a field selects its text, and a double click the whole amount.
TEST_F(TtySample, DragAndDoubleClickSelectText) {
  const auto dump_file = dir_ / "dump.txt";
  auto t = Start(" > " + dump_file.string());
  const auto [x, y] = Find(t->Screen(), "1,548.65]");
  ASSERT_GE(x, 0) << t->Screen();
  t->Keys(MouseReport(0, x + 6, y));  // the focus comes: "1548.65" in the same cells
  ASSERT_TRUE(t->WaitForText("1548.65]")) << t->Last();
  for (int col : {x + 5, x + 4, x + 3}) t->Keys(MouseReport(32, col, y));
  t->Keys(MouseReport(3, x + 3, y));
  EXPECT_TRUE(t->WaitFor([&](const std::string& e) {
    return Line(e, y).find("\033[48;5;18m") != std::string::npos;
  }, true)) << "a part in the highlight colour\n" << t->Last();
  t->Keys("F10");
  ASSERT_TRUE(t->WaitForText("EXIT=0")) << t->Last();
  std::string dump = tty_test::ReadFile(dump_file);
  EXPECT_EQ(dump.find("Coinfold1.SelLength=0\n"), std::string::npos) << dump;

  // Two quick clicks on the same cell select the whole number.
  const auto dump2 = dir_ / "dump2.txt";
  t = Start(" > " + dump2.string());
  t->Keys(MouseReport(0, x + 6, y) + " " + MouseReport(3, x + 6, y));
  ASSERT_TRUE(t->WaitForText("1548.65]")) << t->Last();
  t->Keys(MouseReport(0, x + 6, y) + " " + MouseReport(3, x + 6, y));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  t->Keys("F10");
  ASSERT_TRUE(t->WaitForText("EXIT=0")) << t->Last();
  dump = tty_test::ReadFile(dump2);
  EXPECT_NE(dump.find("Coinfold1.SelStart=0\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Coinfold1.SelLength=7\n"), std::string::npos) << dump;
}

// The selected list item carries the focus mark on its own row.
TEST_F(TtySample, ClickedListItemHasTheFocusMarkOnItsRow) {
  auto t = Start();
  t->Keys("Enter");
  ASSERT_TRUE(t->WaitForText("   Format   ")) << t->Last();
  const auto [x, y] = Find(t->Screen(), "   Format   ");
  t->Keys(MouseReport(0, x + 4, y) + " " + MouseReport(3, x + 4, y));
  ASSERT_TRUE(t->WaitFor([&](const std::string& e) {
    return Line(e, y).find("\033[48;5;18m") != std::string::npos;
  }, true)) << t->Last();
  const std::string e = t->Screen(true);
  EXPECT_NE(Line(e, y).find("\033[7m"), std::string::npos) << "the focus mark\n" << e;
  EXPECT_EQ(Line(e, y + 1).find("\033[7m"), std::string::npos) << e;
  EXPECT_EQ(Line(e, y + 1).find("\033[48;5;18m"), std::string::npos) << e;
  // The cursor, which terminal screen readers follow, stands at the start of the item's text:
  // its column counts the characters before "Format" on that line (the frame's is 3 bytes).
  const std::string line = Line(t->Screen(), y);
  int column = 0;
  for (std::size_t i = 0; i < line.find("Format"); ++i)
    column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
  EXPECT_EQ(t->Var("cursor_flag"), "1");
  EXPECT_EQ(t->Var("cursor_y"), std::to_string(y));
  EXPECT_EQ(t->Var("cursor_x"), std::to_string(column)) << line;
}

// Without an X display the sample chooses the terminal by itself, loading the display's module
// as --platform=tty does.
TEST_F(TtySample, WithoutAnXDisplayTheTerminalIsChosen) {
  Tmux t("env -u DISPLAY " + std::string(kSample), 100, 30);
  ASSERT_TRUE(t.WaitForText("$970.33]")) << t.Last();
  t.Keys("Tab Tab Tab 7");
  EXPECT_TRUE(t.WaitForText("[                7]")) << t.Last();
}

// Keys the terminal description does not know (Shift+Left under TERM=linux in tmux) are
// dropped whole: none of their bytes are typed into the field.
TEST_F(TtySample, UnknownKeySequencesTypeNothing) {
  for (const char* term : {"linux", "vt100"}) {
    SCOPED_TRACE(term);
    Tmux t(std::string(kSample) + " --platform=tty", 100, 30, term);
    ASSERT_TRUE(t.WaitForText("$970.33]")) << t.Last();
    t.Keys("Tab Tab Tab");
    ASSERT_TRUE(t.WaitForText("[          1548.65]")) << t.Last();
    t.Keys("S-Left C-Right S-Right S-Home 9");
    EXPECT_TRUE(t.WaitForText("[                9]")) << t.Last();
  }
}

// Under a decimal comma the keypad's decimal key types a comma, whether the terminal
// description names the keypad's keys (xterm) or not (tmux).
TEST_F(TtySample, KeypadDecimalKeyTypesTheLocalesSeparator) {
  const auto profile = dir_ / "comma.ini";
  { std::ofstream(profile) << "[intl]\nsDecimal=,\nsThousand=.\n"; }
  for (const char* term : {"tmux-256color", "xterm-256color"}) {
    SCOPED_TRACE(term);
    Tmux t(std::string(kSample) + " --platform=tty --profile=" + profile.string(), 100, 30, term);
    ASSERT_TRUE(t.WaitForText("$970,33]")) << t.Last();
    t.Keys("Tab Tab Tab KP1 KP2 KP. KP5");
    EXPECT_TRUE(t.WaitForText("[             12,5]")) << t.Last();
  }
}

// Too small a terminal says so after the close keys, which therefore always show.
TEST_F(TtySample, TooSmallTerminalShowsTheCloseKeysFirst) {
  Tmux narrow(std::string(kSample) + " --platform=tty", 40, 12);
  ASSERT_TRUE(narrow.WaitForText("[   Sh")) << narrow.Last();
  EXPECT_EQ(Line(narrow.Screen(), 11), " Alt+F4, F10 or Ctrl+Q: close; too small") << narrow.Screen();
  Tmux low(std::string(kSample) + " --platform=tty", 80, 12);
  ASSERT_TRUE(low.WaitForText("[   Show Properties   ]")) << low.Last();
  EXPECT_EQ(Line(low.Screen(), 11).find(" Alt+F4, F10 or Ctrl+Q: close; too small, needs 60x"), 0u)
      << low.Screen();
  Tmux wide(std::string(kSample) + " --platform=tty", 100, 30);
  ASSERT_TRUE(wide.WaitForText("$970.33]")) << wide.Last();
  EXPECT_EQ(wide.Screen().find("too small"), std::string::npos) << wide.Screen();
}

// A copy goes to the terminal's clipboard too (OSC 52), which tmux keeps as a paste buffer.
TEST_F(TtySample, CopyReachesTheTerminalsClipboard) {
  auto t = Start();
  t->Run("set -g set-clipboard on");
  t->Keys("Tab Tab Tab");  // Amount, all of it selected
  ASSERT_TRUE(t->WaitForText("[          1548.65]")) << t->Last();
  t->Keys("C-IC");
  EXPECT_TRUE(t->WaitFor([&](const std::string&) {
    return t->Run("show-buffer 2>/dev/null") == "1548.65";
  })) << t->Run("list-buffers");
  t->Keys("End S-Left S-Left S-Left S-DC");  // Shift+Delete cuts
  EXPECT_TRUE(t->WaitFor([&](const std::string&) {
    return t->Run("show-buffer 2>/dev/null") == ".65";
  })) << t->Run("list-buffers");
  EXPECT_TRUE(t->WaitForText("[             1548]")) << t->Last();
}

}  // namespace
