// The amount field's state and display rules: construction, its published tables, the text
// shown when unfocused, while editing and in a designer, the colour by sign, and OnChange.
#include <cstdint>
#include <string>
#include <vector>

#include "coinfold/amount_text.h"
#include "coinfold_test_support.h"

namespace {

using namespace ctltest;
using vcl::clBlack;
using vcl::clBlue;
using vcl::clGreen;
using vcl::clRed;

// Two sections: the first formats zero and positive values, the second negative ones. The
// parentheses are read back as a minus, so -1234.5 shows as "(1,234.50)" and that text is worth
// -1234.5 again. The tests that format a text twice depend on this.
constexpr const char* kGrouped = "#,##0.00;(#,##0.00)";
constexpr const char* kDollars = "$#,##0.00;($#,##0.00)";

class DisplayRules : public FieldTest {};

// No form is shown here, so every value comes from the control itself, without a native window.
TEST_F(DisplayRules, ConstructionGivesTheFixedSettingsAndShowsZero) {
  ProbeField* f = AddField("Amount");
  EXPECT_EQ(f->ColorPositive(), clBlack);
  EXPECT_EQ(f->ColorNegative(), clRed);
  EXPECT_EQ(f->Format(), "0.00;(0.00)");
  EXPECT_EQ(f->Alignment(), vcl::TAlignment::taRightJustify);
  EXPECT_FALSE(f->WordWrap());
  EXPECT_FALSE(f->WantReturns());
  EXPECT_FALSE(f->WantTabs());
  EXPECT_EQ(f->EditDataBlock(), 0) << "no block before the first window";
  EXPECT_EQ(f->Width(), 185);
  EXPECT_EQ(f->Height(), 30);
  EXPECT_FALSE(f->AutoSize());
  // What the edit base class set and the field keeps.
  EXPECT_TRUE(f->TabStop());
  EXPECT_FALSE(f->ParentColor());
  EXPECT_EQ(f->Color(), vcl::clWindow);
  EXPECT_EQ(f->BorderStyle(), vcl::TBorderStyle::bsSingle);
  EXPECT_TRUE(f->HideSelection());
  EXPECT_EQ(f->MaxLength(), 0);
  EXPECT_FALSE(f->ReadOnly());
  // The pattern setter formatted the empty text; the colour setters gave the font its own
  // colour, so the field no longer follows its parent's font.
  EXPECT_EQ(f->Text(), "0.00");
  EXPECT_EQ(f->Font().Color(), clBlack);
  EXPECT_FALSE(f->ParentFont());
  // The form's font changes only after the field has been parented, so a field that still followed
  // it would pick up both the colour and the height.
  form_->Font().SetColor(clGreen);
  form_->Font().SetHeight(-30);
  EXPECT_EQ(f->Font().Color(), clBlack);
  EXPECT_NE(f->Font().Height(), -30);
}

// The names are compared by position, so adding, dropping or reordering a published property fails
// the test even when the set of names is otherwise right.
TEST_F(DisplayRules, PublishedTableListsOwnPropertiesAfterTheAncestorsAndThenTheRepublished) {
  std::vector<std::string> names;
  for (const vcl::TPropInfo* p : TCoinfold::StaticClassInfo().PublishedProperties())
    names.push_back(p->name);
  // "TabStop" is listed twice on purpose: once among the ancestors' entries and once among the
  // republished ones. The table does not merge a republished property with the inherited entry.
  const std::vector<std::string> expected = {
      "Name",        "Tag",           "Left",           "Top",          "Width",
      "Height",      "Cursor",        "Hint",           "HelpContext",  "TabStop",
      "Format",      "ColorPositive", "ColorNegative",  "NumericValue", "BorderStyle",
      "Color",       "Ctl3D",         "DragCursor",     "DragMode",     "Enabled",
      "Font",        "HideSelection", "MaxLength",      "OEMConvert",   "ParentColor",
      "ParentCtl3D", "ParentFont",    "ParentShowHint", "ReadOnly",     "ShowHint",
      "TabOrder",    "TabStop",       "Text",           "Visible",      "OnChange",
      "OnClick",     "OnDblClick",    "OnDragDrop",     "OnDragOver",   "OnEndDrag",
      "OnEnter",     "OnExit",        "OnKeyDown",      "OnKeyPress",   "OnKeyUp",
      "OnMouseDown", "OnMouseMove",   "OnMouseUp"};
  EXPECT_EQ(names, expected);

  const vcl::TClassInfo& info = TCoinfold::StaticClassInfo();
  const vcl::TPropInfo* format = info.FindProperty("Format");
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->kind, vcl::TTypeKind::String);
  EXPECT_FALSE(format->default_value.has_value());
  EXPECT_EQ(info.FindProperty("ColorPositive")->kind, vcl::TTypeKind::Color);
  // Comparing the optional with a plain number also proves that a default exists, since an empty
  // optional equals no value.
  EXPECT_EQ(info.FindProperty("ColorPositive")->default_value, 0);
  EXPECT_EQ(info.FindProperty("ColorNegative")->default_value, 255);
  const vcl::TPropInfo* value = info.FindProperty("NumericValue");
  EXPECT_EQ(value->kind, vcl::TTypeKind::Float);
  EXPECT_TRUE(value->ReadOnly());
  EXPECT_FALSE(value->default_value.has_value());
}

