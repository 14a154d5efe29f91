// The tty display end to end: the demo window of the system classes run in tmux.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "tty_tmux.h"

namespace {

using tty_test::Tmux;

constexpr const char* kDemo = TTY_DEMO;

class TtyDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tty_test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  std::unique_ptr<Tmux> Start(const std::string& term = "tmux-256color", int w = 100,
                              int h = 30) {
    auto t = std::make_unique<Tmux>(std::string(kDemo), w, h, term);
    EXPECT_TRUE(t->WaitForText("Alt+F4, F10 or Ctrl+Q: close")) << t->Last();
    // The window stands centred: the terminal column and line of its top-left cell.
    std::istringstream in(t->Screen());
    std::string line;
    for (int y = 0; std::getline(in, line); ++y)
      if (const auto x = line.find("    Amount  ["); x != std::string::npos) {
        left_ = int(x);
        top_ = y - 1;  // the Amount row is the window's second
        break;
      }
    return t;
  }
  // A click (press and release) on the window's cell COL, ROW, as X10 mouse reports: ESC [ M,
  // then 32 + button (3: release), 33 + column, 33 + line.
  std::string Click(int col, int row) const {
    char buf[96];
    const int x = 33 + left_ + col, y = 33 + top_ + row;
    std::snprintf(buf, sizeof buf, "-H 1b 5b 4d 20 %02x %02x 1b 5b 4d 23 %02x %02x", x, y, x, y);
    return buf;
  }
  int left_ = 0, top_ = 1;
  // The program's own process: the child of the pane's shell.
  static pid_t ProgramPid(const Tmux& t) {
    const std::string shell = t.Var("pane_pid");
    const std::string kids =
        tty_test::ReadFile("/proc/" + shell + "/task/" + shell + "/children");
    return pid_t(std::atoi(kids.c_str()));
  }
  static void ExpectRestored(const Tmux& t) {
    EXPECT_EQ(t.Var("alternate_on"), "0");
    EXPECT_EQ(t.Var("mouse_any_flag"), "0");
    EXPECT_EQ(t.Var("keypad_flag"), "0");
    EXPECT_EQ(t.Var("cursor_flag"), "1");
  }
};

TEST_F(TtyDemo, ShowsTheWindowUnderItsCaptionWithTheCloseKeysBelow) {
  auto t = Start();
  const std::string s = t->Screen();
  EXPECT_EQ(s.substr(0, s.find('\n')).find(" Coinfold tty demo"), 0u) << s;
  EXPECT_NE(s.find("Amount  [         1,548.65]   [   Show Properties   ]"), std::string::npos)
      << s;
  EXPECT_NE(s.find("Discount  [         (578.32)]"), std::string::npos) << s;
  EXPECT_NE(s.find("\u2502"), std::string::npos) << "the list box's sides\n" << s;
  EXPECT_EQ(t->Var("alternate_on"), "1");
  EXPECT_EQ(t->Var("mouse_any_flag"), "1");
  // Discount's text in red from the 256 colours; the field white on the grey form.
  const std::string e = t->Screen(true);
  EXPECT_NE(e.find("\033[38;5;196m(578.32)"), std::string::npos) << e;
  EXPECT_NE(e.find("\033[48;5;231m"), std::string::npos) << e;
  EXPECT_NE(e.find("\033[48;5;250m"), std::string::npos) << e;
}

TEST_F(TtyDemo, TypedDigitRedrawsOnlyWhatChanged) {
  auto t = Start();
  const auto dir = tty_test::TempDir();
  const auto log = dir / "out";
  t->Keys("End");
  ASSERT_TRUE(t->WaitFor([&](const std::string&) {
    return t->Var("cursor_x") == std::to_string(left_ + 30);
  }));
  t->Run("pipe-pane -O -t 0 " + tty_test::Quote("cat > " + log.string()));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  t->Keys("7");
  ASSERT_TRUE(t->WaitForText("1,548.657]")) << t->Last();
  // Wait until the pipe has carried everything the redraw wrote.
  const std::uintmax_t size = tty_test::SettledFileSize(log);
  t->Run("pipe-pane -t 0");
  std::cout << "bytes written to the terminal for one typed digit: " << size << "\n";
  RecordProperty("bytes_per_digit", int(size));
  // The field's new text and the cursor: a few dozen bytes. Redrawing the window would take
  // thousands.
  EXPECT_GT(size, 0u);
  EXPECT_LT(size, 200u);
  std::filesystem::remove_all(dir);
}

TEST_F(TtyDemo, MouseClickPressesTheButtonAndTheFocusMarkShows) {
  auto t = Start();
  t->Keys(Click(40, 1));  // "Show Properties"
  ASSERT_TRUE(t->WaitForText("Amount - Edit1")) << t->Last();
  EXPECT_TRUE(t->WaitForText("   Text                   1,548.65")) << t->Last();
  EXPECT_NE(t->Screen(true).find("\033[7m Show Properties \033[0m"), std::string::npos)
      << t->Screen(true);
}

TEST_F(TtyDemo, MessageBoxIsACentredFramedBox) {
  auto t = Start();
  t->Keys(Click(40, 3));  // the "Message" button
  ASSERT_TRUE(t->WaitForText("Something went wrong.")) << t->Last();
  const std::string s = t->Screen();
  const auto top = s.find("\u250c\u2500 Demo ");
  ASSERT_NE(top, std::string::npos) << s;
  EXPECT_NE(s.find("[   OK    ]"), std::string::npos) << s;
  t->Keys("Enter");
  EXPECT_TRUE(t->WaitFor([](const std::string& x) {
    return x.find("Something went wrong.") == std::string::npos;
  })) << t->Last();
}

