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
  };
  const Entry entries[] = {
      {"EDIT", EditProc, gdi::COLOR_WINDOW},          {"BUTTON", ButtonProc, gdi::COLOR_BTNFACE},
      {"STATIC", StaticProc, gdi::COLOR_BTNFACE},     {"LISTBOX", ListBoxProc, gdi::COLOR_WINDOW},
      {"#32770", MessageBoxProc, gdi::COLOR_BTNFACE},
  };
  for (const Entry& e : entries) {
    WNDCLASS wc;
    wc.lpfnWndProc = e.proc;
    wc.background = gdi::GetSysColor(e.background);
    wc.lpszClassName = e.name;
    RegisterClass(wc);
  }
}

}  // namespace win::internal
