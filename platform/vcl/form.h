// TForm: a top-level window holding controls, built from its form description.
//
// Loading (TApplication::CreateForm, or ReadFromResource): the description named after the
// class (upper case: "TFORM1") is read; each object is constructed in order and its properties
// are applied in the order listed; then the form scales itself (below); then the form and then
// every control, in description order, are told that loading is complete (Loaded); then
// OnCreate fires.
//
// Scaling: the description records PixelsPerInch and TextHeight (the height of "0" in the
// form's font). When the screen has another pixels-per-inch figure the form's font height is
// rescaled in proportion; when the form's font then measures a text height other than the one
// recorded, the position, size and own font of every control are scaled by the ratio of the
// new text height to the recorded one. The form's own position and size stay as recorded.
//
// Dialog keys (DialogKey, run by the message loop when the focused window's WM_GETDLGCODE does
// not claim the key): Tab and Shift+Tab move the focus through the tab order among enabled,
// visible tab stops, wrapping around; Return clicks the focused button or else the Default
// button; Escape the Cancel button.
#pragma once

#include <memory>
#include <string>

#include "vcl/icon.h"
#include "vcl/win_control.h"

namespace vcl {

class TForm : public TWinControl {
  VCL_CLASS_INFO()

 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  TIcon& Icon() { return *icon_; }
  const TIcon& Icon() const { return *icon_; }
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int value);
  // The recorded text height of the form's font; after loading, the measured one.
  int TextHeight() const { return text_height_; }
  void SetTextHeight(int value);
  // The control that has (or, before the form is shown, will get) the focus.
  TWinControl* ActiveControl() const { return active_control_; }
  void SetActiveControl(TWinControl* control);

  // Reads the description registered under the upper-cased class name into the form
  // (EReadError when there is none, or when it cannot be read), scales, runs Loaded on
  // everything and fires OnCreate.
  void ReadFromResource();
  // Reads the description TEXT likewise.
  void ReadFromText(const std::string& text);

  // Shows the window (creating the windows of its controls) and puts the focus on
  // ActiveControl, or on the first control in tab order.
  void Show();
  void Hide();
  // As the close box: the main form ends the application's message loop; others hide.
  void Close();

  bool AcceptsControls() const override { return true; }

  // Handles a dialog key; true when it was used (and must type nothing).
  bool DialogKey(win::WORD key, TShiftState shift);

  // Focus processing: CONTROL's window now has the focus.
  void SetFocusedControl(TWinControl* control);
  TWinControl* FocusedControl() const { return focused_control_; }
  // CONTROL is going away: forget it as the focused or active control.
  void ControlDestroying(TControl* control);

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  // A top-level overlapped window with a caption, class ClassName(), DefWindowProc.
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void WndProc(TMessage& message) override;
  // Applies the scaling rule above (called between reading and Loaded).
  virtual void ScaleAfterReading();
  void ScaleControls(int multiplier, int divisor);

 private:
  std::unique_ptr<TIcon> icon_;
  // Hands the icon's picture to the display for the window's title bar and task list.
  void PresentIcon();
  int pixels_per_inch_ = 0;
  int text_height_ = 0;
  TWinControl* active_control_ = nullptr;
  TWinControl* focused_control_ = nullptr;
};

}  // namespace vcl
