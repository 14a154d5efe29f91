// TCustomEdit: the edit-control base class, a control with an "EDIT" window.
//
// Text: the setter (TControl::SetText) compares the new text with the current one byte for
// byte; when they differ it sends WM_SETTEXT to the control (which stores it in the window, or
// in the control while it has no window) and then fires OnChange once. Every change a user
// makes in the window (EN_CHANGE) fires OnChange once. The WM_SETTEXT a descendant sends when
// it creates its window fires nothing. The getter reads the window text, at most 255
// characters.
#pragma once

#include "vcl/win_control.h"

namespace vcl {

class TCustomEdit : public TWinControl {
  VCL_CLASS_INFO()

 public:
  explicit TCustomEdit(TComponent* owner);

  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  // 0: no limit of the control's own (the window's default limit applies).
  int MaxLength() const { return max_length_; }
  void SetMaxLength(int value);
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle value);
  bool HideSelection() const { return hide_selection_; }
  void SetHideSelection(bool value);
  bool OEMConvert() const { return oem_convert_; }
  void SetOEMConvert(bool value);
  // Adjusts the height to the font when true.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool value);
  // Selects everything when the focus arrives, for single-line windows only.
  bool AutoSelect() const { return auto_select_; }
  void SetAutoSelect(bool value) { auto_select_ = value; }

  // The window's selection (0 while there is no window).
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int start);
  void SelectAll();
  bool Modified() const;

  TNotifyEvent OnChange;

 protected:
  // TWinControl's parameters plus the "EDIT" class, ES_AUTOHSCROLL | ES_AUTOVSCROLL, WS_BORDER
  // for bsSingle, ES_READONLY, ES_NOHIDESEL when HideSelection is false, ES_OEMCONVERT.
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void WndProc(TMessage& message) override;
  void DoEnter() override;
  // Fires OnChange.
  virtual void Change();
  void FontChanged() override;

 private:
  bool read_only_ = false;
  int max_length_ = 0;
  TBorderStyle border_style_ = TBorderStyle::bsSingle;
  bool hide_selection_ = true, oem_convert_ = false, auto_size_ = true, auto_select_ = true;

  void AdjustHeight();
};

}  // namespace vcl
