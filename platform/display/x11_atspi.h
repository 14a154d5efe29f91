// The accessibility link of the x11 display: the windows as AT-SPI 2 objects, so that a screen
// reader (Orca) can read and drive them.
//
// The protocol side (ATK, its AT-SPI bridge, GLib, D-Bus) lives in a module of its own,
// coinfold-atspi.so, loaded only when an accessibility bus can be reached: a program on a
// desktop without one never maps those libraries. The module links no window-system code; it
// sees the windows only through the Host below, which the program implements over the window
// system, and the program drives it only through the Bridge.
#pragma once

#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "win/win.h"

namespace display::atspi {

// The window system as the module sees it. Texts are Windows-1252 unless said otherwise.
class Host {
 public:
  virtual ~Host() = default;
  // The top-level windows the display shows, in creation order.
  virtual std::vector<win::HWND> TopLevels() = 0;
  virtual std::vector<win::HWND> Children(win::HWND hwnd) = 0;  // creation order
  virtual win::HWND Parent(win::HWND hwnd) = 0;  // 0 for a top-level window
  virtual win::AccessibleFacts Facts(win::HWND hwnd) = 0;       // WM_GETOBJECT
  virtual std::string Text(win::HWND hwnd) = 0;                 // WM_GETTEXT
  virtual void Selection(win::HWND edit, int& start, int& end) = 0;  // EM_GETSEL
  virtual std::vector<std::string> Items(win::HWND list, int& selected) = 0;
  virtual win::RECT ScreenRect(win::HWND hwnd) = 0;  // where it shows on the X screen
  virtual win::RECT ItemRect(win::HWND list, int index) = 0;  // screen; empty when hidden
  // Where character OFFSET of an edit field is painted, on the X screen (its end: a caret-wide
  // box there); false when the text has no such offset.
  virtual bool CharRect(win::HWND edit, int offset, win::RECT& screen) = 0;
  // The character of an edit field painted at POINT of the X screen; -1 for none.
  virtual int CharAt(win::HWND edit, win::POINT screen) = 0;
  virtual bool Alive(win::HWND hwnd) = 0;
  virtual bool Visible(win::HWND hwnd) = 0;  // itself and all its parents
  virtual bool Enabled(win::HWND hwnd) = 0;
  virtual win::HWND Focus() = 0;
  virtual win::HWND Active() = 0;
  virtual std::string ToUtf8(const std::string& cp1252) = 0;
  virtual std::string FromUtf8(const std::string& utf8) = 0;

  // What a screen reader asks the program to do. The module calls these only after the
  // protocol's dispatch has returned, so the window procedures they run never re-enter it.
  virtual void Click(win::HWND button) = 0;  // as a click of the mouse would
  virtual void SetFocus(win::HWND hwnd) = 0;
  virtual void Select(win::HWND edit, int start, int end) = 0;
  // Replaces the characters START..END of an edit field as a paste would.
  virtual void Replace(win::HWND edit, int start, int end, const std::string& text) = 0;
  virtual void SelectItem(win::HWND list, int index) = 0;
};

// The module's side, driven from the display's wait for input.
class Bridge {
 public:
  virtual ~Bridge() = default;
  // Compares the windows with what was last told and sends the events of every difference
  // (text, caret, value, name, focus, children...). Called before each wait for input.
  virtual void Refresh() = 0;
  // Appends the descriptors the protocol waits on to FDS; returns the longest wait it allows
  // in milliseconds (-1: no limit). Every Prepare is followed by one Dispatch.
  virtual int Prepare(std::vector<pollfd>& fds) = 0;
  // FDS as polled (from FIRST on, the part Prepare appended): answers what came and runs the
  // requests it brought; true when it did anything.
  virtual bool Dispatch(const std::vector<pollfd>& fds, std::size_t first) = 0;
};

// The module's entry point (extern "C" so that dlsym finds it by this name): connects to the
// accessibility bus and registers the application; nullptr when that fails.
using OpenBridgeFunction = Bridge* (*)(Host* host);
inline constexpr const char* kOpenBridgeSymbol = "coinfold_atspi_open_bridge";
inline constexpr const char* kModuleFileName = "coinfold-atspi.so";

// The program's side: the link, once an accessibility bus is found and the module loads.
class Link {
 public:
  // Whether a screen reader could be listening: an accessibility bus is announced (the
  // AT_SPI_BUS_ADDRESS variable, the AT_SPI_BUS property on the X root window) or a session
  // bus that starts one on demand. NO_AT_BRIDGE=1 turns it all off, as for other toolkits.
  // DPY is the display's Xlib connection (a ::Display*).
  static bool BusAvailable(void* dpy);
  // Loads the module and opens the bridge; nullptr, silently, when either fails.
  static std::unique_ptr<Link> Open(std::vector<win::HWND> (*top_levels)(void* context),
                                    void* context);
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  Bridge& bridge() { return *bridge_; }

 private:
  Link() = default;
  void* module_ = nullptr;
  std::unique_ptr<Host> host_;
  std::unique_ptr<Bridge> bridge_;
};

}  // namespace display::atspi
