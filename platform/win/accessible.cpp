// The accessible facts of a window: asked of its procedure, with the system classes' defaults.
#include "win/internal.h"

namespace win {

using namespace internal;

AccessibleFacts GetAccessibleFacts(HWND hwnd) {
  AccessibleFacts facts;
  if (IsWindow(hwnd)) SendMessage(hwnd, WM_GETOBJECT, 0, LPARAM(&facts));
  return facts;
}

LRESULT DefAccessibleFacts(HWND hwnd, AccessibleRole role, LPARAM lparam) {
  auto* facts = reinterpret_cast<AccessibleFacts*>(lparam);
  const Window* w = Find(hwnd);
  if (!facts || !w) return 0;
  facts->role = role;
  // An entry's window text is what it holds, not what it is called; a list has no text.
  if (role != AccessibleRole::Entry && role != AccessibleRole::List) facts->name = w->text;
  facts->read_only = role == AccessibleRole::Entry && (w->style & ES_READONLY);
  return 1;
}

}  // namespace win
