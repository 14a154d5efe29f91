// Push buttons: mouse press and release (with capture), Space, BM_CLICK, focus on press.
#include "win_test_support.h"

namespace {

using namespace win;
using wintest::Rec;

// Presses a push button by mouse, by Space and by message, and reads the outcome from the
// BN_CLICKED notifications its parent form collects in Rec().commands. The fixture makes a form
// with an edit (id 4) and the button (id 7) and leaves the focus in the edit, so a test can see
// the button take it. Input calls are followed by Pump before state is checked, while SendMessage
// acts at once. The last test compares painted pixels instead of notifications.
class Button : public wintest::WinTest {
 protected:
  // Clears the recorded commands last, so notifications from creating the windows and moving the
  // focus don't count in a test.
  void SetUp() override {
    WinTest::SetUp();
    form = MakeForm(400, 200);
    edit = MakeChild(form, "EDIT", "", WS_BORDER, 10, 60, 100, 24, 4);
    button = MakeChild(form, "BUTTON", "Show Properties", BS_PUSHBUTTON, 10, 10, 150, 28, 7);
    SetFocus(edit);
    Rec().commands.clear();
  }
  // Counts clicks since the commands were last cleared; the count runs on through a test, so later
  // checks expect 1 and then 2.
  int Clicks() const {
    int n = 0;
    for (auto& [id, code] : Rec().commands) n += id == 7 && code == BN_CLICKED;
    return n;
  }
  HWND form = 0, edit = 0, button = 0;
};

TEST_F(Button, AMouseClickFocusesThenNotifiesOnRelease) {
  bool focused_at_click = false;
  // WM_COMMAND carries the control id in the low word, the code in the high word and the control's
  // handle in the LPARAM, so the focus can be compared at the moment of the click.
  Rec().on[WM_COMMAND] = [&](HWND, WPARAM w, LPARAM l) {
    Rec().commands.emplace_back(LOWORD(w), HIWORD(w));
    if (HIWORD(w) == BN_CLICKED) focused_at_click = GetFocus() == HWND(l);
    return LRESULT(0);
  };
  InputMouse(form, {20, 20}, MouseAction::LeftDown, 0);
  Pump();
  EXPECT_EQ(GetFocus(), button);
  EXPECT_EQ(GetCapture(), button);
  // The state also has a focus bit, set by now, so the mask keeps just the pressed one.
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  EXPECT_EQ(Clicks(), 0);
  InputMouse(form, {20, 20}, MouseAction::LeftUp, 0);
  Pump();
  // The recorder's own hook ran once and the override above once more for the same message.
  int clicked = 0;
  for (auto& [id, code] : Rec().commands) clicked += id == 7 && code == BN_CLICKED;
  EXPECT_GE(clicked, 1);
  EXPECT_TRUE(focused_at_click);
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(Button, ReleasingOutsideCancelsAndComingBackInsideClicks) {
  InputMouse(form, {20, 20}, MouseAction::LeftDown, 0);
  // The button spans 10..160 by 10..38, so this point is off it but still on the form; the capture
  // from the press brings the move to the button.
  InputMouse(form, {300, 150}, MouseAction::Move, 0);
  Pump();
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "drawn up while outside";
  InputMouse(form, {300, 150}, MouseAction::LeftUp, 0);
  Pump();
  EXPECT_EQ(Clicks(), 0);
  InputMouse(form, {20, 20}, MouseAction::LeftDown, 0);
  InputMouse(form, {300, 150}, MouseAction::Move, 0);
  InputMouse(form, {25, 25}, MouseAction::Move, 0);
  InputMouse(form, {25, 25}, MouseAction::LeftUp, 0);
  Pump();
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(Button, SpaceClicksOnReleaseAndBmClickClicksAtOnce) {
  SetFocus(button);
  InputKeyDown(VK_SPACE, 0, ' ');
  Pump();
  EXPECT_EQ(Clicks(), 0);
  // Compared without a mask: pressed and focused are both set, and nothing else.
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
  InputKeyUp(VK_SPACE, 0);
  Pump();
  EXPECT_EQ(Clicks(), 1);
  SendMessage(button, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(), 2);
  // Neither BM_CLICK nor a mouse click may add to the two clicks counted so far.
  EnableWindow(button, false);
  SendMessage(button, BM_CLICK, 0, 0);
  InputMouse(form, {20, 20}, MouseAction::LeftDown, 0);
  InputMouse(form, {20, 20}, MouseAction::LeftUp, 0);
  Pump();
  EXPECT_EQ(Clicks(), 2) << "a disabled button does not click";
}

TEST_F(Button, DialogCodeTellsDefaultFromOrdinary) {
  EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
  SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
  EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
}

// The focus rectangle keeps a pixel of gap around the caption, even on a button whose caption
// fills it (the sample's buttons at 96 pixels per inch): no dot of it touches the caption's ink.
TEST_F(Button, TheFocusRectangleKeepsAGapAroundTheCaption) {
  const gdi::HFONT font = gdi::CreateFont(gdi::FontSpec{"System", -14});
  SendMessage(button, WM_SETFONT, WPARAM(font), 0);
  for (int height : {21, 28, 40}) {
    SCOPED_TRACE(height);
    MoveWindow(button, 10, 10, 150, height, true);
    SetFocus(edit);
    UpdateAllWindows();
    // A copy, because the form's surface is painted over once the button has the focus; the later
    // one can be a reference.
    const gdi::Surface plain = *GetWindowSurface(form);
    SetFocus(button);
    UpdateAllWindows();
    const gdi::Surface& focused = *GetWindowSurface(form);
    const RECT br = GetWindowRect(button);
    const POINT o = ClientToScreen(form, {0, 0});
    const int left = br.left - o.x, top = br.top - o.y, right = br.right - o.x, bottom = br.bottom - o.y;
    auto at = [](const gdi::Surface& s, int x, int y) {
      return s.pixels[std::size_t(y * s.width + x)];
    };
    const std::uint32_t face = at(plain, left + 5, top + height / 2);
    // The caption's ink: whatever is not the face inside the raised edge.
    auto ink = [&](int x, int y) {
      // The range tests come first, so a neighbour outside the button is never looked up in the
      // pixels.
      return x >= left + 4 && x < right - 4 && y >= top + 4 && y < bottom - 4 && at(plain, x, y) != face;
    };
    int dots = 0, touching = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        // A pixel that differs between the two paintings belongs to the focus rectangle.
        if (at(plain, x, y) == at(focused, x, y)) continue;
        ++dots;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) touching += ink(x + dx, y + dy);
      }
    }
    // Without this a rectangle that was never drawn would pass, having no dots to touch the
    // caption.
    EXPECT_GT(dots, 100);
    EXPECT_EQ(touching, 0);
  }
}

}  // namespace
