// The sample's main window built in-process, for what a script cannot see: the order in which
// loading sets the fields and runs the handlers, the global Form1 during loading, the centring
// arithmetic, and listing values cut to 255 characters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/offscreen.h"
#include "rtl/locale.h"
#include "sample/Unit1.h"
#include "vcl/vcl.h"
#include "win/win.h"

namespace {

class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override { UseScreen(640, 480); }
  void TearDown() override {
    vcl::SetEventTracer({});
    vcl::Application->Reset();
    Form1 = nullptr;
    win::ResetWindowSystem();
  }
  void UseScreen(int width, int height) {
    win::ResetWindowSystem();
    display_ = std::make_unique<display::OffscreenDisplay>(width, height, 120);
    win::SetDisplay(display_.get());
    rtl::DecimalSeparator = '.';
    rtl::ThousandSeparator = ',';
  }
  void CreateAndShow() {
    vcl::Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    Form1->Show();
    vcl::Application->ProcessMessages();
  }

  std::unique_ptr<display::OffscreenDisplay> display_;
};

std::string TextOf(vcl::TControl* control) {
  return control ? control->Text() : "-";
}

TEST_F(Form1Test, LoadingSetsTheFieldsThenRunsTheHandlersThenFormCreateOverwritesAll) {
  // Every change event of a named field and OnCreate, with whether a handler was attached and
  // the three texts at that moment.
  std::vector<std::string> log;
  bool form1_set_whenever_a_handler_ran = true;
  vcl::SetEventTracer([&](const vcl::TComponent& sender, const char* event) {
    const std::string name = sender.Name();
    const std::string ev = event;
    if (ev == "OnCreate") {
      log.push_back(name + ".OnCreate");
      return;
    }
    if (ev != "OnChange" || name.rfind("Coinfold", 0) != 0) return;
    const auto& edit = dynamic_cast<const vcl::TCustomEdit&>(sender);
    const bool bound = static_cast<bool>(edit.OnChange);
    if (bound && Form1 != sender.Owner()) form1_set_whenever_a_handler_ran = false;
    TForm1* form = static_cast<TForm1*>(sender.Owner());
    log.push_back(name + (bound ? " handled " : " unhandled ") + TextOf(form->Coinfold1) + "|" +
                  TextOf(form->Coinfold2) + "|" + TextOf(form->Coinfold3));
  });
  vcl::Application->CreateForm(Form1);
  ASSERT_NE(Form1, nullptr);
  const std::vector<std::string> expected = {
      // Reading: each Text entry leaves its digit; OnChange is read after Text.
      "Coinfold1 unhandled 1.00|-|-", "Coinfold2 unhandled 1.00|2.00|-",
      "Coinfold3 unhandled 1.00|2.00|$0.00",  // the pattern entry reformats the zero
      "Coinfold3 unhandled 1.00|2.00|$3.00",
      // Loading complete, field by field: each assigns "0" and the handlers already run.
      "Coinfold1 handled 0.00|2.00|$3.00", "Coinfold3 handled 0.00|2.00|$2.00",
      "Coinfold2 handled 0.00|0.00|$2.00", "Coinfold3 handled 0.00|0.00|$0.00",
      "Coinfold3 handled 0.00|0.00|$0.00",  // "0" differs from "$0.00"
      "Form1.OnCreate", "Coinfold1 handled 1,548.65|0.00|$0.00",
      "Coinfold3 handled 1,548.65|0.00|$1,548.65", "Coinfold2 handled 1,548.65|(578.32)|$1,548.65",
      "Coinfold3 handled 1,548.65|(578.32)|$970.33",
      "Coinfold3 handled 1,548.65|(578.32)|$970.33",  // FormCreate assigns the sum once more
  };
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(form1_set_whenever_a_handler_ran);
  EXPECT_EQ(Form1->Label4->Caption(), "");
  EXPECT_EQ(Form1->ListBox1->Items().Count(), 0);
  EXPECT_FALSE(Form1->Coinfold1->HandleAllocated()) << "the fields' windows wait for Show";
  EXPECT_TRUE(Form1->ListBox1->HandleAllocated()) << "clearing the list needed its window";
}

TEST_F(Form1Test, FirstShownStateHasTheFocusOnButton1AndTheValuesInTheirColours) {
  CreateAndShow();
  EXPECT_EQ(Form1->FocusedControl(), Form1->Button1);
  EXPECT_EQ(Form1->Coinfold1->Text(), "1,548.65");
  EXPECT_EQ(Form1->Coinfold1->Font().Color(), vcl::clBlack);
  EXPECT_EQ(Form1->Coinfold2->Text(), "(578.32)");
  EXPECT_EQ(Form1->Coinfold2->Font().Color(), vcl::clRed);
  EXPECT_EQ(Form1->Coinfold3->Text(), "$970.33");
  EXPECT_EQ(Form1->Coinfold3->Font().Color(), vcl::clBlack);
  EXPECT_TRUE(Form1->Coinfold3->ReadOnly());
  EXPECT_EQ(Form1->Caption(), "Coinfold Cumstom Component Sample");
  EXPECT_EQ(Form1->Label4->Color(), vcl::clBlue);
  EXPECT_EQ(Form1->Label4->Font().Color(), vcl::clWhite);
  EXPECT_EQ(Form1->ListBox1->Font().Name(), "Courier New");
  ASSERT_FALSE(Form1->Icon().Empty());
  // The white band with the dollar sign across the middle of the icon.
  EXPECT_EQ(Form1->Icon().PixelIndex(0, 10), 15);
  EXPECT_EQ(Form1->Icon().PixelIndex(12, 12), 0);
}

