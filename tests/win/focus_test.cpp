// Focus order, activation and switching to another application and back.
#include "win_test_support.h"

namespace {

using namespace win;
using wintest::Rec;

// Checks which window holds the focus and which one is active after focus, activation and destroy
// calls, and in several tests the messages sent on the way. SetUp gives each test a form with two
// children. Watch hooks four messages so that each arrival is appended to seen with GetFocus() at
// that moment, which lets a test compare a whole sequence, order included. It is called after the
// initial SetFocus, so that call stays out of the record.
class Focus : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    form = MakeForm();
    a = MakeChild(form, "Recorder", "a", 0, 0, 0, 10, 10, 1);
    b = MakeChild(form, "Recorder", "b", 0, 20, 0, 10, 10, 2);
  }
  // (window, message, GetFocus() while it ran) for the focus messages.
  struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM other;
    HWND focus_then;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  void Watch() {
    for (UINT m : {WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE, WM_ACTIVATEAPP})
      Rec().on[m] = [this, m](HWND h, WPARAM w, LPARAM l) {
        // Read before DefWindowProc runs, so the entry shows the focus as the handler found it,
        // whatever default handling does next.
        seen.push_back({h, m, w, GetFocus()});
        return DefWindowProc(h, m, w, l);
      };
  }
  HWND form = 0, a = 0, b = 0;
};

TEST_F(Focus, KillGoesToTheOldWindowThenSetToTheNewWithGetFocusAlreadyNew) {
  SetFocus(a);
  Watch();
  EXPECT_EQ(SetFocus(b), a);
  std::vector<Seen> want{{a, WM_KILLFOCUS, WPARAM(b), b}, {b, WM_SETFOCUS, WPARAM(a), b}};
  EXPECT_EQ(seen, want);
  seen.clear();
  EXPECT_EQ(SetFocus(b), b);
  EXPECT_TRUE(seen.empty()) << "focusing the focused window sends nothing";
}

TEST_F(Focus, AKillFocusHandlerThatMovesTheFocusOnWins) {
  SetFocus(a);
  HWND c = MakeChild(form, "Recorder", "c", 0, 40, 0, 10, 10, 3);
  // The handler is keyed by message, not by window, so the test on h limits the nested SetFocus(c)
  // to the moment a loses the focus, while SetFocus(b) is still running.
  Rec().on[WM_KILLFOCUS] = [&](HWND h, WPARAM, LPARAM) {
    if (h == a) SetFocus(c);
    return LRESULT(0);
  };
  SetFocus(b);
  EXPECT_EQ(GetFocus(), c);
  for (auto& r : Rec().log) {
    if (r.msg == WM_SETFOCUS) {
      EXPECT_NE(r.hwnd, b) << "b lost the focus before it got it";
    }
  }
}

TEST_F(Focus, SwitchingApplicationsKeepsAndRestoresTheFocusedChild) {
  SetFocus(b);
  Watch();
  InputActivateApp(form, false);
  EXPECT_EQ(GetFocus(), 0u);
  EXPECT_EQ(GetActiveWindow(), 0u);
  // Both activation messages still find b focused; the focus is cleared only before b's
  // WM_KILLFOCUS.
  std::vector<Seen> away{
      {form, WM_ACTIVATE, WA_INACTIVE, b}, {form, WM_ACTIVATEAPP, 0, b}, {b, WM_KILLFOCUS, 0, 0}};
  EXPECT_EQ(seen, away);
  seen.clear();
  InputActivateApp(form, true);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(GetActiveWindow(), form);
  // On return the application message comes before the window's, the reverse of leaving, and b is
  // focused last.
  std::vector<Seen> back{
      {form, WM_ACTIVATEAPP, 1, 0}, {form, WM_ACTIVATE, WA_ACTIVE, 0}, {b, WM_SETFOCUS, 0, b}};
  EXPECT_EQ(seen, back);
}

TEST_F(Focus, DestroyingTheFocusedWindowLeavesNoDanglingFocus) {
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), 0u);
  for (auto& r : Rec().log) {
    if (r.hwnd == a) {
      EXPECT_NE(r.msg, UINT(WM_KILLFOCUS));
    }
  }
  EXPECT_EQ(SetFocus(a), 0u) << "a destroyed window cannot take the focus";
  EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(Focus, FocusingAWindowOfAnotherTopLevelActivatesIt) {
  HWND other = MakeForm();
  HWND c = MakeChild(other, "Recorder", "c", 0, 0, 0, 10, 10);
  EXPECT_EQ(GetActiveWindow(), other) << "shown last, so active";
  SetFocus(a);
  EXPECT_EQ(GetActiveWindow(), form);
  EXPECT_EQ(GetFocus(), a);
  SetFocus(c);
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(GetFocus(), c);
  SetActiveWindow(form);
  EXPECT_EQ(GetFocus(), a) << "the form remembered its focused child";
}

}  // namespace
