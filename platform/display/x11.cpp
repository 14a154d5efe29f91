// The X11 display: windows, presenting, events, focus, caret blink and the screen's figures.
#include "display/x11.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "rtl/cp1252.h"
#include "rtl/environment.h"

// Xlib last: its macros (None, Bool, True...) must not reach the headers above.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include "win/double_click.h"
#include "display/x11_atspi.h"
#include "display/x11_clipboard.h"
#include "display/x11_image.h"
#include "display/x11_keys.h"

namespace display {

using Clock = std::chrono::steady_clock;
using win::HWND;

namespace {

int ReportXError(::Display* dpy, XErrorEvent* e) {
  char text[256] = {};
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  std::fprintf(stderr, "coinfold: X error: %s (request %d)\n", text, int(e->request_code));
  return 0;
}

int ConnectionLost(::Display*) {
  std::fprintf(stderr, "coinfold: the connection to the X server was lost\n");
  std::_Exit(1);
}

gdi::Rect Whole(int w, int h) { return gdi::Rect{0, 0, w, h}; }

// XOpenDisplay waits for ever on a server that accepts the connection and never answers; it
// runs on a thread of its own, and a server silent for TIMEOUT_MS counts as a display that cannot
// be opened (ERROR says so), so that the default choice goes on to the terminal. The thread is
// left waiting: should the server answer after all, the connection it makes is never used.
::Display* OpenWithin(const char* name, int timeout_ms, std::string& error) {
  struct Result {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    ::Display* dpy = nullptr;
  };
  auto result = std::make_shared<Result>();
  const std::string wanted = name ? name : "";
  std::thread([result, wanted, given = name != nullptr] {
    ::Display* dpy = XOpenDisplay(given ? wanted.c_str() : nullptr);
    std::lock_guard<std::mutex> lock(result->m);
    result->dpy = dpy;
    result->done = true;
    result->cv.notify_one();
  }).detach();
  std::unique_lock<std::mutex> lock(result->m);
  const char* shown = name ? name : std::getenv("DISPLAY");
  if (!result->cv.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                           [&] { return result->done; })) {
    error = std::string("the X server \"") + (shown ? shown : "") +
            "\" took the connection but did not answer within " + std::to_string(timeout_ms) +
            " ms";
    return nullptr;
  }
  if (!result->dpy)
    error = std::string("cannot open the X display \"") + (shown ? shown : "") + "\"";
  return result->dpy;
}

}  // namespace

struct TopWindow {
  HWND hwnd = 0;
  ::Window xwin = 0;
  GC gc = nullptr;
  int width = 0, height = 0;  // what the X window has (client size)
  int x = 0, y = 0;           // where we last put it
  bool mapped = false;        // we asked for it to be mapped
  bool gone = false;          // destroyed by another client: no more requests for it
  bool transient = false;
  // Sizes we asked the server for whose ConfigureNotify has not come back yet: those echoes
  // are not a person resizing the window.
  std::vector<std::pair<int, int>> requested_sizes;
  std::string title;
  std::unique_ptr<x11::Image> image;
};

struct X11Display::Impl {
  ::Display* dpy = nullptr;
  int screen = 0;
  ::Window root = 0;
  Visual* visual = nullptr;  // TrueColor: the surface's colours go to the server as they are
  int depth = 0;
  Colormap colormap = 0;
  bool own_colormap = false;  // made for a visual other than the screen's default
  ::Window utility = 0;  // never mapped: owns the clipboard
  bool use_shm = true;
  bool stage_parts = true;  // COINFOLD_X11_STAGING=0: every put in the request, as before
  int ppi = 96;
  int blink_ms = 530;
  Time last_time = CurrentTime;

  Atom wm_protocols = 0, wm_delete = 0, net_wm_name = 0, net_wm_icon_name = 0, utf8 = 0,
       net_wm_icon = 0, net_wm_pid = 0, net_wm_type = 0, net_wm_type_dialog = 0,
       net_wm_type_normal = 0;

  std::unique_ptr<x11::Clipboard> clipboard;
  // Screen readers: looked for once the first window is on the screen, so that a bus never
  // delays the first picture.
  std::unique_ptr<atspi::Link> a11y;
  bool a11y_checked = false;
  std::vector<pollfd> polled;
  std::map<HWND, TopWindow> windows;
  std::map<::Window, HWND> by_xwin;
  std::map<HWND, std::vector<unsigned long>> icons;

