// TForm1: loading its description, FormCreate, the linked balance and the property listing.
#include "sample/Unit1.h"

#include "coinfold/amount_field_text.h"
#include "rtl/color.h"
#include "rtl/extended.h"
#include "rtl/float_format.h"
#include "rtl/locale.h"

#include <string>

using coinfold::TCoinfold;
using vcl::TObject;

TForm1* Form1 = nullptr;

const vcl::TClassInfo& TForm1::StaticClassInfo() {
  static const vcl::TClassInfo info = vcl::ClassBuilder<TForm1, vcl::TForm>("TForm1")
                                          .Field("Coinfold1", &TForm1::Coinfold1)
                                          .Field("Coinfold2", &TForm1::Coinfold2)
                                          .Field("Coinfold3", &TForm1::Coinfold3)
                                          .Field("Label1", &TForm1::Label1)
                                          .Field("Label2", &TForm1::Label2)
                                          .Field("Label3", &TForm1::Label3)
                                          .Field("Button1", &TForm1::Button1)
                                          .Field("Button2", &TForm1::Button2)
                                          .Field("Button3", &TForm1::Button3)
                                          .Field("Label4", &TForm1::Label4)
                                          .Field("ListBox1", &TForm1::ListBox1)
                                          .Method("FormCreate", &TForm1::FormCreate)
                                          .Method("Button1Click", &TForm1::Button1Click)
                                          .Method("Button2Click", &TForm1::Button2Click)
                                          .Method("Button3Click", &TForm1::Button3Click)
                                          .Method("Coinfold1Change", &TForm1::Coinfold1Change)
                                          .Method("Coinfold2Change", &TForm1::Coinfold2Change)
                                          .Method("Coinfold3Change", &TForm1::Coinfold3Change)
                                          .Build();
  return info;
}

namespace {
// The description travels with the unit, as a resource linked into the program.
const bool kDescriptionRegistered = (vcl::RegisterFormResource("TFORM1", kForm1Description), true);

// Each heading is 26 characters, so that every value starts in column 27 of the fixed-pitch
// list.
constexpr std::size_t kHeadingLength = 26;
constexpr const char* kHeadings[] = {"   ColorNegative          ", "   ColorPositive          ",
                                     "   Format                 ", "   NumericValue           ",
                                     "   Text                   "};
static_assert(std::char_traits<char>::length(kHeadings[0]) == kHeadingLength);
static_assert(std::char_traits<char>::length(kHeadings[1]) == kHeadingLength);
static_assert(std::char_traits<char>::length(kHeadings[2]) == kHeadingLength);
static_assert(std::char_traits<char>::length(kHeadings[3]) == kHeadingLength);
static_assert(std::char_traits<char>::length(kHeadings[4]) == kHeadingLength);

// A list item holds at most 255 characters.
constexpr std::size_t kItemLimit = 255;

std::string Item(const char* heading, const std::string& value) {
  return (heading + value).substr(0, kItemLimit);
}

std::string GeneralFormat(double value) {
  return rtl::FloatToStr(rtl::Extended::FromDouble(value));
}

// A start amount written with the locale's decimal separator, so that a decimal comma reads
// it as the same amount: "1548.65" would read as 154865 there.
std::string StartAmount(const char* whole, const char* cents) {
  return whole + std::string(1, rtl::DecimalSeparator) + cents;
}
}  // namespace

TForm1::TForm1(vcl::TComponent* owner) : vcl::TForm(owner) {}

void TForm1::FormCreate(TObject*) {
  // Each half is truncated on its own before the subtraction.
  Form1->SetLeft(vcl::Screen->Width() / 2 - Form1->Width() / 2);
  Form1->SetTop(vcl::Screen->Height() / 2 - Form1->Height() / 2);
  Coinfold1->SetText(StartAmount("1548", "65"));
  Coinfold2->SetText(StartAmount("-578", "32"));
  UpdateBalance();
  Label4->SetCaption("");
}

void TForm1::UpdateBalance() {
  // The sum, added in extended precision, written out in full: "1E15" would read back as 115.
  Coinfold3->SetText(
      coinfold::BalanceText(Coinfold1->NumericValue(), Coinfold2->NumericValue(),
                            rtl::LocaleSeparators()));
}

void TForm1::Coinfold1Change(TObject*) {
  UpdateBalance();
}
void TForm1::Coinfold2Change(TObject*) {
  UpdateBalance();
}

void TForm1::Coinfold3Change(TObject*) {
  Label4->SetCaption("");
  ListBox1->Items().Clear();
}

void TForm1::ListProperties(const TCoinfold& field, const std::string& banner) {
  Label4->SetCaption(banner);
  vcl::TStrings& items = ListBox1->Items();
  items.Clear();
  items.Add(Item(kHeadings[0], rtl::ColorToString(field.ColorNegative())));
  items.Add(Item(kHeadings[1], rtl::ColorToString(field.ColorPositive())));
  items.Add(Item(kHeadings[2], field.Format()));
  items.Add(Item(kHeadings[3], GeneralFormat(field.NumericValue())));
  items.Add(Item(kHeadings[4], field.Text()));
}

void TForm1::Button1Click(TObject*) {
  ListProperties(*Coinfold1, "Amount - Coinfold1");
}
void TForm1::Button2Click(TObject*) {
  ListProperties(*Coinfold2, "Discount - Coinfold2");
}
void TForm1::Button3Click(TObject*) {
  ListProperties(*Coinfold3, "Balance - Coinfold3");
}
