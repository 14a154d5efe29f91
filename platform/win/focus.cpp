// The input focus, the active top-level window, mouse capture and switching applications.
#include "win/internal.h"

namespace win {
namespace internal {

void ForgetWindowInFocus(HWND hwnd) {
  State& s = S();
  if (s.focus == hwnd) s.focus = 0;
  if (s.capture == hwnd) s.capture = 0;
  if (s.active == hwnd) s.active = 0;
  if (s.caret.hwnd == hwnd) DestroyCaret();
  s.windows.ForEach([hwnd](Window& w) {
    if (w.saved_focus == hwnd) w.saved_focus = 0;
  });
}

}  // namespace internal

using namespace internal;

HWND GetFocus() {
  return S().focus;
}
HWND GetActiveWindow() {
  return S().active;
}

HWND SetActiveWindow(HWND hwnd) {
  State& s = S();
  Window* w = Find(hwnd);
  if (hwnd && (!w || w->parent)) return 0;
  HWND old = s.active;
  if (old == hwnd) return old;
  Pin pin(hwnd);
  if (Window* ow = Find(old)) {
    // The window being left remembers its focused child for when it comes back.
    if (s.focus && GetTopLevel(s.focus) == old) ow->saved_focus = s.focus;
  }
  s.active = hwnd;
  if (old) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, LPARAM(hwnd));
  if (hwnd && Find(hwnd) && s.active == hwnd)
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, LPARAM(old));
  return old;
}

HWND SetFocus(HWND hwnd) {
  State& s = S();
  HWND old = s.focus;
  if (hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->destroying) return 0;
    if (hwnd == old) return old;
    // Focusing a window of another top level activates that one first, without letting its
    // activation restore a different focus.
    HWND top = GetTopLevel(hwnd);
    if (top != s.active) {
      bool was = s.activating_for_focus;
      s.activating_for_focus = true;
      SetActiveWindow(top);
      s.activating_for_focus = was;
      if (!Find(hwnd)) return 0;
      old = s.focus;
      if (hwnd == old) return old;
    }
  } else if (!old) {
    return 0;
  }
  s.focus = hwnd;
  if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
  // The old window's handler may have moved the focus on; then this window never got it.
  if (hwnd && s.focus == hwnd && Find(hwnd)) SendMessage(hwnd, WM_SETFOCUS, WPARAM(old), 0);
  return old;
}

HWND SetCapture(HWND hwnd) {
  State& s = S();
  HWND old = s.capture;
  if (!hwnd || Find(hwnd)) s.capture = hwnd;
  return old;
}

void ReleaseCapture() {
  S().capture = 0;
}
HWND GetCapture() {
  return S().capture;
}

void InputActivateApp(HWND top_level, bool active) {
  State& s = S();
  Window* w = Find(top_level);
  if (!w || w->parent) return;
  if (!active && !s.app_active) return;
  if (active && s.app_active && s.active) return;
  Pin pin(top_level);
  std::vector<HWND> tops = s.top_levels;
  if (!active) {
    s.app_active = false;
    HWND act = s.active;
    HWND focus = s.focus;
    if (Window* aw = Find(act); aw && focus && GetTopLevel(focus) == act) aw->saved_focus = focus;
    s.active = 0;
    if (act) SendMessage(act, WM_ACTIVATE, WA_INACTIVE, 0);
    for (HWND t : tops) SendMessage(t, WM_ACTIVATEAPP, 0, 0);
    if (s.focus) {
      HWND f = s.focus;
      s.focus = 0;
      SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
  } else {
    s.app_active = true;
    for (HWND t : tops) SendMessage(t, WM_ACTIVATEAPP, 1, 0);
    // Coming back activates the window that was left (a message box over its owner, say).
    HWND act = top_level;
    for (HWND t : tops) {
      Window* tw = Find(t);
      if (tw && tw->owner == top_level && (tw->style & WS_VISIBLE)) act = t;
    }
    Window* target = Find(act);
    if (!target || !VisibleChain(*target)) return;  // nothing shown yet to activate
    s.active = act;
    SendMessage(act, WM_ACTIVATE, WA_ACTIVE, 0);
    // A procedure that does not give the focus back itself still finds it restored.
    Window* aw = Find(act);
    if (aw && !s.focus) {
      HWND saved = aw->saved_focus;
      SetFocus(saved && Find(saved) ? saved : act);
    }
  }
}

}  // namespace win
