// Painting into the top-level surface: the classes' looks, WM_CTLCOLOR, partial repaints,
// sibling order and the caret.
#include "gdi/palette.h"
#include "win_test_support.h"

namespace {

using namespace win;
using wintest::Rec;

// Reads single pixels and counts colours in the form's surface to check what the controls painted.
// Children have no surface of their own here: their pixels are looked up in the form's client
// coordinates, so a child at (20, 20) starts at that pixel. A test changes something, calls
// UpdateAllWindows (or types, which pumps and paints) and then looks at the surface. Tests about
// the extent of repainting read the display's present log as well, after clearing what the setup
// put there.
class Paint : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    form = MakeForm(400, 300);
    UpdateAllWindows();
  }
  // The point must lie within the surface, which may be smaller than the client area. The surface
  // is fetched on each call, so a test may resize the form between reads.
  std::uint32_t Pixel(int x, int y) {
    const gdi::Surface* s = GetWindowSurface(form);
    return s->pixels[size_t(y) * size_t(s->width) + size_t(x)];
  }
  // Surface pixels are 0x00RRGGBB; COLORREFs are 0x00BBGGRR.
  static std::uint32_t Rgb(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  }
  // The right and bottom edges are excluded: {190, 150, 230, 180} covers columns 190 to 229. Each
  // matching comparison adds one.
  int CountPixels(RECT r, std::uint32_t value) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += Pixel(x, y) == value;
    return n;
  }
  HWND form = 0;
};

TEST_F(Paint, FormEditAndButtonHaveTheirColours) {
  HWND edit = MakeChild(form, "EDIT", "", WS_BORDER, 20, 20, 120, 30, 1);
  MakeChild(form, "BUTTON", "OK", 0, 20, 80, 120, 30, 2);
  UpdateAllWindows();
  EXPECT_EQ(Pixel(5, 5), Rgb(gdi::GetSysColor(gdi::COLOR_BTNFACE))) << "the grey form";
  EXPECT_EQ(Pixel(20 + 60, 20 + 15), 0xFFFFFFu) << "inside the edit: white";
  EXPECT_EQ(Pixel(20, 20), Rgb(gdi::GetSysColor(gdi::COLOR_BTNSHADOW))) << "sunken edge";
  EXPECT_EQ(Pixel(20 + 5, 80 + 5), Rgb(gdi::GetSysColor(gdi::COLOR_BTNFACE))) << "button face";
  EXPECT_EQ(Pixel(20, 80), Rgb(gdi::GetSysColor(gdi::COLOR_WINDOWFRAME))) << "button outline";
  // Typed text shows in the edit: some pixels of the text colour appear.
  SetFocus(edit);
  // No UpdateAllWindows is needed after this, because each typed key ends in Pump, which paints.
  Type("88");
  EXPECT_GT(CountPixels({22, 22, 138, 48}, 0x000000u), 10);
}

TEST_F(Paint, EditTextStandsWhereItsAlignmentStyleSays) {
  struct Case {
    DWORD style;
    bool ink_left, ink_middle, ink_right;
  } cases[] = {{ES_LEFT, true, false, false},
               {ES_CENTER, false, true, false},
               {ES_RIGHT | ES_MULTILINE, false, false, true}};
  for (const Case& c : cases) {
    // The edit spans x 20 to 200. The three counted areas start 3 pixels inside it and leave gaps
    // between them, so the border is not taken for text.
    HWND e =
        MakeChild(form, "EDIT", "88", WS_BORDER | ES_AUTOHSCROLL | c.style, 20, 20, 180, 30, 1);
    UpdateAllWindows();
    // Thirds of the edit's inside: which hold black text pixels.
    EXPECT_EQ(CountPixels({23, 23, 80, 47}, 0) > 0, c.ink_left) << c.style;
    EXPECT_EQ(CountPixels({90, 23, 130, 47}, 0) > 0, c.ink_middle) << c.style;
    EXPECT_EQ(CountPixels({140, 23, 197, 47}, 0) > 0, c.ink_right) << c.style;
    // Each case builds its edit at the same place, so the previous one has to go first.
    DestroyWindow(e);
  }
}

