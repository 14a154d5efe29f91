// The amount field's keystroke filter and its answer to the dialog-code query: only the
// characters of a signed decimal number can be typed, and Tab, Return and Escape stay with
// the form although the window is multi-line.
#include <string>
#include <vector>

#include "coinfold_test_support.h"

namespace {

using namespace ctltest;

// Types into a focused amount field and checks which characters get through and which keys the
// form handles instead. The fixture shows two fields, with the first one focused and its "0"
// selected. Some tests send character messages straight to the field's window, so that the filter
// alone decides; others use whole keystrokes, which also pass through the form's own handling of
// Tab, Return and Escape.
class KeyFilter : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    f_ = AddField("Amount");
    other_ = AddField("Discount");
    Show();
    ASSERT_TRUE(f_->Focused());
    ASSERT_EQ(f_->Text(), "0");  // all of it selected: typing replaces it
  }
  // A character message straight to the field's window, as the keyboard's would arrive.
  void Char(unsigned char c) {
    win::SendMessage(f_->Handle(), win::WM_CHAR, c, 0);
    Pump();
  }
  ProbeField* f_ = nullptr;
  ProbeField* other_ = nullptr;
};

TEST_F(KeyFilter, OnlyDigitsMinusBackspaceAndTheDecimalSeparatorPass) {
  struct CharCase {
    unsigned char c;
    bool kept;
  };
  // The comma is refused because it is the thousand separator here; only the decimal separator
  // passes. Codes 3, 22 and 24 are what Ctrl+C, Ctrl+V and Ctrl+X produce as characters.
  const std::vector<CharCase> cases = {
      {'0', true},   {'9', true},   {'-', true},   {'.', true},   {'a', false},  {'z', false},
      {'A', false},  {'Z', false},  {'E', false},  {',', false},  {'(', false},  {')', false},
      {'+', false},  {' ', false},  {'$', false},  {'/', false},  {'@', false},  {'[', false},
      {'`', false},  {'{', false},  {0x80, false}, {0xA3, false}, {0xE9, false}, {0xFF, false},
      {'\r', false}, {'\n', false}, {'\t', false}, {0x1B, false}, {3, false},    {22, false},
      {24, false},   {0x7F, false}};
  for (const CharCase& c : cases) {
    SCOPED_TRACE("character " + std::to_string(c.c));
    f_->SetText("12");
    // Puts the caret behind "12" with nothing selected, so a character that passes is appended and
    // a refused one leaves the text as it was.
    win::SendMessage(f_->Handle(), win::EM_SETSEL, 0, win::MAKELPARAM(2, 2));
    Char(c.c);
    EXPECT_EQ(f_->Text(), c.kept ? "12" + std::string(1, char(c.c)) : "12");
  }
  // Backspace reaches the window and deletes.
  Char('\b');
  EXPECT_EQ(f_->Text(), "1");
}

TEST_F(KeyFilter, TypedTextKeepsASecondSeparatorAndAMinusAnywhere) {
  // The letter is dropped, but the second point is kept. Reading the value ignores that point, so
  // "12.5." still gives 12.5.
  Type("1a2.5.");
  EXPECT_EQ(f_->Text(), "12.5.");
  EXPECT_DOUBLE_EQ(f_->NumericValue(), 12.5);
  f_->SetText("");
  Type("12-3($)");
  EXPECT_EQ(f_->Text(), "12-3");
  EXPECT_DOUBLE_EQ(f_->NumericValue(), -123);
}

TEST_F(KeyFilter, OnKeyPressSeesTheRawCharacterAndTheFilterJudgesWhatItLeaves) {
  std::string seen;
  // The handler swaps x and 7 before the filter looks: the typed x arrives as 7 and is kept, the
  // typed 7 arrives as x and is refused, and the a is refused unchanged.
  f_->OnKeyPress = [&](vcl::TObject*, char& key) {
    seen += key;
    if (key == 'x')
      key = '7';
    else if (key == '7')
      key = 'x';
  };
  Type("x7a");
  EXPECT_EQ(seen, "x7a");
  EXPECT_EQ(f_->Text(), "7");
}

TEST_F(KeyFilter, ACommaDecimalSeparatorIsTypedAndThePointRefused) {
  // The separators change after the field's window exists, so the filter has to look them up at
  // each key. "1.5,2" then loses its point and becomes "15,2".
  rtl::DecimalSeparator = ',';
  rtl::ThousandSeparator = '.';
  Type("1.5,2");
  EXPECT_EQ(f_->Text(), "15,2");
  EXPECT_DOUBLE_EQ(f_->NumericValue(), 15.2);
  other_->SetFocus();
  Pump();
  EXPECT_EQ(f_->Text(), "15,20");
}

TEST_F(KeyFilter, DialogCodeNeverClaimsTabOrAllKeys) {
  const auto code = win::DWORD(win::SendMessage(f_->Handle(), win::WM_GETDLGCODE, 0, 0));
  EXPECT_EQ(code & win::DLGC_WANTALLKEYS, 0u);
  EXPECT_EQ(code & win::DLGC_WANTTAB, 0u);
  // What the multi-line edit window asks for beyond that stays.
  const auto edit_code = win::DWORD(win::CallWindowProc(
      [] {
        // Fetches the edit class's own window procedure, so the same window can be asked without
        // the field's answer in between.
        win::WNDCLASS wc;
        win::GetClassInfo("EDIT", wc);
        return wc.lpfnWndProc;
      }(),
      f_->Handle(), win::WM_GETDLGCODE, 0, 0));
  EXPECT_NE(edit_code & win::DLGC_WANTALLKEYS, 0u) << "the window itself would claim all keys";
  EXPECT_EQ(code, edit_code & ~win::DWORD(win::DLGC_WANTALLKEYS));
}

TEST_F(KeyFilter, TabReturnAndEscapeStayWithTheForm) {
  vcl::TButton* ok = AddButton("OK");
  ok->SetDefault(true);
  vcl::TButton* cancel = AddButton("Cancel");
  cancel->SetTop(50);
  cancel->SetCancel(true);
  int ok_clicks = 0, cancel_clicks = 0;
  ok->OnClick = [&](vcl::TObject*) { ++ok_clicks; };
  cancel->OnClick = [&](vcl::TObject*) { ++cancel_clicks; };

  Type("12");
  Key(win::VK_RETURN, '\r');
  EXPECT_EQ(ok_clicks, 1);
  EXPECT_EQ(f_->Text(), "12") << "no line break in the multi-line window";
  Key(win::VK_ESCAPE, 0x1B);
  EXPECT_EQ(cancel_clicks, 1);
  EXPECT_EQ(f_->Text(), "12");
  // Tab moves on instead of typing, so the field left behind is formatted; Shift+Tab then brings
  // back the plain "12".
  Key(win::VK_TAB, '\t');
  EXPECT_TRUE(other_->Focused());
  EXPECT_EQ(f_->Text(), "12.00");
  Key(win::VK_TAB, '\t', win::MOD_SHIFT);
  EXPECT_TRUE(f_->Focused());
  EXPECT_EQ(f_->Text(), "12");
}

TEST_F(KeyFilter, ReturnWithoutADefaultButtonStillTypesNothing) {
  Type("5");
  // With no button to click, Return must neither add a line break to the multi-line window nor
  // move the focus.
  Key(win::VK_RETURN, '\r');
  EXPECT_EQ(f_->Text(), "5");
  EXPECT_TRUE(f_->Focused());
}

}  // namespace
