// Where the edit window says each character is painted (EM_GETCHARRECT) and which character a
// point lies on (EM_CHARATPOINT), against the text measured with the system font here.
#include <string>

#include "win_test_support.h"

namespace {

using namespace win;

// A field 100 x 30 with a border: its text area starts 3 pixels in and is 94 wide.
constexpr int kInset = 3, kRoom = 100 - 2 * kInset;

class EditCharPosition : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    form = MakeForm(400, 200);
  }
  HWND MakeEdit(DWORD align, const std::string& text) {
    return MakeChild(form, "EDIT", text.c_str(), WS_BORDER | ES_AUTOHSCROLL | align, 10, 10, 100,
                     30, 5);
  }
  static int Width(const std::string& s) { return gdi::GetTextExtent(0, s).cx; }
  static int LineHeight() { return gdi::GetTextMetrics(0).height; }
  static bool Box(HWND e, std::size_t offset, RECT& r) {
    return SendMessage(e, EM_GETCHARRECT, offset, LPARAM(&r)) == 1;
  }
  static LRESULT At(HWND e, int x, int y) {
    const POINT p{x, y};
    return SendMessage(e, EM_CHARATPOINT, 0, LPARAM(&p));
  }
  HWND form = 0;
};

// Every character's box, left- and right-aligned, and the caret-wide box at the end.
TEST_F(EditCharPosition, BoxesFollowTheTextAsAligned) {
  const std::string text = "1,548.65";
  struct Case {
    DWORD align;
    int start;  // where the text's first character is painted
  } cases[] = {{ES_LEFT, kInset}, {ES_RIGHT, kInset + kRoom - 1 - Width(text)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align == ES_LEFT ? "left" : "right");
    HWND e = MakeEdit(c.align, text);
    for (std::size_t i = 0; i < text.size(); ++i) {
      RECT r{};
      ASSERT_TRUE(Box(e, i, r)) << i;
      EXPECT_EQ(r.left, c.start + Width(text.substr(0, i))) << i;
      EXPECT_EQ(r.right, c.start + Width(text.substr(0, i + 1))) << i;
      EXPECT_EQ(r.top, kInset);
      EXPECT_EQ(r.bottom, kInset + LineHeight());
    }
    RECT end{};
    ASSERT_TRUE(Box(e, text.size(), end));
    EXPECT_EQ(end.left, c.start + Width(text));
    EXPECT_EQ(end.Width(), 1) << "the caret's width";
    EXPECT_LE(end.right, kInset + kRoom);
    DestroyWindow(e);
  }
}

// A point gives back the character whose box holds it, and -1 wherever no character is painted.
TEST_F(EditCharPosition, PointsGiveTheCharacterUnderThem) {
  const std::string text = "(578.32)";
  for (DWORD align : {ES_LEFT, ES_RIGHT}) {
    SCOPED_TRACE(align == ES_LEFT ? "left" : "right");
    HWND e = MakeEdit(align, text);
    for (std::size_t i = 0; i < text.size(); ++i) {
      RECT r{};
      ASSERT_TRUE(Box(e, i, r));
      EXPECT_EQ(At(e, (r.left + r.right) / 2, (r.top + r.bottom) / 2), LRESULT(i));
      EXPECT_EQ(At(e, r.left, r.top), LRESULT(i)) << "a box's left edge is its own";
      EXPECT_EQ(At(e, r.right - 1, r.bottom - 1), LRESULT(i));
    }
    RECT first{}, end{};
    ASSERT_TRUE(Box(e, 0, first) && Box(e, text.size(), end));
    const int y = first.top + 2;
    EXPECT_EQ(At(e, end.left, y), -1) << "right of the text";
    EXPECT_EQ(At(e, first.left - 1, y), -1) << "left of the text";
    EXPECT_EQ(At(e, first.left, kInset - 1), -1) << "on the border";
    EXPECT_EQ(At(e, first.left, kInset + LineHeight()), -1) << "below the line";
    EXPECT_EQ(At(e, -5, y), -1) << "outside the window";
    DestroyWindow(e);
  }
}