  // Caret blink: while dark, the caret rectangle is inverted back in the shown image.
  bool caret_dark = false;
  HWND dark_top = 0;
  gdi::Rect dark_rect;
  Clock::time_point next_blink = Clock::time_point::max();

  // Focus: whether one of our windows has the X focus; a focus-out is settled only after the
  // whole batch of events, so moving between our own windows is no switch of application.
  bool app_focused = true;
  bool focus_out_pending = false;
  HWND focus_out_top = 0;
  bool alt_f4_down = false;
  win::DoubleClickDetector double_click;

  // Keys translated lately. A key's translation depends only on its code, the modifier state
  // and the keyboard map, and looking it up walks XKB's tables (cold code and data after an
  // idle while), so each is looked up once until the map changes (MappingNotify, or XKB's own
  // notices).
  struct KnownKey {
    unsigned keycode = 0;  // 0: an empty slot (X keycodes start at 8)
    unsigned state = 0;
    x11::TranslatedKey key;
  };
  std::array<KnownKey, 16> known_keys{};  // by keycode, modulo the size
  int xkb_event = -1;                     // the XKB extension's event type, -1 without it

  TopWindow* Find(HWND h) {
    auto it = windows.find(h);
    return it == windows.end() ? nullptr : &it->second;
  }
  TopWindow* FindX(::Window w) {
    auto it = by_xwin.find(w);
    return it == by_xwin.end() ? nullptr : Find(it->second);
  }

  TopWindow& Create(HWND hwnd);
  void Destroy(HWND hwnd);
  void SetTitle(TopWindow& t, const std::string& cp1252);
  void SetIconProperty(TopWindow& t);
  void Sync(TopWindow& t);
  void PutFromSurface(TopWindow& t, const gdi::Rect& r);
  void RestartBlink();
  void Blink();
  void HandleEvent(XEvent& e);
  void HandleKey(XKeyEvent& e, bool press);
  x11::TranslatedKey Translate(XKeyEvent& e);
  void HandleConfigure(TopWindow& t, const XConfigureEvent& e);
  void SettleFocus();
  void StartAccessibility();
};

// ---- Windows ---------------------------------------------------------------------------------

