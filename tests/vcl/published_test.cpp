// Published property tables (order, inheritance, re-publishing, reading values by name), and
// the font and colour rules controls rely on.
#include "vcl_test_support.h"

namespace vcltest {
namespace {

using namespace vcl;

std::vector<std::string> Names(const TObject& object) {
  std::vector<std::string> out;
  for (const TPropInfo* p : PublishedProperties(object)) out.push_back(p->name);
  return out;
}

class PublishedTest : public VclTest {};

TEST_F(PublishedTest, AncestorsComeFirstThenTheClassOwnTableInOrder) {
  auto* form = new TForm(Application);
  auto* edit = new TEdit(form);
  const std::vector<std::string> names = Names(*edit);
  // ASSERT, because begin() + 12 below would run past the end of a shorter list.
  ASSERT_GE(names.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 12),
            (std::vector<std::string>{"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor",
                                      "Hint", "HelpContext", "TabStop", "AutoSelect", "AutoSize"}));
  EXPECT_EQ(names.back(), "OnMouseUp");
  // The edit base class declares its properties without publishing them.
  EXPECT_EQ(TCustomEdit::StaticClassInfo().FindProperty("ReadOnly"), nullptr);
  // FindDeclared also sees properties that are not published. That is what lets a descendant such
  // as TValueEdit publish ReadOnly by name alone.
  EXPECT_NE(TCustomEdit::StaticClassInfo().FindDeclared("ReadOnly"), nullptr);
}

TEST_F(PublishedTest, RepublishingSomethingNoAncestorHasIsAProgrammingError) {
  // The exception comes from Republish itself, before any Build. The extra parentheses keep the
  // comma between the template arguments from splitting the macro's argument.
  EXPECT_THROW((ClassBuilder<TEdit, TCustomEdit>("TBad").Republish({"NoSuchThing"})),
               std::logic_error);
}

TEST_F(PublishedTest, ValuesReadAndWriteByNameWithTheirText) {
  TDemoForm* form = CreateDemoForm();
  ASSERT_TRUE(form && form->Edit3);
  TEdit& edit = *form->Edit3;
  // An empty string is also a legitimate value, as for an event without a handler, so a missing
  // property is reported by the EXPECT_NE and not by the text returned.
  auto text = [&](TObject& o, const char* name) {
    const TPropInfo* p = FindPublishedProperty(o, name);
    EXPECT_NE(p, nullptr) << name;
    return p ? PropertyValueText(o, *p) : std::string();
  };
  EXPECT_EQ(text(edit, "BorderStyle"), "bsSingle");
  EXPECT_EQ(text(edit, "ReadOnly"), "False");
  EXPECT_EQ(text(edit, "TabOrder"), "3");
  // The description gives Edit3 no OnChange but does give Edit1 one, hence "(assigned)" on the
  // next line.
  EXPECT_EQ(text(edit, "OnChange"), "");
  EXPECT_EQ(text(*form->Edit1, "OnChange"), "(assigned)");
  EXPECT_EQ(text(edit, "Font"), "(TFont)");
  EXPECT_EQ(text(edit.Font(), "Color"), "clRed");
  edit.Font().SetStyle(fsBold | fsUnderline);
  EXPECT_EQ(text(edit.Font(), "Style"), "[fsBold,fsUnderline]");
  // The description names no active control and the form has not been shown, so there is none yet.
  EXPECT_EQ(text(*form, "ActiveControl"), "");
  // Writing through the table goes through the setter.
  const TPropInfo* width = FindPublishedProperty(edit, "Width");
  ASSERT_NE(width, nullptr);
  width->set(edit, PropValue(77LL));
  EXPECT_EQ(edit.Width(), 77);
  EXPECT_TRUE(FindPublishedProperty(*form->ListBox1, "Items")->ReadOnly());
}

// A descendant with a read-only double, as an amount field has.
class TValueEdit : public TCustomEdit {
  VCL_CLASS_INFO()

