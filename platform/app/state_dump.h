// The state dump: what a script or a test reads back of the running program, one NAME=VALUE
// line each, then one empty line. Values run to the end of the line as they are (never
// trimmed), with backslash and the bytes below 0x20 and 0x7F escaped (rtl/escape.h).
//
// First the form (Caption, Left, Top, Width, Height) and ActiveControl (the focused control's
// name, or empty); then the form's components in creation order, each with the lines of its
// kind: labels and buttons Caption; edits Text, Font.Color, SelStart, SelLength and every
// published property of type double ("%.17g"); list boxes Items.Count and Items[i]. Last, one
// "MessageBox=CAPTION<TAB>TEXT" line per message box shown since the previous dump.
#pragma once

#include <string>
#include <vector>

namespace vcl {
class TForm;
}

namespace app {

struct ShownMessageBox {
  std::string caption, text;
};

// The message boxes shown since the last call (the platform records them through
// win::SetMessageBoxObserver).
void RecordMessageBox(const std::string& caption, const std::string& text);
std::vector<ShownMessageBox> TakeShownMessageBoxes();

// The dump of FORM (nullptr: no form lines) and BOXES.
std::string StateDumpText(const vcl::TForm* form, const std::vector<ShownMessageBox>& boxes);

// The dump of the application's main form with the boxes recorded since the last dump.
std::string TakeStateDump();

}  // namespace app