// The lookup ignores case: the lower-case name finds the class whose ClassName is "TCoinfold".
TEST_F(DisplayRules, RegisteredClassIsBuiltAndSetByName) {
  const vcl::TComponentFactory* factory = vcl::FindClassFactory("tcoinfold");
  ASSERT_NE(factory, nullptr);
  // The form is passed as owner, so the component is freed with it in TearDown. It gets no parent,
  // and the properties below work without one.
  vcl::TComponent* made = (*factory)(form_);
  auto* f = dynamic_cast<TCoinfold*>(made);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ClassName(), "TCoinfold");

  const vcl::TPropInfo* format = vcl::FindPublishedProperty(*f, "Format");
  // The pattern goes in before the text because an assigned text is formatted on arrival:
  // "-1548.65" becomes "($1,548.65)" in that one step.
  format->set(*f, vcl::PropValue(std::string(kDollars)));
  vcl::FindPublishedProperty(*f, "Text")->set(*f, vcl::PropValue(std::string("-1548.65")));
  EXPECT_EQ(f->Text(), "($1,548.65)");
  // The value is written with 17 significant digits, enough to expose that the double nearest to
  // 1548.65 is not exactly that number.
  EXPECT_EQ(vcl::PropertyValueText(*f, *vcl::FindPublishedProperty(*f, "NumericValue")),
            "-1548.6500000000001");
  EXPECT_EQ(vcl::PropertyValueText(*f, *vcl::FindPublishedProperty(*f, "ColorNegative")), "clRed");
}

// An assignment to an unfocused field: the text shown, its value and its colour.
struct AssignCase {
  const char* pattern;
  std::string assigned;
  std::string shown;
  // What the shown text reads back as, not what was assigned, so it carries the pattern's
  // rounding: "2.675" shows as "2.68" and is then worth 2.68. Under "0.00E+00", "1234.5" shows as
  // "1.23E+03", which loses its letter and plus sign and reads as 1.2303.
  double value;
  bool negative_colour;
};