TopWindow& X11Display::Impl::Create(HWND hwnd) {
  TopWindow& t = windows[hwnd];
  t.hwnd = hwnd;
  const win::RECT client = win::GetClientRect(hwnd);
  const win::POINT pos = win::ClientToScreen(hwnd, win::POINT{0, 0});
  t.width = std::clamp(client.Width(), 1, X11Display::kMaxClientSide);
  t.height = std::clamp(client.Height(), 1, X11Display::kMaxClientSide);
  t.x = pos.x;
  t.y = pos.y;
  XSetWindowAttributes attrs{};
  attrs.background_pixmap = None;  // no flash of a background before the first put
  attrs.bit_gravity = NorthWestGravity;
  attrs.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                     ButtonReleaseMask | PointerMotionMask | FocusChangeMask |
                     StructureNotifyMask;
  attrs.colormap = colormap;
  attrs.border_pixel = 0;  // needed whenever the visual is not the root window's
  t.xwin = XCreateWindow(dpy, root, t.x, t.y, unsigned(t.width), unsigned(t.height), 0, depth,
                         InputOutput, visual,
                         CWBackPixmap | CWBitGravity | CWEventMask | CWColormap | CWBorderPixel,
                         &attrs);
  by_xwin[t.xwin] = hwnd;
  t.gc = XCreateGC(dpy, t.xwin, 0, nullptr);
  t.image = std::make_unique<x11::Image>(dpy, visual, depth, use_shm, stage_parts);
  t.image->Resize(t.width, t.height);

  XSetWMProtocols(dpy, t.xwin, &wm_delete, 1);
  XClassHint class_hint{const_cast<char*>("coinfold"), const_cast<char*>("Coinfold")};
  XSetClassHint(dpy, t.xwin, &class_hint);
  XWMHints wm_hints{};
  wm_hints.flags = InputHint | StateHint;
  wm_hints.input = True;
  wm_hints.initial_state = NormalState;
  XSetWMHints(dpy, t.xwin, &wm_hints);
  const long pid = long(getpid());
  XChangeProperty(dpy, t.xwin, net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);

  const HWND owner = win::GetWindow(hwnd, win::GW_OWNER);
  Atom type = net_wm_type_normal;
  if (TopWindow* o = owner ? Find(win::GetTopLevel(owner)) : nullptr) {
    XSetTransientForHint(dpy, t.xwin, o->xwin);
    type = net_wm_type_dialog;
    t.transient = true;
  }
  XChangeProperty(dpy, t.xwin, net_wm_type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  SetIconProperty(t);
  return t;
}

void X11Display::Impl::Destroy(HWND hwnd) {
  TopWindow* t = Find(hwnd);
  if (!t) return;
  // A window with the X focus hands it to its owner; otherwise the focus would fall to the
  // root and the keyboard would stop reaching the program.
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(dpy, &focus, &revert);
  if (focus == t->xwin) {
    const HWND owner = win::GetWindow(hwnd, win::GW_OWNER);
    TopWindow* o = owner ? Find(win::GetTopLevel(owner)) : nullptr;
    if (o && o->mapped) XSetInputFocus(dpy, o->xwin, RevertToParent, last_time);
  }
  if (dark_top == hwnd) caret_dark = false;
  XFreeGC(dpy, t->gc);
  if (!t->gone) XDestroyWindow(dpy, t->xwin);
  by_xwin.erase(t->xwin);
  icons.erase(hwnd);
  windows.erase(hwnd);
  XFlush(dpy);
}

void X11Display::Impl::SetTitle(TopWindow& t, const std::string& cp1252) {
  t.title = cp1252;
  const std::string text = rtl::Cp1252ToUtf8(cp1252);
  std::string latin1 = cp1252;  // WM_NAME is ISO-8859-1
  for (char& c : latin1)
    if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F) c = '?';
  for (Atom a : {net_wm_name, net_wm_icon_name})
    XChangeProperty(dpy, t.xwin, a, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  for (Atom a : {Atom(XA_WM_NAME), Atom(XA_WM_ICON_NAME)})
    XChangeProperty(dpy, t.xwin, a, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
}

void X11Display::Impl::SetIconProperty(TopWindow& t) {
  auto it = icons.find(t.hwnd);
  if (it == icons.end()) return;
  XChangeProperty(dpy, t.xwin, net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(it->second.data()),
                  int(it->second.size()));
}

// Brings the X window in line with the window system's: title, size, position, visibility.
void X11Display::Impl::Sync(TopWindow& t) {
  const std::string title = win::GetWindowTextDirect(t.hwnd);
  if (title != t.title || t.title.empty()) SetTitle(t, title);

  const win::RECT client = win::GetClientRect(t.hwnd);
  const int w = std::clamp(client.Width(), 1, X11Display::kMaxClientSide);
  const int h = std::clamp(client.Height(), 1, X11Display::kMaxClientSide);
  const win::POINT pos = win::ClientToScreen(t.hwnd, win::POINT{0, 0});
  const bool resizable = (win::GetWindowLongPtr(t.hwnd, win::GWL_STYLE) & win::WS_THICKFRAME);
  XSizeHints hints{};
  // Where the program puts it, not where the person asked: a window manager may place it.
  hints.flags = PPosition;
  hints.x = pos.x;
  hints.y = pos.y;
  if (!resizable) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = w;
    hints.min_height = hints.max_height = h;
  }
  XSetWMNormalHints(dpy, t.xwin, &hints);
  if (w != t.width || h != t.height) {
    t.width = w;
    t.height = h;
    t.requested_sizes.emplace_back(w, h);
    XResizeWindow(dpy, t.xwin, unsigned(w), unsigned(h));
  }
  if (pos.x != t.x || pos.y != t.y) {
    t.x = pos.x;
    t.y = pos.y;
    XMoveWindow(dpy, t.xwin, pos.x, pos.y);
  }
  const bool visible = win::IsWindowVisible(t.hwnd);
  if (visible && !t.mapped) {
    t.image->ForgetShown();  // a window mapped again shows nothing of its own until exposed
    XMapRaised(dpy, t.xwin);
    t.mapped = true;
  } else if (!visible && t.mapped) {
    XUnmapWindow(dpy, t.xwin);
    t.mapped = false;
  }
  XFlush(dpy);
}

// ---- Pixels and the caret --------------------------------------------------------------------

void X11Display::Impl::PutFromSurface(TopWindow& t, const gdi::Rect& r) {
  const gdi::Surface* s = win::GetWindowSurface(t.hwnd);
  if (!s) return;
  t.image->Resize(s->width, s->height);
  t.image->CopyFrom(*s, r);
  t.image->Put(t.xwin, t.gc, *s, r);
}

// Input or a repaint shows the caret at once and starts its period again.
void X11Display::Impl::RestartBlink() {
  if (caret_dark) {
    caret_dark = false;
    if (TopWindow* t = Find(dark_top)) PutFromSurface(*t, dark_rect);
  }
  next_blink = blink_ms > 0 ? Clock::now() + std::chrono::milliseconds(blink_ms)
                            : Clock::time_point::max();
}

void X11Display::Impl::Blink() {
  next_blink = Clock::now() + std::chrono::milliseconds(blink_ms);
  if (caret_dark) {
    RestartBlink();
    return;
  }
  HWND top = 0;
  win::RECT r;
  if (!win::GetCaretRect(top, r)) return;
  TopWindow* t = Find(top);
  if (!t || !t->mapped) return;
  const gdi::Surface* s = win::GetWindowSurface(top);
  if (!s) return;
  t->image->PutInverted(t->xwin, t->gc, *s, r);
  caret_dark = true;
  dark_top = top;
  dark_rect = r;
  XFlush(dpy);
}

// ---- Events ----------------------------------------------------------------------------------

x11::TranslatedKey X11Display::Impl::Translate(XKeyEvent& e) {
  KnownKey& known = known_keys[e.keycode % known_keys.size()];
  if (known.keycode == e.keycode && known.state == e.state) return known.key;
  char buf[16] = {};
  KeySym typed = NoSymbol;
  const int n = XLookupString(&e, buf, sizeof buf, &typed, nullptr);
  const KeySym base = XLookupKeysym(&e, 0);
  known = KnownKey{e.keycode, e.state, x11::TranslateKey(base, typed, buf, n, e.state)};
  return known.key;
}

void X11Display::Impl::HandleKey(XKeyEvent& e, bool press) {
  last_time = e.time;
  const x11::TranslatedKey key = Translate(e);
  TopWindow* t = FindX(e.window);
  if (key.vk == win::VK_F4 && (key.mods & win::MOD_ALT)) {
    // Alt+F4 closes the active window as its close box would; the key itself goes nowhere.
    if (press && t) {
      const HWND focus = win::GetFocus();
      const HWND target = focus ? win::GetTopLevel(focus) : t->hwnd;
      if (win::IsWindowEnabled(target)) win::InputClose(target);
    }
    alt_f4_down = press;
    return;
  }
  if (!press && key.vk == win::VK_F4 && alt_f4_down) {
    alt_f4_down = false;
    return;
  }
  unsigned vk = key.vk;
  if (vk == 0 && key.typed == 0) return;
  if (vk == 0) vk = 0xDF;  // a key of a national layout with no virtual key of its own
  RestartBlink();
  if (press)
    win::InputKeyDown(vk, key.mods, key.typed);
  else
    win::InputKeyUp(vk, key.mods);
}

void X11Display::Impl::HandleConfigure(TopWindow& t, const XConfigureEvent& e) {
  // A size counts only from the server itself: a window manager's synthetic notice reports a
  // move, and any client may send one with any numbers in it.
  if (e.send_event) return;
  auto& asked = t.requested_sizes;
  for (std::size_t i = 0; i < asked.size(); ++i)
    if (asked[i] == std::make_pair(e.width, e.height)) {
      asked.erase(asked.begin(), asked.begin() + std::ptrdiff_t(i) + 1);
      return;
    }
  // The window's pixels are held twice (the surface and the image): a person's resize beyond
  // kMaxClientSide is taken back to it.
  const int w = std::clamp(e.width, 1, X11Display::kMaxClientSide);
  const int h = std::clamp(e.height, 1, X11Display::kMaxClientSide);
  if (w != e.width || h != e.height) {
    t.requested_sizes.emplace_back(w, h);
    XResizeWindow(dpy, t.xwin, unsigned(w), unsigned(h));
  }
  if (w == t.width && h == t.height) return;
  // The person resized the window: the window system's window follows, keeping its frame.
  t.width = w;
  t.height = h;
  const win::RECT outer = win::GetWindowRect(t.hwnd);
  const win::RECT client = win::GetClientRect(t.hwnd);
  win::MoveWindow(t.hwnd, outer.left, outer.top, w + outer.Width() - client.Width(),
                  h + outer.Height() - client.Height(), true);
}

void X11Display::Impl::SettleFocus() {
  if (!focus_out_pending) return;
  focus_out_pending = false;
  if (!app_focused && win::IsWindow(focus_out_top)) win::InputActivateApp(focus_out_top, false);
}

void X11Display::Impl::HandleEvent(XEvent& e) {
  if (clipboard->HandleEvent(e)) return;
  if (e.type == MappingNotify) {
    XRefreshKeyboardMapping(&e.xmapping);
    known_keys = {};
    return;
  }
  if (e.type == xkb_event) {
    known_keys = {};  // a new keyboard or map: Xlib has taken note, the keys are looked up anew
    return;
  }
  TopWindow* t = FindX(e.xany.window);
  if (!t) return;
  switch (e.type) {
    case Expose: {
      const gdi::Rect r{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                        e.xexpose.y + e.xexpose.height};
      PutFromSurface(*t, r);
      if (caret_dark && dark_top == t->hwnd)
        if (const gdi::Surface* s = win::GetWindowSurface(t->hwnd))
          t->image->PutInverted(t->xwin, t->gc, *s, dark_rect);
      break;
    }
    case ConfigureNotify:
      HandleConfigure(*t, e.xconfigure);
      break;
    case MapNotify:
      // A modal box that appears while we have the keyboard takes it.
      if (t->transient && app_focused) XSetInputFocus(dpy, t->xwin, RevertToParent, last_time);
      break;
    case DestroyNotify:
      // Another client destroyed the window (xdotool windowclose, a session tool): the program
      // is asked to close as by the close box. Should it stay, its window is made again.
      if (e.xdestroywindow.window != t->xwin) break;
      t->gone = true;
      t->mapped = false;
      by_xwin.erase(t->xwin);
      if (dark_top == t->hwnd) caret_dark = false;
      win::InputClose(t->hwnd);
      // Painted after the close has run: a window still there then gets its new X window.
      win::InvalidateRect(t->hwnd, nullptr, false);
      break;
    case ClientMessage:
      if (e.xclient.message_type == wm_protocols && Atom(e.xclient.data.l[0]) == wm_delete &&
          win::IsWindowEnabled(t->hwnd))
        win::InputClose(t->hwnd);
      break;
    case KeyPress:
    case KeyRelease:
      HandleKey(e.xkey, e.type == KeyPress);
      break;
    case ButtonPress:
    case ButtonRelease:
      last_time = e.xbutton.time;
      if (e.xbutton.button == Button1) {
        RestartBlink();
        win::MouseAction action = win::MouseAction::LeftUp;
        if (e.type == ButtonPress)
          action = double_click.Press(long(e.xbutton.time), e.xbutton.x_root, e.xbutton.y_root)
                       ? win::MouseAction::LeftDoubleClick
                       : win::MouseAction::LeftDown;
        win::InputMouse(t->hwnd, win::POINT{e.xbutton.x, e.xbutton.y}, action,
                        x11::ModsFromState(e.xbutton.state));
      }
      break;
    case MotionNotify: {
      last_time = e.xmotion.time;
      XEvent next;  // only the latest position of a run of motion matters
      while (XCheckTypedWindowEvent(dpy, t->xwin, MotionNotify, &next)) e = next;
      win::InputMouse(t->hwnd, win::POINT{e.xmotion.x, e.xmotion.y}, win::MouseAction::Move,
                      x11::ModsFromState(e.xmotion.state));
      break;
    }
    case FocusIn:
      if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab ||
          e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyInferior)
        break;
      focus_out_pending = false;
      if (!app_focused) {
        app_focused = true;
        win::InputActivateApp(t->hwnd, true);
      }
      break;
    case FocusOut:
      if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab ||
          e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyInferior)
        break;
      if (app_focused) {
        app_focused = false;
        focus_out_pending = true;
        focus_out_top = t->hwnd;
      }
      break;
    default:
      break;
  }
}