TEST_F(Form1Test, CentringTruncatesEachHalfOnItsOwn) {
  CreateAndShow();
  EXPECT_EQ(Form1->Left(), 15);
  EXPECT_EQ(Form1->Top(), 52) << "240 - 188, not (480 - 377) / 2 = 51";
  TearDown();

  UseScreen(1024, 768);
  CreateAndShow();
  Form1->SetWidth(611);
  Form1->FormCreate(Form1);
  EXPECT_EQ(Form1->Left(), 207) << "512 - 305, not (1024 - 611) / 2 = 206";
  EXPECT_EQ(Form1->Top(), 196);
}

TEST_F(Form1Test, ListingCutsEachItemTo255Characters) {
  CreateAndShow();
  Form1->Coinfold1->SetFormat(std::string(300, '0'));
  Form1->Button1Click(Form1->Button1);
  const vcl::TStrings& items = Form1->ListBox1->Items();
  ASSERT_EQ(items.Count(), 5);
  EXPECT_EQ(items[2], "   Format                 " + std::string(229, '0'));
  // While it has the focus the field holds what it was given: here 300 digits.
  Form1->Coinfold1->SetFocus();
  vcl::Application->ProcessMessages();
  Form1->Coinfold1->SetText(std::string(300, '7'));
  Form1->Button1Click(Form1->Button1);
  ASSERT_EQ(items.Count(), 5);
  EXPECT_EQ(items[4], "   Text                   " + std::string(229, '7'));
  EXPECT_EQ(Form1->Label4->Caption(), "Amount - Coinfold1");
}

TEST_F(Form1Test, ListingShowsTheColourTextsOfAnyColour) {
  CreateAndShow();
  Form1->Coinfold2->SetColorNegative(0x123456);
  Form1->Coinfold2->SetColorPositive(-22);
  Form1->Button2Click(Form1->Button2);
  const vcl::TStrings& items = Form1->ListBox1->Items();
  ASSERT_EQ(items.Count(), 5);
  EXPECT_EQ(items[0], "   ColorNegative          $00123456");
  EXPECT_EQ(items[1], "   ColorPositive          $FFFFFFEA");
  EXPECT_EQ(items[3], "   NumericValue           -578.32");
  EXPECT_EQ(Form1->Label4->Caption(), "Discount - Coinfold2");
}

}  // namespace

namespace {

// What a screen reader is told of each control, asked of the windows as a display asks.
TEST_F(Form1Test, AccessibleFactsNameEachControlByWhatStandsForIt) {
  CreateAndShow();
  using win::AccessibleRole;
  struct Expected {
    vcl::TWinControl* control;
    AccessibleRole role;
    std::string name;
    vcl::TWinControl* labelled_by;
    bool read_only;
    std::string description;
  };
  const std::vector<Expected> cases = {
      {Form1, AccessibleRole::Frame, "Coinfold Cumstom Component Sample", nullptr, false, ""},
      {Form1->Label1, AccessibleRole::Label, "Amount", nullptr, false, ""},
      {Form1->Coinfold1, AccessibleRole::Entry, "Amount", Form1->Label1, false, "1548.65"},
      {Form1->Coinfold2, AccessibleRole::Entry, "Discount", Form1->Label2, false,
       "-578.32, negative"},
      {Form1->Coinfold3, AccessibleRole::Entry, "Balance", Form1->Label3, true, "970.33"},
      {Form1->Button2, AccessibleRole::PushButton, "Show Properties", nullptr, false, ""},
      // The banner over the list names it; it is empty until a button fills the listing.
      {Form1->ListBox1, AccessibleRole::List, "", Form1->Label4, false, ""},
  };
  for (const Expected& e : cases) {
    const win::AccessibleFacts f = win::GetAccessibleFacts(e.control->Handle());
    SCOPED_TRACE(e.control->Name());
    EXPECT_EQ(f.role, e.role);
    EXPECT_EQ(f.name, e.name);
    EXPECT_EQ(f.labelled_by, e.labelled_by ? e.labelled_by->Handle() : 0);
    EXPECT_EQ(f.read_only, e.read_only);
    EXPECT_EQ(f.description, e.description);
  }
  EXPECT_DOUBLE_EQ(win::GetAccessibleFacts(Form1->Coinfold2->Handle()).value, -578.32);
  EXPECT_FALSE(win::GetAccessibleFacts(Form1->Button1->Handle()).has_value);

  Form1->Button1Click(Form1->Button1);
  const win::AccessibleFacts list = win::GetAccessibleFacts(Form1->ListBox1->Handle());
  EXPECT_EQ(list.name, "Amount - Coinfold1");
  EXPECT_EQ(list.labelled_by, Form1->Label4->Handle());
}

TEST_F(Form1Test, ALabelsFocusControlNamesThatControlWherePlacesWouldNot) {
  CreateAndShow();
  Form1->Label3->SetFocusControl(Form1->Coinfold1);
  EXPECT_EQ(win::GetAccessibleFacts(Form1->Coinfold1->Handle()).name, "Balance");
  // Balance keeps the label on its left.
  EXPECT_EQ(win::GetAccessibleFacts(Form1->Coinfold3->Handle()).name, "Balance");
  EXPECT_EQ(win::GetAccessibleFacts(Form1->Coinfold2->Handle()).name, "Discount");
}

}  // namespace
