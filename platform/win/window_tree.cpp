// Windows and their classes: creation, destruction, the parent/child tree, window longs,
// sending messages and the default window procedure.
#include <algorithm>
#include <cstring>

#include "rtl/ascii.h"
#include "win/internal.h"

namespace win {
namespace internal {

// Points at the state that Holder() owns, or is null. It is cleared before the state is freed, in
// the holder's destructor as in ResetWindowSystem.
State* current_state = nullptr;

namespace {
// Owns the state; made on first use, so it goes before the statics made earlier at exit.
struct StateHolder {
  std::unique_ptr<State> state;
  ~StateHolder() { current_state = nullptr; }
};
StateHolder& Holder() {
  static StateHolder holder;
  return holder;
}
}  // namespace

// A second call replaces the state and every window in it. The pointer is set before the system
// classes are registered, as RegisterClass works on S().
State& MakeState() {
  auto& p = Holder().state;
  p = std::make_unique<State>();
  current_state = p.get();
  RegisterSystemClasses();
  return *p;
}

// Also finds a dead window whose record a Pin still holds. Bookkeeping needs this; code acting for
// a caller uses Find, which hides the dead.
Window* FindAny(HWND hwnd) {
  return S().windows.Find(hwnd);
}

// The new record lands at index slots_.size(), the place NextHandle() has just promised, so no
// other Insert may come between the two. With three slots the handle is 0x103 and the index 3.
void WindowTable::Insert(std::unique_ptr<Window> w) { slots_.push_back(std::move(w)); }

void WindowTable::Erase(HWND hwnd) {
  const std::size_t i = std::size_t(hwnd) - kFirstHandle;
  // The slot is emptied but not removed: removing it would shift every later record away from its
  // handle.
  if (i < slots_.size()) slots_[i].reset();
}

Window* Find(HWND hwnd) {
  Window* w = FindAny(hwnd);
  return w && !w->dead ? w : nullptr;
}

// Keeps the handle, not the pointer, so an unknown handle is harmless and the destructor looks the
// record up afresh. Pins nest, as busy is a count.
Pin::Pin(HWND hwnd) : hwnd_(hwnd) {
  if (Window* w = FindAny(hwnd)) ++w->busy;
}
Pin::~Pin() {
  if (Window* w = FindAny(hwnd_)) --w->busy;
  ReleaseIfDone(hwnd_);
}

void ReleaseIfDone(HWND hwnd) {
  Window* w = FindAny(hwnd);
  // A record goes only when the window is finished and no Pin counts it. After this call a Window
  // pointer to it may dangle.
  if (w && w->dead && w->busy <= 0) S().windows.Erase(hwnd);
}

// The widths of the four borders, held in a RECT as left, top, right and bottom. Child windows
// have none, so a child's client area is its whole rectangle.
RECT FrameInsets(const Window& w) {
  if (w.parent != 0) return {};
  int frame = 0;
  // The first style that matches decides, so a thick frame wins over a dialog frame, and that over
  // a plain border.
  if (w.style & WS_THICKFRAME)
    frame = GetSystemMetrics(SM_CXFRAME);
  else if ((w.ex_style & WS_EX_DLGMODALFRAME) || (w.style & WS_CAPTION) == WS_DLGFRAME)
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  else if (w.style & WS_BORDER)
    frame = GetSystemMetrics(SM_CXBORDER);
  // An overlapped (non-popup) window always has a caption and a border.
  bool caption = (w.style & WS_CAPTION) == WS_CAPTION || !(w.style & WS_POPUP);
  // A window with style 0 matches no frame above but still has a caption, so it gets the plain
  // border here.
  if (caption && frame == 0) frame = GetSystemMetrics(SM_CXBORDER);
  // The caption adds to the top alone: a frame of 1 and a caption of 20 give {1, 21, 1, 1}.
  return {frame, frame + (caption ? GetSystemMetrics(SM_CYCAPTION) : 0), frame, frame};
}

RECT ClientRectOf(const Window& w) {
  RECT in = FrameInsets(w);
  // A window narrower than its frame has an empty client area, not a negative one: width 5 with 4
  // on each side gives -3, held at 0.
  int cx = std::max(0, w.rect.Width() - in.left - in.right);
  int cy = std::max(0, w.rect.Height() - in.top - in.bottom);
  return {0, 0, cx, cy};
}

// Walks up through dead windows too, as their children may still need the way up. Null goes in and
// comes out as null, and so does a chain whose parent record is gone.
Window* TopOf(Window* w) {
  while (w && w->parent) w = FindAny(w->parent);
  return w;
}

// Adds up the positions of W and its ancestors below the top-level window, whose own place on the
// screen is left out. A button at (10, 20) in a panel at (5, 5) gives (15, 25); a top-level window
// gives (0, 0).
POINT ClientOriginInTop(const Window& w) {
  POINT p{0, 0};
  const Window* cur = &w;
  while (cur && cur->parent) {
    p.x += cur->rect.left;
    p.y += cur->rect.top;
    cur = FindAny(cur->parent);
  }
  return p;
}

RECT VisibleClient(const Window& w) {
  RECT r = ClientRectOf(w);
  POINT off{0, 0};  // W's client origin relative to the ancestor being looked at
  const Window* cur = &w;
  while (cur->parent) {
    off.x += cur->rect.left;
    off.y += cur->rect.top;
    const Window* up = FindAny(cur->parent);
    if (!up) break;
    RECT pr = ClientRectOf(*up);
    // The ancestor's client area in W's coordinates. For a child at left 250 in a client area 300
    // wide it runs from -250 to 50, so only the child's first 50 columns are left.
    RECT in_w{pr.left - off.x, pr.top - off.y, pr.right - off.x, pr.bottom - off.y};
    r = gdi::Intersect(r, in_w);
    cur = up;
  }
  return r;
}

// One hidden ancestor hides everything below it, whatever the window's own style bit says.
bool VisibleChain(const Window& w) {
  const Window* cur = &w;
  while (cur) {
    if (!(cur->style & WS_VISIBLE)) return false;
    cur = cur->parent ? FindAny(cur->parent) : nullptr;
  }
  return true;
}

void NotifyParent(HWND child, WORD code) {
  Window* w = Find(child);
  if (!w || !w->parent) return;
  HWND parent = w->parent;
  // The low word carries the child's id, cut to 16 bits, and the high word the notification code.
  SendMessage(parent, WM_COMMAND, WPARAM(MAKELPARAM(WORD(w->id), code)), LPARAM(child));
}

// The defaults go into DC before the parent is asked, so its handler can overwrite them there. The
// return value is the background to use.
COLORREF ControlColors(HWND child, gdi::DC& dc, COLORREF default_text, COLORREF default_back) {
  dc.SetTextColor(default_text);
  dc.SetBkColor(default_back);
  Window* w = Find(child);
  if (!w || !w->parent) return default_back;
  LRESULT r = SendMessage(w->parent, WM_CTLCOLOR, WPARAM(&dc), LPARAM(child));
  // The parent answers with the colour plus one. That leaves 0, the result of an unhandled
  // message, to mean no choice, while black (0) can still be given as 1.
  return r > 0 ? COLORREF(r - 1) : default_back;
}

namespace {

// Window coordinates are 16-bit numbers (mouse positions travel as signed 16-bit numbers): a
// position or size beyond that range is held at its end, so that adding a size to a position,
// or a parent's origin to a child's, cannot overflow.
constexpr int kLowestCoordinate = -32768, kHighestCoordinate = 32767;
// The far edges may pass the 16-bit range: x 40000 and width 50000 give left 32767 and right
// 65534, which an int holds easily. A negative size becomes 0.
RECT RectAt(int x, int y, int width, int height) {
  x = std::clamp(x, kLowestCoordinate, kHighestCoordinate);
  y = std::clamp(y, kLowestCoordinate, kHighestCoordinate);
  width = std::clamp(width, 0, kHighestCoordinate);
  height = std::clamp(height, 0, kHighestCoordinate);
  return {x, y, x + width, y + height};
}

// Takes a finished window out of every structure; the record goes when no message runs.
void FinishWindow(HWND hwnd) {
  State& s = S();
  Window* w = FindAny(hwnd);
  if (!w) return;
  // From here on Find no longer sees the window. The record itself stays until the last pin goes,
  // and DestroyTree holds one during this call.
  w->dead = true;
  if (w->parent) {
    if (Window* p = FindAny(w->parent)) {
      auto& c = p->children;
      c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
      // The area the child covered must be redrawn by the parent, unless the parent is going away
      // as well.
      if ((w->style & WS_VISIBLE) && !p->destroying) InvalidateSubtree(*p, w->rect, true);
    }
  } else {
    auto& t = s.top_levels;
    t.erase(std::remove(t.begin(), t.end(), hwnd), t.end());
    if (s.display) s.display->TopLevelDestroyed(hwnd);
  }
  // Messages still queued for the window are dropped, since its handle no longer leads to a live
  // window.
  std::erase_if(s.queue, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
  ForgetWindowInPaint(hwnd);
  ForgetWindowInFocus(hwnd);
}

// Sends WM_DESTROY from the top down and WM_NCDESTROY from the bottom up: a parent hears of its
// end while its children still exist, and is finished after them. SEND_DESTROY applies to this
// window only; its children get the message in any case.
void DestroyTree(HWND hwnd, bool send_destroy) {
  Pin pin(hwnd);
  Window* w = Find(hwnd);
  if (!w) return;
  w->destroying = true;
  if (send_destroy) SendMessage(hwnd, WM_DESTROY, 0, 0);
  if ((w = Find(hwnd)) == nullptr) return;
  // A copy, because each finished child takes itself out of w->children during the loop.
  std::vector<HWND> children = w->children;
  for (HWND c : children) {
    Window* cw = Find(c);
    // A child already being destroyed is left to the call that began it.
    if (cw && !cw->destroying) DestroyTree(c, true);
  }
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  FinishWindow(hwnd);
}

// ROOT counts as part of its own subtree. A dead window on the way up ends the search with false.
bool InSubtree(HWND candidate, HWND root) {
  for (Window* w = Find(candidate); w; w = w->parent ? Find(w->parent) : nullptr)
    if (w->hwnd == root) return true;
  return false;
}

}  // namespace
}  // namespace internal

using namespace internal;

// Names are compared without regard to ASCII case, and a name already taken is refused, so the
// first registration stands.
bool RegisterClass(const WNDCLASS& wc) {
  if (wc.lpszClassName.empty() || !wc.lpfnWndProc) return false;
  auto key = rtl::AsciiUpperCase(wc.lpszClassName);
  auto& classes = S().classes;
  if (classes.count(key)) return false;
  classes[key] = Class{wc};
  return true;
}

bool GetClassInfo(std::string_view class_name, WNDCLASS& wc) {
  auto& classes = S().classes;
  auto it = classes.find(rtl::AsciiUpperCase(class_name));
  if (it == classes.end()) return false;
  wc = it->second.wc;
  return true;
}

// Returns 0 on failure. The record is in the table and in its parent's list before the first
// message, so handlers can use the handle at once. They can also destroy the window, hence the
// repeated lookups near the end.
HWND CreateWindowEx(DWORD ex_style, const char* class_name, const char* window_name, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param) {
  State& s = S();
  WNDCLASS wc;
  if (!class_name || !GetClassInfo(class_name, wc)) return 0;
  if (parent) {
    Window* pw = Find(parent);
    if (!pw || pw->destroying) return 0;  // a window being destroyed takes no new children
  }
  if ((style & WS_CHILD) && !parent) return 0;
  if (s.fail_create.Fire()) return 0;

  auto rec = std::make_unique<Window>();
  // Stays valid after the record is moved into the table, since only the owning pointer moves.
  Window& w = *rec;
  w.hwnd = s.windows.NextHandle();
  w.class_name = wc.lpszClassName;
  w.proc = wc.lpfnWndProc;
  w.class_background = wc.background;
  w.class_style = wc.style;
  w.style = style & ~WS_VISIBLE;  // shown once created
  w.ex_style = ex_style;
  w.instance = instance;
  w.text = window_name ? window_name : "";
  w.rect = RectAt(x, y, width, height);
  // For a child window MENU is its id. For any other window PARENT only names an owner, and the
  // owner is always the top-level window above it.
  if (style & WS_CHILD) {
    w.parent = parent;
    w.id = menu;
  } else if (parent) {
    Window* top = TopOf(Find(parent));
    w.owner = top ? top->hwnd : 0;
  }
  HWND hwnd = w.hwnd;
  s.windows.Insert(std::move(rec));
  // A window without a parent has w.parent 0, which Find never matches, so it joins the top-level
  // list.
  if (Window* pw = Find(w.parent)) {
    pw->children.push_back(hwnd);
  } else {
    s.top_levels.push_back(hwnd);
    ResizeSurface(w);
  }

  CREATESTRUCT cs{param, instance, menu,  parent,      height,     width,
                  y,     x,        style, window_name, class_name, ex_style};
  Pin pin(hwnd);
  // A refusal here ends the window without WM_DESTROY, as it never got WM_CREATE. A WM_CREATE that
  // returns -1 takes the full DestroyWindow path.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, LPARAM(&cs))) {
    DestroyTree(hwnd, false);
    return 0;
  }
  if (SendMessage(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  // The WM_CREATE handler may have destroyed the window and still reported success.
  if (!Find(hwnd)) return 0;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return Find(hwnd) ? hwnd : 0;
}

bool DestroyWindow(HWND hwnd) {
  State& s = S();
  Window* w = Find(hwnd);
  if (!w || w->destroying) return false;
  Pin pin(hwnd);
  // Set before any message goes out, so that a handler calling DestroyWindow again gets false
  // instead of a second round.
  w->destroying = true;
  // Owned windows (message boxes of a form, say) go first.
  std::vector<HWND> owned;
  // The handles are gathered first, because destroying an owned window changes top_levels.
  for (HWND t : s.top_levels)
    if (Window* tw = Find(t); tw && tw->owner == hwnd) owned.push_back(t);
  for (HWND t : owned) DestroyWindow(t);
  // The focus and the caret leave quietly: a window being destroyed gets no WM_KILLFOCUS.
  if (s.focus && InSubtree(s.focus, hwnd)) s.focus = 0;
  if (s.caret.hwnd && InSubtree(s.caret.hwnd, hwnd)) DestroyCaret();
  HWND owner = w->owner;
  bool was_active = s.active == hwnd;
  DestroyTree(hwnd, true);
  if (was_active) {
    s.active = 0;
    // Activation passes to the owner only if it still exists and is enabled; otherwise no window
    // is made active here.
    if (Window* ow = Find(owner); ow && !(ow->style & WS_DISABLED)) SetActiveWindow(owner);
  }
  return true;
}

bool IsWindow(HWND hwnd) {
  return Find(hwnd) != nullptr;
}

// Calls the window procedure directly and returns its result, or 0 for an unknown window. The pin
// keeps the record alive even if the procedure destroys its own window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* w = Find(hwnd);
  if (!w || !w->proc) return 0;
  Pin pin(hwnd);
  return w->proc(hwnd, msg, wparam, lparam);
}

// Runs PROC instead of the window's own procedure, so a replacement procedure can pass messages on
// to the one it replaced.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!proc) return 0;
  Pin pin(hwnd);
  return proc(hwnd, msg, wparam, lparam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  State& s = S();
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE:
      // CreateWindowEx takes 0 as a refusal, so the default has to be 1.
      return 1;
    case WM_GETOBJECT:
      return DefAccessibleFacts(hwnd, w->parent ? AccessibleRole::Panel : AccessibleRole::Frame,
                                lparam);
    case WM_SETTEXT:
      w->text = lparam ? reinterpret_cast<const char*>(lparam) : "";
      if (!w->parent && s.display) s.display->TopLevelChanged(hwnd);
      return 1;
    case WM_GETTEXT: {
      if (wparam == 0 || !lparam) return 0;
      // Room is kept for the closing zero: "Hello" with a buffer of 4 gives "Hel" and returns 3. A
      // size of 0 has returned above, as subtracting 1 would wrap.
      size_t n = std::min<size_t>(w->text.size(), size_t(wparam) - 1);
      char* buf = reinterpret_cast<char*>(lparam);
      std::memcpy(buf, w->text.data(), n);
      buf[n] = '\0';
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
      return LRESULT(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, ps);
      EndPaint(hwnd, ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      auto* dc = reinterpret_cast<gdi::DC*>(wparam);
      if (!dc) return 0;
      dc->FillRect(ClientRectOf(*w), w->class_background);
      return 1;
    }
    case WM_SETFONT:
      w->font = HFONT(wparam);
      if (lparam) InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_GETFONT:
      return LRESULT(w->font);
    case WM_ACTIVATE:
      // An activated window gives the focus back to the child that had it.
      if (LOWORD(wparam) != WA_INACTIVE && !s.activating_for_focus) {
        // Focus already inside the window is left alone. The saved child is used only if it is
        // still in this window; failing that, the window itself takes the focus.
        HWND saved = w->saved_focus;
        if (!(s.focus && InSubtree(s.focus, hwnd)))
          SetFocus(saved && InSubtree(saved, hwnd) ? saved : hwnd);
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wparam == VK_F4 && (KeyMods(lparam) & MOD_ALT)) {
        // Posted, not sent, so the window is not destroyed while this keystroke is still being
        // handled.
        PostMessage(GetTopLevel(hwnd), WM_CLOSE, 0, 0);
      }
      return 0;
    default:
      return 0;
  }
}

std::intptr_t GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<std::intptr_t>(w->proc);
    case GWL_HINSTANCE:
      return w->instance;
    case GWL_HWNDPARENT:
      return w->parent ? w->parent : w->owner;
    case GWL_ID:
      return w->id;
    case GWL_STYLE:
      return w->style;
    case GWL_EXSTYLE:
      return w->ex_style;
    case GWL_USERDATA:
      return w->user_data;
    default:
      return 0;
  }
}