// ---- Accessibility ---------------------------------------------------------------------------

void X11Display::Impl::StartAccessibility() {
  if (a11y_checked) return;
  bool shown = false;
  for (auto& [h, t] : windows) shown = shown || t.mapped;
  if (!shown) return;
  a11y_checked = true;
  if (!atspi::Link::BusAvailable(dpy)) return;
  a11y = atspi::Link::Open(
      [](void* self) {
        std::vector<HWND> tops;
        for (auto& [h, t] : static_cast<Impl*>(self)->windows) tops.push_back(h);
        return tops;
      },
      this);
}

// ---- The display -----------------------------------------------------------------------------

int PixelsPerInchFrom(const std::string& xft_dpi, int width_px, int width_mm) {
  if (!xft_dpi.empty()) {
    char* end = nullptr;
    const double v = std::strtod(xft_dpi.c_str(), &end);
    if (end != xft_dpi.c_str() && v >= 24 && v <= 1200) return int(v + 0.5);
  }
  if (width_px > 0 && width_mm > 0) {
    const int ppi = int(width_px * 25.4 / width_mm + 0.5);
    if (ppi >= 24 && ppi <= 1200) return ppi;
  }
  return 96;
}

namespace {

// The surface's pixels are colours, so the windows need a TrueColor visual: the screen's
// default when it is one, else the deepest the screen offers (an 8-bit PseudoColor server
// usually has an 8-bit TrueColor one too), with a colormap of its own.
bool ChooseTrueColor(X11Display::Impl& d, std::string& error) {
  Visual* def = DefaultVisual(d.dpy, d.screen);
  if (def->c_class == TrueColor) {
    d.visual = def;
    d.depth = DefaultDepth(d.dpy, d.screen);
    d.colormap = DefaultColormap(d.dpy, d.screen);
    return true;
  }
  XVisualInfo info{};
  for (int depth : {24, 32, 16, 15, 12, 8}) {
    if (!XMatchVisualInfo(d.dpy, d.screen, depth, TrueColor, &info)) continue;
    d.visual = info.visual;
    d.depth = info.depth;
    d.colormap = XCreateColormap(d.dpy, d.root, info.visual, AllocNone);
    d.own_colormap = true;
    return true;
  }
  error = "the X display offers no TrueColor visual (its default visual is " +
          std::to_string(DefaultDepth(d.dpy, d.screen)) +
          "-bit with a palette), and the program draws in true colour only";
  return false;
}

// The longest wait or blink phase the environment may ask for: an hour.
constexpr int kMaxEnvironmentMs = 3600000;

}  // namespace

