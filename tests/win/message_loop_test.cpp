// Keyboard and mouse input, TranslateMessage, and the loop's order when the queue is empty.
#include "win_test_support.h"

namespace {

using namespace win;
using wintest::Rec;
using wintest::Received;

// Queues keyboard and mouse input and checks which of two recording children, or their form,
// receives it and in what order. The tests let Pump or a hand-written GetMessage loop deliver the
// input, then filter the shared Rec() log by window and message range. SetUp empties that log
// after building the windows, so creation messages don't mix with the input. A reaction stored in
// Rec().on replaces default handling of its message, so one that still needs the default calls
// DefWindowProc itself.
class Loop : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    form = MakeForm();
    a = MakeChild(form, "Recorder", "a", 0, 10, 10, 50, 20, 1);
    b = MakeChild(form, "Recorder", "b", 0, 10, 40, 50, 20, 2);
    Rec().log.clear();
  }
  // The range also takes in WM_KEYUP, WM_CHAR and the WM_SYSKEY messages, so one filter keeps
  // their arrival order.
  std::vector<Received> KeysOf(HWND h) {
    std::vector<Received> out;
    for (auto& r : Rec().log)
      if (r.hwnd == h && r.msg >= WM_KEYDOWN && r.msg <= WM_SYSCHAR) out.push_back(r);
    return out;
  }
  std::vector<Received> MouseOf(HWND h) {
    std::vector<Received> out;
    for (auto& r : Rec().log)
      if (r.hwnd == h && r.msg >= WM_MOUSEMOVE && r.msg <= WM_LBUTTONUP) out.push_back(r);
    return out;
  }
  HWND form = 0, a = 0, b = 0;
};

TEST_F(Loop, AKeyGivesDownCharUpToTheFocusWithItsModifiersReadable) {
  SetFocus(a);
  // Each flag starts at the opposite of what is expected, so the test also fails if WM_CHAR is not
  // delivered.
  bool shift_seen = false, ctrl_seen = true;
  Rec().on[WM_CHAR] = [&](HWND, WPARAM, LPARAM) {
    shift_seen = GetKeyShift();
    ctrl_seen = GetKeyControl();
    return LRESULT(0);
  };
  Key('A', MOD_SHIFT, 'A');
  auto keys = KeysOf(a);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].msg, WM_KEYDOWN);
  EXPECT_EQ(keys[0].wparam, WPARAM('A'));
  EXPECT_EQ(keys[1].msg, WM_CHAR);
  EXPECT_EQ(keys[1].wparam, WPARAM('A'));
  EXPECT_EQ(keys[2].msg, WM_KEYUP);
  EXPECT_TRUE(shift_seen);
  EXPECT_FALSE(ctrl_seen);
}

TEST_F(Loop, AltMakesSystemKeysAndAKeyWithoutCharacterTypesNothing) {
  SetFocus(a);
  Key(VK_BACK, MOD_ALT, 8);
  Key(VK_LEFT);
  auto keys = KeysOf(a);
  std::vector<UINT> msgs;
  for (auto& k : keys) msgs.push_back(k.msg);
  EXPECT_EQ(msgs,
            (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_KEYDOWN, WM_KEYUP}));
}

TEST_F(Loop, KeysGoWhereTheFocusIsWhenTheyAreTakenNotWhenTheyWereGiven) {
  SetFocus(a);
  Rec().on[WM_KEYDOWN] = [&](HWND h, WPARAM w, LPARAM) {
    if (h == a && w == VK_TAB) SetFocus(b);
    return LRESULT(0);
  };
  // The four events are queued directly because Key pumps after each stroke. Here all of them must
  // be waiting before the Tab handler moves the focus.
  InputKeyDown(VK_TAB, 0, 9);
  InputKeyUp(VK_TAB, 0);
  InputKeyDown('5', 0, '5');
  InputKeyUp('5', 0);
  Pump();
  auto kb = KeysOf(b);
  ASSERT_FALSE(kb.empty());
  EXPECT_EQ(kb[0].msg, WM_KEYUP) << "Tab's release already goes to the new focus";
  bool five_in_b = false;
  for (auto& k : kb) five_in_b |= k.msg == WM_CHAR && k.wparam == '5';
  EXPECT_TRUE(five_in_b);
}

TEST_F(Loop, AltF4ClosesTheWindowThroughTheDefaultProcedure) {
  SetFocus(a);
  Key(VK_F4, MOD_ALT, 0);
  EXPECT_FALSE(IsWindow(form));
}

