// The posted-message queue, the message loop and the input that feeds it.
#include "rtl/locale.h"
#include "win/internal.h"

namespace win {
namespace internal {

namespace {
constexpr LPARAM kShiftBit = LPARAM(1) << 25, kControlBit = LPARAM(1) << 26,
                 kAltBit = LPARAM(1) << 29, kUpBits = LPARAM(3) << 30;
}  // namespace

LPARAM KeyLParam(unsigned char typed, UINT mods, bool up) {
  LPARAM lp = 1 | LPARAM(typed) << 16;
  if (mods & MOD_SHIFT) lp |= kShiftBit;
  if (mods & MOD_CONTROL) lp |= kControlBit;
  if (mods & MOD_ALT) lp |= kAltBit;
  if (up) lp |= kUpBits;
  return lp;
}
unsigned char KeyTypedChar(LPARAM lp) {
  return static_cast<unsigned char>((lp >> 16) & 0xFF);
}
UINT KeyMods(LPARAM lp) {
  UINT m = 0;
  if (lp & kShiftBit) m |= MOD_SHIFT;
  if (lp & kControlBit) m |= MOD_CONTROL;
  if (lp & kAltBit) m |= MOD_ALT;
  return m;
}
bool IsKeyMessage(UINT msg) {
  return msg >= WM_KEYDOWN && msg <= WM_SYSCHAR;
}

namespace {

bool IsMouseMessage(UINT msg) {
  return msg >= WM_MOUSEMOVE && msg <= WM_LBUTTONDBLCLK;
}

UINT ModsOf(const MSG& m) {
  if (IsKeyMessage(m.message)) return KeyMods(m.lParam);
  if (IsMouseMessage(m.message))
    return ((m.wParam & MK_SHIFT) ? MOD_SHIFT : 0) | ((m.wParam & MK_CONTROL) ? MOD_CONTROL : 0);
  return S().key_mods;
}

// Turns the oldest raw input into a message for the window it goes to now. False when the
// input has no window to go to (it is dropped).
bool TakeInput(MSG& m) {
  State& s = S();
  RawInput in = std::move(s.input.front());
  s.input.pop_front();
  s.paste.arrived.reset();  // its WM_PASTE has been handled (or went unhandled)
  if (in.kind == RawInput::PasteText) {
    // Fetched text goes to the window that asked, as long as it still has the focus.
    if (in.paste != s.paste.number || !Find(s.paste.hwnd) || s.focus != s.paste.hwnd)
      return false;
    s.paste.arrived = std::move(in.text);
    m = {s.paste.hwnd, WM_PASTE, 0, 0};
    return true;
  }
  if (in.kind != RawInput::Mouse) {
    HWND target = s.focus ? s.focus : s.active;
    if (!Find(target)) return false;
    bool alt = in.mods & MOD_ALT;
    if (in.kind == RawInput::KeyDown)
      m = {target, UINT(alt || in.vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN), in.vk,
           KeyLParam(in.typed, in.mods, false)};
    else
      m = {target, UINT(alt || in.vk == VK_F10 ? WM_SYSKEYUP : WM_KEYUP), in.vk,
           KeyLParam(0, in.mods, true)};
    return true;
  }
  Window* top = Find(in.top);
  if (!top || top->parent) return false;
  const bool press = in.action == MouseAction::LeftDown || in.action == MouseAction::LeftDoubleClick;
  if (press) s.left_button_down = true;
  if (in.action == MouseAction::LeftUp) s.left_button_down = false;
  HWND target = 0;
  POINT screen = ClientToScreen(in.top, in.point);
  if (Find(s.capture)) {
    target = s.capture;
  } else {
    if (!VisibleChain(*top) || (top->style & WS_DISABLED)) return false;
    target = HitTest(in.top, in.point, true);
    if (press && s.active != in.top) SetActiveWindow(in.top);
    if (!Find(target)) return false;
  }
  POINT p = ScreenToClient(target, screen);
  WPARAM keys = (s.left_button_down ? MK_LBUTTON : 0) | ((in.mods & MOD_SHIFT) ? MK_SHIFT : 0) |
                ((in.mods & MOD_CONTROL) ? MK_CONTROL : 0);
  UINT msg = in.action == MouseAction::Move ? WM_MOUSEMOVE
             : in.action == MouseAction::LeftUp ? WM_LBUTTONUP
             : in.action == MouseAction::LeftDoubleClick && (Find(target)->class_style & CS_DBLCLKS)
                 ? WM_LBUTTONDBLCLK
                 : WM_LBUTTONDOWN;
  m = {target, msg, keys, MAKELPARAM(WORD(p.x), WORD(p.y))};
  return true;
}

// Pending posted messages, the quit request and input, in that order. False when none.
bool NextQueued(MSG& m, bool remove) {
  State& s = S();
  if (!s.queue.empty()) {
    m = s.queue.front();
    if (remove) s.queue.pop_front();
    return true;
  }
  if (s.quit_pending) {
    m = {0, WM_QUIT, WPARAM(s.quit_code), 0};
    if (remove) s.quit_pending = false;
    return true;
  }
  while (!s.input.empty()) {
    if (!TakeInput(m)) continue;
    if (!remove) s.queue.push_front(m);  // looked at, so it keeps its turn as a message
    return true;
  }
  return false;
}

// Asks the input sources in order, then the display, for more input. False when there will be
// none. A run with input sources ends when they have nothing more (a script's last line); the
// display is then only asked, without waiting, for what it has meanwhile (exposures, say).
bool PollInput() {
  State& s = S();
  auto pending = [] {
    State& now = S();
    return !now.input.empty() || !now.queue.empty() || now.quit_pending;
  };
  if (s.sources.empty()) return s.display ? s.display->WaitInput(-1) : false;
  bool live = false;
  for (size_t i = 0; i < S().sources.size(); ++i) {
    if (S().source_done[i]) continue;
    auto source = S().sources[i];  // a copy: the source may add sources or reset the system
    bool more = source();
    if (i < S().source_done.size() && !more) S().source_done[i] = true;
    live = live || more;
    if (pending()) return true;
  }
  if (!live) return false;
  if (Display* d = S().display) d->WaitInput(0);
  return true;
}

}  // namespace
}  // namespace internal

using namespace internal;

bool PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd && !Find(hwnd)) return false;
  S().queue.push_back({hwnd, msg, wparam, lparam});
  return true;
}