std::unique_ptr<X11Display> X11Display::Open(const X11Options& options, std::string& error) {
  const char* name = options.display_name.empty() ? nullptr : options.display_name.c_str();
  const int timeout_ms = rtl::WholeNumberFromEnvironment(
      "COINFOLD_X11_TIMEOUT_MS", options.connect_timeout_ms, 1, kMaxEnvironmentMs, std::cerr);
  ::Display* dpy = OpenWithin(name, timeout_ms, error);
  if (!dpy) return nullptr;
  XSetErrorHandler(ReportXError);
  XSetIOErrorHandler(ConnectionLost);
  auto impl = std::make_unique<Impl>();
  Impl& d = *impl;
  d.dpy = dpy;
  d.screen = DefaultScreen(dpy);
  d.root = RootWindow(dpy, d.screen);
  if (!ChooseTrueColor(d, error)) {
    XCloseDisplay(dpy);
    return nullptr;
  }
  d.use_shm = options.use_shm;
  if (const char* env = std::getenv("COINFOLD_X11_STAGING"); env && std::string(env) == "0")
    d.stage_parts = false;
  d.blink_ms = rtl::WholeNumberFromEnvironment("COINFOLD_CARET_BLINK_MS", options.caret_blink_ms,
                                               0, kMaxEnvironmentMs, std::cerr);

  std::string xft;
  if (const char* rms = XResourceManagerString(dpy)) {
    XrmInitialize();
    if (XrmDatabase db = XrmGetStringDatabase(rms)) {
      char* type = nullptr;
      XrmValue value{};
      if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        xft.assign(value.addr, value.size ? value.size - 1 : 0);
      XrmDestroyDatabase(db);
    }
  }
  d.ppi = options.ppi > 0 ? options.ppi
                          : PixelsPerInchFrom(xft, DisplayWidth(dpy, d.screen),
                                              DisplayWidthMM(dpy, d.screen));

  auto atom = [&](const char* n) { return XInternAtom(dpy, n, False); };
  d.wm_protocols = atom("WM_PROTOCOLS");
  d.wm_delete = atom("WM_DELETE_WINDOW");
  d.net_wm_name = atom("_NET_WM_NAME");
  d.net_wm_icon_name = atom("_NET_WM_ICON_NAME");
  d.utf8 = atom("UTF8_STRING");
  d.net_wm_icon = atom("_NET_WM_ICON");
  d.net_wm_pid = atom("_NET_WM_PID");
  d.net_wm_type = atom("_NET_WM_WINDOW_TYPE");
  d.net_wm_type_dialog = atom("_NET_WM_WINDOW_TYPE_DIALOG");
  d.net_wm_type_normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");

  // Key repeat as the window system knows it: repeated presses, no release in between.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(dpy, True, &supported);
  // Changes of the keyboard map, which a program using XKB hears of only through XKB's notices.
  int xkb_opcode = 0, xkb_error = 0, xkb_major = XkbMajorVersion, xkb_minor = XkbMinorVersion;
  if (XkbQueryExtension(dpy, &xkb_opcode, &d.xkb_event, &xkb_error, &xkb_major, &xkb_minor)) {
    const unsigned long changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(dpy, XkbUseCoreKbd, changes, changes);
  } else {
    d.xkb_event = -1;
  }

  XSetWindowAttributes attrs{};
  attrs.event_mask = PropertyChangeMask;
  d.utility = XCreateWindow(dpy, d.root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                            CopyFromParent, CWEventMask, &attrs);
  d.clipboard = std::make_unique<x11::Clipboard>(dpy, d.utility);
  // The short hold of a paste keeps the windows painted (a window uncovered meanwhile shows
  // its pixels); keys and clicks wait in the queue for that while. A paste that goes on after
  // it is answered through the input, in turn with the keys and clicks around it.
  d.clipboard->SetWhileWaiting([&d] {
    XEvent e;
    while (XCheckMaskEvent(d.dpy, ExposureMask, &e)) d.HandleEvent(e);
    XFlush(d.dpy);
  });
  d.clipboard->SetPasteDone([](std::string text) { win::InputPasteText(std::move(text)); });
  return std::unique_ptr<X11Display>(new X11Display(std::move(impl)));
}

