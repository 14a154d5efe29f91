// The edit window: keys, selection, clipboard, undo, read-only, the limit and notifications.
#include "rtl/locale.h"
#include "win_test_support.h"

namespace {

using namespace win;
using wintest::Rec;

// Types, clicks and sends messages to an edit window, then checks its text, its selection and the
// EN_CHANGE notifications its parent form records. MakeEdit gives the new edit the focus, so the
// keys that follow go to it, and clears Rec().commands, so counts start at zero. Selections are
// written and read through SetSel and Sel as 16-bit positions, where equal ends mean a bare caret.
// Two tests go further and check where the caret stands and what is painted.
class Edit : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    form = MakeForm(400, 200);
  }
  // Focuses before clearing, since taking the focus can notify the parent too. A second call moves
  // the focus to the newer edit, and both share id 5, so Changes counts them together.
  HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, const char* text = "") {
    HWND h = MakeChild(form, "EDIT", text, WS_BORDER | style, 10, 10, 200, 30, 5);
    SetFocus(h);
    Rec().commands.clear();
    return h;
  }
  // EM_GETSEL packs the start into the low word and the end into the high word. The start is the
  // lower position even when the selection was made backwards, so this doesn't tell which end
  // holds the caret.
  static std::pair<int, int> Sel(HWND h) {
    LRESULT r = SendMessage(h, EM_GETSEL, 0, 0);
    return {LOWORD(std::uintptr_t(r)), HIWORD(std::uintptr_t(r))};
  }
  // Both positions travel in the LPARAM as 16-bit words, so 0xFFFF stands for -1: as the end it
  // means the end of the text, as the start it removes the selection.
  static void SetSel(HWND h, int a, int b) {
    SendMessage(h, EM_SETSEL, 0, MAKELPARAM(WORD(a), WORD(b)));
  }
  // Counts since the commands were last cleared; edits made with another id are left out.
  int Changes() const {
    int n = 0;
    for (auto& [id, code] : Rec().commands) n += id == 5 && code == EN_CHANGE;
    return n;
  }
  HWND form = 0;
};

TEST_F(Edit, TypingInsertsAndReplacesTheSelectionWithOneChangeEach) {
  HWND e = MakeEdit();
  Type("12a");
  EXPECT_EQ(GetWindowText(e), "12a");
  EXPECT_EQ(Changes(), 3);
  // Replacing "12" by "9" removes and inserts, yet adds one change: 3 becomes 4.
  SetSel(e, 0, 2);
  Type("9");
  EXPECT_EQ(GetWindowText(e), "9a");
  EXPECT_EQ(Sel(e), std::make_pair(1, 1));
  EXPECT_EQ(Changes(), 4);
  Key(VK_RETURN, 0, '\r');
  EXPECT_EQ(GetWindowText(e), "9a") << "Return types nothing in a single-line edit";
  EXPECT_EQ(Changes(), 4);
}

TEST_F(Edit, SetTextStoresWithoutNotifyingAndPutsTheCaretAtTheStart) {
  HWND e = MakeEdit();
  Type("xyz");
  Rec().commands.clear();
  EXPECT_EQ(SendMessage(e, WM_SETTEXT, 0, LPARAM("1548.65")), 1);
  EXPECT_EQ(GetWindowText(e), "1548.65");
  EXPECT_EQ(GetWindowTextDirect(e), "1548.65");
  EXPECT_EQ(Changes(), 0);
  EXPECT_EQ(Sel(e), std::make_pair(0, 0));
  // The typing of "xyz" could have been undone; setting the text drops that.
  EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), 0);
}

TEST_F(Edit, GetTextCopiesAtMostTheBufferLessOne) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "abcdef");
  char buf[4] = {'#', '#', '#', '#'};
  // A buffer of 4 takes three characters and the terminating null; the length asked for below is
  // still the full 6.
  EXPECT_EQ(SendMessage(e, WM_GETTEXT, 4, LPARAM(buf)), 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(SendMessage(e, WM_GETTEXT, 0, LPARAM(buf)), 0);
  EXPECT_EQ(buf[0], 'a') << "a zero-sized buffer is left alone";
  EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 6);
}

TEST_F(Edit, SelectionMessages) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "hello world");
  struct Case {
    int a, b, want_a, want_b;
  } cases[] = {{2, 5, 2, 5}, {5, 2, 2, 5}, {3, 0xFFFF, 3, 11}, {0, 99, 0, 11}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SetSel(e, c.a, c.b);
    EXPECT_EQ(Sel(e), std::make_pair(c.want_a, c.want_b)) << c.a << "," << c.b;
  }
  SetSel(e, 1, 4);
  SetSel(e, 0xFFFF, 0);
  EXPECT_EQ(Sel(e), std::make_pair(4, 4)) << "start -1 removes the selection, caret stays";
}