// Returns the previous value, which for GWL_WNDPROC is what a replacement procedure later hands to
// CallWindowProc. A result of 0 can mean an old value of 0 as well as an unknown window or index.
std::intptr_t SetWindowLongPtr(HWND hwnd, int index, std::intptr_t value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  std::intptr_t old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWL_HINSTANCE:
      w->instance = HINSTANCE(value);
      break;
    case GWL_HWNDPARENT:
      // Only a top-level window takes a new owner; a child keeps its parent.
      if (!w->parent) w->owner = HWND(value);
      break;
    case GWL_ID:
      w->id = HMENU(value);
      break;
    case GWL_STYLE: {
      // Visibility changes go through ShowWindow; the bit itself is kept as it is.
      DWORD keep = w->style & WS_VISIBLE;
      w->style = (DWORD(value) & ~WS_VISIBLE) | keep;
      break;
    }
    case GWL_EXSTYLE:
      w->ex_style = DWORD(value);
      break;
    case GWL_USERDATA:
      w->user_data = value;
      break;
    default:
      return 0;
  }
  return old;
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  State& s = S();
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  // The siblings of a top-level window are all the other top-level windows, owned or not.
  const std::vector<HWND>* sibs = &s.top_levels;
  if (w->parent) {
    Window* p = Find(w->parent);
    if (!p) return 0;
    sibs = &p->children;
  }
  if (sibs->empty()) return 0;
  auto it = std::find(sibs->begin(), sibs->end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST:
      return sibs->front();
    case GW_HWNDLAST:
      return sibs->back();
    case GW_HWNDNEXT:
      return (it == sibs->end() || it + 1 == sibs->end()) ? 0 : *(it + 1);
    case GW_HWNDPREV:
      return (it == sibs->end() || it == sibs->begin()) ? 0 : *(it - 1);
    default:
      return 0;
  }
}

