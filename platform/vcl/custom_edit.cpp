/*
 * Wraps the system "EDIT" window as a control whose property values live in fields. A value
 * reaches the window through style bits or a message while the window is created, or through a
 * message to the live window. The setters for border, selection hiding and OEM conversion store
 * the field and call RecreateWnd, so CreateParams has to read each of those fields. Change is the
 * one place here that fires OnChange, both for typing and for text set by code.
 */
#include "vcl/custom_edit.h"

#include <algorithm>

#include "vcl/class_builder.h"
#include "vcl/event_trace.h"

namespace vcl {

using namespace win;

const TClassInfo& TCustomEdit::StaticClassInfo() {
  static const TClassInfo info =
      ClassBuilder<TCustomEdit, TWinControl>("TCustomEdit")
          .Protected()
          .Boolean("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true)
          .Boolean("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize, true)
          .Enumeration("BorderStyle", {"bsNone", "bsSingle"}, &TCustomEdit::BorderStyle,
                       &TCustomEdit::SetBorderStyle, 1)
          .Boolean("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection,
                   true)
          .Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
          .Boolean("OEMConvert", &TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert, false)
          .Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
          .Event("OnChange", &TCustomEdit::OnChange)
          .Build();
  return info;
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 25);
  SetTabStop(true);
  SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "EDIT");
  p.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (border_style_ == TBorderStyle::bsSingle) p.Style |= WS_BORDER;
  if (read_only_) p.Style |= ES_READONLY;
  if (!hide_selection_) p.Style |= ES_NOHIDESEL;
  if (oem_convert_) p.Style |= ES_OEMCONVERT;
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  // With no limit set, nothing is sent and the new window keeps its own default.
  if (max_length_ > 0) SendMessage(Handle(), EM_LIMITTEXT, WPARAM(max_length_), 0);
}

void TCustomEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      // The high word of WParam holds the notification code. Codes other than EN_CHANGE end here
      // and do not reach the base class.
      if (HIWORD(m.WParam) == EN_CHANGE) Change();
      return;
    case CM_TEXTCHANGED:
      Change();
      return;
    default:
      TWinControl::WndProc(m);
  }
}

void TCustomEdit::DoEnter() {
  // Single-line windows select everything on arrival; multi-line ones never do.
  if (auto_select_ && HandleAllocated() && !(GetWindowLongPtr(Handle(), GWL_STYLE) & ES_MULTILINE))
    SelectAll();
  TWinControl::DoEnter();
}

void TCustomEdit::Change() {
  TraceEvent(*this, "OnChange");
  if (OnChange) OnChange(this);
}

void TCustomEdit::SetReadOnly(bool value) {
  read_only_ = value;
  if (HandleAllocated()) SendMessage(Handle(), EM_SETREADONLY, value ? 1 : 0, 0);
}

void TCustomEdit::SetMaxLength(int value) {
  max_length_ = std::max(value, 0);
  // Zero is sent too, unlike in CreateWnd, because a live window would otherwise keep the limit
  // set before.
  if (HandleAllocated()) SendMessage(Handle(), EM_LIMITTEXT, WPARAM(max_length_), 0);
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  if (value == border_style_) return;
  border_style_ = value;
  // The field must be stored first, since CreateParams reads it for the new window.
  RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool value) {
  if (value == hide_selection_) return;
  hide_selection_ = value;
  RecreateWnd();
}

void TCustomEdit::SetOEMConvert(bool value) {
  if (value == oem_convert_) return;
  oem_convert_ = value;
  RecreateWnd();
}

void TCustomEdit::SetAutoSize(bool value) {
  if (value == auto_size_) return;
  auto_size_ = value;
  AdjustHeight();
}

void TCustomEdit::FontChanged() {
  TWinControl::FontChanged();
  AdjustHeight();
}

void TCustomEdit::AdjustHeight() {
  // While csLoading is set the height stays as it is, so a font read from a description does not
  // override a height read from it.
  if (!auto_size_ || HasState(csLoading)) return;
  const int text = gdi::GetTextMetrics(Font().Handle()).height;
  // Integer division rounds the quarter down: a text height of 13 gives 13 + 3 + 4 = 20.
  SetHeight(text + text / 4 + 4);  // a quarter of the text height and the border above and below
}

int TCustomEdit::SelStart() const {
  if (!HandleAllocated()) return 0;
  return LOWORD(std::uintptr_t(SendMessage(Handle(), EM_GETSEL, 0, 0)));
}

int TCustomEdit::SelLength() const {
  if (!HandleAllocated()) return 0;
  const auto sel = std::uintptr_t(SendMessage(Handle(), EM_GETSEL, 0, 0));
  // EM_GETSEL packs the start into the low word and the end into the high word: 0x00070003 means 3
  // to 7, a length of 4.
  return int(HIWORD(sel)) - int(LOWORD(sel));
}

void TCustomEdit::SetSelStart(int start) {
  // Clamping before the narrowing keeps 70000 at 65535, where a bare cast would wrap it to 4464.
  // Negative positions become 0.
  const WORD s = WORD(std::clamp(start, 0, 0xFFFF));
  SendMessage(Handle(), EM_SETSEL, 0, MAKELPARAM(s, s));
}

void TCustomEdit::SelectAll() {
  SendMessage(Handle(), EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

bool TCustomEdit::Modified() const {
  return HandleAllocated() && SendMessage(Handle(), EM_GETMODIFY, 0, 0) != 0;
}

}  // namespace vcl
