// Focus processing, key presses and the dialog keys of a form.
#include "vcl_test_support.h"

namespace vcltest {
namespace {

using namespace vcl;
using Events = std::vector<std::string>;

class FocusKeysTest : public VclTest {};

TEST_F(FocusKeysTest, FirstControlInTabOrderGetsTheFocusOnShow) {
  TDemoForm* form = CreateDemoForm();
  // Creating the form already records events, such as DemoForm.OnCreate; clearing them leaves just
  // what Show causes.
  events_.clear();
  form->Show();
  EXPECT_TRUE(form->Edit2->Focused());  // TabOrder 0, although created second
  EXPECT_EQ(form->ActiveControl(), form->Edit2);
  EXPECT_EQ(events_, (Events{"Edit2.OnEnter"}));
}

TEST_F(FocusKeysTest, OldControlExitsAfterTheNewOneHasTheFocus) {
  TDemoForm* form = ShowDemoForm();
  bool new_one_focused_at_exit = false;
  // The test's own handler takes the OnExit slot, yet events_ still lists Edit2.OnExit, so the
  // recording does not depend on what is assigned there.
  form->Edit2->OnExit = [&](TObject*) { new_one_focused_at_exit = form->Edit3->Focused(); };
  form->Edit3->SetFocus();
  EXPECT_TRUE(new_one_focused_at_exit);
  EXPECT_EQ(events_, (Events{"Edit2.OnExit", "Edit3.OnEnter"}));
}

TEST_F(FocusKeysTest, SwitchingToAnotherApplicationAndBackRunsNeither) {
  TDemoForm* form = ShowDemoForm();
  // False takes the activation away and true gives it back. Pumping after each lets the form
  // handle the loss before the return arrives.
  win::InputActivateApp(form->Handle(), false);
  Pump();
  win::InputActivateApp(form->Handle(), true);
  Pump();
  EXPECT_TRUE(form->Edit2->Focused());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(events_.empty()) << events_.front();
}

TEST_F(FocusKeysTest, ClickingAButtonMovesTheFocusBeforeOnClick) {
  TDemoForm* form = ShowDemoForm();
  bool button_focused_at_click = false;
  form->CancelButton->OnClick = [&](TObject*) {
    // Read inside the handler, because a check after the click could not tell whether the focus
    // moved before or after OnClick.
    button_focused_at_click = form->CancelButton->Focused();
  };
  Click(*form, *form->CancelButton);
  EXPECT_TRUE(button_focused_at_click);
  EXPECT_EQ(events_, (Events{"Edit2.OnExit", "CancelButton.OnEnter", "CancelButton.OnClick"}));
}

TEST_F(FocusKeysTest, KeyPressRunsBeforeTheWindowAndCanChangeOrDiscard) {
  TDemoForm* form = ShowDemoForm();
  form->Edit1->SetFocus();
  form->Edit1->SetText("");
  std::string window_text_at_keypress;
  // This replaces the handler named in the description, so it has to call EditKeyPress itself to
  // keep the key changes.
  form->Edit1->OnKeyPress = [&](TObject* sender, char& key) {
    window_text_at_keypress = win::GetWindowTextDirect(form->Edit1->Handle());
    form->EditKeyPress(sender, key);
  };
  Type("1");
  EXPECT_EQ(window_text_at_keypress, "");  // the character was not in the window yet
  // After "1", the x turns into 7, the ! is dropped and the 2 passes unchanged, which gives "172".
  Type("x!2");
  EXPECT_EQ(form->Edit1->Text(), "172");
}

TEST_F(FocusKeysTest, TabAndShiftTabFollowTabOrderAndWrap) {
  TDemoForm* form = ShowDemoForm();
  std::vector<std::string> visited;
  // Six controls take part, so the sixth Tab returns to Edit2, where the focus began.
  for (int i = 0; i < 6; ++i) {
    Key(win::VK_TAB, 0, '\t');
    visited.push_back(form->ActiveControl()->Name());
  }
  EXPECT_EQ(visited, (Events{"OkButton", "Edit1", "Edit3", "CancelButton", "ListBox1", "Edit2"}));
  // From Edit2, first in the order, going backwards wraps to ListBox1, the last.
  Key(win::VK_TAB, win::MOD_SHIFT, 0);
  EXPECT_EQ(form->ActiveControl(), form->ListBox1);
  EXPECT_TRUE(form->ListBox1->Focused());
  // Tab typed nothing into the edits it passed.
  EXPECT_EQ(form->Edit1->Text(), "one");
  EXPECT_EQ(form->Edit2->Text(), "two");
}

TEST_F(FocusKeysTest, TabSkipsDisabledHiddenAndNonTabStopControls) {
  TDemoForm* form = ShowDemoForm();
  // Tab orders 1, 2 and 3 are each taken out by a different means, so from Edit2 at 0 the next
  // stop is CancelButton at 4.
  form->OkButton->SetEnabled(false);
  form->Edit1->SetVisible(false);
  form->Edit3->SetTabStop(false);
  Key(win::VK_TAB, 0, '\t');
  EXPECT_EQ(form->ActiveControl(), form->CancelButton);
}

TEST_F(FocusKeysTest, ReturnClicksTheDefaultButtonAndEscapeTheCancelButton) {
  TDemoForm* form = ShowDemoForm();
  // The focus is on Edit2, an edit, so the button is found by its Default property and not by
  // focus.
  Key(win::VK_RETURN, 0, '\r');
  Key(win::VK_ESCAPE, 0, 27);
  EXPECT_EQ(form->log, (Events{"click OkButton", "click CancelButton"}));
  EXPECT_EQ(form->Edit2->Text(), "two");  // neither key typed anything
  // Return on a focused button clicks that button.
  form->log.clear();
  form->CancelButton->SetFocus();
  Key(win::VK_RETURN, 0, '\r');
  EXPECT_EQ(form->log, (Events{"click CancelButton"}));
}

// An edit that claims Tab and every key through WM_GETDLGCODE.
class TGreedyEdit : public TEdit {
 public:
  using TEdit::TEdit;