TEST_F(Paint, TheParentChoosesColoursThroughCtlColor) {
  HWND label = MakeChild(form, "STATIC", "Label4", SS_CENTER, 30, 150, 200, 30, 4);
  // The form gets this message with the device context in w and the control in l. The result is
  // the background colour plus one, which keeps 0 free to mean no choice: even black would return
  // 1. RGB(0, 0, 255) is 0xFF0000 as a COLORREF and shows as pixel 0x0000FF.
  Rec().on[WM_CTLCOLOR] = [label](HWND, WPARAM w, LPARAM l) -> LRESULT {
    if (HWND(l) != label) return 0;
    auto* dc = reinterpret_cast<gdi::DC*>(w);
    dc->SetTextColor(gdi::RGB(255, 255, 255));
    return LRESULT(gdi::RGB(0, 0, 255)) + 1;
  };
  InvalidateRect(label, nullptr, true);
  UpdateAllWindows();
  RECT r{30, 150, 230, 180};
  EXPECT_EQ(Pixel(32, 152), 0x0000FFu) << "blue background";
  EXPECT_GT(CountPixels(r, 0xFFFFFFu), 10) << "white text";
  // Centred: no text in the first and last 40 pixels.
  EXPECT_EQ(CountPixels({30, 150, 70, 180}, 0xFFFFFFu), 0);
  EXPECT_EQ(CountPixels({190, 150, 230, 180}, 0xFFFFFFu), 0);
}

// A window wider than the surface bound keeps pixels for its top-left part only; a control
// beyond it paints into nothing, and one inside still paints.
TEST_F(Paint, AHugeWindowKeepsPixelsForItsTopLeftPartOnly) {
  MoveWindow(form, 0, 0, 32767, 120, true);
  HWND inside = MakeChild(form, "EDIT", "", WS_BORDER, 20, 20, 120, 30, 1);
  // This edit begins 100 pixels past the last column the surface can hold, so painting it must
  // leave the surface intact.
  MakeChild(form, "EDIT", "", WS_BORDER, kMaxSurfaceSide + 100, 20, 120, 30, 2);
  UpdateAllWindows();
  const gdi::Surface* s = GetWindowSurface(form);
  // The bracket is the frame's width, so the equation holds exactly when the outer width is 32767:
  // the window keeps its full size although its surface is cut.
  EXPECT_EQ(GetClientRect(form).Width(), 32767 - (GetWindowRect(form).Width() - GetClientRect(form).Width()));
  EXPECT_EQ(s->width, kMaxSurfaceSide);
  EXPECT_EQ(s->height, GetClientRect(form).Height());
  EXPECT_EQ(Pixel(20 + 60, 20 + 15), 0xFFFFFFu) << "the edit inside is drawn";
  (void)inside;
}

TEST_F(Paint, AChangeRepaintsAndPresentsOnlyWhatChanged) {
  HWND edit = MakeChild(form, "EDIT", "", WS_BORDER, 20, 20, 120, 30, 1);
  HWND other = MakeChild(form, "EDIT", "", WS_BORDER, 20, 80, 120, 30, 2);
  SetFocus(edit);
  UpdateAllWindows();
  Rec().log.clear();
  // Both logs are emptied after the first paint and the focus change, so what follows comes from
  // typing alone.
  display_.ClearPresentLog();
  int other_paints = 0;
  Type("5");
  for (auto& r : Rec().log) other_paints += r.hwnd == other && r.msg == WM_PAINT;
  auto form_msgs = MessagesOf(form);
  EXPECT_EQ(std::count(form_msgs.begin(), form_msgs.end(), WM_PAINT), 0)
      << "the form is not repainted for a change inside the edit";
  EXPECT_EQ(other_paints, 0);
  ASSERT_FALSE(display_.PresentLog().empty());
  for (const auto& p : display_.PresentLog()) {
    // The bounds are the edit's own rectangle, x 20 to 140 and y 20 to 50. A presented part may be
    // smaller but may not reach outside it.
    EXPECT_GE(p.dirty.left, 20);
    EXPECT_GE(p.dirty.top, 20);
    EXPECT_LE(p.dirty.right, 140);
    EXPECT_LE(p.dirty.bottom, 50);
  }
}

