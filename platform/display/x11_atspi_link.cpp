// The program's side of the accessibility link: whether a bus is there, loading the module,
// and the window system as the module sees it.
#include "display/x11_atspi.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "display/program_module.h"
#include "rtl/cp1252.h"

// Xlib last: its macros (None, Bool, True...) must not reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace display::atspi {

namespace {

using win::HWND;

// Answers the accessibility module's questions about the windows with ordinary window messages and
// calls, and loads that module on demand. The program asks BusAvailable first, which needs only
// the environment or the X root window, and then Open, which loads the module, builds the host and
// hands it to the module's entry point. From then on the bridge calls back into the host, so the
// host has to outlive it. A failure at any step of Open gives nullptr and leaves the program
// running without the link.
class WindowSystemHost final : public Host {
 public:
  WindowSystemHost(std::vector<HWND> (*top_levels)(void*), void* context)
      : top_levels_(top_levels), context_(context) {}

  std::vector<HWND> TopLevels() override { return top_levels_(context_); }
  std::vector<HWND> Children(HWND hwnd) override {
    std::vector<HWND> children;
    for (HWND c = win::GetWindow(hwnd, win::GW_CHILD); c; c = win::GetWindow(c, win::GW_HWNDNEXT))
      children.push_back(c);
    return children;
  }
  // Only a WS_CHILD window reports a parent; for others GetParent could name an owner, which would
  // put a dialog box below another window instead of among the top-level ones.
  HWND Parent(HWND hwnd) override {
    const bool child = win::GetWindowLongPtr(hwnd, win::GWL_STYLE) & win::WS_CHILD;
    return child ? win::GetParent(hwnd) : 0;
  }
  win::AccessibleFacts Facts(HWND hwnd) override { return win::GetAccessibleFacts(hwnd); }
  std::string Text(HWND hwnd) override { return win::GetWindowText(hwnd); }
  void Selection(HWND edit, int& start, int& end) override {
    // One result carries both ends: the low word is the start and the high word the end, so
    // 0x00050002 is the selection 2..5.
    const auto sel = std::uintptr_t(win::SendMessage(edit, win::EM_GETSEL, 0, 0));
    start = win::LOWORD(sel);
    end = win::HIWORD(sel);
  }
  std::vector<std::string> Items(HWND list, int& selected) override {
    std::vector<std::string> items;
    // An error answer is negative, so the loop below does not run and the list counts as empty.
    const auto count = win::SendMessage(list, win::LB_GETCOUNT, 0, 0);
    for (win::LRESULT i = 0; i < count; ++i) {
      const auto length = win::SendMessage(list, win::LB_GETTEXTLEN, win::WPARAM(i), 0);
      // One byte more than the text, for the terminator LB_GETTEXT writes; the resize drops it
      // again. "Cash" has length 4, gets a buffer of 5 and ends as 4 characters.
      std::string item(std::size_t(std::max<win::LRESULT>(length, 0)) + 1, '\0');
      const auto got =
          win::SendMessage(list, win::LB_GETTEXT, win::WPARAM(i), win::LPARAM(item.data()));
      item.resize(std::size_t(std::clamp<win::LRESULT>(got, 0, length)));
      items.push_back(std::move(item));
    }
    // Negative when no item is selected.
    selected = int(win::SendMessage(list, win::LB_GETCURSEL, 0, 0));
    return items;
  }
  win::RECT ScreenRect(HWND hwnd) override {
    // The client area, without frame or title: a 200 by 20 client area at screen point 100, 50
    // gives 100, 50, 300, 70.
    const win::RECT client = win::GetClientRect(hwnd);
    const win::POINT origin = win::ClientToScreen(hwnd, win::POINT{0, 0});
    return win::RECT{origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height()};
  }
  win::RECT ItemRect(HWND list, int index) override {
    win::RECT row{};
    const win::RECT client = win::GetClientRect(list);
    if (win::SendMessage(list, win::LB_GETITEMRECT, win::WPARAM(index), win::LPARAM(&row)) !=
            1 ||
        row.bottom <= client.top || row.top >= client.bottom)
      return win::RECT{};  // scrolled out of view
    const win::POINT origin = win::ClientToScreen(list, win::POINT{0, 0});
    // A row that shows only in part is cut to the list's client area: with a client height of 60,
    // a row at 50..70 is reported as 50..60.
    return win::RECT{origin.x + row.left, origin.y + std::max(row.top, client.top),
                     origin.x + row.right, origin.y + std::min(row.bottom, client.bottom)};
  }
  bool CharRect(HWND edit, int offset, win::RECT& screen) override {
    win::RECT box{};
    // A negative offset is refused here, since the cast to WPARAM would turn it into a huge one.
    if (offset < 0 ||
        win::SendMessage(edit, win::EM_GETCHARRECT, win::WPARAM(offset), win::LPARAM(&box)) != 1)
      return false;
    const win::POINT origin = win::ClientToScreen(edit, win::POINT{0, 0});
    screen = win::RECT{origin.x + box.left, origin.y + box.top, origin.x + box.right,
                       origin.y + box.bottom};
    return true;
  }
  int CharAt(HWND edit, win::POINT screen) override {
    const win::POINT client = win::ScreenToClient(edit, screen);
    return int(win::SendMessage(edit, win::EM_CHARATPOINT, 0, win::LPARAM(&client)));
  }
  bool Alive(HWND hwnd) override { return win::IsWindow(hwnd); }
  bool Visible(HWND hwnd) override { return win::IsWindowVisible(hwnd); }
  bool Enabled(HWND hwnd) override { return win::IsWindowEnabled(hwnd); }
  HWND Focus() override { return win::GetFocus(); }
  HWND Active() override { return win::GetActiveWindow(); }
  std::string ToUtf8(const std::string& cp1252) override { return rtl::Cp1252ToUtf8(cp1252); }
  std::string FromUtf8(const std::string& utf8) override { return rtl::Utf8ToCp1252(utf8); }