X11Display::X11Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Display::~X11Display() {
  impl_->a11y.reset();
  std::vector<HWND> all;
  for (auto& [h, t] : impl_->windows) all.push_back(h);
  for (HWND h : all) impl_->Destroy(h);
  impl_->clipboard.reset();
  if (impl_->own_colormap) XFreeColormap(impl_->dpy, impl_->colormap);
  XDestroyWindow(impl_->dpy, impl_->utility);
  XCloseDisplay(impl_->dpy);
}

int X11Display::ScreenWidth() const { return DisplayWidth(impl_->dpy, impl_->screen); }
int X11Display::ScreenHeight() const { return DisplayHeight(impl_->dpy, impl_->screen); }
int X11Display::PixelsPerInch() const { return impl_->ppi; }

void X11Display::TopLevelChanged(HWND top_level) {
  if (!win::IsWindow(top_level)) {
    impl_->Destroy(top_level);
    return;
  }
  TopWindow* t = impl_->Find(top_level);
  if (t && t->gone) {
    impl_->Destroy(top_level);
    t = nullptr;
  }
  if (!t) t = &impl_->Create(top_level);
  impl_->Sync(*t);
}

void X11Display::TopLevelDestroyed(HWND top_level) { impl_->Destroy(top_level); }

void X11Display::Present(HWND top_level, const gdi::Surface& surface, const win::RECT& dirty) {
  PresentParts(top_level, surface, &dirty, 1);
}