TEST_F(Edit, EditingKeysTable) {
  // One key press: ch is the character that comes with the key, 0 for keys such as the arrows that
  // have none.
  struct Step {
    UINT vk, mods;
    unsigned char ch;
  };
  struct Case {
    const char* name;
    const char* start;
    // The selection before the keys; equal values place just the caret.
    int sel_a, sel_b;
    std::vector<Step> keys;
    const char* text;
    int want_a, want_b;
  };
  // The expected ends are ordered, so "shift left twice" from 3 reads as 1 and 3. In "ctrl left by
  // word" the caret goes from 13 to 8, the start of "three", and then to 4, the start of "two".
  const Case cases[] = {
      {"backspace", "abc", 3, 3, {{VK_BACK, 0, 8}}, "ab", 2, 2},
      {"backspace at start", "abc", 0, 0, {{VK_BACK, 0, 8}}, "abc", 0, 0},
      {"backspace deletes the selection", "abcd", 1, 3, {{VK_BACK, 0, 8}}, "ad", 1, 1},
      {"delete", "abc", 0, 0, {{VK_DELETE, 0, 0}}, "bc", 0, 0},
      {"delete at end", "abc", 3, 3, {{VK_DELETE, 0, 0}}, "abc", 3, 3},
      {"left right",
       "abc",
       3,
       3,
       {{VK_LEFT, 0, 0}, {VK_LEFT, 0, 0}, {VK_RIGHT, 0, 0}},
       "abc",
       2,
       2},
      {"home end", "abc", 1, 1, {{VK_HOME, 0, 0}}, "abc", 0, 0},
      {"shift end selects", "abc", 1, 1, {{VK_END, MOD_SHIFT, 0}}, "abc", 1, 3},
      {"shift home selects back", "abc", 2, 2, {{VK_HOME, MOD_SHIFT, 0}}, "abc", 0, 2},
      {"shift left twice",
       "abcd",
       3,
       3,
       {{VK_LEFT, MOD_SHIFT, 0}, {VK_LEFT, MOD_SHIFT, 0}},
       "abcd",
       1,
       3},
      {"left collapses a selection", "abcd", 1, 3, {{VK_LEFT, 0, 0}}, "abcd", 1, 1},
      {"ctrl right by word",
       "one two three",
       0,
       0,
       {{VK_RIGHT, MOD_CONTROL, 0}},
       "one two three",
       4,
       4},
      {"ctrl left by word",
       "one two three",
       13,
       13,
       {{VK_LEFT, MOD_CONTROL, 0}, {VK_LEFT, MOD_CONTROL, 0}},
       "one two three",
       4,
       4},
      {"ctrl shift right",
       "one two",
       0,
       0,
       {{VK_RIGHT, MOD_CONTROL | MOD_SHIFT, 0}},
       "one two",
       0,
       4},
      {"control characters type nothing",
       "ab",
       2,
       2,
       {{'A', MOD_CONTROL, 1}, {VK_ESCAPE, 0, 27}},
       "ab",
       2,
       2},
  };
  for (const Case& c : cases) {
    HWND e = MakeEdit(ES_AUTOHSCROLL, c.start);
    SetSel(e, c.sel_a, c.sel_b);
    for (const Step& s : c.keys) Key(s.vk, s.mods, s.ch);
    EXPECT_EQ(GetWindowText(e), c.text) << c.name;
    EXPECT_EQ(Sel(e), std::make_pair(c.want_a, c.want_b)) << c.name;
    // The edits share one place and id, so each is removed before the next is made.
    DestroyWindow(e);
  }
}

