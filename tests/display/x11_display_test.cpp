// The x11 display against a private Xvfb: pixels, title, keys, mouse, close, focus, resize and
// the clipboard in both directions (with xclip as the other client).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "display/x11.h"
#include "display/x11_clipboard.h"
#include "gdi/palette.h"
#include "support/scoped_env.h"
#include "win/win.h"
#include "xvfb_server.h"

// Xlib last: its macros must not reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "clipboard_owner.h"

namespace {

// ---- A top-level test window that paints and records its messages ---------------------------

std::vector<win::MSG> g_messages;

win::LRESULT TestProc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  switch (msg) {
    case win::WM_PAINT: {
      win::PAINTSTRUCT ps;
      gdi::DC* dc = win::BeginPaint(hwnd, ps);
      const win::RECT client = win::GetClientRect(hwnd);
      dc->FillRect(client, gdi::GetSysColor(gdi::COLOR_BTNFACE));
      win::RECT field{20, 20, 205, 50};
      dc->DrawEdge(field, gdi::Edge::Sunken);
      dc->FillRect(win::RECT{22, 22, 203, 48}, gdi::RGB(255, 255, 255));
      dc->SelectFont(gdi::CreateFont(gdi::FontSpec{"System", -17}));
      dc->SetBkMode(gdi::BkMode::Transparent);
      dc->SetTextColor(gdi::RGB(255, 0, 0));
      win::RECT text{24, 24, 201, 46};
      dc->DrawText("(578.32)", text, gdi::DT_RIGHT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
      win::EndPaint(hwnd, ps);
      return 0;
    }
    case win::WM_KEYDOWN: case win::WM_KEYUP: case win::WM_CHAR: case win::WM_SYSKEYDOWN:
    case win::WM_SYSCHAR: case win::WM_SYSKEYUP: case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP: case win::WM_ACTIVATEAPP: case win::WM_SIZE: case win::WM_COMMAND:
      g_messages.push_back(win::MSG{hwnd, msg, wp, lp});
      break;
    case win::WM_CLOSE:  // recorded, not destroyed: the test decides
      g_messages.push_back(win::MSG{hwnd, msg, wp, lp});
      return 0;
    default:
      break;
  }
  return win::DefWindowProc(hwnd, msg, wp, lp);
}

class X11DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new XvfbServer("800x600x24", 96); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (server_->Name().empty()) GTEST_SKIP() << "Xvfb is not available";
    win::ResetWindowSystem();
    g_messages.clear();
    std::string error;
    display::X11Options options;
    options.display_name = server_->Name();
    options.caret_blink_ms = 0;
    display_ = display::X11Display::Open(options, error);
    ASSERT_TRUE(display_) << error;
    win::SetDisplay(display_.get());
    win::WNDCLASS wc;
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = "X11Test";
    wc.background = gdi::GetSysColor(gdi::COLOR_BTNFACE);
    ASSERT_TRUE(win::RegisterClass(wc));
    hwnd_ = win::CreateWindowEx(0, "X11Test", "Caf\xE9 \x80", win::WS_OVERLAPPEDWINDOW, 10, 10,
                                300, 140, 0, 0, 0, nullptr);
    ASSERT_NE(hwnd_, 0u);
    win::ShowWindow(hwnd_, win::SW_SHOW);
    win::UpdateAllWindows();
    peer_ = XOpenDisplay(server_->Name().c_str());
    ASSERT_NE(peer_, nullptr);
    xwin_ = display_->XWindowOf(hwnd_);
    ASSERT_NE(xwin_, 0u);
    WaitUntil([&] {
      XWindowAttributes a;
      return XGetWindowAttributes(peer_, xwin_, &a) && a.map_state == IsViewable;
    });
  }

  void TearDown() override {
    if (peer_) XCloseDisplay(peer_);
    win::SetDisplay(nullptr);
    win::ResetWindowSystem();
    display_.reset();
  }

  // Runs the display's input and the window system's queue until DONE or about ten seconds.
  template <class F>
  bool WaitUntil(F done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      display_->WaitInput(10);
      win::MSG msg;
      while (win::PeekMessage(msg, win::PM_REMOVE)) {
        win::TranslateMessage(msg);
        win::DispatchMessage(msg);
      }
      win::UpdateAllWindows();
      if (done()) return true;
    }
    return false;
  }

  void SendKey(KeySym sym, unsigned state, bool press) {
    SendKeyCode(XKeysymToKeycode(peer_, sym), state, press);
  }
  void SendKeyCode(KeyCode code, unsigned state, bool press) {
    XEvent e{};
    e.xkey.type = press ? KeyPress : KeyRelease;
    e.xkey.display = peer_;
    e.xkey.window = xwin_;
    e.xkey.root = DefaultRootWindow(peer_);
    e.xkey.state = state;
    e.xkey.keycode = code;
    e.xkey.same_screen = True;
    XSendEvent(peer_, xwin_, True, press ? KeyPressMask : KeyReleaseMask, &e);
    XFlush(peer_);
  }

  std::string Property(const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(peer_, xwin_, XInternAtom(peer_, name, False), 0, 1024, False, type,
                       &actual, &format, &count, &after, &data);
    std::string s(reinterpret_cast<char*>(data), data ? count : 0);
    if (data) XFree(data);
    return s;
  }

  bool Got(win::UINT message) const {
    for (const win::MSG& m : g_messages)
      if (m.message == message) return true;
    return false;
  }

  static XvfbServer* server_;
  std::unique_ptr<display::X11Display> display_;
  win::HWND hwnd_ = 0;
  Display* peer_ = nullptr;
  Window xwin_ = 0;
};

