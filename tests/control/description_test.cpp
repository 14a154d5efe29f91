// Amount fields read from a form description: properties set by name in the order given,
// then loading complete shows zero under each field's own pattern.
#include <string>

#include "coinfold_test_support.h"
#include "rtl/exceptions.h"

namespace {

using namespace ctltest;

// Feeds form descriptions to the reader and checks what the amount fields hold afterwards.
// Properties are set by name in the order written, and then the loading step puts zero in place of
// the described amount, so pattern, colours and read-only state survive while the text does not.
// The second test covers a property that the reader has to refuse.
class Description : public FieldTest {};

TEST_F(Description, FieldsShowZeroUnderTheirOwnPatternOnceLoaded) {
  form_->ReadFromText(R"(
object TestForm: TForm
  Left = 10
  Top = 10
  Width = 400
  Height = 300
  object Amount: TCoinfold
    Left = 10
    Top = 10
    Format = '#,##0.00;(#,##0.00)'
    ColorNegative = clGreen
    Text = '-1.00'
  end
  object Balance: TCoinfold
    Left = 10
    Top = 50
    ColorPositive = clBlue
    Format = '$#,##0.00;($#,##0.00)'
    ReadOnly = True
    Text = '3'
  end
end)");
  auto* amount = dynamic_cast<TCoinfold*>(form_->FindComponent("Amount"));
  auto* balance = dynamic_cast<TCoinfold*>(form_->FindComponent("Balance"));
  ASSERT_NE(amount, nullptr);
  ASSERT_NE(balance, nullptr);
  // The description's '-1.00' gives way to zero. Zero does not count as negative, so the font is
  // black and the green stays in the property alone.
  EXPECT_EQ(amount->Text(), "0.00");
  EXPECT_EQ(amount->ColorNegative(), vcl::clGreen);
  EXPECT_EQ(amount->Font().Color(), vcl::clBlack);
  EXPECT_EQ(balance->Text(), "$0.00");
  EXPECT_EQ(balance->Font().Color(), vcl::clBlue);
  EXPECT_TRUE(balance->ReadOnly());
  EXPECT_EQ(balance->Width(), 185) << "not recorded: the field's own size";
}

TEST_F(Description, NumericValueCannotBeSetByADescription) {
  EXPECT_THROW(form_->ReadFromText("object TestForm: TForm\n"
                                   "  object Amount: TCoinfold\n"
                                   "    NumericValue = 5\n"
                                   "  end\n"
                                   "end\n"),
               rtl::EReadError);
}

}  // namespace