HWND GetTopLevel(HWND hwnd) {
  Window* top = TopOf(Find(hwnd));
  return top ? top->hwnd : 0;
}

std::string GetClassName(HWND hwnd) {
  Window* w = Find(hwnd);
  // The name as it was registered, which may differ in case from the one given to CreateWindowEx.
  return w ? w->class_name : std::string();
}

// Returns whether the window was visible before, not whether the call worked. Any command but
// SW_HIDE shows it, and a call that changes nothing sends no message.
bool ShowWindow(HWND hwnd, int cmd) {
  State& s = S();
  Window* w = Find(hwnd);
  if (!w) return false;
  bool was = w->style & WS_VISIBLE;
  bool show = cmd != SW_HIDE;
  if (was == show) return was;
  Pin pin(hwnd);
  SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
  if (!(w = Find(hwnd))) return was;
  if (show) {
    w->style |= WS_VISIBLE;
    InvalidateSubtree(*w, ClientRectOf(*w), true);
  } else {
    w->style &= ~WS_VISIBLE;
    // A hidden child can't paint its old place, so the parent does.
    if (w->parent) InvalidateSubtree(*Find(w->parent), w->rect, true);
  }
  if (!w->parent) {
    if (s.display) s.display->TopLevelChanged(hwnd);
    if (show && !(w->style & WS_DISABLED)) {
      SetActiveWindow(hwnd);
    } else if (!show && s.active == hwnd) {
      // Hiding the active window hands activation to a visible owner. Without one the focus is
      // dropped and no window stays active.
      Window* ow = Find(w->owner);
      if (ow && (ow->style & WS_VISIBLE)) {
        SetActiveWindow(w->owner);
      } else {
        if (s.focus && InSubtree(s.focus, hwnd)) SetFocus(0);
        s.active = 0;
        SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
      }
    }
  }
  return was;
}