// A text wider than its field, scrolled so the caret at its end shows: the boxes move with the
// scroll, the end's box is inside the text area, the first characters lie left of it, and a
// point at the area's left edge names the character partly shown there.
TEST_F(EditCharPosition, AScrolledTextMovesItsBoxes) {
  const std::string text(40, '8');
  ASSERT_GT(Width(text), kRoom);
  for (DWORD align : {ES_LEFT, ES_RIGHT}) {
    SCOPED_TRACE(align == ES_LEFT ? "left" : "right");
    HWND e = MakeEdit(align, "");
    SetFocus(e);
    Type(text);
    RECT end{}, first{};
    ASSERT_TRUE(Box(e, text.size(), end));
    ASSERT_TRUE(Box(e, 0, first));
    EXPECT_GE(end.left, kInset);
    EXPECT_LE(end.right, kInset + kRoom);
    EXPECT_EQ(first.left, end.left - Width(text)) << "the boxes keep their widths";
    EXPECT_LT(first.left, kInset);
    const LRESULT shown = At(e, kInset, first.top + 2);
    ASSERT_GE(shown, 0);
    RECT r{};
    ASSERT_TRUE(Box(e, std::size_t(shown), r));
    EXPECT_LE(r.left, kInset);
    EXPECT_GT(r.right, kInset);
    EXPECT_EQ(At(e, kInset - 1, first.top + 2), -1) << "a scrolled-out character is not hit";
    DestroyWindow(e);
  }
}

// An empty text has one box, the caret's, where the caret stands; past the end there is none.
TEST_F(EditCharPosition, EmptyTextAndOffsetsPastTheEnd) {
  struct Case {
    DWORD align;
    const char* text;
    int end_left;
  } cases[] = {{ES_LEFT, "", kInset},
               {ES_RIGHT, "", kInset + kRoom - 1},
               {ES_LEFT, "12", kInset + Width("12")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HWND e = MakeEdit(c.align, c.text);
    const std::size_t size = std::string(c.text).size();
    RECT end{};
    ASSERT_TRUE(Box(e, size, end));
    EXPECT_EQ(end.left, c.end_left);
    EXPECT_EQ(end.right, c.end_left + 1);
    for (std::size_t past : {size + 1, size + 100, std::size_t(0xFFFF)}) {
      RECT r{7, 7, 7, 7};
      EXPECT_FALSE(Box(e, past, r)) << past;
      EXPECT_EQ(r.left, 7) << "left alone";
    }
    EXPECT_EQ(SendMessage(e, EM_GETCHARRECT, 0, 0), 0) << "no RECT";
    EXPECT_EQ(SendMessage(e, EM_CHARATPOINT, 0, 0), -1) << "no POINT";
    if (size == 0) {
      for (int x = 0; x < 100; x += 7) EXPECT_EQ(At(e, x, kInset + 2), -1) << x;
    }
    DestroyWindow(e);
  }
}

// A line break is one box at the end of the line it ends; the next line's characters are one
// line lower.
TEST_F(EditCharPosition, MultiLineBoxesStackByLine) {
  HWND e = MakeChild(form, "EDIT", "12\r\n345", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 10, 10,
                     100, 60, 5);
  RECT cr{}, lf{}, three{};
  ASSERT_TRUE(Box(e, 2, cr) && Box(e, 3, lf) && Box(e, 4, three));
  EXPECT_EQ(cr.left, kInset + Width("12"));
  EXPECT_EQ(cr.Width(), 1);
  EXPECT_EQ(lf.left, cr.left);
  EXPECT_EQ(lf.top, cr.top);
  EXPECT_EQ(three.left, kInset);
  EXPECT_EQ(three.top, kInset + LineHeight());
  EXPECT_EQ(At(e, three.left + 1, three.top + 1), 4);
  EXPECT_EQ(At(e, cr.left, cr.top + 1), -1) << "a line break is no character to point at";
  EXPECT_EQ(At(e, kInset + 1, kInset + 3 * LineHeight()), -1) << "below the last line";
}

}  // namespace
