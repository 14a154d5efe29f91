// TListBox: a list of strings in a "LISTBOX" window with a single selection. Items lives in the
// window, so using Items creates the list box's window (and its form's) when it has none yet.
#pragma once

#include <memory>

#include "vcl/strings.h"
#include "vcl/win_control.h"

namespace vcl {

class TListBox : public TWinControl {
  VCL_CLASS_INFO()

 public:
  explicit TListBox(TComponent* owner);
  ~TListBox() override;

  TStrings& Items() { return *items_; }
  const TStrings& Items() const { return *items_; }
  // -1: no selection.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The rows' height: the font's while the list has its window.
  int ItemHeight() const;
  void SetItemHeight(int value);
  bool MultiSelect() const { return multi_select_; }
  void SetMultiSelect(bool value) { multi_select_ = value; }
  bool ExtendedSelect() const { return extended_select_; }
  void SetExtendedSelect(bool value) { extended_select_ = value; }
  bool IntegralHeight() const { return integral_height_; }
  void SetIntegralHeight(bool value) { integral_height_ = value; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value) { sorted_ = value; }
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle value);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& message) override;

 private:
  class WindowStrings;
  std::unique_ptr<TStrings> items_;
  std::unique_ptr<TStringList> saved_items_;  // the items while the window is recreated
  int item_height_ = 16;
  bool multi_select_ = false, extended_select_ = true, integral_height_ = false, sorted_ = false;
  TBorderStyle border_style_ = TBorderStyle::bsSingle;
};

}  // namespace vcl