  // Posted, not sent: the button's handler runs later from the message loop, so one that opens a
  // dialog box does not hold up the caller.
  void Click(HWND button) override { win::PostMessage(button, win::BM_CLICK, 0, 0); }
  void SetFocus(HWND hwnd) override {
    // The request was queued, so the window may have been destroyed or disabled since the reader
    // asked.
    if (win::IsWindow(hwnd) && win::IsWindowEnabled(hwnd)) win::SetFocus(hwnd);
  }
  void Select(HWND edit, int start, int end) override {
    win::SendMessage(edit, win::EM_SETSEL, 0,
                     win::MAKELPARAM(win::WORD(start), win::WORD(end)));
  }
  void Replace(HWND edit, int start, int end, const std::string& text) override {
    // EM_REPLACESEL works on the current selection, so the range has to be selected first; with
    // START equal to END the text is inserted.
    Select(edit, start, end);
    win::SendMessage(edit, win::EM_REPLACESEL, 0, win::LPARAM(text.c_str()));
  }
  void SelectItem(HWND list, int index) override {
    win::SendMessage(list, win::LB_SETCURSEL, win::WPARAM(index), 0);
  }

 private:
  std::vector<HWND> (*top_levels_)(void*);
  void* context_;
};

}  // namespace

bool Link::BusAvailable(void* dpy) {
  // Only the exact value "1" turns the link off; "0" or an empty value does not.
  if (const char* off = std::getenv("NO_AT_BRIDGE"); off && std::strcmp(off, "1") == 0)
    return false;
  for (const char* variable : {"AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"})
    if (const char* v = std::getenv(variable); v && *v) return true;
  // The bus launcher of a desktop session announces the bus on the root window.
  auto* x = static_cast<::Display*>(dpy);
  // True asks for an existing atom only: if no client ever created the name, the answer is 0 and
  // no window can have the property.
  const Atom bus = XInternAtom(x, "AT_SPI_BUS", True);
  if (bus == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // A length of 0 fetches no data, as only the property's existence matters. The call succeeds for
  // an absent property too, but then sets the type to 0.
  const bool found = XGetWindowProperty(x, DefaultRootWindow(x), bus, 0, 0, False,
                                        AnyPropertyType, &type, &format, &items, &after,
                                        &data) == Success &&
                     type != 0;
  // Xlib allocates a buffer even for a property read with no data, so it is freed here whatever
  // the answer.
  if (data) XFree(data);
  return found;
}

std::unique_ptr<Link> Link::Open(std::vector<HWND> (*top_levels)(void*), void* context) {
  std::string ignored;  // without the module, the windows are there for the eye alone
  void* module = LoadProgramModule(COINFOLD_MODULE_LIBDIR, kModuleFileName, ignored);
  if (!module) return nullptr;
  auto open = reinterpret_cast<OpenBridgeFunction>(dlsym(module, kOpenBridgeSymbol));
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<Link> link(new Link);
  link->host_ = std::make_unique<WindowSystemHost>(top_levels, context);
  // Without the entry point, or when it returns nullptr, bridge_ stays empty and the link is
  // dropped below, its host with it.
  if (open) link->bridge_.reset(open(link->host_.get()));
  // The module stays loaded even when the bridge did not open: the types it registered with
  // GLib cannot be unloaded.
  link->module_ = module;
  if (!link->bridge_) return nullptr;
  return link;
}

Link::~Link() {
  bridge_.reset();  // leaves the bus before the host goes
}

}  // namespace display::atspi
