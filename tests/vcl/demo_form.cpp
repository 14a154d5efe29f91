/*
 * Defines the form the tests share: its class table, its handlers and the text it is built from.
 * Reading the text puts a component into the field the table lists under its name, and finds a
 * handler by its listed name, so names in the text and the table have to agree. Three of the
 * handlers append a line to the form's log, which tests compare with the calls they expect; the
 * key handler instead edits the character it is passed.
 */
#include "vcl_test_support.h"

namespace vcltest {

const vcl::TClassInfo& TDemoForm::StaticClassInfo() {
  // Built on the first call and then kept, so callers share one table and do not depend on the
  // order in which globals are initialized.
  static const vcl::TClassInfo info = vcl::ClassBuilder<TDemoForm, vcl::TForm>("TDemoForm")
                                          .Field("Label1", &TDemoForm::Label1)
                                          .Field("Edit1", &TDemoForm::Edit1)
                                          .Field("Edit2", &TDemoForm::Edit2)
                                          .Field("Edit3", &TDemoForm::Edit3)
                                          .Field("OkButton", &TDemoForm::OkButton)
                                          .Field("CancelButton", &TDemoForm::CancelButton)
                                          .Field("ListBox1", &TDemoForm::ListBox1)
                                          .Method("FormCreate", &TDemoForm::FormCreate)
                                          .Method("EditChange", &TDemoForm::EditChange)
                                          .Method("ButtonClick", &TDemoForm::ButtonClick)
                                          .Method("EditKeyPress", &TDemoForm::EditKeyPress)
                                          .Build();
  return info;
}

// The cast gives null for a null pointer as well as for an object that is no component, so both
// come out as "?".
std::string NameOf(vcl::TObject* object) {
  auto* c = dynamic_cast<vcl::TComponent*>(object);
  return c ? c->Name() : "?";
}

void TDemoForm::FormCreate(vcl::TObject* sender) {
  log.push_back("FormCreate " + NameOf(sender));
}
// Edit1 and Edit2 share this handler; Edit3 names none, so changing it adds nothing to the log.
void TDemoForm::EditChange(vcl::TObject* sender) {
  log.push_back("change " + NameOf(sender));
}
// Both buttons come here, and the sender's name tells their entries apart.
void TDemoForm::ButtonClick(vcl::TObject* sender) {
  log.push_back("click " + NameOf(sender));
}
// The key is passed by reference, so the edit receives what is left in it, and zero means no
// character at all: typing "x!2" enters "72".
void TDemoForm::EditKeyPress(vcl::TObject*, char& key) {
  if (key == 'x') key = '7';
  if (key == '!') key = '\0';
}

// Tab order: Edit2, OkButton, Edit1, Edit3, CancelButton, ListBox1 (the label takes no part).
const char* const kDemoFormText = R"(// The tests' demonstration form.
object DemoForm: TDemoForm
  Left = 10
  Top = 20
  Width = 400
  Height = 300
  Caption = 'Demo'
  Font.Name = 'System'
  Font.Height = -18
  Font.Style = []
  PixelsPerInch = 120
  TextHeight = 20
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 80
    Height = 20
    AutoSize = False
    Caption = 'Name:'
  end
  object Edit1: TEdit
    Left = 100
    Top = 8
    Width = 120
    Height = 24
    AutoSize = False
    TabOrder = 2
    Text = 'one'
    OnChange = EditChange
    OnKeyPress = EditKeyPress
  end
  object Edit2: TEdit
    Left = 100
    Top = 40
    Width = 120
    Height = 24
    AutoSize = False
    TabOrder = 0
    Text = 'two'
    OnChange = EditChange
  end
  object Edit3: TEdit
    Left = 100
    Top = 72
    Width = 120
    Height = 24
    AutoSize = False
    Font.Height = -12
    Font.Color = clRed
    TabOrder = 3
  end
  object OkButton: TButton
    Left = 240
    Top = 8
    Width = 80
    Height = 26
    Caption = 'OK'
    Default = True
    TabOrder = 1
    OnClick = ButtonClick
  end
  object CancelButton: TButton
    Left = 240
    Top = 40
    Width = 80
    Height = 26
    Caption = 'Cancel'
    Cancel = True
    TabOrder = 4
    OnClick = ButtonClick
  end
  object ListBox1: TListBox
    Left = 8
    Top = 110
    Width = 300
    Height = 100
    ItemHeight = 20
    TabOrder = 5
    Items = ('a' 'b')
  end
end
)";

}  // namespace vcltest