bool IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && VisibleChain(*w);
}

bool EnableWindow(HWND hwnd, bool enable) {
  Window* w = Find(hwnd);
  if (!w) return false;
  bool was_disabled = w->style & WS_DISABLED;
  // Nothing to do when the state already fits: disabled with ENABLE false, or enabled with ENABLE
  // true.
  if (was_disabled == !enable) return was_disabled;
  Pin pin(hwnd);
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  // Mouse capture is given up for the whole subtree, whereas the focus is dropped only if this
  // very window has it.
  if (!enable && S().capture && InSubtree(S().capture, hwnd)) ReleaseCapture();
  // A disabled window cannot keep the keyboard focus.
  if (!enable && S().focus == hwnd) SetFocus(0);
  if (!Find(hwnd)) return was_disabled;
  SendMessage(hwnd, WM_ENABLE, enable, 0);
  InvalidateRect(hwnd, nullptr, true);
  return was_disabled;
}

// Looks at the window's own bit alone; a disabled parent does not count, unlike visibility in
// IsWindowVisible.
bool IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
  State& s = S();
  Window* w = Find(hwnd);
  if (!w) return false;
  Pin pin(hwnd);
  RECT old = w->rect;
  RECT now = RectAt(x, y, width, height);
  bool moved = old.left != now.left || old.top != now.top;
  bool sized = old.Width() != now.Width() || old.Height() != now.Height();
  // The comparison uses the clamped rectangle: a window at x 32767 moved to 40000 has not moved,
  // and gets no message.
  if (!moved && !sized) return true;
  w->rect = now;
  if (w->parent) {
    // Without clipping of siblings the parent repaints both places; REPAINT only decides
    // whether it happens now or with the next paint of the parent.
    (void)repaint;
    Window* p = Find(w->parent);
    if (p && (w->style & WS_VISIBLE)) {
      InvalidateSubtree(*p, old, true);
      InvalidateSubtree(*p, now, true);
    }
  } else {
    if (sized) {
      ResizeSurface(*w);
      InvalidateSubtree(*w, ClientRectOf(*w), true);
    }
    if (s.display) s.display->TopLevelChanged(hwnd);
  }
  RECT cr = ClientRectOf(*w);
  // WM_SIZE carries the client size, without frame and caption.
  if (sized) SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(WORD(cr.right), WORD(cr.bottom)));
  if (moved && Find(hwnd)) {
    POINT o = ClientToScreen(hwnd, {0, 0});
    // A child is told its position in the parent, a top-level window the screen position of its
    // client area. The pin keeps W readable after the WM_SIZE handler.
    if (w->parent) o = {x, y};
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(o.x), WORD(o.y)));
  }
  return true;
}

