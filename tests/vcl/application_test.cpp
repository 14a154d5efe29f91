// The application object: its exception handler, the end of the loop, window failures.
#include "vcl_test_support.h"

namespace vcltest {
namespace {

using namespace vcl;
using Events = std::vector<std::string>;

class ApplicationTest : public VclTest {
 protected:
  // The next message box will be dismissed with Return.
  void DismissNextBox() {
    display_->QueueInput([] {
      win::InputKeyDown(win::VK_RETURN, 0, '\r');
      win::InputKeyUp(win::VK_RETURN, 0);
    });
  }
};

TEST_F(ApplicationTest, ExceptionFromAHandlerIsShownAndTheLoopGoesOn) {
  Application->SetTitle("Demo App");
  TDemoForm* form = ShowDemoForm();
  form->OkButton->OnClick = [](TObject*) {
    throw rtl::EConvertError("'abc' is not a valid floating point value");
  };
  DismissNextBox();
  Key(win::VK_RETURN, 0, '\r');  // clicks the default button
  EXPECT_EQ(boxes_, (Events{"Demo App|'abc' is not a valid floating point value."}));
  EXPECT_FALSE(Application->Terminated());
  // Input still works afterwards.
  Key(win::VK_END);
  Type("z");
  EXPECT_EQ(form->Edit2->Text(), "twoz");
}

TEST_F(ApplicationTest, ExceptionInsideAWindowMessageIsCaughtThere) {
  TDemoForm* form = ShowDemoForm();
  form->Edit2->OnChange = [](TObject*) { throw rtl::Exception("Change failed"); };
  DismissNextBox();
  Key(win::VK_END);
  Type("q");
  EXPECT_EQ(boxes_, (Events{"Coinfold|Change failed."}));
  EXPECT_EQ(form->Edit2->Text(), "twoq");  // the edit window finished its own work
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsRunWithZeroAndRunsExitHooks) {
  TDemoForm* form = CreateDemoForm();
  int hooks = 0;
  bool shown_at_exit = false;
  Application->AddExitHook([&] {
    ++hooks;
    shown_at_exit = form->Showing();
  });
  display_->QueueInput([form] { win::InputClose(form->Handle()); });
  display_->QueueInput([] { ADD_FAILURE() << "input after close"; });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_EQ(hooks, 1);
  EXPECT_TRUE(shown_at_exit);  // Run showed the main form; it stays until the program ends
}

TEST_F(ApplicationTest, RunEndsWhenTheInputRunsOut) {
  TDemoForm* form = CreateDemoForm();
  int polls = 0;
  Application->AddInputSource([&] {
    if (++polls > 1) return false;
    win::InputKeyDown('K', 0, 'k');
    win::InputKeyUp('K', 0);
    return true;
  });
  EXPECT_EQ(Application->Run(), 0);
  // The focused single-line edit selected all its text on arrival, so the key replaced it.
  EXPECT_EQ(form->Edit2->Text(), "k");
}

TEST_F(ApplicationTest, FailedWindowCreationRaisesOutOfResources) {
  auto* form = new TForm(Application);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  form->HandleNeeded();
  win::FailWindowCreation(1);
  try {
    edit->HandleNeeded();
    FAIL() << "no exception";
  } catch (const rtl::EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Error creating window");
  }
  EXPECT_FALSE(edit->HandleAllocated());
  edit->HandleNeeded();  // the next attempt works
  EXPECT_TRUE(edit->HandleAllocated());
}

TEST_F(ApplicationTest, ShowingFailsInRunAreReportedAndTheLoopRuns) {
  TDemoForm* form = CreateDemoForm();
  win::FailWindowCreation(2);  // the form's window works, the first control's does not
  DismissNextBox();
  // While the loop runs, the form and its other controls are on the screen: a person can still
  // see and close the window.
  bool form_shown = false, others_shown = false;
  win::AddInputSource([&] {
    form_shown = win::IsWindowVisible(form->Handle());
    others_shown =
        form->ListBox1->HandleAllocated() && win::IsWindowVisible(form->ListBox1->Handle());
    return false;
  });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_EQ(boxes_, (Events{"Coinfold|Error creating window."}));
  EXPECT_TRUE(form_shown);
  EXPECT_TRUE(others_shown);
}

class TThrowingForm : public TForm {
  VCL_CLASS_INFO()

 public:
  using TForm::TForm;
  void FormCreate(TObject*) { throw rtl::EOutOfResources("Error creating window"); }
};

const TClassInfo& TThrowingForm::StaticClassInfo() {
  static const TClassInfo info = ClassBuilder<TThrowingForm, TForm>("TThrowingForm")
                                     .Method("FormCreate", &TThrowingForm::FormCreate)
                                     .Build();
  return info;
}

TEST_F(ApplicationTest, AFailureWhileBuildingTheFormIsShownAndEndsTheProgram) {
  RegisterFormResource("TTHROWINGFORM", "object F: TThrowingForm\n OnCreate = FormCreate\nend");
  TThrowingForm* form = nullptr;
  testing::internal::CaptureStderr();
  Application->CreateForm(form);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(boxes_, (Events{"Coinfold|Error creating window."}));
  EXPECT_EQ(Application->Run(), TApplication::kCreateErrorExitCode);
}

// An edit that notes WM_NCDESTROY, the last message of its window.
class TNcProbe : public TEdit {
 public:
  using TEdit::TEdit;
  int* destroyed = nullptr;

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg == win::WM_NCDESTROY && destroyed) ++*destroyed;
    TEdit::WndProc(m);
  }
};

TEST_F(ApplicationTest, WindowDestructionReachesTheDerivedWndProc) {
  auto* form = new TForm(Application);
  int destroyed = 0;
  auto* a = new TNcProbe(form);
  a->SetParent(form);
  a->destroyed = &destroyed;
  auto* b = new TNcProbe(form);
  b->SetParent(form);
  b->destroyed = &destroyed;
  form->Show();
  ASSERT_TRUE(a->HandleAllocated() && b->HandleAllocated());
  a->Free();  // the control itself
  EXPECT_EQ(destroyed, 1);
  form->Free();  // the control with its form
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(Application->ComponentCount(), 0);
}

}  // namespace
}  // namespace vcltest
