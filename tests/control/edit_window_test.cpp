// The amount field's native window: its style, its class, the global memory block it is
// created with (and the instance-handle fall-back), the release of the block with the window,
// the display text it starts with, and what a failed creation leaves behind.
#include <string>
#include <vector>

#include "coinfold_test_support.h"
#include "rtl/exceptions.h"

namespace {

using namespace ctltest;

class EditWindow : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    button_ = AddButton("Button1");  // first in tab order: takes the focus on Show
    f_ = AddField("Amount");
  }
  static win::GlobalAccount Account() { return win::GetGlobalAccount(); }
  vcl::TButton* button_ = nullptr;
  ProbeField* f_ = nullptr;
};

TEST_F(EditWindow, StyleIsRightAlignedMultiLineAndScrollingOnTheBaseStyle) {
  ProbeField* read_only = AddField("Balance");
  read_only->SetReadOnly(true);
  Show();
  const win::DWORD expected = win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_TABSTOP |
                              win::WS_BORDER | win::ES_AUTOHSCROLL | win::ES_AUTOVSCROLL |
                              win::ES_MULTILINE | win::ES_RIGHT;
  const auto style = [](TCoinfold* f) {
    return win::DWORD(win::GetWindowLongPtr(f->Handle(), win::GWL_STYLE)) & ~win::WS_VISIBLE;
  };
  EXPECT_EQ(style(f_), expected);
  EXPECT_EQ(style(read_only), expected | win::ES_READONLY);
  EXPECT_EQ(win::GetWindowLongPtr(f_->Handle(), win::GWL_EXSTYLE), 0);
  EXPECT_EQ(win::GetClassName(f_->Handle()), "TCoinfold");
  EXPECT_TRUE(win::IsWindowVisible(f_->Handle()));
}

TEST_F(EditWindow, EachWindowOwnsOneBlockReleasedWithIt) {
  const win::GlobalAccount before = Account();
  Show();
  const win::HGLOBAL first = f_->EditDataBlock();
  ASSERT_NE(first, 0);
  ASSERT_NE(first, win::kApplicationInstance);
  EXPECT_EQ(win::GetWindowLongPtr(f_->Handle(), win::GWL_HINSTANCE), first);
  EXPECT_EQ(win::GlobalSize(first), 256u);
  EXPECT_EQ(Account().live, before.live + 1);

  f_->DestroyHandle();
  EXPECT_EQ(Account().freed, before.freed + 1);
  EXPECT_EQ(Account().live, before.live);
  EXPECT_EQ(f_->EditDataBlock(), first) << "the field keeps the old handle";

  f_->HandleNeeded();
  EXPECT_EQ(Account().allocated, before.allocated + 2);
  EXPECT_EQ(win::GetWindowLongPtr(f_->Handle(), win::GWL_HINSTANCE), f_->EditDataBlock());
  f_->DestroyHandle();
  EXPECT_EQ(Account().freed, before.freed + 2);
  EXPECT_EQ(Account().live, before.live);
}

TEST_F(EditWindow, RecreatingTheWindowForANewStyleSwapsTheBlockAndKeepsTheText) {
  f_->SetText("-1234.5");
  Show();
  const win::GlobalAccount before = Account();
  f_->SetBorderStyle(vcl::TBorderStyle::bsNone);
  ASSERT_TRUE(f_->HandleAllocated());
  EXPECT_EQ(Account().allocated, before.allocated + 1);
  EXPECT_EQ(Account().freed, before.freed + 1);
  EXPECT_EQ(Account().live, before.live);
  EXPECT_EQ(f_->Text(), "(1234.50)");
  EXPECT_EQ(win::GetWindowLongPtr(f_->Handle(), win::GWL_STYLE) & win::WS_BORDER, 0);
}

TEST_F(EditWindow, WithoutMemoryTheWindowGetsTheInstanceHandleWhichIsNeverFreed) {
  win::FailGlobalAlloc(1);
  Show();
  ASSERT_TRUE(f_->HandleAllocated());
  EXPECT_EQ(f_->EditDataBlock(), win::kApplicationInstance);
  EXPECT_EQ(win::GetWindowLongPtr(f_->Handle(), win::GWL_HINSTANCE), win::kApplicationInstance);
  const win::GlobalAccount before = Account();
  EXPECT_EQ(before.failed, 1);
  f_->DestroyHandle();
  EXPECT_EQ(Account().freed, before.freed);
  // The next window gets a block of its own again.
  f_->HandleNeeded();
  EXPECT_NE(f_->EditDataBlock(), win::kApplicationInstance);
  EXPECT_EQ(win::GlobalSize(f_->EditDataBlock()), 256u);
}