TEST_F(Edit, ClipboardThroughKeysAndControlCharacters) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "12345");
  SetSel(e, 1, 3);
  Key(VK_INSERT, MOD_CONTROL);
  EXPECT_EQ(GetClipboardText(), "23");
  EXPECT_EQ(Changes(), 0);
  // Shift+Delete cuts "23" and leaves "145"; Shift+Insert then puts it back at the end.
  Key(VK_DELETE, MOD_SHIFT);
  EXPECT_EQ(GetWindowText(e), "145");
  EXPECT_EQ(Changes(), 1);
  Key(VK_END);
  Key(VK_INSERT, MOD_SHIFT);
  EXPECT_EQ(GetWindowText(e), "14523");
  EXPECT_EQ(Changes(), 2);
  SetSel(e, 0, 1);
  Key('X', MOD_CONTROL, 24);  // cut
  EXPECT_EQ(GetWindowText(e), "4523");
  EXPECT_EQ(GetClipboardText(), "1");
  Key('C', MOD_CONTROL, 3);  // copy of nothing selected keeps the clipboard
  EXPECT_EQ(GetClipboardText(), "1");
  // The cut left the caret at 0, so "1" returns to the front.
  Key('V', MOD_CONTROL, 22);  // paste
  EXPECT_EQ(GetWindowText(e), "14523");
  // Two cuts and two pastes; the copies change nothing.
  EXPECT_EQ(Changes(), 4);
  SetClipboardText("7\r\n8");
  Key('V', MOD_CONTROL, 22);
  // The caret stands after the "1" just pasted, so the "7" goes in at position 1.
  EXPECT_EQ(GetWindowText(e), "174523") << "a single-line edit pastes the first line";
}

TEST_F(Edit, UndoIsSingleLevelAndUndoesARunOfTyping) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "ab");
  SetSel(e, 2, 2);
  Type("cd");
  EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), 1);
  int before = Changes();
  // Both typed letters go in one step, and the undo is itself one change.
  Key('Z', MOD_CONTROL, 26);
  EXPECT_EQ(GetWindowText(e), "ab");
  EXPECT_EQ(Changes(), before + 1);
  Key(VK_BACK, MOD_ALT, 8);  // undoing the undo brings it back
  EXPECT_EQ(GetWindowText(e), "abcd");
  // The message undoes the redo just made, since the single level swaps back and forth.
  EXPECT_EQ(SendMessage(e, EM_UNDO, 0, 0), 1);
  EXPECT_EQ(GetWindowText(e), "ab");
  // With the buffer emptied EM_UNDO returns 0 and leaves the text alone.
  SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_EQ(SendMessage(e, EM_UNDO, 0, 0), 0);
  EXPECT_EQ(GetWindowText(e), "ab");
}

TEST_F(Edit, ReadOnlyAllowsSelectingAndCopyingButNoChange) {
  HWND e = MakeEdit(ES_AUTOHSCROLL | ES_READONLY, "970.33");
  // Different text is put there first, so the copy below is seen to work on a read-only edit.
  SetClipboardText("junk");
  SetSel(e, 0, 3);
  Key(VK_INSERT, MOD_CONTROL);
  EXPECT_EQ(GetClipboardText(), "970");
  // Typing, deleting, cutting, pasting and undoing are tried in turn while "970" is selected, so
  // an edit that got through would show in the text.
  for (auto [vk, mods, ch] :
       std::vector<std::tuple<UINT, UINT, unsigned char>>{{'5', 0, '5'},
                                                          {VK_BACK, 0, 8},
                                                          {VK_DELETE, 0, 0},
                                                          {VK_DELETE, MOD_SHIFT, 0},
                                                          {VK_INSERT, MOD_SHIFT, 0},
                                                          {'X', MOD_CONTROL, 24},
                                                          {'V', MOD_CONTROL, 22},
                                                          {'Z', MOD_CONTROL, 26}})
    Key(vk, mods, ch);
  EXPECT_EQ(GetWindowText(e), "970.33");
  EXPECT_EQ(Changes(), 0);
  // The keys above left the selection at 0..3; Shift+End keeps its start and moves the other end
  // to 6.
  Key(VK_END, MOD_SHIFT);
  EXPECT_EQ(Sel(e), std::make_pair(0, 6)) << "selection still moves";
  SendMessage(e, EM_SETREADONLY, 0, 0);
  // The whole text is still selected, so once the edit is writable again the "1" replaces all of
  // it.
  Type("1");
  EXPECT_EQ(GetWindowText(e), "1");
}

TEST_F(Edit, TheLimitRefusesTypingAndCutsPastes) {
  HWND e = MakeEdit();
  SendMessage(e, EM_LIMITTEXT, 4, 0);
  Type("12345");
  EXPECT_EQ(GetWindowText(e), "1234");
  EXPECT_EQ(Changes(), 4) << "the refused key is no change";
  bool maxtext = false;
  // The refused fifth key is reported to the parent as EN_MAXTEXT instead.
  for (auto& [id, code] : Rec().commands) maxtext |= code == EN_MAXTEXT;
  EXPECT_TRUE(maxtext);
  // Replacing the "2" leaves three characters and room for one more, so just the "a" of "abc" goes
  // in.
  SetSel(e, 1, 2);
  SetClipboardText("abc");
  Key(VK_INSERT, MOD_SHIFT);
  EXPECT_EQ(GetWindowText(e), "1a34") << "the paste is cut to what fits";
  // The limit holds for the user's input, not for WM_SETTEXT.
  SendMessage(e, WM_SETTEXT, 0, LPARAM("a program may set more"));
  EXPECT_EQ(GetWindowText(e), "a program may set more");
}