TEST_F(TtyDemo, BracketedPasteAndShiftInsertPaste) {
  auto t = Start();
  t->Run("set-buffer -b p 42");
  t->Run("paste-buffer -p -b p -t 0");  // bracketed, since the program asked for it
  ASSERT_TRUE(t->WaitForText("[       421,548.65]")) << t->Last();
  t->Keys("S-IC");  // the in-program clipboard now holds the pasted text
  EXPECT_TRUE(t->WaitForText("[     42421,548.65]")) << t->Last();
}

TEST_F(TtyDemo, EachCloseKeyEndsTheProgramAndRestoresTheTerminal) {
  for (const char* key : {"C-q", "F10", "M-F4"}) {
    SCOPED_TRACE(key);
    auto t = Start();
    t->Keys("End 9");
    ASSERT_TRUE(t->WaitForText("1,548.659]")) << t->Last();
    t->Keys(key);
    ASSERT_TRUE(t->WaitForText("EXIT=0")) << t->Last();
    ExpectRestored(*t);
    // What the program printed while the terminal was in use comes after it is restored.
    EXPECT_NE(t->Screen().find("Amount=1,548.659"), std::string::npos) << t->Screen();
  }
}

TEST_F(TtyDemo, InterruptAndFatalSignalsRestoreTheTerminal) {
  struct Case {
    const char* what;
    int signal;  // 0: Ctrl+C typed
    int status;
  };
  // Every signal whose default action ends the program, a real-time one among them.
  for (const Case c : {Case{"Ctrl+C", 0, 130}, Case{"SIGTERM", SIGTERM, 143},
                       Case{"SIGSEGV", SIGSEGV, 139}, Case{"SIGUSR1", SIGUSR1, 138},
                       Case{"SIGALRM", SIGALRM, 142}, Case{"SIGXCPU", SIGXCPU, 152},
                       Case{"SIGSYS", SIGSYS, 159}, Case{"SIGTRAP", SIGTRAP, 133},
                       Case{"SIGRTMIN+3", SIGRTMIN + 3, 128 + SIGRTMIN + 3}}) {
    SCOPED_TRACE(c.what);
    auto t = Start();
    if (c.signal == 0) {
      t->Keys("C-c");
    } else {
      const pid_t pid = ProgramPid(*t);
      ASSERT_GT(pid, 0);
      ::kill(pid, c.signal);
    }
    ASSERT_TRUE(t->WaitForText("EXIT=" + std::to_string(c.status))) << t->Last();
    ExpectRestored(*t);
    EXPECT_EQ(t->Screen().find("Alt+F4, F10"), std::string::npos) << t->Screen();
  }
}

// A terminal that nobody reads (its output stopped, the program stuck writing a redraw): the
// first SIGTERM still ends the program, since the restore on the way out never waits long.
TEST(TtyDemoUnread, SigtermEndsTheProgramWhenNobodyReadsTheTerminal) {
  int master = -1;
  winsize size{30, 100, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    execl(kDemo, kDemo, static_cast<char*>(nullptr));
    _exit(127);
  }
  // Let it draw, then stop its output (XOFF) and make it redraw until its writes block.
  char buf[65536];
  for (int i = 0; i < 50; ++i) {
    usleep(20000);
    while (true) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0 || read(master, buf, sizeof buf) <= 0) break;
    }
  }
  ASSERT_EQ(write(master, "\x13", 1), 1);
  for (int i = 0; i < 40; ++i) {
    size.ws_col = static_cast<unsigned short>(i % 2 ? 100 : 90);
    ioctl(master, TIOCSWINSZ, &size);
    usleep(20000);
  }
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 500 && done == 0; ++i) {  // up to 5 seconds; a hang is for ever
    done = waitpid(pid, &status, WNOHANG);
    if (done == 0) usleep(10000);
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(master);
  ASSERT_EQ(done, pid) << "still running after SIGTERM";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

TEST_F(TtyDemo, TooSmallTerminalSaysSoAndResizingRedraws) {
  auto t = Start();
  t->Run("resize-window -t 0 -x 40 -y 12");
  ASSERT_TRUE(t->WaitForText("Ctrl+Q: close; too small")) << t->Last();
  EXPECT_NE(t->Screen().find("Amount  ["), std::string::npos) << "what fits is shown";
  t->Run("resize-window -t 0 -x 100 -y 30");
  ASSERT_TRUE(t->WaitFor([](const std::string& s) {
    return s.find("too small") == std::string::npos &&
           s.find("[   Show Properties   ]") != std::string::npos;
  })) << t->Last();
}

TEST_F(TtyDemo, ReadableWithEightColoursAndInMonochrome) {
  {
    auto t = Start("xterm");
    EXPECT_NE(t->Screen(true).find("\033[31m(578.32)"), std::string::npos) << t->Screen(true);
  }
  {
    auto t = Start("xterm-mono");
    const std::string s = t->Screen();
    EXPECT_NE(s.find("Discount  [         (578.32)]"), std::string::npos) << s;
    // The negative amount stands out in bold; the focus on a button is reversed.
    EXPECT_NE(t->Screen(true).find("\033[1m(578.32)"), std::string::npos) << t->Screen(true);
  }
}

}  // namespace