TEST_F(Paint, FieldsFarApartArePresentedAsTwoParts) {
  HWND edit = MakeChild(form, "EDIT", "", WS_BORDER, 20, 20, 120, 30, 1);
  HWND other = MakeChild(form, "EDIT", "", WS_BORDER, 20, 180, 120, 30, 2);
  UpdateAllWindows();
  display_.ClearPresentLog();
  SetWindowText(edit, "5");
  SetWindowText(other, "6");
  UpdateAllWindows();
  ASSERT_EQ(display_.PresentLog().size(), 2u) << "not the block between them";
  // The edits cover y 20 to 50 and 180 to 210. One joined part would be 190 high, so a height of
  // 30 shows that they stayed separate.
  for (const auto& p : display_.PresentLog()) EXPECT_EQ(p.dirty.bottom - p.dirty.top, 30);
}

TEST_F(Paint, EarlierSiblingsStayOnTopWhenALaterOneRepaints) {
  // The banner covers y 100 to 130 and the list y 120 to 220, so they overlap in y 120 to 130. The
  // pixel at y 125 belongs to both and the one at y 200 to the list alone.
  HWND banner = MakeChild(form, "STATIC", "", 0, 30, 100, 200, 30, 1);
  HWND list = MakeChild(form, "LISTBOX", "", WS_BORDER, 30, 120, 200, 100, 2);
  Rec().on[WM_CTLCOLOR] = [banner](HWND, WPARAM, LPARAM l) -> LRESULT {
    return HWND(l) == banner ? LRESULT(gdi::RGB(0, 0, 255)) + 1 : 0;
  };
  InvalidateRect(banner, nullptr, true);
  UpdateAllWindows();
  EXPECT_EQ(Pixel(100, 125), 0x0000FFu);
  // Adding a row makes the later sibling repaint, which is the moment its white could spill over
  // the banner.
  SendMessage(list, LB_ADDSTRING, 0, LPARAM("x"));
  UpdateAllWindows();
  EXPECT_EQ(Pixel(100, 125), 0x0000FFu) << "the banner still covers the list's top";
  EXPECT_EQ(Pixel(100, 200), 0xFFFFFFu);
}

TEST_F(Paint, TheCaretIsInvertedIntoTheSurfaceOnlyWhileFocused) {
  HWND edit = MakeChild(form, "EDIT", "", WS_BORDER, 20, 20, 120, 30, 1);
  SetFocus(edit);
  UpdateAllWindows();
  HWND top = 0;
  RECT caret;
  ASSERT_TRUE(GetCaretRect(top, caret));
  // The edit holds no text, so a black pixel here can come from the caret but not from a letter.
  EXPECT_EQ(Pixel(caret.left, caret.top), 0x000000u) << "white inverted to black";
  SetFocus(form);
  UpdateAllWindows();
  EXPECT_FALSE(GetCaretRect(top, caret));
  EXPECT_EQ(Pixel(caret.left, caret.top), 0xFFFFFFu);
}

TEST_F(Paint, HiddenWindowsAreNotPaintedAndShowingThemPaintsThem) {
  // MakeChild adds WS_VISIBLE, so a window that starts hidden has to be created directly.
  HWND edit =
      CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_BORDER, 20, 20, 120, 30, form, 1, 0, nullptr);
  UpdateAllWindows();
  EXPECT_EQ(Pixel(80, 35), Rgb(gdi::GetSysColor(gdi::COLOR_BTNFACE)));
  ShowWindow(edit, SW_SHOW);
  UpdateAllWindows();
  EXPECT_EQ(Pixel(80, 35), 0xFFFFFFu);
  // The test invalidates nothing itself: hiding the edit must be enough to make the form repaint
  // the uncovered area.
  ShowWindow(edit, SW_HIDE);
  UpdateAllWindows();
  EXPECT_EQ(Pixel(80, 35), Rgb(gdi::GetSysColor(gdi::COLOR_BTNFACE))) << "the form repaints there";
}

}  // namespace
