// TCoinfold: an edit field for money amounts.
//
// The field lets only the characters of a signed decimal number be typed, always offers the
// number it holds as NumericValue, shows that value through its display pattern (Format)
// whenever it does not have the input focus, switches to the plain number while the user edits
// it, and paints its text in ColorPositive for values of zero and above and in ColorNegative
// for negative ones. In a form designer it shows its own Name instead.
//
// Its native window is a multi-line "EDIT" window (so that the number can stand right-aligned)
// that still leaves Tab, Return and Escape to the form, and it owns one global memory block per
// window, released when that window is destroyed.
#pragma once

#include <string>
#include <string_view>

#include "rtl/extended.h"
#include "rtl/float_format.h"
#include "vcl/custom_edit.h"

namespace coinfold {

class TCoinfold : public vcl::TCustomEdit {
  VCL_CLASS_INFO()

 public:
  // The pattern a new field starts with.
  inline static const char* const kDefaultFormat = "0.00;(0.00)";

  explicit TCoinfold(vcl::TComponent* owner);

  // The display pattern; every assignment reformats the shown value, also an unchanged one.
  // Only the first 255 characters are kept.
  const std::string& Format() const { return format_; }
  void SetFormat(const std::string& format);

  // The colours of values >= 0 and < 0; every assignment recolours the text at once.
  vcl::TColor ColorPositive() const { return color_positive_; }
  void SetColorPositive(vcl::TColor color);
  vcl::TColor ColorNegative() const { return color_negative_; }
  void SetColorNegative(vcl::TColor color);

  // The value of whatever the field shows at this moment (display text or text being typed),
  // read through the amount-text rules and rounded to a double.
  double NumericValue() const;

  // The fixed settings behind the window style and the dialog-key answer: right-aligned, one
  // line that scrolls rather than wraps, and Return and Tab left to the form.
  vcl::TAlignment Alignment() const { return alignment_; }
  bool WordWrap() const { return false; }
  bool WantReturns() const { return false; }
  bool WantTabs() const { return false; }
  // The global memory block of the current (or last) native window, or the application's
  // instance handle when none could be had; 0 before the first window.
  win::HGLOBAL EditDataBlock() const { return edit_data_; }

 protected:
  // Loading complete: the field then shows zero under its own pattern.
  void Loaded() override;
  // WM_SETTEXT (the text-assignment rule), WM_GETDLGCODE and WM_NCDESTROY.
  void WndProc(vcl::TMessage& message) override;
  // Focus gained: the plain number, all of it selected.
  void DoEnter() override;
  // Focus lost: the display text, recoloured.
  void DoExit() override;
  // The keystroke filter, after the OnKeyPress event.
  void KeyPress(char& key) override;
  // Right-aligned, multi-line, scrolling horizontally.
  void CreateParams(vcl::TCreateParams& params) override;
  // Creates the window with a global memory block of its own as its instance handle.
  void CreateWindowHandle(const vcl::TCreateParams& params) override;
  // For a screen reader: the label's name, NumericValue as the value, and the amount said
  // plainly with its sign in words as the description (SpokenAmount).
  void GetAccessibleFacts(win::AccessibleFacts& facts) override;

 private:
  // Fields in this order; all start zero-filled and the constructor sets them as it goes.
  vcl::TColor color_positive_ = 0;
  vcl::TColor color_negative_ = 0;
  std::string format_;
  rtl::FloatPattern pattern_{""};  // format_, compiled
  vcl::TAlignment alignment_ = vcl::TAlignment::taLeftJustify;
  win::HGLOBAL edit_data_ = 0;

  bool Designing() const { return HasState(vcl::csDesigning); }
  // The window that has the focus is this control's own window.
  bool HasInputFocus() const;
  // The value of TEXT under the amount-text rules, with the locale's decimal separator.
  static rtl::Extended ValueOf(std::string_view text);
  // The value of TEXT shown through the display pattern.
  std::string DisplayTextOf(std::string_view text) const;
  // Sets the font colour by the sign of the value of the current text.
  void ApplySignColor();

  void WMSetText(vcl::TMessage& message);
  void WMGetDlgCode(vcl::TMessage& message);
  void WMNCDestroy(vcl::TMessage& message);
};

// Registers TCoinfold with the class registry, so that form descriptions can name it. Runs
// once at start-up by itself; calling it again does nothing more.
void RegisterCoinfold();

}  // namespace coinfold