XvfbServer* X11DisplayTest::server_ = nullptr;

// What the server shows is exactly the window's surface, pixel for pixel.
TEST_F(X11DisplayTest, ShowsTheSurfaceExactly) {
  const gdi::Surface* surface = win::GetWindowSurface(hwnd_);
  ASSERT_NE(surface, nullptr);
  XWindowAttributes a;
  XGetWindowAttributes(peer_, xwin_, &a);
  EXPECT_EQ(a.width, surface->width);
  EXPECT_EQ(a.height, surface->height);
  XImage* image = XGetImage(peer_, xwin_, 0, 0, unsigned(surface->width),
                            unsigned(surface->height), AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  long differing = 0;
  for (int y = 0; y < surface->height; ++y)
    for (int x = 0; x < surface->width; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFF) !=
          surface->pixels[std::size_t(y * surface->width + x)])
        ++differing;
  XDestroyImage(image);
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(display_->SendsSurfaceRows());  // Xvfb's 24-bit visual: no copy of the pixels
  EXPECT_EQ(surface->pixels[std::size_t(30 * surface->width + 30)], 0xFFFFFFu);  // the field
}

// Small parts presented one after another, more of them than fit in the shared staging memory
// at once: each part reaches the server at its place, none overwritten by a later one.
TEST_F(X11DisplayTest, ShowsABurstOfSmallPartsExactly) {
  const gdi::Surface* shown = win::GetWindowSurface(hwnd_);
  ASSERT_NE(shown, nullptr);
  gdi::Surface changed = *shown;
  // Twice over 16 parts of a quarter of the window each way: more than the staging memory.
  const int w = changed.width / 4, h = changed.height / 4;
  ASSERT_GT(std::size_t(w) * std::size_t(h) * 4 * 32, std::size_t(128 * 1024));
  for (int part = 0; part < 32; ++part) {
    const int left = (part % 4) * w, top = (part / 4 % 4) * h;
    const win::RECT r{left, top, left + w, top + h};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        changed.pixels[std::size_t(y * changed.width + x)] =
            std::uint32_t(part * 0x0F0F0F + x * 0x010203 + y * 0x030201) & 0xFFFFFF;
    display_->Present(hwnd_, changed, r);
  }
  XSync(peer_, False);
  XImage* image = XGetImage(peer_, xwin_, 0, 0, unsigned(changed.width),
                            unsigned(changed.height), AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  long differing = 0;
  for (int y = 0; y < changed.height; ++y)
    for (int x = 0; x < changed.width; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != changed.pixels[std::size_t(y * changed.width + x)])
        ++differing;
  XDestroyImage(image);
  EXPECT_EQ(differing, 0);
}

// The same two parts presented again and again, as a keystroke's field and Balance are: only
// what changed is sent, and whatever changed (one corner pixel, nothing, a whole part), the
// window shows the surface exactly, also after puts of other parts and the caret's inversion.
TEST_F(X11DisplayTest, RepeatedPartsShowEveryChangeExactly) {
  // A window larger than the staging memory, so that an exposure of all of it goes around it.
  win::MoveWindow(hwnd_, 10, 10, 500, 320, true);
  const gdi::Surface* shown = win::GetWindowSurface(hwnd_);
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    XWindowAttributes a;
    return XGetWindowAttributes(peer_, xwin_, &a) && a.width == shown->width &&
           a.height == shown->height;
  }));
  ASSERT_GT(std::size_t(shown->width) * std::size_t(shown->height) * 4, std::size_t(128 * 1024));
  gdi::Surface s = *shown;
  const win::RECT parts[2] = {{10, 10, 120, 40}, {150, 70, 290, 100}};
  auto paint = [&](const win::RECT& r, std::uint32_t seed) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        s.pixels[std::size_t(y * s.width + x)] =
            (seed * 0x9E3779B1u + std::uint32_t(x * 7 + y * 131)) & 0xFFFFFF;
  };
  auto set = [&](int x, int y, std::uint32_t p) { s.pixels[std::size_t(y * s.width + x)] = p; };
  auto differing = [&] {
    XSync(peer_, False);
    XImage* image = XGetImage(peer_, xwin_, 0, 0, unsigned(s.width), unsigned(s.height),
                              AllPlanes, ZPixmap);
    if (!image) return -1L;
    long n = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if ((XGetPixel(image, x, y) & 0xFFFFFF) != s.pixels[std::size_t(y * s.width + x)]) ++n;
    XDestroyImage(image);
    return n;
  };
  // The program's puts are sent, but the server may read this test's request first: the count
  // is taken again until it is as expected or two seconds have passed (a wrong picture stays).
  auto settled = [&](auto expected) {
    long n = differing();
    for (int i = 0; i < 200 && !expected(n); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      n = differing();
    }
    return n;
  };
  auto none = [](long n) { return n == 0; };
  // A notice from another client, which the window ignores, tells the program (as every event
  // does) how far the server has got with its requests, as the next keystroke would.
  const Atom ping = XInternAtom(peer_, "COINFOLD_TEST_PING", False);
  auto heard_from_server = [&] {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xwin_;
    e.xclient.message_type = ping;
    e.xclient.format = 32;
    XSendEvent(peer_, xwin_, False, NoEventMask, &e);
    XFlush(peer_);
    display_->WaitInput(1000);
  };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"both parts new", [&] { paint(parts[0], 1); paint(parts[1], 2); }},
      {"nothing changed", [] {}},
      {"the first part's top-left pixel", [&] { set(10, 10, 0x123456); }},
      {"the second part's bottom-right pixel", [&] { set(289, 99, 0x654321); }},
      {"a band across the first part", [&] {
         for (int x = 10; x < 120; ++x) set(x, 25, 0xABCDEF);
       }},
      {"a column at each part's edge", [&] {
         for (int y = 10; y < 40; ++y) set(119, y, 0x00FF00);
         for (int y = 70; y < 100; ++y) set(150, y, 0xFF0000);
       }},
      {"both parts new again", [&] { paint(parts[0], 3); paint(parts[1], 4); }},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& [what, change] : steps) {
      change();
      heard_from_server();
      display_->PresentParts(hwnd_, s, parts, 2);
      EXPECT_EQ(settled(none), 0) << what << ", round " << round;
    }
    // A put of another part changes a pixel on the server, and the pixel changes back: the
    // parts then differ from what they were last time nowhere but on the server.
    s.pixels[std::size_t(20 * s.width + 20)] ^= 0xFFFFFF;
    display_->Present(hwnd_, s, win::RECT{15, 15, 25, 25});
    EXPECT_EQ(settled(none), 0) << "a part of its own, round " << round;
    s.pixels[std::size_t(20 * s.width + 20)] ^= 0xFFFFFF;
    heard_from_server();
    display_->PresentParts(hwnd_, s, parts, 2);
    EXPECT_EQ(settled(none), 0) << "the parts after another put, round " << round;
    // An exposure of the whole window puts its own surface (not this test's copy) around the
    // staging memory: the copies there stay as they were, the server's pixels do not.
    XClearArea(peer_, xwin_, 0, 0, 0, 0, True);
    XSync(peer_, False);  // the exposure is on its way to the program
    display_->WaitInput(1000);
    display_->WaitInput(0);  // sends what the exposure put
    EXPECT_GT(settled([](long n) { return n > 0; }), 0) << "the exposure, round " << round;
    display_->PresentParts(hwnd_, s, parts, 2);
    EXPECT_EQ(settled(none), 0) << "the parts after an exposure, round " << round;
  }
}

