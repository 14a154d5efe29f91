/*
 * Implements a push button on top of the system BUTTON window class. CreateParams chooses the
 * window style from default_, SetDefault restyles a window that already exists, and WndProc turns
 * the BN_CLICKED notification into Click.
 */
#include "vcl/button.h"

#include "vcl/class_builder.h"

namespace vcl {

using namespace win;

const TClassInfo& TButton::StaticClassInfo() {
  static const TClassInfo info =
      ClassBuilder<TButton, TWinControl>("TButton")
          .Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel, false)
          .Republish({"Caption"})
          .Boolean("Default", &TButton::Default, &TButton::SetDefault, false)
          .Republish({"DragCursor", "DragMode", "Enabled", "Font"})
          .Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0)
          .Republish({"ParentFont", "ParentShowHint", "ShowHint", "TabOrder", "Visible", "OnClick",
                      "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
                      "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return info;
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  // Clicks arrive as BN_CLICKED; with this left on, the WM_LBUTTONUP branch of TControl::WndProc
  // could call Click a second time for the same press.
  SetClickOnMouseUp(false);
}

void TButton::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "BUTTON");
  p.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::WndProc(TMessage& m) {
  if (m.Msg == CN_COMMAND) {
    if (HIWORD(m.WParam) == BN_CLICKED) Click();
    return;
  }
  TWinControl::WndProc(m);
}

void TButton::SetDefault(bool value) {
  if (value == default_) return;
  default_ = value;
  // Without a window there is nothing to restyle, since CreateParams reads default_ when it fills
  // in the style. The final 1 asks for a redraw.
  if (HandleAllocated())
    SendMessage(Handle(), BM_SETSTYLE, value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
}

void TButton::Click() {
  TWinControl::Click();
}

}  // namespace vcl
