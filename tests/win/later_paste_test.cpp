// A paste whose text the display has to fetch from another program: it arrives later, with
// the input, and must then do exactly what a paste of text at hand does, in the window that
// asked, or nothing at all.
#include <utility>

#include "win_test_support.h"

namespace {

using namespace win;
using wintest::Rec;

// A clipboard that is never at hand: every paste waits until the test hands its text in.
class FetchingDisplay : public display::OffscreenDisplay {
 public:
  bool RequestPaste(std::string& text) override {
    ++requests;
    if (!at_hand) return false;
    text = GetClipboard();
    return true;
  }
  int requests = 0;
  bool at_hand = false;
};

class LaterPaste : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    SetDisplay(&fetching_);
    form = MakeForm(400, 200);
  }
  HWND MakeEdit(int id, DWORD style = ES_AUTOHSCROLL, const char* text = "") {
    const int height = (style & ES_MULTILINE) ? 80 : 30;
    return MakeChild(form, "EDIT", text, WS_BORDER | style, 10, 10, 200, height, id);
  }
  int Changes(int id) const {
    int n = 0;
    for (auto& [from, code] : Rec().commands) n += from == id && code == EN_CHANGE;
    return n;
  }
  void ShiftInsert() { Key(VK_INSERT, MOD_SHIFT); }
  void Arrive(const std::string& text) {
    InputPasteText(text);
    Pump();
  }

  FetchingDisplay fetching_;
  HWND form = 0;
};

// Everything a paste does, seen from outside the window.
struct Outcome {
  std::string text;
  LRESULT sel;
  int changes;
  bool hit_limit;
  std::string after_undo;
  bool operator==(const Outcome&) const = default;
};

// The same paste of text at hand and of text that arrives later, into fields of each kind,
// over a selection, with line breaks, a NUL and a limit that cuts it.
TEST_F(LaterPaste, ArrivingTextDoesExactlyWhatTextAtHandDoes) {
  struct Case {
    DWORD style;
    const char* before;
    int sel_start, sel_end;
    std::string clip;
    int limit;
  } cases[] = {
      {ES_AUTOHSCROLL, "1548.65", 0, 7, "-578.32", 0},
      {ES_AUTOHSCROLL, "12", 1, 1, "3\r\n4", 0},
      {ES_MULTILINE | ES_AUTOVSCROLL, "ab", 2, 2, "c\nd\re", 0},
      {ES_AUTOHSCROLL, "99", 0, 1, std::string("7\0" "8", 3), 0},
      {ES_AUTOHSCROLL, "1234", 2, 2, "5678", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    Outcome got[2];
    for (const bool later : {false, true}) {
      HWND e = MakeEdit(later ? 2 : 1, c.style, c.before);
      if (c.limit) SendMessage(e, EM_LIMITTEXT, WPARAM(c.limit), 0);
      SetFocus(e);
      SendMessage(e, EM_SETSEL, 0, MAKELPARAM(WORD(c.sel_start), WORD(c.sel_end)));
      Rec().commands.clear();
      fetching_.SetClipboard(c.clip);
      fetching_.at_hand = !later;
      ShiftInsert();
      if (later) {
        EXPECT_EQ(GetWindowText(e), c.before) << "nothing happens before the text is here";
        EXPECT_TRUE(Rec().commands.empty());
        Arrive(c.clip);
      }
      bool hit = false;
      for (auto& [id, code] : Rec().commands) hit |= code == EN_MAXTEXT;
      Outcome& o = got[later];
      o = {GetWindowText(e), SendMessage(e, EM_GETSEL, 0, 0), Changes(later ? 2 : 1), hit, ""};
      SendMessage(e, EM_UNDO, 0, 0);
      o.after_undo = GetWindowText(e);
      DestroyWindow(e);
    }
    EXPECT_EQ(got[0].changes, 1);
    EXPECT_EQ(got[0].after_undo, c.before);
    EXPECT_TRUE(got[1] == got[0]) << got[1].text << " / " << got[0].text;
  }
}

// Text goes into the selection as it is when it arrives: keys typed meanwhile come first.
TEST_F(LaterPaste, KeysTypedWhileItIsComingAreTakenFirst) {
  HWND e = MakeEdit(1, ES_AUTOHSCROLL, "0.5");
  SetFocus(e);
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  ShiftInsert();
  Type("9");
  EXPECT_EQ(GetWindowText(e), "9");
  Arrive("12");
  EXPECT_EQ(GetWindowText(e), "912");
  EXPECT_EQ(Changes(1), 2);
  SendMessage(e, EM_UNDO, 0, 0);
  EXPECT_EQ(GetWindowText(e), "9") << "the paste is one step of its own";
}

// Text for a window that lost the focus, went away or is read-only by now, and a paste the
// display gave up, take nothing: every window keeps what it had.
TEST_F(LaterPaste, ItIsDroppedWhenItsWindowCannotTakeItAnyMore) {
  enum class Then { FocusMoved, Destroyed, GivenUp, MadeReadOnly, AppLeft };
  for (const Then then :
       {Then::FocusMoved, Then::Destroyed, Then::GivenUp, Then::MadeReadOnly, Then::AppLeft}) {
    SCOPED_TRACE(int(then));
    HWND a = MakeEdit(1, ES_AUTOHSCROLL, "1"), b = MakeEdit(2, ES_AUTOHSCROLL, "2");
    SetFocus(a);
    Rec().commands.clear();
    ShiftInsert();
    if (then == Then::FocusMoved) SetFocus(b);
    if (then == Then::Destroyed) DestroyWindow(a);
    if (then == Then::MadeReadOnly) SendMessage(a, EM_SETREADONLY, 1, 0);
    if (then == Then::AppLeft) InputActivateApp(form, false);
    Arrive(then == Then::GivenUp ? "" : "34");
    if (IsWindow(a)) {
      EXPECT_EQ(GetWindowText(a), "1");
    }
    EXPECT_EQ(GetWindowText(b), "2");
    EXPECT_EQ(Changes(1) + Changes(2), 0);
    if (then == Then::AppLeft) InputActivateApp(form, true);
    DestroyWindow(a);
    DestroyWindow(b);
  }
}

// A second paste replaces one still coming: the earlier text, should it come after all, is
// dropped, and only the later paste's text lands, in the window that asked last.
TEST_F(LaterPaste, ASecondPasteReplacesTheOneStillComing) {
  HWND a = MakeEdit(1), b = MakeEdit(2);
  SetFocus(a);
  ShiftInsert();
  SetFocus(b);
  ShiftInsert();
  EXPECT_EQ(fetching_.requests, 2);
  Arrive("5");
  EXPECT_EQ(GetWindowText(a), "");
  EXPECT_EQ(GetWindowText(b), "5");
  Arrive("6");  // nothing is waiting any more
  EXPECT_EQ(GetWindowText(b), "5");

  // The earlier paste's text was already on its way behind the second Shift+Insert.
  ShiftInsert();
  InputKeyDown(VK_INSERT, MOD_SHIFT, 0);
  InputKeyUp(VK_INSERT, MOD_SHIFT);
  Arrive("7");
  EXPECT_EQ(GetWindowText(b), "5");
  Arrive("8");
  EXPECT_EQ(GetWindowText(b), "58");

  // A paste of text at hand (our own copy) replaces a waiting one too.
  ShiftInsert();
  fetching_.SetClipboard("9");
  fetching_.at_hand = true;
  ShiftInsert();
  EXPECT_EQ(GetWindowText(b), "589");
  Arrive("late");
  EXPECT_EQ(GetWindowText(b), "589");
}

}  // namespace