// A 16-bit screen has pixels of another layout: the window gets an image of its own, each pixel
// converted from the surface's by the visual's masks (rounded to the nearest level).
class X11Display16Test : public X11DisplayTest {
 protected:
  static void SetUpTestSuite() { server_ = new XvfbServer("800x600x16", 96); }
};

TEST_F(X11Display16Test, ShowsTheSurfaceConvertedToTheVisual) {
  const gdi::Surface* surface = win::GetWindowSurface(hwnd_);
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(display_->SendsSurfaceRows());
  XImage* image = XGetImage(peer_, xwin_, 0, 0, unsigned(surface->width),
                            unsigned(surface->height), AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  auto level = [](std::uint32_t v, unsigned long mask) {
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    return ((v * (mask >> shift) + 127) / 255) << shift;
  };
  long differing = 0;
  for (int y = 0; y < surface->height; ++y)
    for (int x = 0; x < surface->width; ++x) {
      const std::uint32_t p = surface->pixels[std::size_t(y * surface->width + x)];
      const unsigned long want = level(p >> 16 & 0xFF, image->red_mask) |
                                 level(p >> 8 & 0xFF, image->green_mask) |
                                 level(p & 0xFF, image->blue_mask);
      if (XGetPixel(image, x, y) != want) ++differing;
    }
  XDestroyImage(image);
  EXPECT_EQ(differing, 0);
}

TEST_F(X11DisplayTest, TitleIsUtf8AndLatin1) {
  EXPECT_EQ(Property("_NET_WM_NAME", XInternAtom(peer_, "UTF8_STRING", False)),
            "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(Property("WM_NAME", XA_STRING), "Caf\xE9 ?");
  win::SetWindowText(hwnd_, "Coinfold");
  WaitUntil([&] { return Property("WM_NAME", XA_STRING) == "Coinfold"; });
  EXPECT_EQ(Property("WM_NAME", XA_STRING), "Coinfold");
}

TEST_F(X11DisplayTest, IconIsNetWmIcon) {
  gdi::Surface icon;
  icon.Resize(32, 32);
  icon.pixels[0] = 0x123456;
  win::GetDisplay()->SetIcon(hwnd_, icon);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The program's request and ours travel on two connections: wait until the server has it.
  WaitUntil([&] {
    if (data) XFree(data);
    data = nullptr;
    XGetWindowProperty(peer_, xwin_, XInternAtom(peer_, "_NET_WM_ICON", False), 0, 4096, False,
                       XA_CARDINAL, &type, &format, &count, &after, &data);
    return count == 2u + 32 * 32;
  });
  ASSERT_EQ(count, 2u + 32 * 32);
  const unsigned long* v = reinterpret_cast<const unsigned long*>(data);
  EXPECT_EQ(v[0], 32u);
  EXPECT_EQ(v[1], 32u);
  EXPECT_EQ(v[2] & 0xFFFFFFFFu, 0xFF123456u);  // opaque (Xlib sign-extends 32-bit items)
  XFree(data);
}

TEST_F(X11DisplayTest, KeysBecomeKeyDownCharAndKeyUp) {
  win::SetFocus(hwnd_);
  SendKey(XK_5, 0, true);
  SendKey(XK_5, 0, false);
  ASSERT_TRUE(WaitUntil([&] { return Got(win::WM_KEYUP); }));
  ASSERT_EQ(g_messages.size(), 3u);
  EXPECT_EQ(g_messages[0].message, win::WM_KEYDOWN);
  EXPECT_EQ(g_messages[0].wParam, win::WPARAM('5'));
  EXPECT_EQ(g_messages[1].message, win::WM_CHAR);
  EXPECT_EQ(g_messages[1].wParam, win::WPARAM('5'));
  EXPECT_EQ(g_messages[2].message, win::WM_KEYUP);
}

// A key is looked up once and then remembered; a change of the keyboard map (as xmodmap makes)
// reaches the display, and the same key then types what the new map says.
TEST_F(X11DisplayTest, KeysFollowAChangedKeyboardMap) {
  win::SetFocus(hwnd_);
  const KeyCode code = XKeysymToKeycode(peer_, XK_5);
  auto typed = [&] {
    g_messages.clear();
    SendKeyCode(code, 0, true);
    SendKeyCode(code, 0, false);
    if (!WaitUntil([&] { return Got(win::WM_KEYUP); })) return win::WPARAM(0);
    for (const win::MSG& m : g_messages)
      if (m.message == win::WM_CHAR) return m.wParam;
    return win::WPARAM(0);
  };
  auto map = [&](const std::vector<KeySym>& syms) {
    XChangeKeyboardMapping(peer_, code, int(syms.size()), const_cast<KeySym*>(syms.data()), 1);
    XSync(peer_, False);
  };
  EXPECT_EQ(typed(), win::WPARAM('5'));
  EXPECT_EQ(typed(), win::WPARAM('5'));  // the remembered translation

  int per_key = 0;
  KeySym* original = XGetKeyboardMapping(peer_, code, 1, &per_key);
  ASSERT_NE(original, nullptr);
  const std::vector<KeySym> saved(original, original + per_key);
  XFree(original);
  std::vector<KeySym> letter{XK_a, XK_A};
  letter.resize(std::max<std::size_t>(saved.size(), letter.size()), NoSymbol);
  map(letter);
  EXPECT_EQ(typed(), win::WPARAM('a'));
  map(saved);
  EXPECT_EQ(typed(), win::WPARAM('5'));
}

TEST_F(X11DisplayTest, MouseArrivesAtClientCoordinates) {
  XEvent e{};
  e.xbutton.type = ButtonPress;
  e.xbutton.window = xwin_;
  e.xbutton.x = 40;
  e.xbutton.y = 31;
  e.xbutton.button = Button1;
  e.xbutton.same_screen = True;
  XSendEvent(peer_, xwin_, True, ButtonPressMask, &e);
  e.xbutton.type = ButtonRelease;
  XSendEvent(peer_, xwin_, True, ButtonReleaseMask, &e);
  XFlush(peer_);
  ASSERT_TRUE(WaitUntil([&] { return Got(win::WM_LBUTTONUP); }));
  for (const win::MSG& m : g_messages)
    if (m.message == win::WM_LBUTTONDOWN) {
      EXPECT_EQ(win::GET_X_LPARAM(m.lParam), 40);
      EXPECT_EQ(win::GET_Y_LPARAM(m.lParam), 31);
    }
}

TEST_F(X11DisplayTest, CloseBoxAndAltF4Close) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xwin_;
  e.xclient.message_type = XInternAtom(peer_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(peer_, "WM_DELETE_WINDOW", False));
  XSendEvent(peer_, xwin_, False, 0, &e);
  XFlush(peer_);
  ASSERT_TRUE(WaitUntil([&] { return Got(win::WM_CLOSE); }));
  g_messages.clear();
  win::SetFocus(hwnd_);
  SendKey(XK_F4, Mod1Mask, true);
  SendKey(XK_F4, Mod1Mask, false);
  ASSERT_TRUE(WaitUntil([&] { return Got(win::WM_CLOSE); }));
  EXPECT_FALSE(Got(win::WM_SYSKEYDOWN));  // the key itself goes nowhere
}

// Another client destroys the X window: the window is asked to close, as by the close box; one
// that stays gets a new X window, shown with its pixels.
TEST_F(X11DisplayTest, WindowDestroyedFromOutsideClosesOrComesBack) {
  XDestroyWindow(peer_, xwin_);
  XFlush(peer_);
  ASSERT_TRUE(WaitUntil([&] { return Got(win::WM_CLOSE); }));
  ASSERT_TRUE(WaitUntil([&] {
    const Window now = display_->XWindowOf(hwnd_);
    XWindowAttributes a;
    return now != 0 && now != xwin_ && XGetWindowAttributes(peer_, now, &a) &&
           a.map_state == IsViewable;
  })) << "the window that did not close has no X window";
}

TEST_F(X11DisplayTest, ResizingTheXWindowResizesTheWindow) {
  XResizeWindow(peer_, xwin_, 400, 200);
  XFlush(peer_);
  ASSERT_TRUE(WaitUntil([&] { return win::GetClientRect(hwnd_).Width() == 400; }));
  EXPECT_EQ(win::GetClientRect(hwnd_).Height(), 200);
  EXPECT_EQ(win::GetWindowSurface(hwnd_)->width, 400);
}

// A resize beyond what the display holds is taken back to the bound (the X window too), and a
// ConfigureNotify another client sends with made-up sizes changes nothing.
TEST_F(X11DisplayTest, ExtremeOrForgedSizesAreNotTaken) {
  const int too_wide = display::X11Display::kMaxClientSide + 100;
  XResizeWindow(peer_, xwin_, unsigned(too_wide), 50);
  XFlush(peer_);
  ASSERT_TRUE(WaitUntil([&] { return win::GetClientRect(hwnd_).Height() == 50; }));
  EXPECT_EQ(win::GetClientRect(hwnd_).Width(), display::X11Display::kMaxClientSide);
  EXPECT_EQ(win::GetWindowSurface(hwnd_)->width, display::X11Display::kMaxClientSide);
  ASSERT_TRUE(WaitUntil([&] {
    XWindowAttributes a;
    return XGetWindowAttributes(peer_, xwin_, &a) && a.width == display::X11Display::kMaxClientSide;
  }));

  XResizeWindow(peer_, xwin_, 300, 120);
  XFlush(peer_);
  ASSERT_TRUE(WaitUntil([&] { return win::GetClientRect(hwnd_).Width() == 300; }));
  // The memory of the wide surface is given back, not kept for the largest size ever.
  EXPECT_LT(win::GetWindowSurface(hwnd_)->pixels.capacity(), std::size_t(300 * 120 * 2));

  const win::RECT before = win::GetClientRect(hwnd_);
  XEvent forged{};
  forged.xconfigure.type = ConfigureNotify;
  forged.xconfigure.event = forged.xconfigure.window = xwin_;
  forged.xconfigure.width = -100;
  forged.xconfigure.height = -100;
  XSendEvent(peer_, xwin_, False, StructureNotifyMask, &forged);
  forged.xconfigure.width = 5000;
  forged.xconfigure.height = 5000;
  XSendEvent(peer_, xwin_, False, StructureNotifyMask, &forged);
  XSync(peer_, False);
  WaitUntil([] { return false; }, 200);
  EXPECT_EQ(win::GetClientRect(hwnd_).Width(), before.Width());
  EXPECT_EQ(win::GetClientRect(hwnd_).Height(), before.Height());
}

// Two quick size changes from the program: the server's late echo of the first is not taken
// for a person resizing the window back.
TEST_F(X11DisplayTest, ProgramResizesAreNotEchoedBack) {
  const win::RECT outer = win::GetWindowRect(hwnd_);
  win::MoveWindow(hwnd_, outer.left, outer.top, 350, 160, true);
  win::MoveWindow(hwnd_, outer.left, outer.top, 380, 170, true);
  g_messages.clear();
  WaitUntil([] { return false; }, 100);
  EXPECT_FALSE(Got(win::WM_SIZE));
  EXPECT_EQ(win::GetWindowRect(hwnd_).Width(), 380);
  EXPECT_EQ(win::GetWindowRect(hwnd_).Height(), 170);
  XWindowAttributes a;
  XGetWindowAttributes(peer_, xwin_, &a);
  EXPECT_EQ(a.width, win::GetClientRect(hwnd_).Width());
}

TEST_F(X11DisplayTest, FocusOutAndInSwitchTheApplication) {
  XSetInputFocus(peer_, xwin_, RevertToParent, CurrentTime);
  XFlush(peer_);
  WaitUntil([] { return false; }, 100);  // let the focus-in settle (the app starts active)
  g_messages.clear();
  XSetInputFocus(peer_, PointerRoot, RevertToParent, CurrentTime);
  XFlush(peer_);
  ASSERT_TRUE(WaitUntil([&] { return Got(win::WM_ACTIVATEAPP); }));
  EXPECT_EQ(g_messages.back().wParam, 0u);
  g_messages.clear();
  XSetInputFocus(peer_, xwin_, RevertToParent, CurrentTime);
  XFlush(peer_);
  ASSERT_TRUE(WaitUntil([&] { return Got(win::WM_ACTIVATEAPP); }));
  EXPECT_EQ(g_messages.back().wParam, 1u);
}

// The caret blinks in the shown image only; the surface keeps it drawn.
class X11BlinkTest : public X11DisplayTest {
 protected:
  // Set before the display opens (SetUp), which reads it.
  testing_support::ScopedEnv blink_{"COINFOLD_CARET_BLINK_MS", "20"};
  unsigned long ShownPixel(int x, int y) {
    XImage* image = XGetImage(peer_, xwin_, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
  }
};

TEST_F(X11BlinkTest, CaretBlinks) {
  win::SetFocus(hwnd_);
  ASSERT_TRUE(win::CreateCaret(hwnd_, 2, 18));
  win::SetCaretPos(100, 25);
  win::ShowCaret(hwnd_);
  win::UpdateAllWindows();
  win::HWND top = 0;
  win::RECT caret;
  ASSERT_TRUE(win::GetCaretRect(top, caret));
  const gdi::Surface* surface = win::GetWindowSurface(hwnd_);
  const unsigned long drawn =
      surface->pixels[std::size_t(caret.top * surface->width + caret.left)];
  bool saw_on = false, saw_off = false;
  WaitUntil([&] {
    const unsigned long shown = ShownPixel(caret.left, caret.top);
    saw_on |= shown == drawn;
    saw_off |= shown == (drawn ^ 0xFFFFFF);
    return saw_on && saw_off;
  }, 1000);
  EXPECT_TRUE(saw_on);
  EXPECT_TRUE(saw_off);
  EXPECT_EQ(surface->pixels[std::size_t(caret.top * surface->width + caret.left)], drawn);
}

// ---- The clipboard with xclip as the other application ---------------------------------------

bool HaveXclip() { return system("command -v xclip >/dev/null 2>&1") == 0; }

// Starts xclip owning the CLIPBOARD of SERVER with TEXT (for one request: -loops 1); its process
// id, or -1 when TEXT could not be handed to it. The caller ends it (kill, waitpid).
pid_t OfferWithXclip(const std::string& server, const std::string& text) {
  int in[2];
  if (pipe(in) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[1]);
    setenv("DISPLAY", server.c_str(), 1);
    execlp("xclip", "xclip", "-selection", "clipboard", "-i", "-quiet", "-loops", "1",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  const bool handed = pid > 0 && write(in[1], text.data(), text.size()) == ssize_t(text.size());
  close(in[1]);
  if (pid > 0 && !handed) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return handed ? pid : -1;
}

// Runs xclip with the given arguments and input while the display keeps answering requests;
// returns what xclip printed.
std::string RunXclip(X11DisplayTest* t, const std::string& server, const std::string& args,
                     const std::string& input, display::X11Display& d) {
  (void)t;
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    setenv("DISPLAY", server.c_str(), 1);
    execl("/bin/sh", "sh", "-c", ("exec xclip -selection clipboard " + args).c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
  }
  close(in[1]);
  std::string result;
  char buf[65536];
  for (int i = 0; i < 400; ++i) {
    d.WaitInput(5);
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(out[0], &fds);
    timeval tv{0, 0};
    if (select(out[0] + 1, &fds, nullptr, nullptr, &tv) > 0) {
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      result.append(buf, std::size_t(n));
    }
  }
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return result;
}

TEST_F(X11DisplayTest, CopyIsAnsweredAsUtf8) {
  if (!HaveXclip()) GTEST_SKIP() << "xclip is not installed";
  display_->SetClipboard("-578.32 \x80\r\nnext");
  EXPECT_EQ(RunXclip(this, server_->Name(), "-o", "", *display_), "-578.32 \xE2\x82\xAC\nnext");
  EXPECT_EQ(display_->GetClipboard(), "-578.32 \x80\r\nnext");  // our own, without the server
}

TEST_F(X11DisplayTest, LargeCopyGoesIncrementally) {
  if (!HaveXclip()) GTEST_SKIP() << "xclip is not installed";
  display_->SetClipboardChunkLimit(1000);
  std::string big;
  for (int i = 0; i < 5000; ++i) big += char('0' + i % 10);
  display_->SetClipboard(big);
  EXPECT_EQ(RunXclip(this, server_->Name(), "-o", "", *display_), big);
}

TEST_F(X11DisplayTest, PasteReadsOtherOwnersIncludingIncr) {
  if (!HaveXclip()) GTEST_SKIP() << "xclip is not installed";
  for (const std::size_t size : {std::size_t(12), std::size_t(3) << 20}) {
    SCOPED_TRACE(size);
    std::string text = "1,548.65 \xE2\x82\xAC\n";
    while (text.size() < size) text += "0123456789";
    const pid_t pid = OfferWithXclip(server_->Name(), text);
    ASSERT_GT(pid, 0);
    const Atom clipboard = XInternAtom(peer_, "CLIPBOARD", False);
    for (int i = 0; i < 200 && XGetSelectionOwner(peer_, clipboard) == None; ++i) usleep(10000);
    // A paste reads no more than an edit window could take.
    const std::string read = text.substr(0, display::x11::Clipboard::kPasteByteLimit);
    std::string want = "1,548.65 \x80\r\n" + read.substr(std::strlen("1,548.65 \xE2\x82\xAC\n"));
    const std::string got = display_->GetClipboard();
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << got.substr(0, 40);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
}

// ---- Pastes from clipboard owners that misbehave (clipboard_owner.h) -------------------------

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// An owner that never answers, or trickles a byte now and then, is given up after the paste's
// deadline: nothing is pasted, and the program is not held for longer than that.
TEST_F(X11DisplayTest, APasteFromAnOwnerThatNeverFinishesIsGivenUp) {
  for (const Owner how : {Owner::Silent, Owner::Trickle}) {
    SCOPED_TRACE(int(how));
    const pid_t owner = StartOwner(server_->Name(), how);
    ASSERT_GT(owner, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(display_->GetClipboard(), "");
    EXPECT_LT(SecondsSince(start), 4.0);  // the deadline is 1.5 seconds; a hang is not
    StopOwner(owner);
  }
}

// An INCR transfer that never ends is read up to the byte limit and no further; a paste from a
// well-behaved owner right after reads its own text, not what the other is still sending.
TEST_F(X11DisplayTest, AnEndlessIncrPasteStopsAtTheByteLimit) {
  const pid_t owner = StartOwner(server_->Name(), Owner::EndlessIncr);
  ASSERT_GT(owner, 0);
  const std::string got = display_->GetClipboard();
  EXPECT_EQ(got, std::string(display::x11::Clipboard::kPasteByteLimit, '7'));
  if (!HaveXclip()) {
    StopOwner(owner);
    GTEST_SKIP() << "xclip is not installed";
  }
  const pid_t xclip = OfferWithXclip(server_->Name(), "1234.5");
  ASSERT_GT(xclip, 0);
  std::string next;
  for (int i = 0; i < 200 && next != "1234.5"; ++i) {
    usleep(10000);
    next = display_->GetClipboard();
  }
  EXPECT_EQ(next, "1234.5");
  kill(xclip, SIGTERM);
  waitpid(xclip, nullptr, 0);
  StopOwner(owner);
}

// While a paste waits, a part of the window that is uncovered is painted again at once.
TEST_F(X11DisplayTest, AWaitingPasteKeepsTheWindowPainted) {
  XWindowAttributes attrs;
  ASSERT_TRUE(XGetWindowAttributes(peer_, xwin_, &attrs));
  Window child = 0;
  int x = 0, y = 0;
  XTranslateCoordinates(peer_, xwin_, DefaultRootWindow(peer_), 0, 0, &x, &y, &child);
  const int cover[4] = {x, y, attrs.width, attrs.height};
  const pid_t owner = StartOwner(server_->Name(), Owner::Silent, cover);
  ASSERT_GT(owner, 0);
  EXPECT_EQ(display_->GetClipboard(), "");
  // Nothing of ours has run since the paste: what shows was put while it waited.
  XImage* image = XGetImage(peer_, xwin_, 30, 30, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  const unsigned long shown = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  EXPECT_EQ(shown, 0xFFFFFFu) << "the white field, not the black cover";
  StopOwner(owner);
}

// ---- Pastes into an edit window while the owner takes its time ------------------------------

class X11PasteTest : public X11DisplayTest {
 protected:
  void SetUp() override {
    X11DisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    edit_ = win::CreateWindowEx(0, "EDIT", "",
                                win::WS_CHILD | win::WS_VISIBLE | win::WS_BORDER |
                                    win::ES_AUTOHSCROLL,
                                20, 60, 200, 30, hwnd_, win::HMENU(7), 0, nullptr);
    ASSERT_NE(edit_, 0u);
    win::SetFocus(edit_);
  }
  void Press(KeySym sym, unsigned state = 0) {
    SendKey(sym, state, true);
    SendKey(sym, state, false);
  }
  std::string Text() const { return win::GetWindowText(edit_); }
  int Changes() const {
    int n = 0;
    for (const win::MSG& m : g_messages)
      n += m.message == win::WM_COMMAND && win::HIWORD(m.wParam) == win::EN_CHANGE;
    return n;
  }
  win::HWND edit_ = 0;
};

// While an owner holds a paste (never answering, trickling a byte now and then, or sending
// INCR parts slowly without end), keys are typed and Alt+F4 closes at once, not after the
// paste's deadline of 1.5 s. Then only what a paste would take lands: the endless transfer's
// first bytes up to the limit, after the typed key; from the others nothing.
TEST_F(X11PasteTest, KeysAndAltF4AreTakenWhileAnOwnerHoldsThePaste) {
  for (const Owner how : {Owner::Silent, Owner::Trickle, Owner::SlowIncr}) {
    SCOPED_TRACE(int(how));
    win::SetWindowText(edit_, "");
    g_messages.clear();
    const pid_t owner = StartOwner(server_->Name(), how);
    ASSERT_GT(owner, 0);
    const auto start = std::chrono::steady_clock::now();
    Press(XK_Insert, ShiftMask);
    Press(XK_5);
    Press(XK_F4, Mod1Mask);
    ASSERT_TRUE(WaitUntil([&] { return Got(win::WM_CLOSE) && Text().substr(0, 1) == "5"; }));
    EXPECT_LT(SecondsSince(start), 0.75) << "the keys waited for the paste";
    WaitUntil([&] { return SecondsSince(start) > 2.0; });  // the paste is over by then
    const std::string want = how == Owner::SlowIncr ? "5" + std::string(29999, '7') : "5";
    EXPECT_TRUE(Text() == want) << Text().size() << " characters";
    EXPECT_EQ(Changes(), how == Owner::SlowIncr ? 2 : 1);
    StopOwner(owner);
  }
}

// Our own copy is pasted at once; another owner is waited for only a moment before the
// program goes on taking input.
TEST_F(X11PasteTest, OnlyAnotherOwnersTextIsWaitedFor) {
  display_->SetClipboard("-578.32");
  std::string text;
  EXPECT_TRUE(display_->RequestPaste(text));
  EXPECT_EQ(text, "-578.32");
  const pid_t owner = StartOwner(server_->Name(), Owner::Silent);
  ASSERT_GT(owner, 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(display_->RequestPaste(text));
  EXPECT_LT(SecondsSince(start), 0.5);
  StopOwner(owner);
}

// An owner that answers after 300 ms: a key typed meanwhile replaces the selection, then the
// text lands where the caret is by then, as one change that one undo takes back.
TEST_F(X11PasteTest, ASlowOwnersTextLandsInTheSelectionAsItIsThen) {
  win::SetWindowText(edit_, "0.5");
  win::SendMessage(edit_, win::EM_SETSEL, 0, win::MAKELPARAM(0, 0xFFFF));
  g_messages.clear();
  const pid_t owner = StartOwner(server_->Name(), Owner::Late);
  ASSERT_GT(owner, 0);
  Press(XK_Insert, ShiftMask);
  Press(XK_9);
  ASSERT_TRUE(WaitUntil([&] { return Text() == "91234.5"; })) << Text();
  EXPECT_EQ(Changes(), 2);
  win::SendMessage(edit_, win::EM_UNDO, 0, 0);
  EXPECT_EQ(Text(), "9");
  StopOwner(owner);
}

// A server that takes the connection and never answers counts, after the timeout, as a display
// that cannot be opened: no hang in XOpenDisplay, and a message naming the display (the default
// choice of platform then goes on to the terminal).
TEST(X11Connect, AServerThatNeverAnswersIsADisplayThatCannotBeOpened) {
  mkdir("/tmp/.X11-unix", 01777);
  const std::string number = std::to_string(700 + getpid() % 200);
  const std::string path = "/tmp/.X11-unix/X" + number;
  unlink(path.c_str());
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 4), 0);  // connections wait in the backlog, never answered
  std::unique_ptr<display::X11Display> d;
  std::string error;
  {
    testing_support::ScopedEnv timeout("COINFOLD_X11_TIMEOUT_MS", "300");
    display::X11Options options;
    options.display_name = ":" + number;
    d = display::X11Display::Open(options, error);
  }
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(error, "the X server \":" + number +
                       "\" took the connection but did not answer within 300 ms");
  // The thread still waiting in XOpenDisplay is given its answer: the connection closes.
  close(listener);
  unlink(path.c_str());
}

}  // namespace