// The cases pin down both reading and formatting. A minus counts wherever it stands, so "12-3" is
// -123; letters are dropped, so "1E15" is 115. A negative amount that rounds to zero takes the
// first section: "-0.004" shows "0.00". A pattern without a negative section gets a minus in
// front, as in "-$5.00", and an empty first section shows the plain number.
const std::vector<AssignCase>& AssignCases() {
  // The two cases padded with spaces sit on either side of the length limit: 1 + 253 + 1 is 255
  // characters and keeps the minus, 1 + 254 + 1 is 256 and loses it.
  static const std::vector<AssignCase> cases = {
      {kGrouped, "1234.5", "1,234.50", 1234.5, false},
      {"0.00;(0.00)", "abc", "0.00", 0, false},
      {"0.00;(0.00)", "-578.32", "(578.32)", -578.32, true},
      {kGrouped, "(1,234.50)", "(1,234.50)", -1234.5, true},
      {kDollars, "1548.65", "$1,548.65", 1548.65, false},
      {kDollars, "0", "$0.00", 0, false},
      {"0.00;(0.00)", "-0.004", "0.00", 0, false},
      {"0.00;(0.00)", "-0.005", "(0.01)", -0.01, true},
      {"0.00;(0.00)", "2.675", "2.68", 2.68, false},
      {kGrouped, "999.995", "1,000.00", 1000, false},
      {"0.00;(0.00)", "12-3", "(123.00)", -123, true},
      {"0.00;(0.00)", "1E15", "115.00", 115, false},
      {"", "1548.65", "1548.65", 1548.65, false},
      {";(0.00)", "5", "5", 5, false},
      {"0.00 USD", "12", "12.00 USD", 12, false},
      {"$0.00", "-5", "-$5.00", -5, true},
      // The shown text decides the colour: "(5.00)" reads back as -5.
      {"(0.00)", "5", "(5.00)", -5, true},
      {"0.00E+00", "1234.5", "1.23E+03", 1.2303, false},
      // Only the first 255 characters of an assigned text count: a minus after them is lost.
      {"0", "5" + std::string(253, ' ') + "-", "-5", -5, true},
      {"0", "5" + std::string(254, ' ') + "-", "5", 5, false},
      {"0.00;(0.00)", "\r\n\t\x01\x7f\x80\xff", "0.00", 0, false},
  };
  return cases;
}

// One field runs through the whole table twice, first without and then with a window, so each case
// starts from the text and colour the case before it left behind.
TEST_F(DisplayRules, UnfocusedAssignmentShowsTheValueUnderThePattern) {
  ProbeField* f = AddField("Amount");
  // The field is added first and would otherwise come first in the tab order. With the focus it
  // would keep assigned texts as given, and the second pass would fail.
  AddButton("Button1")->SetTabOrder(0);  // takes the focus when the form shows
  for (bool with_window : {false, true}) {
    if (with_window) Show();
    for (const AssignCase& c : AssignCases()) {
      SCOPED_TRACE(std::string(with_window ? "window, " : "no window, ") + "pattern \"" +
                   c.pattern + "\", text \"" + c.assigned.substr(0, 40) + "\"");
      f->SetFormat(c.pattern);
      f->SetText(c.assigned);
      EXPECT_EQ(f->Text(), c.shown);
      // Text() and the native window are checked separately, because the getter stops at 255
      // characters and could hide a difference.
      if (with_window) {
        EXPECT_EQ(WindowText(f), c.shown);
      }
      EXPECT_DOUBLE_EQ(f->NumericValue(), c.value);
      EXPECT_EQ(f->Font().Color(), c.negative_colour ? clRed : clBlack);
    }
  }
}

TEST_F(DisplayRules, OnChangeFollowsTheTextSetterWhichComparesBeforeFormatting) {
  ProbeField* f = AddField("Amount");
  f->SetFormat(kDollars);
  ASSERT_EQ(f->Text(), "$0.00");
  // The change of pattern above altered the text, so the count restarts here.
  f->changes = 0;
  f->SetText("0");
  EXPECT_EQ(f->changes, 1) << "\"0\" differs from \"$0.00\" before it is formatted";
  EXPECT_EQ(f->Text(), "$0.00");
  f->SetText("$0.00");
  EXPECT_EQ(f->changes, 1) << "the same text changes nothing";
  // The setter formats zero to "$0.00" again and finds that text already in place, so no event
  // follows.
  f->SetFormat(kDollars);
  EXPECT_EQ(f->changes, 1) << "reformatting to the same text";
}

