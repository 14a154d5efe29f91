// Reading form descriptions: what ends up set, the load order, and malformed descriptions.
#include <gmock/gmock.h>

#include "vcl_test_support.h"

namespace vcltest {
namespace {

using namespace vcl;
using Events = std::vector<std::string>;
using ::testing::HasSubstr;

// An edit that reports its property assignments and its Loaded call to a shared log, noting
// whether csLoading was set at the time.
std::vector<std::string>* g_probe_log = nullptr;

class TLoadProbe : public TEdit {
  VCL_CLASS_INFO()

 public:
  using TEdit::TEdit;
  int Level() const { return level_; }
  // The name is part of the entry, so it must already be set when properties are assigned;
  // "P1.Level=1 loading" in the load order test relies on that.
  void SetLevel(int v) {
    level_ = v;
    g_probe_log->push_back(Name() + ".Level=" + std::to_string(v) +
                           (HasState(csLoading) ? " loading" : ""));
  }

 protected:
  // The entry is written before the base class runs, so it shows csLoading as it was when the call
  // arrived.
  void Loaded() override {
    g_probe_log->push_back(Name() + ".Loaded" + (HasState(csLoading) ? " loading" : ""));
    TEdit::Loaded();
  }

 private:
  int level_ = 0;
};

const TClassInfo& TLoadProbe::StaticClassInfo() {
  // Level is published with its setter, so an assignment in a description passes through SetLevel
  // and leaves a log entry.
  static const TClassInfo info = ClassBuilder<TLoadProbe, TEdit>("TLoadProbe")
                                     .Integer("Level", &TLoadProbe::Level, &TLoadProbe::SetLevel)
                                     .Build();
  return info;
}

class TProbeForm : public TForm {
  VCL_CLASS_INFO()

 public:
  using TForm::TForm;
  // Both fields start null and are filled while the description is read, which is how P1Change can
  // tell whether P2 existed when it ran.
  TLoadProbe* P1 = nullptr;
  TLoadProbe* P2 = nullptr;
  void FormCreate(TObject*) { g_probe_log->push_back("FormCreate"); }
  void P1Change(TObject*) {
    g_probe_log->push_back(std::string("P1Change, P2 ") + (P2 ? "constructed" : "missing"));
  }

 protected:
  // Unlike the probe's entry, this one does not note csLoading, so a missing " loading" after
  // "Form.Loaded" says nothing about the flag.
  void Loaded() override {
    g_probe_log->push_back("Form.Loaded");
    TForm::Loaded();
  }
};

const TClassInfo& TProbeForm::StaticClassInfo() {
  static const TClassInfo info = ClassBuilder<TProbeForm, TForm>("TProbeForm")
                                     .Field("P1", &TProbeForm::P1)
                                     .Field("P2", &TProbeForm::P2)
                                     .Method("FormCreate", &TProbeForm::FormCreate)
                                     .Method("P1Change", &TProbeForm::P1Change)
                                     .Build();
  return info;
}

class FormReaderTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    // The probes write through this pointer without checking it, so it has to be set before one is
    // read. Each test has its own fixture and so its own log_, hence the assignment in SetUp.
    g_probe_log = &log_;
    // The reader finds component classes by name; for an unregistered one it stops with "Class ...
    // not found".
    RegisterClass(TLoadProbe::StaticClassInfo());
  }
  std::vector<std::string> log_;
};

TEST_F(FormReaderTest, DemoFormGetsEveryPropertyFieldAndHandler) {
  TDemoForm* form = CreateDemoForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Name(), "DemoForm");
  EXPECT_EQ(form->Caption(), "Demo");
  EXPECT_EQ(form->Left(), 10);
  EXPECT_EQ(form->Height(), 300);
  EXPECT_EQ(form->Font().Height(), -18);
  ASSERT_NE(form->Edit3, nullptr);
  EXPECT_EQ(form->Edit3->Font().Color(), clRed);
  EXPECT_EQ(form->Edit3->Font().Name(), "System");  // taken from the form before its own change
  EXPECT_FALSE(form->Edit3->ParentFont());
  EXPECT_TRUE(form->Label1->ParentFont());
  EXPECT_EQ(form->Label1->Caption(), "Name:");
  EXPECT_EQ(form->Label1->Width(), 80);  // AutoSize = False keeps the recorded size
  EXPECT_TRUE(form->OkButton->Default());
  EXPECT_TRUE(form->CancelButton->Cancel());
  EXPECT_EQ(form->Edit1->Parent(), form);
  ASSERT_EQ(form->ListBox1->Items().Count(), 2);
  EXPECT_EQ(form->ListBox1->Items()[1], "b");
  EXPECT_TRUE(form->ListBox1->HandleAllocated());  // its items live in its window
  EXPECT_FALSE(form->Edit1->HandleAllocated());    // the others wait for the form to show
  EXPECT_EQ(form->log, (Events{"FormCreate DemoForm"}));
  EXPECT_EQ(events_.back(), "DemoForm.OnCreate");
  // The text assigned while reading fired nothing: OnChange is listed after Text.
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "Edit1.OnChange"), 1);
  form->Edit1->SetText("changed");
  EXPECT_EQ(form->log.back(), "change Edit1");
}