TEST_F(Edit, TheDefaultLimitIsThirtyThousand) {
  HWND e = MakeEdit();
  std::string big(29999, '7');
  SendMessage(e, WM_SETTEXT, 0, LPARAM(big.c_str()));
  // Setting the text put the caret at the start, so it is moved to the end. The "8" then fills the
  // last place and the "9" is refused.
  SetSel(e, 29999, 29999);
  Type("89");
  EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 30000);
}

TEST_F(Edit, MultiLineTakesReturnAndAllKeysAndMovesOverLineBreaksInOneStep) {
  HWND e = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_RIGHT);
  // DLGC_WANTALLKEYS asks a dialog to leave keys such as Return to the edit; the single-line one
  // below doesn't ask for it.
  EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0),
            LRESULT(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS));
  Type("1");
  Key(VK_RETURN, 0, '\r');
  Type("2");
  EXPECT_EQ(GetWindowText(e), "1\r\n2");
  // The caret goes from 4 to 3 and then over both characters of the break to 1, where Delete
  // removes the two together.
  Key(VK_LEFT);
  Key(VK_LEFT);
  EXPECT_EQ(Sel(e), std::make_pair(1, 1));
  Key(VK_DELETE);
  EXPECT_EQ(GetWindowText(e), "12");
  HWND single = MakeEdit();
  EXPECT_EQ(SendMessage(single, WM_GETDLGCODE, 0, 0),
            LRESULT(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS));
}

TEST_F(Edit, MousePlacesTheCaretAndDragSelects) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "0123456789");
  // The focus is taken away first, so the press has to bring it back.
  SetFocus(form);
  RECT r = GetWindowRect(e);
  POINT o = ClientToScreen(form, {0, 0});
  int ex = r.left - o.x, ey = r.top - o.y;
  // The press falls at the field's left edge, before the first digit, and the release right of the
  // last one, so the drag covers all ten.
  InputMouse(form, {ex + 1, ey + 10}, MouseAction::LeftDown, 0);
  InputMouse(form, {ex + 190, ey + 10}, MouseAction::Move, 0);
  InputMouse(form, {ex + 190, ey + 10}, MouseAction::LeftUp, 0);
  Pump();
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(Sel(e), std::make_pair(0, 10));
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(Edit, ALongTextScrollsSoTheCaretStaysInside) {
  HWND e = MakeEdit(ES_AUTOHSCROLL | ES_RIGHT);
  // Sixty digits don't fit in a field 200 pixels wide, so the edit has to scroll.
  Type(std::string(60, '8'));
  UpdateAllWindows();
  HWND top = 0;
  RECT caret;
  // The caret comes with its top-level window and in that window's coordinates, so the field's
  // screen rectangle is shifted by the form's origin before comparing.
  ASSERT_TRUE(GetCaretRect(top, caret));
  RECT er = GetWindowRect(e);
  POINT o = ClientToScreen(form, {0, 0});
  EXPECT_EQ(top, form);
  EXPECT_GE(caret.left, er.left - o.x);
  EXPECT_LT(caret.right, er.right - o.x);
}

// The keypad's decimal key types the locale's decimal separator, the main keyboard's '.' a dot.
TEST_F(Edit, TheKeypadsDecimalKeyTypesTheLocalesSeparator) {
  HWND e = MakeEdit();
  const char saved = rtl::DecimalSeparator;
  rtl::DecimalSeparator = ',';
  Type("1");
  Key(VK_DECIMAL, 0, '.');
  Type("5.");
  Key(VK_DECIMAL, 0, ',');
  // The separator is a global that other code reads, so it is put back before the check. The
  // keypad key gave a comma both times, whether it came with '.' or ','.
  rtl::DecimalSeparator = saved;
  EXPECT_EQ(GetWindowText(e), "1,5.,");
}