// The setter works from the shown text, not from a stored number. "(5.00)" reads as -5, and
// "(0.00)" has no negative section, so a minus is put in front. Under kGrouped, "-(5.00)" still
// reads as -5 and shows as "(5.00)".
TEST_F(DisplayRules, PatternSetterReformatsAtOnceEvenWithTheSamePattern) {
  ProbeField* f = AddField("Amount");
  f->SetFormat("(0.00)");
  f->SetText("5");
  ASSERT_EQ(f->Text(), "(5.00)");
  f->SetFormat("(0.00)");
  EXPECT_EQ(f->Text(), "-(5.00)") << "the shown text read back as -5 and formatted again";
  f->SetFormat(kGrouped);
  EXPECT_EQ(f->Text(), "(5.00)");
  // A pattern keeps at most 255 characters.
  f->SetFormat(std::string(300, '0'));
  EXPECT_EQ(f->Format().size(), 255u);
  EXPECT_LE(f->Text().size(), 255u);
}

TEST_F(DisplayRules, ColourSettersRecolourAndRepaintOnlyOnARealChange) {
  ProbeField* f = AddField("Amount");
  Show();
  // Only font changes after the window exists are of interest; earlier ones are discarded.
  f->font_changes = 0;
  f->SetColorPositive(clBlack);
  EXPECT_EQ(f->font_changes, 0) << "the font already has this colour";
  f->SetColorNegative(clGreen);
  EXPECT_EQ(f->font_changes, 0) << "the text is positive";
  f->SetColorPositive(clBlue);
  EXPECT_EQ(f->font_changes, 1);
  EXPECT_EQ(f->Font().Color(), clBlue);
  f->SetText("-1");
  EXPECT_EQ(f->Font().Color(), clGreen);
  EXPECT_EQ(f->font_changes, 2);
  // Colours across the whole signed 32-bit range are stored and used as they are.
  for (vcl::TColor c : {INT32_MIN, -21, -1, 0x02FFFFFF, INT32_MAX}) {
    f->SetColorNegative(c);
    EXPECT_EQ(f->ColorNegative(), c);
    EXPECT_EQ(f->Font().Color(), c);
  }
}

// Loading does not suspend formatting: "3" becomes "$3.00" straight away. NotifyLoaded then
// assigns "0" through the text setter, so a loaded pattern survives but a loaded amount does not.
TEST_F(DisplayRules, LoadingCompleteShowsZeroWhateverTheDescriptionHeld) {
  ProbeField* f = AddField("Balance");
  f->BeginLoading();
  f->SetFormat(kDollars);
  f->SetText("3");
  ASSERT_EQ(f->Text(), "$3.00");
  f->changes = 0;
  f->NotifyLoaded();
  EXPECT_EQ(f->Text(), "$0.00");
  EXPECT_EQ(f->changes, 1);
  EXPECT_FALSE(f->HasState(vcl::csLoading));
  // Already at zero, the assignment of "0" still fires OnChange.
  f->BeginLoading();
  f->NotifyLoaded();
  EXPECT_EQ(f->changes, 2);
  EXPECT_EQ(f->Text(), "$0.00");
}

// The button is added before the fields, so it takes the focus on Show and both fields start
// unfocused. a_ gets the grouped pattern, while b_ keeps the one set at construction.
class FocusRules : public FieldTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it creates the form that the controls below are added
    // to.
    FieldTest::SetUp();
    button_ = AddButton("Button1");
    a_ = AddField("Amount");
    b_ = AddField("Discount");
    a_->SetFormat(kGrouped);
  }
  // These pointers do not own anything: the form does, and TearDown frees the controls with it.
  vcl::TButton* button_ = nullptr;
  ProbeField* a_ = nullptr;
  ProbeField* b_ = nullptr;
};