TEST_F(Loop, MouseGoesToTheDeepestVisibleEnabledChildInItsCoordinates) {
  HWND inner = MakeChild(a, "Recorder", "inner", 0, 5, 5, 10, 10, 3);
  Rec().log.clear();
  // The point (17, 18) minus a's origin (10, 10) and inner's origin (5, 5) gives the expected (2,
  // 3).
  InputMouse(form, {10 + 7, 10 + 8}, MouseAction::LeftDown, MOD_SHIFT);
  Pump();
  auto m = MouseOf(inner);
  ASSERT_EQ(m.size(), 1u);
  const auto& r = m[0];
  EXPECT_EQ(r.msg, WM_LBUTTONDOWN);
  EXPECT_EQ(GET_X_LPARAM(r.lparam), 2);
  EXPECT_EQ(GET_Y_LPARAM(r.lparam), 3);
  EXPECT_EQ(r.wparam, MK_LBUTTON | MK_SHIFT);

  EnableWindow(inner, false);
  Rec().log.clear();
  InputMouse(form, {17, 18}, MouseAction::LeftUp, 0);
  Pump();
  EXPECT_TRUE(MouseOf(inner).empty()) << "a disabled child is passed over";
  ASSERT_FALSE(MouseOf(a).empty());

  ShowWindow(b, SW_HIDE);
  Rec().log.clear();
  // The point lies inside b (x 10 to 60, y 40 to 60) and below a, so with b hidden the form is
  // left to take it.
  InputMouse(form, {20, 45}, MouseAction::Move, 0);
  Pump();
  EXPECT_TRUE(MouseOf(b).empty()) << "a hidden child is passed over";
  EXPECT_FALSE(MouseOf(form).empty());
}

TEST_F(Loop, CaptureGetsTheMouseEverywhereWithItsOwnCoordinates) {
  SetCapture(b);
  InputMouse(form, {0, 0}, MouseAction::Move, 0);
  Pump();
  auto m = MouseOf(b);
  ASSERT_EQ(m.size(), 1u);
  // The form's (0, 0) minus b's origin (10, 40) is negative. GET_X_LPARAM keeps the sign, where
  // LOWORD would give 65526.
  EXPECT_EQ(GET_X_LPARAM(m[0].lparam), -10);
  EXPECT_EQ(GET_Y_LPARAM(m[0].lparam), -40);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(Loop, EmptyQueuePaintsThenAsksTheSourcesInOrderThenEnds) {
  std::vector<std::string> order;
  Rec().on[WM_PAINT] = [&](HWND h, WPARAM w, LPARAM l) {
    order.push_back("paint");
    return DefWindowProc(h, WM_PAINT, w, l);
  };
  Rec().on[WM_CHAR] = [&](HWND, WPARAM w, LPARAM) {
    order.push_back(std::string("char ") + char(w));
    return LRESULT(0);
  };
  SetFocus(a);
  InvalidateRect(form, nullptr, true);
  int first_calls = 0;
  AddInputSource([&] {
    order.push_back("first");
    // The first source supplies one keystroke and then runs dry. The expected run is paint, first,
    // char x, first, second, so "first" counts two and the second source is asked once the first
    // returns false.
    if (++first_calls == 1) {
      InputKeyDown('X', 0, 'x');
      InputKeyUp('X', 0);
      return true;
    }
    return false;
  });
  AddInputSource([&] {
    order.push_back("second");
    return false;
  });
  MSG m;
  int handled = 0;
  while (GetMessage(m)) {
    TranslateMessage(m);
    DispatchMessage(m);
    // The bound turns a loop that does not end into a failed test instead of a hang.
    ASSERT_LT(++handled, 100);
  }
  EXPECT_EQ(m.message, WM_QUIT);
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[0], "paint");
  EXPECT_EQ(order[order.size() - 1], "second");
  EXPECT_NE(std::find(order.begin(), order.end(), "char x"), order.end());
  EXPECT_EQ(std::count(order.begin(), order.end(), "first"), 2);
}

TEST_F(Loop, PostQuitMessageEndsTheLoopAfterThePostedMessages) {
  PostMessage(form, WM_USER, 0, 0);
  // Quit is requested between two posts, yet both messages must come out before GetMessage returns
  // false with WM_QUIT and code 3 in m.
  PostQuitMessage(3);
  PostMessage(form, WM_USER + 1, 0, 0);
  MSG m;
  std::vector<UINT> got;
  while (GetMessage(m)) got.push_back(m.message);
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER, WM_USER + 1}));
  EXPECT_EQ(QuitCode(), 3);
  EXPECT_EQ(m.wParam, 3u);
}

}  // namespace