RECT GetWindowRect(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return {};
  if (!w->parent) return w->rect;
  POINT o = ClientToScreen(w->parent, {w->rect.left, w->rect.top});
  return {o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height()};
}

RECT GetClientRect(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? ClientRectOf(*w) : RECT{};
}

// Adds each child's position on the way up, then the top-level window's position and frame. Point
// (3, 4) in a child at (10, 20), in a window at (100, 100) with insets 1 and 21, gives (114, 145).
// An unknown handle leaves P as it is.
POINT ClientToScreen(HWND hwnd, POINT p) {
  Window* w = Find(hwnd);
  while (w) {
    if (w->parent) {
      p.x += w->rect.left;
      p.y += w->rect.top;
      w = Find(w->parent);
    } else {
      RECT in = FrameInsets(*w);
      p.x += w->rect.left + in.left;
      p.y += w->rect.top + in.top;
      break;
    }
  }
  return p;
}

POINT ScreenToClient(HWND hwnd, POINT p) {
  // The client origin on the screen is all that is needed, as the conversion is a plain shift.
  POINT o = ClientToScreen(hwnd, {0, 0});
  return {p.x - o.x, p.y - o.y};
}

namespace internal {
// The deepest visible child of PARENT under the client point P; ENABLED_ONLY skips disabled
// children (and what is inside them), as mouse input does. Earlier siblings lie on top.
HWND HitTest(HWND parent, POINT p, bool enabled_only) {
  Window* w = Find(parent);
  if (!w) return 0;
  // The first child that contains the point decides, and later siblings are not tried. Right and
  // bottom edges lie outside, so touching children never share a point. With no match the answer
  // is PARENT itself, even for a point beyond its bounds.
  for (HWND c : w->children) {
    Window* cw = Find(c);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    if (enabled_only && (cw->style & WS_DISABLED)) continue;
    const RECT& r = cw->rect;
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
      return HitTest(c, {p.x - r.left, p.y - r.top}, enabled_only);
  }
  return parent;
}
}  // namespace internal

HWND ChildWindowFromPoint(HWND parent, POINT client_point) {
  return HitTest(parent, client_point, false);
}

// Reads the stored text without a message, so a window procedure that answers WM_GETTEXT itself is
// not asked.
std::string GetWindowTextDirect(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->text : std::string();
}

std::string GetWindowText(HWND hwnd) {
  if (!Find(hwnd)) return {};
  LRESULT len = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
  if (len <= 0) return {};
  std::string buf(size_t(len) + 1, '\0');
  LRESULT got = SendMessage(hwnd, WM_GETTEXT, WPARAM(len + 1), LPARAM(buf.data()));
  // The procedure's count is not relied on: a reply of 9 for a length of 5 is cut to 5, and a
  // negative one gives an empty string.
  buf.resize(size_t(std::clamp<LRESULT>(got, 0, len)));
  return buf;
}

bool SetWindowText(HWND hwnd, const char* text) {
  if (!Find(hwnd)) return false;
  return SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : "")) != 0;
}

void ResetWindowSystem() {
  // Cleared first, so that nothing run while the old state is freed can reach it through this
  // pointer.
  current_state = nullptr;
  Holder().state.reset();
  S();
}

}  // namespace win