// The amount is assigned before the focus arrives, so it starts as display text. Gaining the focus
// reads "(1,234.50)" as -1234.5 and writes that back without grouping or parentheses.
TEST_F(FocusRules, FocusShowsThePlainNumberAllSelectedAndLeavingShowsTheDisplayText) {
  a_->SetText("-1234.5");
  Show();
  ASSERT_EQ(form_->FocusedControl(), button_);
  ASSERT_EQ(a_->Text(), "(1,234.50)");
  a_->changes = 0;

  a_->SetFocus();
  Pump();
  EXPECT_EQ(a_->Text(), "-1234.5");
  EXPECT_EQ(a_->SelStart(), 0);
  // Seven is the full length of "-1234.5", so the next key typed replaces the whole amount.
  EXPECT_EQ(a_->SelLength(), 7);
  EXPECT_EQ(a_->Font().Color(), clRed);
  EXPECT_DOUBLE_EQ(a_->NumericValue(), -1234.5);

  // Moving straight to the other field checks one field's leaving and the other's entering in a
  // single step: "0.00" in b_ turns into "0".
  b_->SetFocus();
  Pump();
  EXPECT_EQ(a_->Text(), "(1,234.50)");
  EXPECT_EQ(a_->changes, 2) << "once into the plain number, once back";
  EXPECT_EQ(b_->Text(), "0");
  EXPECT_EQ(b_->SelLength(), 1);
}

// Outside the general format's plain range the field still shows no exponent ("1E15" would
// read back as 115), and an amount keeps the value its display shows however often the focus
// comes and goes: the editing text holds all the display's digits (up to 18).
TEST_F(FocusRules, AmountsOfAnySizeKeepTheirValueThroughFocusChanges) {
  // The text given while focused, what shows after leaving, what shows on return, and what shows
  // after leaving again.
  struct Case {
    std::string assigned, display, editing, edited_display;
  };
  // Two copies make 128 digits, well under 255 characters, so it is the digit limit that cuts the
  // number. The expected text has 18 significant digits followed by 45 zeros, 63 places in all.
  const std::string digits64 = "1234567890123456789012345678901234567890123456789012345678901234";
  const Case cases[] = {
      {"1000000000000000", "1,000,000,000,000,000.00", "1000000000000000",
       "1,000,000,000,000,000.00"},
      {"-1E18", "(118.00)", "-118", "(118.00)"},  // typed as a text, the letter is dropped
      {"-1000000000000000000", "(1,000,000,000,000,000,000.00)", "-1000000000000000000",
       "(1,000,000,000,000,000,000.00)"},
      {"12345678901234567890", "12,345,678,901,234,567,900.00", "12345678901234567900",
       "12,345,678,901,234,567,900.00"},
      {"12345678901234.56", "12,345,678,901,234.56", "12345678901234.56", "12,345,678,901,234.56"},
      // Only the first 63 digits count.
      {digits64 + digits64,
       "123,456,789,012,345,679,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000.00",
       "123456789012345679" + std::string(45, '0'),
       "123,456,789,012,345,679,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000.00"},
  };
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assigned.substr(0, 30));
    a_->SetFocus();
    Pump();
    a_->SetText(c.assigned);  // kept as given while focused
    button_->SetFocus();
    Pump();
    EXPECT_EQ(a_->Text(), c.display);
    // A second round trip shows that the value does not drift once it has been rounded to the
    // digits on display.
    for (int round = 0; round < 2; ++round) {
      a_->SetFocus();
      Pump();
      EXPECT_EQ(a_->Text(), c.editing);
      button_->SetFocus();
      Pump();
      EXPECT_EQ(a_->Text(), c.edited_display);
    }
  }
}

// Losing the application's activation is not treated as leaving the field: the text is not
// formatted on the way out, and not rebuilt on the way back.
TEST_F(FocusRules, SwitchingToAnotherApplicationAndBackLeavesTheEditingText) {
  a_->SetText("-1234.5");
  Show();
  a_->SetFocus();
  Pump();
  ASSERT_EQ(a_->Text(), "-1234.5");
  a_->changes = 0;
  win::InputActivateApp(form_->Handle(), false);
  Pump();
  win::InputActivateApp(form_->Handle(), true);
  Pump();
  EXPECT_EQ(a_->Text(), "-1234.5");
  // The count catches a detour through the display text, which would end in the same string but
  // raise OnChange twice.
  EXPECT_EQ(a_->changes, 0);
  EXPECT_TRUE(a_->Focused());
}

