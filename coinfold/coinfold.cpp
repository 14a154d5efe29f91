// TCoinfold: its published tables, construction, properties and the rules that decide which
// text it shows (display text, plain number while editing, Name in a designer), the keystroke
// filter and the dialog-key answer. The native window is in coinfold_window.cpp.
#include "coinfold/coinfold.h"

#include <cstring>

#include "coinfold/amount_field_text.h"
#include "coinfold/amount_speech.h"
#include "coinfold/amount_text.h"
#include "rtl/float_format.h"
#include "rtl/locale.h"
#include "vcl/class_builder.h"
#include "vcl/class_registry.h"

namespace coinfold {

using namespace win;

const vcl::TClassInfo& TCoinfold::StaticClassInfo() {
  static const vcl::TClassInfo info =
      vcl::ClassBuilder<TCoinfold, vcl::TCustomEdit>("TCoinfold")
          .String("Format", &TCoinfold::Format, &TCoinfold::SetFormat)
          .Color("ColorPositive", &TCoinfold::ColorPositive, &TCoinfold::SetColorPositive, 0)
          .Color("ColorNegative", &TCoinfold::ColorNegative, &TCoinfold::SetColorNegative, 255)
          // Read-only: computed from the text, never written to a description.
          .Float("NumericValue", &TCoinfold::NumericValue, nullptr)
          .Republish({"BorderStyle", "Color",       "Ctl3D",         "DragCursor",     "DragMode",
                      "Enabled",     "Font",        "HideSelection", "MaxLength",      "OEMConvert",
                      "ParentColor", "ParentCtl3D", "ParentFont",    "ParentShowHint", "ReadOnly",
                      "ShowHint",    "TabOrder",    "TabStop",       "Text",           "Visible",
                      "OnChange",    "OnClick",     "OnDblClick",    "OnDragDrop",     "OnDragOver",
                      "OnEndDrag",   "OnEnter",     "OnExit",        "OnKeyDown",      "OnKeyPress",
                      "OnKeyUp",     "OnMouseDown", "OnMouseMove",   "OnMouseUp"})
          .Build();
  return info;
}

void RegisterCoinfold() {
  static const bool registered = (vcl::RegisterClass(TCoinfold::StaticClassInfo()), true);
  (void)registered;
}

namespace {
// Form descriptions can name the class in any program that links the control.
const bool kRegisteredAtStart = (RegisterCoinfold(), true);
}  // namespace

TCoinfold::TCoinfold(vcl::TComponent* owner) : vcl::TCustomEdit(owner) {
  SetWidth(185);
  SetHeight(30);
  SetAutoSize(false);
  alignment_ = vcl::TAlignment::taRightJustify;
  SetColorNegative(vcl::clRed);
  SetColorPositive(vcl::clBlack);
  // Reformats the still empty text: outside a designer the field now shows "0.00".
  SetFormat(kDefaultFormat);
}

// ---- Properties ---------------------------------------------------------------------------

void TCoinfold::SetFormat(const std::string& format) {
  format_ = format.substr(0, kAmountTextLimit);
  pattern_ = rtl::FloatPattern(format_);
  if (Designing()) {
    SetText(Name());
    return;
  }
  SetText(DisplayTextOf(Text()));
}

void TCoinfold::SetColorPositive(vcl::TColor color) {
  color_positive_ = color;
  ApplySignColor();
}

void TCoinfold::SetColorNegative(vcl::TColor color) {
  color_negative_ = color;
  ApplySignColor();
}

double TCoinfold::NumericValue() const {
  return ValueOf(Text()).ToDouble();
}

void TCoinfold::GetAccessibleFacts(win::AccessibleFacts& facts) {
  vcl::TCustomEdit::GetAccessibleFacts(facts);
  const rtl::Extended value = ValueOf(Text());
  facts.has_value = true;
  facts.value = value.ToDouble();
  facts.description = SpokenAmount(value, rtl::LocaleSeparators());
}

// ---- The amount rules as the control uses them ---------------------------------------------

rtl::Extended TCoinfold::ValueOf(std::string_view text) {
  return AmountValue(text, rtl::DecimalSeparator);
}

std::string TCoinfold::DisplayTextOf(std::string_view text) const {
  return DisplayText(pattern_, ValueOf(text), rtl::LocaleSeparators());
}

void TCoinfold::ApplySignColor() {
  const rtl::Extended value = ValueOf(Text());
  // The font signals a change (and the field repaints) only when the colour differs.
  Font().SetColor(SignColor(value, color_positive_, color_negative_));
}

bool TCoinfold::HasInputFocus() const {
  return HandleAllocated() && GetFocus() == Handle();
}

// ---- Loading, text assignment, focus -------------------------------------------------------

void TCoinfold::Loaded() {
  vcl::TCustomEdit::Loaded();
  // Whatever text the description held, the field starts at zero under its own pattern.
  if (!Designing()) SetText("0");
}

void TCoinfold::WndProc(vcl::TMessage& message) {
  switch (message.Msg) {
    case WM_SETTEXT:
      WMSetText(message);
      return;
    case WM_GETDLGCODE:
      WMGetDlgCode(message);
      return;
    case WM_NCDESTROY:
      WMNCDestroy(message);
      return;
    default:
      vcl::TCustomEdit::WndProc(message);
  }
}

void TCoinfold::WMSetText(vcl::TMessage& message) {
  if (HasInputFocus() || Designing()) {
    vcl::TCustomEdit::WndProc(message);
  } else {
    // The default processing stores the display text in place of the text given.
    const char* given = reinterpret_cast<const char*>(message.LParam);
    const std::string_view text(given ? given : "", given ? strnlen(given, kAmountTextLimit) : 0);
    const std::string display_text = DisplayTextOf(text);
    vcl::TMessage shown{message.Msg, message.WParam,
                        reinterpret_cast<LPARAM>(display_text.c_str()), 0};
    vcl::TCustomEdit::WndProc(shown);
    message.Result = shown.Result;
  }
  // Also while focused and in a designer: the colour follows every assigned text.
  ApplySignColor();
}

void TCoinfold::DoEnter() {
  vcl::TCustomEdit::DoEnter();
  if (Designing()) {
    SetText(Name());
    return;
  }
  if (ReadOnly()) return;
  // The field has the focus, so the text-assignment rule keeps this plain number as it is:
  // the general format written out in full, since "1E15" would read back as 115.
  SetText(EditingText(ValueOf(Text()), rtl::LocaleSeparators()));
  // wParam 1 keeps the caret where it is scrolled; 0xFFFF0000 selects from 0 to the end.
  SendMessage(Handle(), EM_SETSEL, 1, LPARAM(0xFFFF0000u));
}

void TCoinfold::DoExit() {
  vcl::TCustomEdit::DoExit();
  if (Designing()) {
    SetText(Name());
  } else {
    SetText(DisplayTextOf(Text()));
  }
  ApplySignColor();
}

// ---- Keystrokes and dialog keys ------------------------------------------------------------

void TCoinfold::KeyPress(char& key) {
  // OnKeyPress sees the raw character first and may change it; the filter judges the result.
  vcl::TCustomEdit::KeyPress(key);
  if (!AcceptsTypedCharacter(key, rtl::DecimalSeparator)) key = '\0';
}

void TCoinfold::WMGetDlgCode(vcl::TMessage& message) {
  vcl::TCustomEdit::WndProc(message);
  // A multi-line edit window would claim every key; Return, Tab and Escape stay with the form.
  message.Result &= ~LRESULT(DLGC_WANTALLKEYS);
}

}  // namespace coinfold
