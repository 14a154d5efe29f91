// The Text setter (compare, then WM_SETTEXT, then one OnChange), user edits, and the text a
// control keeps while it has no window.
#include <cstring>

#include "vcl_test_support.h"

namespace vcltest {
namespace {

using namespace vcl;

// An edit that logs what reaches its WndProc and creates its window the way the amount field
// does: empty window name, then WM_SETTEXT with the caption.
class TProbeEdit : public TEdit {
 public:
  using TEdit::TEdit;
  std::vector<std::string>* log = nullptr;

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg == win::WM_SETTEXT && log)
      log->push_back(std::string("WM_SETTEXT ") + reinterpret_cast<const char*>(m.LParam) +
                     (HandleAllocated() ? " (window)" : " (no window)"));
    TEdit::WndProc(m);
  }
  void CreateWindowHandle(const TCreateParams& p) override {
    SetWindowHandle(win::CreateWindowEx(p.ExStyle, p.WinClassName.c_str(), "", p.Style, p.X, p.Y,
                                        p.Width, p.Height, p.WndParent, 0,
                                        win::kApplicationInstance, p.Param));
    win::SendMessage(Handle(), win::WM_SETTEXT, 0,
                     reinterpret_cast<win::LPARAM>(p.Caption.c_str()));
  }
};

class TextTest : public VclTest {
 protected:
  TProbeEdit* MakeProbe(TForm& form, std::vector<std::string>& log) {
    auto* e = new TProbeEdit(&form);
    e->SetName("Probe");
    e->SetParent(&form);
    e->log = &log;
    e->OnChange = [&log](TObject*) { log.push_back("OnChange"); };
    return e;
  }
};

TEST_F(TextTest, SetterComparesThenSendsThenNotifiesWithAndWithoutWindow) {
  auto* form = new TForm(Application);
  std::vector<std::string> log;
  TProbeEdit* edit = MakeProbe(*form, log);

  edit->SetText("abc");  // no window yet: the control keeps the text
  EXPECT_EQ(log, (std::vector<std::string>{"WM_SETTEXT abc (no window)", "OnChange"}));
  EXPECT_FALSE(edit->HandleAllocated());
  EXPECT_EQ(edit->Text(), "abc");

  log.clear();
  edit->SetText("abc");  // the same bytes: nothing at all
  EXPECT_TRUE(log.empty());

  form->Show();
  ASSERT_TRUE(edit->HandleAllocated());
  // The window is attached before its first message, so the creation-time WM_SETTEXT
  // reaches the object; it fires no OnChange.
  EXPECT_EQ(log, (std::vector<std::string>{"WM_SETTEXT abc (window)"}));
  EXPECT_EQ(win::GetWindowTextDirect(edit->Handle()), "abc");

  log.clear();
  edit->SetText("abd");
  EXPECT_EQ(log, (std::vector<std::string>{"WM_SETTEXT abd (window)", "OnChange"}));
  EXPECT_EQ(win::GetWindowTextDirect(edit->Handle()), "abd");
}

TEST_F(TextTest, GetterReadsAtMost255Characters) {
  auto* form = new TForm(Application);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  const std::string long_text(300, '7');
  edit->SetText(long_text);
  EXPECT_EQ(edit->Text(), std::string(255, '7'));
  form->Show();
  EXPECT_EQ(win::GetWindowTextDirect(edit->Handle()), long_text);  // the window holds it all
  EXPECT_EQ(edit->Text(), std::string(255, '7'));
  // A 255-character prefix compares equal to the current (cut) text: no change.
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetText(std::string(255, '7'));
  EXPECT_EQ(changes, 0);
}

TEST_F(TextTest, EveryUserEditFiresOnChangeOnce) {
  TDemoForm* form = ShowDemoForm();
  form->Edit1->SetFocus();
  Pump();
  form->log.clear();
  Key(win::VK_END);
  Type("ab");
  Key(win::VK_BACK, 0, 8);
  EXPECT_EQ(form->Edit1->Text(), "onea");
  EXPECT_EQ(form->log, (std::vector<std::string>{"change Edit1", "change Edit1", "change Edit1"}));
  // Keys that change nothing fire nothing.
  form->log.clear();
  Key(win::VK_LEFT);
  EXPECT_TRUE(form->log.empty());
}

TEST_F(TextTest, WindowTextSurvivesRecreation) {
  TDemoForm* form = ShowDemoForm();
  form->Edit2->SetText("kept");
  form->Edit2->SetReadOnly(true);
  form->Edit2->SetBorderStyle(TBorderStyle::bsNone);  // needs a new window
  ASSERT_TRUE(form->Edit2->HandleAllocated());
  EXPECT_EQ(win::GetWindowTextDirect(form->Edit2->Handle()), "kept");
  const auto style = win::GetWindowLongPtr(form->Edit2->Handle(), win::GWL_STYLE);
  EXPECT_FALSE(style & win::WS_BORDER);
  EXPECT_TRUE(style & win::ES_READONLY);
}

}  // namespace
}  // namespace vcltest
