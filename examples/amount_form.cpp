// A form with one amount field on the platform. The label under the field follows its value;
// the button empties the field.
//
//   amount_form                                  a window on X11 or the terminal
//   amount_form --script=amount_form.script      offscreen, replaying the script
//   amount_form --platform=offscreen --script=- --dump-at-exit < script
//
// The platform takes its options (app/platform_options.h) before the program's own code runs.
#include <cstdio>

#include "app/platform_options.h"
#include "coinfold/coinfold.h"
#include "rtl/extended.h"
#include "rtl/float_format.h"
#include "vcl/class_builder.h"
#include "vcl/vcl.h"

class TAmountForm : public vcl::TForm {
  VCL_CLASS_INFO()

 public:
  explicit TAmountForm(vcl::TComponent* owner) : vcl::TForm(owner) {}

  // Filled by the form reader with the components of the same name.
  coinfold::TCoinfold* Amount = nullptr;
  vcl::TLabel* ValueLabel = nullptr;
  vcl::TButton* ClearButton = nullptr;

  // Bound by name from the form description.
  void AmountChange(vcl::TObject*) {
    ValueLabel->SetCaption("Value: " +
                           rtl::FloatToStr(rtl::Extended::FromDouble(Amount->NumericValue())));
  }
  void ClearButtonClick(vcl::TObject*) { Amount->SetText(""); }
};

const vcl::TClassInfo& TAmountForm::StaticClassInfo() {
  static const vcl::TClassInfo info =
      vcl::ClassBuilder<TAmountForm, vcl::TForm>("TAmountForm")
          .Field("Amount", &TAmountForm::Amount)
          .Field("ValueLabel", &TAmountForm::ValueLabel)
          .Field("ClearButton", &TAmountForm::ClearButton)
          .Method("AmountChange", &TAmountForm::AmountChange)
          .Method("ClearButtonClick", &TAmountForm::ClearButtonClick)
          .Build();
  return info;
}

// The form's layout, registered under the class name in upper case (docs/form-description.md).
const char* const kAmountFormDescription = R"(
object AmountForm: TAmountForm
  Left = 20
  Top = 20
  Width = 320
  Height = 140
  Caption = 'Amount'
  Font.Name = 'System'
  Font.Height = -18
  Font.Style = []
  PixelsPerInch = 120
  TextHeight = 20
  object Amount: TCoinfold
    Left = 16
    Top = 16
    Width = 200
    Height = 28
    Format = '#,##0.00;(#,##0.00)'
    ColorNegative = clRed
    ColorPositive = clBlack
    TabOrder = 0
    OnChange = AmountChange
  end
  object ValueLabel: TLabel
    Left = 16
    Top = 56
    Width = 280
    Height = 24
    AutoSize = False
    Caption = 'Value: 0'
  end
  object ClearButton: TButton
    Left = 224
    Top = 16
    Width = 80
    Height = 28
    Caption = 'Clear'
    TabOrder = 1
    OnClick = ClearButtonClick
  end
end
)";

TAmountForm* AmountForm = nullptr;

int main(int argc, char** argv) {
  app::InitializePlatform(argc, argv);
  vcl::RegisterFormResource("TAMOUNTFORM", kAmountFormDescription);
  vcl::Application->CreateForm(AmountForm);
  return vcl::Application->Run();
}