void X11Display::PresentParts(HWND top_level, const gdi::Surface& surface,
                              const win::RECT* parts, std::size_t count) {
  TopWindow* t = impl_->Find(top_level);
  if (!t || t->gone) {
    TopLevelChanged(top_level);
    t = impl_->Find(top_level);
    if (!t) return;
  }
  impl_->RestartBlink();
  const gdi::Rect whole = Whole(surface.width, surface.height);
  if (t->image->Width() != surface.width || t->image->Height() != surface.height) {
    t->image->Resize(surface.width, surface.height);
    parts = &whole;
    count = 1;
  }
  for (std::size_t i = 0; i < count; ++i) t->image->CopyFrom(surface, parts[i]);
  if (t->mapped)
    t->image->PutParts(t->xwin, t->gc, surface, parts, count);
  else
    t->image->ForgetShown();
  // One flush for all the parts: the server reads them together and runs them one after
  // another, rather than waking for the first while the others are still being copied.
  XFlush(impl_->dpy);
}

bool X11Display::WaitInput(int timeout_ms) {
  Impl& d = *impl_;
  if (d.windows.empty()) return false;
  d.StartAccessibility();
  if (d.a11y) d.a11y->bridge().Refresh();
  const auto deadline = timeout_ms < 0 ? Clock::time_point::max()
                                       : Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // XPending sends what is buffered and reads what has come; the events it queued are then
    // taken without asking the socket again after each (that costs a read per event).
    if (XPending(d.dpy) > 0) {
      do {
        XEvent e;
        XNextEvent(d.dpy, &e);
        d.HandleEvent(e);
      } while (XEventsQueued(d.dpy, QueuedAlready) > 0);
      d.SettleFocus();
      return true;
    }
    const auto now = Clock::now();
    if (now >= d.next_blink) d.Blink();
    if (d.clipboard->ExpirePaste(now)) return true;
    const auto until = std::min({deadline, d.next_blink, d.clipboard->PasteDeadline()});
    if (until <= now && deadline <= now) return true;
    int wait_ms = -1;
    if (until != Clock::time_point::max())
      wait_ms = int(std::max<long long>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1));
    d.polled.assign(1, pollfd{ConnectionNumber(d.dpy), POLLIN, 0});
    if (d.a11y) {
      const int a11y_wait = d.a11y->bridge().Prepare(d.polled);
      if (a11y_wait >= 0) wait_ms = wait_ms < 0 ? a11y_wait : std::min(wait_ms, a11y_wait);
    }
    poll(d.polled.data(), d.polled.size(), wait_ms);
    // A screen reader's requests may have posted messages or moved the focus.
    if (d.a11y && d.a11y->bridge().Dispatch(d.polled, 1)) return true;
    if (Clock::now() >= deadline && XPending(d.dpy) == 0) return true;
  }
}