// The text setter always recolours but formats only without the focus. "abc" holds no digits, so
// it is worth zero and takes the positive colour; leaving then replaces it with "0.00".
TEST_F(FocusRules, FocusedAssignmentIsStoredAsGivenButRecolouredAtOnce) {
  Show();
  a_->SetFocus();
  Pump();
  a_->SetText("-12");
  EXPECT_EQ(a_->Text(), "-12");
  EXPECT_EQ(a_->Font().Color(), clRed);
  a_->SetText("abc");
  EXPECT_EQ(a_->Text(), "abc");
  EXPECT_EQ(a_->Font().Color(), clBlack);
  EXPECT_DOUBLE_EQ(a_->NumericValue(), 0);
  button_->SetFocus();
  Pump();
  EXPECT_EQ(a_->Text(), "0.00");
}

TEST_F(FocusRules, ReadOnlyFieldKeepsItsTextAndSelectsNothing) {
  a_->SetReadOnly(true);
  a_->SetText("-1234.5");
  Show();
  a_->changes = 0;
  a_->SetFocus();
  Pump();
  EXPECT_EQ(a_->Text(), "(1,234.50)");
  EXPECT_EQ(a_->SelLength(), 0);
  button_->SetFocus();
  Pump();
  // Leaving formats a read-only field too, as "7.00" below shows. Here the text was never turned
  // into the plain number, and "(1,234.50)" formats to itself.
  EXPECT_EQ(a_->changes, 0) << "nothing changed the text";

  a_->SetFocus();
  Pump();
  a_->SetText("7");
  EXPECT_EQ(a_->Text(), "7");
  button_->SetFocus();
  Pump();
  EXPECT_EQ(a_->Text(), "7.00");
  EXPECT_EQ(a_->changes, 2) << "the assignment, then focus lost";
}

// OnExit of the field being left runs when the other field already counts as focused, so a handler
// that assigns to that field gets its text stored unformatted.
TEST_F(FocusRules, TheFieldLeftSeesTheNewFieldFocusedAlready) {
  Show();
  a_->SetFocus();
  Pump();
  std::string b_text_in_handler;
  bool b_focused_in_handler = false;
  a_->OnExit = [&](vcl::TObject*) {
    b_->SetText("1234.5");
    b_text_in_handler = b_->Text();
    b_focused_in_handler = b_->Focused();
  };
  b_->SetFocus();
  Pump();
  EXPECT_TRUE(b_focused_in_handler);
  EXPECT_EQ(b_text_in_handler, "1234.5") << "stored unformatted: B has the focus";
  EXPECT_EQ(b_->Text(), "1234.5");
  // All six characters of "1234.5" are selected, so the selection covers the text assigned in the
  // handler and not the one b_ held before.
  EXPECT_EQ(b_->SelLength(), 6);
}

TEST_F(FocusRules, TypingNeverRecoloursTheColourFollowsTheTextWhenTheFocusLeaves) {
  a_->SetText("5");
  Show();
  a_->SetFocus();
  Pump();
  ASSERT_EQ(a_->Text(), "5");
  a_->font_changes = 0;
  // Gaining the focus selected the "5", so the typed characters replace it.
  Type("-0.004");
  EXPECT_EQ(a_->Text(), "-0.004");
  EXPECT_EQ(a_->Font().Color(), clBlack);
  EXPECT_EQ(a_->font_changes, 0);
  // The value is read from the current text, so it is already negative while the colour still
  // belongs to the old amount.
  EXPECT_DOUBLE_EQ(a_->NumericValue(), -0.004);
  button_->SetFocus();
  Pump();
  EXPECT_EQ(a_->Text(), "0.00");
  EXPECT_EQ(a_->Font().Color(), clBlack);

  a_->SetFocus();
  Pump();
  Type("-5");
  EXPECT_EQ(a_->Font().Color(), clBlack);
  button_->SetFocus();
  Pump();
  EXPECT_EQ(a_->Text(), "(5.00)");
  EXPECT_EQ(a_->Font().Color(), clRed);
}