 public:
  using TCustomEdit::TCustomEdit;
  // In binary doubles this sum is not 0.3 but 0.30000000000000004, so printing with too few digits
  // would show up in the test.
  double Value() const { return 0.1 + 0.2; }
};

const TClassInfo& TValueEdit::StaticClassInfo() {
  // Passing nullptr for the setter is what makes Value read-only.
  static const TClassInfo info = ClassBuilder<TValueEdit, TCustomEdit>("TValueEdit")
                                     .Float("Value", &TValueEdit::Value, nullptr)
                                     .Republish({"Text", "ReadOnly"})
                                     .Build();
  return info;
}

TEST_F(PublishedTest, FloatPropertiesAreFoundByKindAndPrintedInFull) {
  auto* form = new TForm(Application);
  auto* edit = new TValueEdit(form);
  std::vector<std::string> doubles;
  for (const TPropInfo* p : PublishedProperties(*edit))
    if (p->kind == TTypeKind::Float)
      doubles.push_back(p->name + "=" + PropertyValueText(*edit, *p));
  EXPECT_EQ(doubles, (std::vector<std::string>{"Value=0.30000000000000004"}));
  EXPECT_TRUE(FindPublishedProperty(*edit, "Value")->ReadOnly());
  EXPECT_EQ(edit->ClassName(), "TValueEdit");
  EXPECT_TRUE(edit->InheritsFrom(TCustomEdit::StaticClassInfo()));
  // TValueEdit derives straight from TCustomEdit, which makes it a sibling of TEdit and not a
  // descendant.
  EXPECT_FALSE(edit->InheritsFrom(TEdit::StaticClassInfo()));
}

TEST_F(PublishedTest, FontColourSignalsOnlyRealChangesAndMarksTheFontAsOwn) {
  auto* form = new TForm(Application);
  auto* label = new TLabel(form);
  label->SetParent(form);
  int signals = 0;
  TFont& font = label->Font();
  // The label has its own handler here. The new one counts and then calls it, so the label still
  // learns of the change; simply replacing it would cut the label off.
  auto chained = font.OnChange;
  font.OnChange = [&](TFont& f) {
    ++signals;
    chained(f);
  };
  ASSERT_TRUE(label->ParentFont());
  font.SetColor(font.Color());  // the same colour: nothing
  EXPECT_EQ(signals, 0);
  EXPECT_TRUE(label->ParentFont());
  font.SetColor(clBlue);
  EXPECT_EQ(signals, 1);
  EXPECT_FALSE(label->ParentFont());
  // An own font no longer follows the form's; a parent font does.
  auto* other = new TLabel(form);
  other->SetParent(form);
  // The label changed just its colour, yet its height no longer follows the form either: the whole
  // font is detached, not the single property.
  form->Font().SetHeight(-30);
  EXPECT_EQ(other->Font().Height(), -30);
  EXPECT_TRUE(other->ParentFont());
  EXPECT_NE(label->Font().Height(), -30);
}

TEST_F(PublishedTest, ListBoxItemsLiveInTheWindow) {
  auto* form = new TForm(Application);
  auto* list = new TListBox(form);
  list->SetParent(form);
  EXPECT_FALSE(list->HandleAllocated());
  list->Items().Clear();  // needs the window, and so the form's
  EXPECT_TRUE(list->HandleAllocated());
  EXPECT_TRUE(form->HandleAllocated());
  // Allocating a window does not show it; the form was never shown.
  EXPECT_FALSE(win::IsWindowVisible(list->Handle()));
  list->Items().Add("first");
  list->Items().Add(std::string(255, 'w'));
  EXPECT_EQ(list->Items().Count(), 2);
  // Asks the window directly, to confirm that the count does not come from a separate copy.
  EXPECT_EQ(win::SendMessage(list->Handle(), win::LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(list->Items()[1], std::string(255, 'w'));
  try {
    // Two items have indexes 0 and 1, so 2 is the first one out of range.
    list->Items().Get(2);
    FAIL() << "no error";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (2)");
  }
  list->Items().Clear();
  EXPECT_EQ(list->Items().Count(), 0);
}

}  // namespace
}  // namespace vcltest