void X11Display::SetClipboard(const std::string& cp1252) {
  impl_->clipboard->Set(cp1252, impl_->last_time);
}

std::string X11Display::GetClipboard() { return impl_->clipboard->Get(impl_->last_time); }

bool X11Display::RequestPaste(std::string& text) {
  return impl_->clipboard->RequestPaste(impl_->last_time, text);
}

void X11Display::SetIcon(HWND top_level, const gdi::Surface& icon) {
  std::vector<unsigned long> data;
  data.reserve(icon.pixels.size() + 2);
  data.push_back(static_cast<unsigned long>(icon.width));
  data.push_back(static_cast<unsigned long>(icon.height));
  for (std::uint32_t p : icon.pixels) data.push_back(0xFF000000ul | p);
  impl_->icons[top_level] = std::move(data);
  if (TopWindow* t = impl_->Find(top_level)) {
    impl_->SetIconProperty(*t);
    XFlush(impl_->dpy);
  }
}

unsigned long X11Display::XWindowOf(HWND top_level) const {
  const TopWindow* t = impl_->Find(top_level);
  return t ? t->xwin : 0;
}

void X11Display::SetClipboardChunkLimit(std::size_t bytes) {
  impl_->clipboard->SetChunkLimit(bytes);
}

bool X11Display::SendsSurfaceRows() const {
  for (auto& [h, t] : impl_->windows)
    if (t.image->FromSurface()) return true;
  return false;
}

}  // namespace display
