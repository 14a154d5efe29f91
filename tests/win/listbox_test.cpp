// The list box: items, single selection by keys and mouse, notifications, scrolling.
#include "win_test_support.h"

namespace {

using namespace win;
using wintest::Rec;

// Sends list box messages, keys and mouse clicks to one list and checks its items, selection,
// scroll position and painting. SetUp fixes the geometry that the expected numbers depend on: a
// 200 by 104 window with rows of 20 pixels. Selection notifications arrive as commands recorded by
// Rec(), and SelChanges counts those from id 9. SetUp clears that record last, so a count covers
// only what the test itself did.
class ListBox : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    form = MakeForm(400, 300);
    list = MakeChild(form, "LISTBOX", "", WS_BORDER | LBS_NOTIFY, 10, 10, 200, 104, 9);
    // The border takes two pixels at top and bottom, so 104 - 4 = 100 pixels remain, and 100 / 20
    // = 5 rows.
    SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0));  // five rows fit
    Rec().commands.clear();
  }
  void Add(int n) {
    for (int i = 0; i < n; ++i) {
      std::string s = "item " + std::to_string(i);
      SendMessage(list, LB_ADDSTRING, 0, LPARAM(s.c_str()));
    }
  }
  int SelChanges() const {
    int n = 0;
    for (auto& [id, code] : Rec().commands) n += id == 9 && code == LBN_SELCHANGE;
    return n;
  }
  std::string Item(int i) {
    LRESULT len = SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0);
    if (len < 0) return "<err>";
    // The length excludes the terminating NUL that LB_GETTEXT also writes, so the buffer is one
    // byte longer and is cut back afterwards. An index out of range gives a negative length and
    // returns before any text is copied.
    std::string buf(size_t(len) + 1, '\0');
    SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(buf.data()));
    buf.resize(size_t(len));
    return buf;
  }
  HWND form = 0, list = 0;
};

TEST_F(ListBox, ItemsAddInsertDeleteAndClear) {
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, LPARAM("a")), 0);
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, LPARAM("c")), 1);
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, LPARAM("b")), 1);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Item(1), "b");
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 3, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 9, LPARAM("x")), LB_ERR);
  SendMessage(list, LB_SETCURSEL, 2, 0);
  // The result is the number of items left. Removing item 0 moves the selected item from index 2
  // to 1.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << "the selection follows its item";
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SelChanges(), 0) << "a program's changes are not announced";
}

// The sample clears its listing on every keystroke: an empty list must not repaint for that,
// while clearing one with items does.
TEST_F(ListBox, ClearingRepaintsOnlyAListThatHadItems) {
  // Paints whatever is still pending from creation, so that the log afterwards holds only what the
  // reset causes.
  UpdateAllWindows();
  display_.ClearPresentLog();
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  UpdateAllWindows();
  EXPECT_TRUE(display_.PresentLog().empty());
  Add(1);
  UpdateAllWindows();
  display_.ClearPresentLog();
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  UpdateAllWindows();
  EXPECT_FALSE(display_.PresentLog().empty());
}

// With the focus and no items the list shows a focus rectangle on its empty first row.
TEST_F(ListBox, AnEmptyListShowsTheFocusOnItsFirstRow) {
  // Counts the pixels that are not white in one line just inside the list's top border, where the
  // upper edge of a focus rectangle would lie. The surface belongs to the form, so screen
  // coordinates are first made relative to the form's client origin.
  auto marked = [&] {
    UpdateAllWindows();
    const gdi::Surface& s = *GetWindowSurface(form);
    const POINT o = ClientToScreen(form, {0, 0});
    const RECT r = GetWindowRect(list);
    int dark = 0;
    // Skipping four pixels at each end keeps the side borders out of the count and leaves 192
    // columns. The threshold of 50 below therefore does not need a solid line.
    for (int x = r.left - o.x + 4; x < r.right - o.x - 4; ++x)
      dark += s.pixels[std::size_t((r.top - o.y + 2) * s.width + x)] != 0xFFFFFF;
    return dark;
  };
  EXPECT_EQ(marked(), 0);
  SetFocus(list);
  EXPECT_GT(marked(), 50);
  SetFocus(form);
  EXPECT_EQ(marked(), 0);
}

TEST_F(ListBox, KeysMoveTheSelectionAndScrollItIntoView) {
  Add(12);
  SetFocus(list);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  Key(VK_END);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 11);
  // Item 11 must be the last of five visible rows, so the top index is 11 - 4 = 7.
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 7);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 11);
  Key(VK_UP);
  Key(VK_HOME);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(SelChanges(), 4) << "Down, End, Up, Home changed it; the Down at the end did not";
}

TEST_F(ListBox, TheMouseSelectsTheItemUnderIt) {
  Add(3);
  // Row 1 is 20..40 pixels below the list's inner top (two pixels of border).
  InputMouse(form, {10 + 30, 10 + 2 + 25}, MouseAction::LeftDown, 0);
  InputMouse(form, {10 + 30, 10 + 2 + 25}, MouseAction::LeftUp, 0);
  Pump();
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SelChanges(), 1);
  // 90 / 20 gives row 4, which is still inside the list but past the last item, index 2.
  InputMouse(form, {10 + 30, 10 + 2 + 90}, MouseAction::LeftDown, 0);
  InputMouse(form, {10 + 30, 10 + 2 + 90}, MouseAction::LeftUp, 0);
  Pump();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << "below the last item selects nothing";
}

TEST_F(ListBox, ItemRectsFollowTheScrolling) {
  Add(12);
  RECT r{};
  ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, 1, LPARAM(&r)), 1);
  // Inside the two-pixel border, 20 pixels a row.
  EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
            std::vector<int>({2, 22, 198, 42}));
  SendMessage(list, LB_SETTOPINDEX, 7, 0);
  ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, 11, LPARAM(&r)), 1);
  // With item 7 on top, item 11 is in row 4, so its top is 2 + 80 = 82.
  EXPECT_EQ(r.top, 2 + 4 * 20);
  ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, 1, LPARAM(&r)), 1);
  // Item 1 is six rows above the top: 2 - 120 = -118, so its bottom is -98. A row that is scrolled
  // out still has a rectangle, while index 12 is an error.
  EXPECT_LT(r.bottom, 0) << "scrolled out above";
  EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 12, LPARAM(&r)), LB_ERR);
}

}  // namespace