TEST_F(EditWindow, NewWindowStartsWithDisplayTextThroughTheRuleWithoutOnChange) {
  f_->SetFormat("(0.00)");
  f_->SetText("5");
  ASSERT_EQ(f_->Text(), "(5.00)");
  f_->changes = 0;
  Show();
  // The creation's WM_SETTEXT passed "(5.00)" through the text-assignment rule once more.
  EXPECT_EQ(WindowText(f_), "-(5.00)");
  EXPECT_EQ(f_->changes, 0);
  EXPECT_EQ(f_->Font().Color(), vcl::clRed);
}

TEST_F(EditWindow, FailedCreationIsReportedByTheClassLibraryAndLeavesNoBlock) {
  form_->HandleNeeded();
  const win::GlobalAccount before = Account();
  win::FailWindowCreation(1);
  try {
    f_->HandleNeeded();
    FAIL() << "no error raised";
  } catch (const rtl::EOutOfResources& e) {
    EXPECT_STREQ(e.what(), "Error creating window");
  }
  EXPECT_FALSE(f_->HandleAllocated());
  EXPECT_EQ(Account().allocated, before.allocated + 1);
  EXPECT_EQ(Account().live, before.live) << "the block of a window that never was is freed";
  EXPECT_EQ(f_->Text(), "0.00");
  // A later attempt succeeds.
  f_->HandleNeeded();
  EXPECT_TRUE(f_->HandleAllocated());
  EXPECT_EQ(WindowText(f_), "0.00");
}

// The text a program puts into the window (a paste keeps only its first line, the field
// showing one).
TEST_F(EditWindow, WindowTextBeyondTheLimitAndLineBreaksAreReadThroughTheRules) {
  Show();
  f_->SetFocus();
  Pump();
  const std::string text = "12\r\n34" + std::string(300, '5') + "-";
  win::SendMessage(f_->Handle(), win::EM_REPLACESEL, 0, reinterpret_cast<win::LPARAM>(text.c_str()));
  Pump();
  EXPECT_GT(WindowText(f_).size(), 255u) << "the window holds more than the control reads";
  EXPECT_EQ(f_->Text().size(), 255u);
  EXPECT_GT(f_->NumericValue(), 0) << "the minus past 255 characters is not read";
  button_->SetFocus();
  Pump();
  EXPECT_EQ(WindowText(f_).find_first_of("\r\n"), std::string::npos);
  EXPECT_GT(f_->NumericValue(), 0);
}

}  // namespace

namespace {

using namespace ctltest;

class EditWindowInHandler : public FieldTest {};

TEST_F(EditWindowInHandler, CreationFailureInAHandlerIsShownByTheApplicationAndTheLoopGoesOn) {
  vcl::TButton* button = AddButton("Button1");
  Show();
  std::vector<std::string> boxes;
  win::SetMessageBoxObserver([&](const std::string& caption, const std::string& text) {
    boxes.push_back(caption + "|" + text);
  });
  auto* late = new ProbeField(form_);
  late->SetName("Late");
  button->OnClick = [&](vcl::TObject*) {
    win::FailWindowCreation(1);
    late->SetParent(form_);  // the form is showing: the field's window is made now
  };
  // The box waits for a key; Return dismisses it.
  display_.QueueInput([] {
    win::InputKeyDown(win::VK_RETURN, 0, '\r');
    win::InputKeyUp(win::VK_RETURN, 0);
  });
  button->SetFocus();
  Key(win::VK_SPACE, ' ');
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], vcl::Application->Title() + "|Error creating window.");
  EXPECT_FALSE(late->HandleAllocated());
  // The loop goes on: the next click makes the window.
  button->OnClick = [&](vcl::TObject*) { late->HandleNeeded(); };
  Key(win::VK_SPACE, ' ');
  EXPECT_TRUE(late->HandleAllocated());
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