// A double click selects the word under the pointer (an amount is one word); to a button it is
// two presses, so two clicks.
TEST_F(Edit, DoubleClickSelectsTheWordUnderThePointer) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "12 3456.78  9");
  HWND button = MakeChild(form, "BUTTON", "OK", 0, 10, 100, 80, 30, 6);
  SetFocus(form);
  POINT o = ClientToScreen(form, {0, 0});
  RECT r = GetWindowRect(e);
  const int ex = r.left - o.x, ey = r.top - o.y + 10;
  // The second press of a double click arrives as LeftDoubleClick in place of LeftDown, and each
  // press has its own release.
  auto double_click = [&](POINT p) {
    InputMouse(form, p, MouseAction::LeftDown, 0);
    InputMouse(form, p, MouseAction::LeftUp, 0);
    InputMouse(form, p, MouseAction::LeftDoubleClick, 0);
    InputMouse(form, p, MouseAction::LeftUp, 0);
    Pump();
  };
  // The text starts 3 pixels inside the field, so adding the width of "12 345" lands between the
  // "5" and "6" of the word at 3..10.
  double_click({ex + 3 + gdi::GetTextExtent(0, "12 345").cx, ey});  // inside "3456.78"

  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(Sel(e), std::make_pair(3, 10));
  EXPECT_EQ(GetCapture(), 0u);
  // The spaces between two words, and the word ending at the text's end.
  double_click({ex + 3 + gdi::GetTextExtent(0, "12 3456.78 ").cx, ey});
  // The click fell between the two spaces at 10 and 11, and the run of spaces is selected like a
  // word.
  EXPECT_EQ(Sel(e), std::make_pair(10, 12));
  // Far to the right of the text, the click selects the last word, the "9" at 12..13.
  double_click({ex + 190, ey});
  EXPECT_EQ(Sel(e), std::make_pair(12, 13));

  Rec().commands.clear();
  const RECT br = GetWindowRect(button);
  double_click({br.left - o.x + 20, br.top - o.y + 10});
  int clicks = 0;
  for (auto& [id, code] : Rec().commands) clicks += id == 6 && code == BN_CLICKED;
  EXPECT_EQ(clicks, 2);
}

// A multi-line window too low for a second line (an amount field) takes a pasted text up to
// its first line break, as a single-line one does; a taller one takes the lines.
TEST_F(Edit, AFieldShowingOneLinePastesTheFirstLine) {
  const DWORD multi = ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_RIGHT;
  // MakeEdit's window is 30 pixels high, too low for two lines; the one below is 100.
  HWND low = MakeEdit(multi);
  SetClipboardText("12\r\n34");
  Key(VK_INSERT, MOD_SHIFT);
  EXPECT_EQ(GetWindowText(low), "12");
  HWND tall = MakeChild(form, "EDIT", "", WS_BORDER | multi, 10, 50, 200, 100, 7);
  SetFocus(tall);
  SetClipboardText("12\n34");
  Key(VK_INSERT, MOD_SHIFT);
  // The lone line feed on the clipboard is stored as a full "\r\n" break.
  EXPECT_EQ(GetWindowText(tall), "12\r\n34");
}

// Without the focus a right-aligned text too long for its field shows its right end (the cents
// of an amount); with the focus it scrolls to the caret.
TEST_F(Edit, UnfocusedRightAlignedLongTextShowsItsRightEnd) {
  const std::string text = "$12,345,678,901,234,567.89";
  HWND e = MakeEdit(ES_AUTOHSCROLL | ES_RIGHT, text.c_str());
  // A second edit takes the focus, so the first is painted without it.
  SetFocus(MakeChild(form, "EDIT", "", WS_BORDER, 10, 100, 200, 30, 7));
  UpdateAllWindows();
  // The field's text area as the window paints it, drawn again here with the text's end at
  // its right side, less the pixel kept for the caret.
  const RECT er = GetWindowRect(e);
  const POINT o = ClientToScreen(form, {0, 0});
  const gdi::Rect area{er.left - o.x + 3, er.top - o.y + 3, er.right - o.x - 3, er.bottom - o.y - 3};
  // If the text fitted, there would be no hidden part and the test would prove nothing.
  ASSERT_GT(gdi::GetTextExtent(0, text).cx, area.Width());
  gdi::Surface want;
  const gdi::Surface& got = *GetWindowSurface(form);
  // The same size as the form's surface, so one pair of coordinates addresses both.
  want.Resize(got.width, got.height);
  gdi::DC dc(want, {0, 0}, area);
  dc.FillRect(area, 0xFFFFFF);
  dc.SetBkMode(gdi::BkMode::Transparent);
  // The start lies left of the area, because the text is wider; its end stops one pixel short of
  // the right side.
  dc.TextOut(area.right - 1 - gdi::GetTextExtent(0, text).cx, area.top, text);
  int differing = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      differing += got.pixels[std::size_t(y * got.width + x)] != want.pixels[std::size_t(y * want.width + x)];
  EXPECT_EQ(differing, 0);
}

}  // namespace