bool GetMessage(MSG& msg) {
  for (;;) {
    State& s = S();
    if (NextQueued(msg, true)) {
      s.key_mods = ModsOf(msg);
      return msg.message != WM_QUIT;
    }
    UpdateAllWindows();
    if (!S().queue.empty() || !S().input.empty()) continue;
    if (!PollInput()) {
      // Nothing will ever come: the loop ends.
      S().quit_pending = true;
    }
  }
}

bool PeekMessage(MSG& msg, UINT remove) {
  State& s = S();
  if (!NextQueued(msg, remove == PM_REMOVE)) {
    if (s.display) s.display->WaitInput(0);
    if (!NextQueued(msg, remove == PM_REMOVE)) return false;
  }
  if (remove == PM_REMOVE) S().key_mods = ModsOf(msg);
  return true;
}

bool TranslateMessage(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  unsigned char c = KeyTypedChar(msg.lParam);
  if (c == 0) return false;
  UINT char_msg = (KeyMods(msg.lParam) & MOD_ALT) ? WM_SYSCHAR : WM_CHAR;
  // The character comes next, before any later input.
  S().queue.push_front({msg.hwnd, char_msg, WPARAM(c), msg.lParam});
  return true;
}

LRESULT DispatchMessage(const MSG& msg) {
  State& s = S();
  UINT saved = s.key_mods;
  s.key_mods = ModsOf(msg);
  LRESULT r = SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  S().key_mods = saved;
  return r;
}

void PostQuitMessage(int exit_code) {
  State& s = S();
  s.quit_pending = true;
  s.quit_code = exit_code;
}

int QuitCode() {
  return S().quit_code;
}

bool GetKeyShift() {
  return S().key_mods & MOD_SHIFT;
}
bool GetKeyControl() {
  return S().key_mods & MOD_CONTROL;
}
bool GetKeyAlt() {
  return S().key_mods & MOD_ALT;
}

void AddInputSource(std::function<bool()> source) {
  State& s = S();
  s.sources.push_back(std::move(source));
  s.source_done.push_back(false);
}

void InputKeyDown(UINT vk, UINT mods, unsigned char typed_char) {
  RawInput in;
  in.kind = RawInput::KeyDown;
  in.vk = vk;
  in.mods = mods;
  in.typed = typed_char;
  // An amount typed on the keypad under a decimal comma needs the comma from its decimal key.
  if (vk == VK_DECIMAL && (typed_char == '.' || typed_char == ','))
    in.typed = static_cast<unsigned char>(rtl::DecimalSeparator);
  S().input.push_back(in);
}

void InputKeyUp(UINT vk, UINT mods) {
  RawInput in;
  in.kind = RawInput::KeyUp;
  in.vk = vk;
  in.mods = mods;
  S().input.push_back(in);
}

void InputMouse(HWND top_level, POINT client_point, MouseAction action, UINT mods) {
  RawInput in;
  in.kind = RawInput::Mouse;
  in.top = top_level;
  in.point = client_point;
  in.action = action;
  in.mods = mods;
  S().input.push_back(in);
}

void InputClose(HWND top_level) {
  PostMessage(top_level, WM_CLOSE, 0, 0);
}

void InputPasteText(std::string text) {
  PendingPaste& paste = S().paste;
  if (!paste.waiting) return;
  paste.waiting = false;
  if (text.empty()) return;  // given up: the paste takes nothing
  RawInput in;
  in.kind = RawInput::PasteText;
  in.paste = paste.number;
  in.text = std::move(text);
  S().input.push_back(std::move(in));
}

}  // namespace win
