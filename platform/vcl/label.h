// TLabel: a text on a form, shown in a "STATIC" window. It never takes the focus and is not in
// the tab order. Unless it has a font or colour of its own it uses its parent's.
#pragma once

#include "vcl/win_control.h"

namespace vcl {

class TLabel;
// The label that names CONTROL: a label on the same parent whose FocusControl is CONTROL, else
// the nearest label directly to its left on the same row, else the nearest one directly above
// it (a banner over a list). nullptr when none stands for it.
TLabel* FindLabelFor(const TWinControl& control);

class TLabel : public TWinControl {
  VCL_CLASS_INFO()

 public:
  explicit TLabel(TComponent* owner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // When true the label takes the size of its text.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool value);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);

  bool InTabList() const override { return false; }

  // The control this label stands for: it names that control for a screen reader. Only
  // compared with the control asking, never followed, so a control freed first does no harm.
  const TWinControl* FocusControl() const { return focus_control_; }
  void SetFocusControl(const TWinControl* control) { focus_control_ = control; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;
  void FontChanged() override;
  void Loaded() override;

 private:
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool auto_size_ = true, word_wrap_ = false, transparent_ = false;
  const TWinControl* focus_control_ = nullptr;

  void AdjustBounds();
};

}  // namespace vcl
