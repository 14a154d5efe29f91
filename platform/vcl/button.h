// TButton: a push button. Clicking it moves the focus to it (the window system does that on
// the press) and then fires OnClick (on BN_CLICKED). Return clicks the focused button, or the
// form's Default button when the focus is elsewhere; Escape clicks the Cancel button.
#pragma once

#include "vcl/win_control.h"

namespace vcl {

class TButton : public TWinControl {
  VCL_CLASS_INFO()

 public:
  explicit TButton(TComponent* owner);

  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int value) { modal_result_ = value; }

  // Fires OnClick, as a click of the button does.
  void Click() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;

 private:
  bool default_ = false, cancel_ = false;
  int modal_result_ = 0;
};

}  // namespace vcl