// A number typed into a focused field, and what the field shows once the focus has left: the
// display text is formatted twice (by focus lost and by the text-assignment rule), which the
// usual patterns survive.
struct LeaveCase {
  const char* pattern;
  const char* typed;
  const char* shown;
};

// The second pass reads what the first one wrote. Under "(0.00)", "5" becomes "(5.00)", which
// reads as -5 and ends as "-(5.00)". Under "0.00E+00", "1234.5" becomes "1.23E+03", which reads as
// 1.2303 and ends as "1.23E+00". Grouped and dollar texts read back as the same amount and do not
// change.
TEST_F(FocusRules, LeavingFormatsTwiceWhichOnlyOddPatternsNotice) {
  const LeaveCase cases[] = {
      {kGrouped, "1234.5", "1,234.50"},       {kGrouped, "-1548.65", "(1,548.65)"},
      {"0.00;(0.00)", "-578.32", "(578.32)"}, {kDollars, "970.33", "$970.33"},
      {kDollars, "-0.005", "($0.01)"},        {"(0.00)", "5", "-(5.00)"},
      {"0.00E+00", "1234.5", "1.23E+00"},
  };
  Show();
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " with " + c.typed);
    a_->SetFormat(c.pattern);
    a_->SetFocus();
    Pump();
    Type(c.typed);
    // Typing must leave the text exactly as entered, or the result after leaving would not start
    // from the listed input.
    ASSERT_EQ(a_->Text(), c.typed);
    button_->SetFocus();
    Pump();
    EXPECT_EQ(a_->Text(), c.shown);
  }
}

TEST_F(FocusRules, AProgramAssigningWhileTheUserTypesGetsItsTextStoredUnformatted) {
  Show();
  a_->SetFocus();
  Pump();
  bool assigned = false;
  // This replaces the fixture's counting handler. The assignment inside it raises OnChange again,
  // so the flag limits it to one and also proves that the branch ran.
  a_->OnChange = [&](vcl::TObject*) {
    if (!assigned && a_->Text() == "12") {
      assigned = true;
      a_->SetText("1234.5");
    }
  };
  Type("12");
  EXPECT_TRUE(assigned);
  EXPECT_EQ(a_->Text(), "1234.5");
  button_->SetFocus();
  Pump();
  EXPECT_EQ(a_->Text(), "1,234.50");
}

// The pattern setter formats "1234.5" once and hands the result to the text setter, which leaves
// it alone while the field has the focus. The field therefore shows grouped text during editing.
TEST_F(FocusRules, PatternSetterOnAFocusedFieldStoresThePatternTextUnformattedAgain) {
  Show();
  a_->SetFocus();
  Pump();
  Type("1234.5");
  a_->SetFormat(kGrouped);
  EXPECT_EQ(a_->Text(), "1,234.50") << "set by the pattern setter, kept as given while focused";
}

// In a designer, the steps that would normally write a formatted or plain number write the
// component's name instead: the pattern setter, gaining the focus and losing it. A directly
// assigned text stays only until the next of these.
TEST_F(FocusRules, InADesignerTheFieldShowsItsNameAndTextsStayAsGiven) {
  form_->SetDesigning(true);
  a_->SetFormat(kDollars);
  EXPECT_EQ(a_->Text(), "Amount");
  a_->SetText("-1abc");
  EXPECT_EQ(a_->Text(), "-1abc") << "neither cleaned nor formatted";
  EXPECT_EQ(a_->Font().Color(), clRed) << "still recoloured";
  a_->BeginLoading();
  a_->NotifyLoaded();
  EXPECT_EQ(a_->Text(), "-1abc") << "loading complete assigns nothing in a designer";

  Show();
  a_->SetFocus();
  Pump();
  EXPECT_EQ(a_->Text(), "Amount");
  // This text lasts only while the focus stays; leaving puts the name back and the amount is gone.
  a_->SetText("1234.5");
  button_->SetFocus();
  Pump();
  EXPECT_EQ(a_->Text(), "Amount");
}

}  // namespace