TEST_F(FormReaderTest, PropertiesInOrderThenLoadedFormFirstThenOnCreate) {
  // Level is assigned twice, on either side of Text and OnChange. The log must show 1 and then 2,
  // which proves that properties are applied as they come, a repeated one included. OnCreate
  // stands first in the text but its handler runs last.
  RegisterFormResource("TPROBEFORM", R"(
object ProbeForm: TProbeForm
  OnCreate = FormCreate
  object P1: TLoadProbe
    Level = 1
    Text = 'x'
    OnChange = P1Change
    Level = 2
  end
  object P2: TLoadProbe
    Level = 3
  end
end)");
  TProbeForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  // There is no P1Change entry, because Text is set while OnChange is still empty. The probes
  // still carry csLoading when Loaded reaches them, and the checks below find it gone once
  // CreateForm has returned.
  EXPECT_EQ(log_, (Events{"P1.Level=1 loading", "P1.Level=2 loading", "P2.Level=3 loading",
                          "Form.Loaded", "P1.Loaded loading", "P2.Loaded loading", "FormCreate"}));
  EXPECT_FALSE(form->P1->HasState(csLoading));
  EXPECT_FALSE(form->HasState(csLoading));
}

// Keeps the icon a form hands to the display.
struct IconDisplay : display::OffscreenDisplay {
  std::vector<std::uint32_t> icon;
  // The pixels are copied, so the test can compare them after the call has ended.
  void SetIcon(win::HWND, const gdi::Surface& picture) override { icon = picture.pixels; }
};

TEST_F(FormReaderTest, ComponentReferencesAndIconAreRead) {
  IconDisplay icon_display;
  win::SetDisplay(&icon_display);
  // Two hexadecimal digits make a byte, so 512 bytes take 1024 digits. One digit is the colour
  // index of one pixel, the high digit of a byte first: F at position 0 gives index 15 at (0,0),
  // and 9 at position 3, the low digit of the second byte, gives index 9 at (3,0).
  std::string icon(TIcon::kDataSize * 2, '0');
  icon[0] = 'F';  // pixel (0,0) white
  icon[3] = '9';  // pixel (3,0) red
  // ActiveControl names P2 before the text has declared it, so the reference can be resolved only
  // once the components exist.
  RegisterFormResource("TPROBEFORM",
                       "object ProbeForm: TProbeForm\n ActiveControl = P2\n"
                       " Icon.Data = {" +
                           icon +
                           "}\n"
                           " object P1: TLoadProbe end\n"
                           " object P2: TLoadProbe end\nend\n");
  TProbeForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ActiveControl(), form->P2);
  EXPECT_EQ(form->Icon().PixelIndex(0, 0), 15);
  EXPECT_EQ(form->Icon().PixelIndex(3, 0), 9);
  // Pixels are 0xRRGGBB, looked up from the index: 9 becomes 0xFF0000 and 15 becomes 0xFFFFFF.
  EXPECT_EQ(form->Icon().Pixels()[3], 0xFF0000u);
  form->Show();
  // The control named in the description gets the focus, although P1 was created first.
  EXPECT_TRUE(form->P2->Focused());
  // ASSERT, because the two lines below index the vector, which stays empty if the form hands over
  // no icon.
  ASSERT_EQ(icon_display.icon.size(), std::size_t(TIcon::kSize * TIcon::kSize));
  EXPECT_EQ(icon_display.icon[0], 0xFFFFFFu);
  EXPECT_EQ(icon_display.icon[3], 0xFF0000u);
  Application->Reset();  // the windows go while their display is still there
  // icon_display ends with this function, so the fixture's display has to take its place again.
  win::SetDisplay(display_.get());
}

struct Malformed {
  const char* text;
  const char* message;  // what the EReadError says (a part of it)
};

// Built on FormReaderTest so that TLoadProbe is registered; rows that use it get past the class
// lookup to the error they are about.
class MalformedTest : public FormReaderTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedTest, RaisesReadErrorWithLineAndColumn) {
  auto* form = new TProbeForm(Application);
  try {
    // Called directly and not through Application->CreateForm, which would report the EReadError
    // itself and not let it reach the catch below.
    form->ReadFromText(GetParam().text);
    FAIL() << "no error for: " << GetParam().text;
  } catch (const rtl::EReadError& e) {
    EXPECT_THAT(e.Message(), HasSubstr(GetParam().message));
  }
}