 protected:
  // The base class answers first and the two flags are added to its result, so whatever TEdit
  // claims for itself is kept.
  void WndProc(TMessage& m) override {
    TEdit::WndProc(m);
    if (m.Msg == win::WM_GETDLGCODE) m.Result |= win::DLGC_WANTTAB | win::DLGC_WANTALLKEYS;
  }
};

TEST_F(FocusKeysTest, KeysTheFocusedWindowClaimsAreNotDialogKeys) {
  auto* form = new TForm(Application);
  auto* greedy = new TGreedyEdit(form);
  greedy->SetParent(form);
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetTop(40);
  auto* ok = new TButton(form);
  ok->SetParent(form);
  ok->SetTop(80);
  ok->SetDefault(true);
  int clicks = 0;
  ok->OnClick = [&](TObject*) { ++clicks; };
  std::vector<int> typed;
  greedy->OnKeyPress = [&](TObject*, char& key) { typed.push_back(key); };
  form->Show();
  ASSERT_TRUE(greedy->Focused());
  // With a plain edit this Tab would move the focus, and the Return below would click ok. Here the
  // first leaves the focus alone and the second leaves clicks at 0.
  Key(win::VK_TAB, 0, '\t');
  EXPECT_TRUE(greedy->Focused());
  Key(win::VK_RETURN, 0, '\r');
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(typed, (std::vector<int>{'\t', '\r'}));  // both reached the window as characters
  // A plain single-line edit claims neither: Return goes to the default button.
  other->SetFocus();
  Key(win::VK_RETURN, 0, '\r');
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(other->Text(), "");
}

TEST_F(FocusKeysTest, ReturnWithoutDefaultButtonReachesTheWindow) {
  auto* form = new TForm(Application);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  std::vector<int> keys;
  edit->OnKeyPress = [&](TObject*, char& key) { keys.push_back(key); };
  form->Show();
  // With no default button to click, the form lets the key through and the edit sees it as the
  // character '\r'.
  Key(win::VK_RETURN, 0, '\r');
  EXPECT_EQ(keys, (std::vector<int>{'\r'}));
}

}  // namespace
}  // namespace vcltest
