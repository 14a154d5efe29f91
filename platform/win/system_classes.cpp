// Registers the window classes every program finds ready: edit, button, static, list box and
// the message box's own class.
#include "gdi/palette.h"
#include "win/internal.h"

namespace win::internal {

void RegisterSystemClasses() {
  struct Entry {
    const char* name;
    WNDPROC proc;
    int background;
    UINT style;
  };
  // Only the edit window does something of its own with a double click (it selects a word);
  // to the others it is two presses.
  const Entry entries[] = {
      {"EDIT", EditProc, gdi::COLOR_WINDOW, CS_DBLCLKS},
      {"BUTTON", ButtonProc, gdi::COLOR_BTNFACE, 0},
      {"STATIC", StaticProc, gdi::COLOR_BTNFACE, 0},
      {"LISTBOX", ListBoxProc, gdi::COLOR_WINDOW, 0},
      {"#32770", MessageBoxProc, gdi::COLOR_BTNFACE, 0},
  };
  for (const Entry& e : entries) {
    WNDCLASS wc;
    wc.style = e.style;
    wc.lpfnWndProc = e.proc;
    wc.background = gdi::GetSysColor(e.background);
    wc.lpszClassName = e.name;
    RegisterClass(wc);
  }
}

}  // namespace win::internal