// Lines and columns count from 1 and point at the offending token: in "  object P1: TNoSuch" the
// class name starts at column 14. For Font.Size the column is that of Size, after the dot. An odd
// digit count is reported at the closing brace, column 19, but a wrong length at the opening one,
// column 15. A reference to an unknown component still carries the position of its name.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, MalformedTest,
    ::testing::Values(
        Malformed{"object F: TProbeForm\n  object P1: TNoSuch\n  end\nend",
                  "Line 2, column 14: Class TNoSuch not found"},
        Malformed{"object F: TProbeForm\n  Colour = clRed\nend",
                  "Line 2, column 3: Property Colour does not exist in TProbeForm"},
        Malformed{"object F: TProbeForm\n  Left = 'ten'\nend",
                  "Line 2, column 10: Invalid value for Left: an integer is needed"},
        Malformed{"object F: TProbeForm\n  Left = 99999999999\nend",
                  "Line 2, column 10: Invalid value for Left: number out of range"},
        Malformed{"object F: TProbeForm\n  Color = clPink\nend",
                  "Line 2, column 11: Invalid value for Color: unknown colour clPink"},
        Malformed{"object F: TProbeForm\n  Font.Style = [fsBold fsItalic]\nend",
                  "Line 2, column 24: Expected ',' or ']' but found 'fsItalic'"},
        Malformed{"object F: TProbeForm\n  Font.Size = 10\nend",
                  "Line 2, column 8: Property Font.Size does not exist"},
        Malformed{"object F: TProbeForm\n  OnCreate = NoSuchHandler\nend",
                  "Line 2, column 14: Method NoSuchHandler not found in TProbeForm"},
        Malformed{"object F: TProbeForm\n  OnKeyPress = FormCreate\nend",
                  "Line 2, column 16: Method FormCreate does not fit the event OnKeyPress"},
        Malformed{"object F: TProbeForm\n  Caption = 'open\nend",
                  "Line 2, column 13: Unterminated string"},
        Malformed{"object F: TProbeForm\n  Left 10\nend",
                  "Line 2, column 8: Expected '=' but found '10'"},
        Malformed{"object F: TProbeForm\n  Left = 1\n",
                  "Expected a property, 'object' or "
                  "'end' but found the end of the text"},
        Malformed{"object F: TOtherForm\nend", "Line 1, column 11: The description is of class"},
        Malformed{"object F: TProbeForm\n  object P1: TLoadProbe\n    object X: TLoadProbe\n"
                  "    end\n  end\nend",
                  "Line 3, column 15: P1 cannot hold other controls"},
        Malformed{"object F: TProbeForm\n  object P1: TLoadProbe\n  end\n"
                  "  object P1: TLoadProbe\n  end\nend",
                  "Line 4, column 10: A component named P1 already exists"},
        Malformed{"object F: TProbeForm\n  Icon.Data = {0A0}\nend",
                  "Line 2, column 19: Odd number of hexadecimal digits"},
        Malformed{"object F: TProbeForm\n  Icon.Data = {0A0B}\nend",
                  "Line 2, column 15: Icon data must be 512 bytes, not 2"},
        Malformed{"object F: TProbeForm\n  ActiveControl = Nobody\nend",
                  "Line 2, column 19: Component Nobody not found"},
        Malformed{"object F: TProbeForm\n  Left = 1 @\nend",
                  "Line 2, column 12: Unexpected character '@'"}));

TEST_F(FormReaderTest, ApplicationReportsAReadErrorAndRunReturns2) {
  RegisterFormResource("TPROBEFORM", "object ProbeForm: TProbeForm\n  Bogus = 1\nend\n");
  // Starts as a non-null value that is never dereferenced, so the null check below proves that
  // CreateForm clears the pointer on failure and does not just leave it alone.
  TProbeForm* form = reinterpret_cast<TProbeForm*>(1);
  testing::internal::CaptureStderr();
  Application->CreateForm(form);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);
  // The report puts the resource name in front of the position, so the reader knows which
  // description is meant.
  EXPECT_THAT(err, HasSubstr("TPROBEFORM: Line 2, column 3: Property Bogus does not exist"));
  // A normal end of the loop returns 0; 2 marks the failed form.
  EXPECT_EQ(Application->Run(), 2);
  EXPECT_EQ(Application->ComponentCount(), 0);  // the half-read form was freed
}

class TUnlistedForm : public TForm {
  VCL_CLASS_INFO()

 public:
  using TForm::TForm;
};

// The table adds no entries of its own, but it still supplies the class name from which the
// resource is looked up.
const TClassInfo& TUnlistedForm::StaticClassInfo() {
  static const TClassInfo info = ClassBuilder<TUnlistedForm, TForm>("TUnlistedForm").Build();
  return info;
}

TEST_F(FormReaderTest, MissingResourceIsAReadError) {
  TUnlistedForm* form = nullptr;
  testing::internal::CaptureStderr();
  Application->CreateForm(form);
  // The resource name is the class name in capitals. No description is registered under it, so the
  // lookup fails before there is a text to read, and the message has no line or column.
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              HasSubstr("Resource TUNLISTEDFORM not found"));
  EXPECT_EQ(Application->Run(), 2);
}

}  // namespace
}  // namespace vcltest
