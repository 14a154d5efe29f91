// Message boxes: modal, owner disabled meanwhile, dismissed by OK, Return, Escape or Space.
#include "win_test_support.h"

namespace {

using namespace win;
using wintest::Rec;

// Opens message boxes over a form and checks how they end, what they return and what state the
// form is left in. MessageBox does not return until its box is closed, so a test hands its input
// and its checks to Run as steps, which the display plays while the box waits. Inside a step
// FindBox locates the box; after Run it shows that the box is gone. The observer set in SetUp
// records caption and text of the boxes in seen.
class Box : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    form = MakeForm(400, 300);
    edit = MakeChild(form, "EDIT", "", WS_BORDER, 10, 10, 100, 24, 3);
    SetFocus(edit);
    SetMessageBoxObserver(
        [this](const std::string& c, const std::string& t) { seen.push_back(c + "|" + t); });
  }
  // Runs a box while the display hands in input, one step per wait.
  int Run(std::vector<std::function<void()>> steps, UINT type = MB_OK | MB_ICONSTOP) {
    // Queued before the call, because nothing after MessageBox runs while the box is open.
    for (auto& s : steps) display_.QueueInput(s);
    return MessageBox(form, "Invalid floating point value.", "Coinfold", type);
  }
  HWND FindBox() {
    // Walks the form's top-level siblings from the first one; "#32770" is the class name Windows
    // gives dialogs. The result is 0 when no box is open.
    for (HWND h = GetWindow(form, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT))
      if (GetClassName(h) == "#32770") return h;
    return 0;
  }
  HWND form = 0, edit = 0;
  std::vector<std::string> seen;
};

TEST_F(Box, KeysDismissTheBoxAndTheOwnerGetsItsFocusBack) {
  struct Case {
    const char* name;
    UINT vk;
    unsigned char ch;
  } cases[] = {{"Return", VK_RETURN, '\r'}, {"Escape", VK_ESCAPE, 27}, {"Space", VK_SPACE, ' '}};
  for (const Case& c : cases) {
    bool owner_disabled = false, box_seen = false;
    int result = Run({[&] {
      HWND box = FindBox();
      // The focus may be on a button inside the box, so its top-level window is compared.
      box_seen = box != 0 && GetTopLevel(GetFocus()) == box;
      owner_disabled = !IsWindowEnabled(form);
      InputKeyDown(c.vk, 0, c.ch);
      InputKeyUp(c.vk, 0);
    }});
    EXPECT_EQ(result, IDOK) << c.name;
    EXPECT_TRUE(box_seen) << c.name;
    EXPECT_TRUE(owner_disabled) << c.name;
    EXPECT_TRUE(IsWindowEnabled(form)) << c.name;
    EXPECT_EQ(FindBox(), 0u) << c.name;
    EXPECT_EQ(GetFocus(), edit) << c.name;
    EXPECT_EQ(GetWindowText(edit), "") << c.name << ": the key typed nothing into the form";
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "Coinfold|Invalid floating point value.");
}

TEST_F(Box, ClickingOkDismissesAndClicksOnTheOwnerAreIgnored) {
  // The first step clicks on the disabled form. The second can find the box only if that click
  // left it open.
  int result = Run({[&] {
                      InputMouse(form, {20, 20}, MouseAction::LeftDown, 0);
                      InputMouse(form, {20, 20}, MouseAction::LeftUp, 0);
                    },
                    [&] {
                      HWND box = FindBox();
                      HWND ok = GetWindow(box, GW_CHILD);
                      RECT r = GetWindowRect(ok);
                      // The button's rectangle is in screen coordinates, while the click is given
                      // relative to the box; 5 pixels in from the corner lands on the button.
                      POINT p = ScreenToClient(box, {r.left + 5, r.top + 5});
                      InputMouse(box, p, MouseAction::LeftDown, 0);
                      InputMouse(box, p, MouseAction::LeftUp, 0);
                    }});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(FindBox(), 0u);
}

TEST_F(Box, TheBoxPaintsItsStopIconInRed) {
  COLORREF icon_pixel = 0;
  Run({[&] {
    HWND box = FindBox();
    UpdateAllWindows();
    const gdi::Surface* s = GetWindowSurface(box);
    ASSERT_NE(s, nullptr);
    // Row 32, column 20 of the surface: the row times the width, plus the column.
    icon_pixel = s->pixels[size_t(16 + 16) * size_t(s->width) + 16 + 4];  // left of the cross
    InputKeyDown(VK_RETURN, 0, '\r');
  }});
  EXPECT_EQ(icon_pixel, 0xFF0000u) << "0x00RRGGBB red";
}

TEST_F(Box, WithCancelEscapeAnswersCancelAndTabMovesBetweenTheButtons) {
  int result = Run({[&] { InputKeyDown(VK_ESCAPE, 0, 27); }}, MB_OKCANCEL);
  EXPECT_EQ(result, IDCANCEL);
  // Tab and the focus check are separate steps, so the box's loop can handle the key in between.
  // Return then presses the focused Cancel, not OK.
  result = Run({[&] { InputKeyDown(VK_TAB, 0, 9); },
                [&] {
                  HWND f = GetFocus();
                  EXPECT_EQ(GetWindowLongPtr(f, GWL_ID), IDCANCEL);
                  InputKeyDown(VK_RETURN, 0, '\r');
                }},
               MB_OKCANCEL);
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(Box, WhenInputRunsOutTheBoxClosesAndTheOuterLoopEndsToo) {
  int result = Run({});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(FindBox(), 0u);
  MSG m;
  // The end of input must not be used up by the box's own loop: the caller's next GetMessage has
  // to return false as well.
  EXPECT_FALSE(GetMessage(m));
}

}  // namespace
