// The window system's own state, shared by its source files (not part of the public header).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rtl/profile.h"
#include "win/dirty_parts.h"
#include "win/win.h"
#include "win/window_table.h"

namespace win::internal {

// Per-window data a system window class keeps (edit text, list items...). Owned by the window
// record, so it lives exactly as long as the record, even when the window is destroyed while
// one of its own messages is still running.
struct ClassData {
  virtual ~ClassData() = default;
};

struct Window {
  HWND hwnd = 0;
  std::string class_name;
  WNDPROC proc = nullptr;
  COLORREF class_background = 0;
  UINT class_style = 0;
  DWORD style = 0, ex_style = 0;
  HWND parent = 0;             // child windows: the parent; top-level windows: 0
  HWND owner = 0;              // top-level windows created with a parent: their owner
  std::vector<HWND> children;  // creation order
  HMENU id = 0;
  HINSTANCE instance = 0;
  std::intptr_t user_data = 0;
  std::string text;
  RECT rect;  // child: in the parent's client coordinates; top-level: outer, on the screen
  HFONT font = 0;

  RECT invalid;  // client coordinates; empty when nothing to paint
  bool erase = false;

  // Top-level windows only: the client-area pixels and the part changed since last presented.
  gdi::Surface surface;
  DirtyParts dirty;
  HWND saved_focus = 0;  // the focused child while the window is inactive

  bool destroying = false;  // DestroyWindow has started
  bool dead = false;        // WM_NCDESTROY has been sent: no more messages
  int busy = 0;             // messages of this window now running (the record stays while > 0)
  std::unique_ptr<ClassData> class_data;
};

struct Class {
  WNDCLASS wc;
};

struct Caret {
  HWND hwnd = 0;
  int width = 0, height = 0;
  int x = 0, y = 0;
  int hide_count = 1;  // shown while 0; CreateCaret leaves it hidden, as the window system does
  bool drawn = false;  // inverted into a surface right now
  HWND drawn_top = 0;
  RECT drawn_rect;  // surface coordinates
};

struct GlobalBlock {
  std::vector<unsigned char> bytes;
  UINT flags = 0;
  int locks = 0;
};

struct Injection {
  int countdown = 0;  // 0: off; otherwise the call that makes it reach 0 fails
  bool Fire() {
    if (countdown <= 0) return false;
    return --countdown == 0;
  }
};

// Input as a person gave it; its target window is decided when the loop takes it, as later
// input must go where the earlier input moved the focus or the capture.
struct RawInput {
  enum Kind { KeyDown, KeyUp, Mouse, PasteText } kind = KeyDown;
  UINT vk = 0, mods = 0;
  unsigned char typed = 0;
  HWND top = 0;
  POINT point;
  MouseAction action = MouseAction::Move;
  unsigned paste = 0;  // PasteText: the number of the paste it answers
  std::string text;
};

// The paste whose text the display is fetching (see GetPasteText). Each paste request gets a
// new number, so text fetched for one that was replaced meanwhile is dropped.
struct PendingPaste {
  unsigned number = 0;
  HWND hwnd = 0;         // the window that asked
  bool waiting = false;  // the display is still fetching
  // The text while its WM_PASTE is being handled; dropped when the next input is taken.
  std::optional<std::string> arrived;
};

struct State {
  std::map<std::string, Class> classes;  // keys upper-cased: class names ignore case
  WindowTable windows;
  std::vector<HWND> top_levels;  // creation order

  std::deque<MSG> queue;  // posted messages
  std::deque<RawInput> input;
  bool quit_pending = false;
  int quit_code = 0;
  UINT key_mods = 0;  // modifiers of the key or mouse message being handled
  bool left_button_down = false;

  HWND focus = 0, active = 0, capture = 0;
  bool app_active = true;
  bool activating_for_focus = false;  // SetFocus activates the top level itself

  Caret caret;
  std::vector<std::unique_ptr<gdi::DC>> dcs;  // handed out by BeginPaint

  std::map<HGLOBAL, GlobalBlock> blocks;
  GlobalAccount account;
  Injection fail_alloc, fail_create;

  Display* display = nullptr;
  std::string clipboard;  // used when no display is installed
  PendingPaste paste;
  std::vector<std::function<bool()>> sources;
  std::vector<bool> source_done;

  std::function<void(const std::string&, const std::string&)> box_observer;
  std::string profile_path;
  bool profile_loaded = false;
  std::optional<rtl::Profile> profile;  // read at the first GetProfileString after the path
};

// The window system's state, made on first use. Inline: nearly every call of the window system
// starts here.
extern State* current_state;
State& MakeState();
inline State& S() { return current_state ? *current_state : MakeState(); }

// The window record of a live window (not yet past WM_NCDESTROY), or nullptr.
Window* Find(HWND hwnd);
// Also windows past WM_NCDESTROY whose records are kept while their messages finish.
Window* FindAny(HWND hwnd);

// Keeps a window record alive across calls that may destroy the window.
class Pin {
 public:
  explicit Pin(HWND hwnd);
  ~Pin();
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;

 private:
  HWND hwnd_;
};
void ReleaseIfDone(HWND hwnd);

template <class T>
T* GetClassData(HWND hwnd) {
  Window* w = FindAny(hwnd);
  if (!w) return nullptr;
  if (!w->class_data) w->class_data = std::make_unique<T>();
  return static_cast<T*>(w->class_data.get());
}

// Geometry.
RECT FrameInsets(const Window& w);  // left/top/right/bottom thickness of a top-level frame
RECT ClientRectOf(const Window& w);
POINT ClientOriginInTop(const Window& w);  // the client origin in the top-level's surface
Window* TopOf(Window* w);
// The part of W's client area that is inside all its ancestors, in W's client coordinates.
RECT VisibleClient(const Window& w);
bool VisibleChain(const Window& w);
// The deepest visible child under a client point of PARENT (PARENT itself when none).
HWND HitTest(HWND parent, POINT client_point, bool enabled_only);

// Painting internals.
void InvalidateSubtree(Window& w, const RECT& client_rect, bool erase);
void MarkDirty(Window& top, const RECT& surface_rect);
void RemoveCaret();
void ResizeSurface(Window& top);
void ForgetWindowInPaint(HWND hwnd);

// Focus internals: a window going away gives up focus, capture and activation quietly.
void ForgetWindowInFocus(HWND hwnd);

// Key messages carry their modifiers and typed character in lParam (in the scan code and
// reserved bits), so TranslateMessage and GetKey* read them from the message itself.
LPARAM KeyLParam(unsigned char typed, UINT mods, bool up);
unsigned char KeyTypedChar(LPARAM lp);
UINT KeyMods(LPARAM lp);
bool IsKeyMessage(UINT msg);

// Notifies the parent of a control through WM_COMMAND.
void NotifyParent(HWND child, WORD code);

// WM_CTLCOLOR: asks the parent for colours; returns the background to fill with.
COLORREF ControlColors(HWND child, gdi::DC& dc, COLORREF default_text, COLORREF default_back);

// The system classes.
void RegisterSystemClasses();
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT MessageBoxProc(HWND, UINT, WPARAM, LPARAM);

std::string Upper(std::string_view s);

}  // namespace win::internal
