// Inside coinfold-tty.so: the entry point, and the window system, drawing layer and run-time
// library calls of the terminal display's sources, each sent on to the program's own function
// through the Host it handed over (tty_module.h). Built into the module only: a program that
// links the tty display in has the real functions.
#include <string>

#include "display/tty_module.h"
#include "gdi/cell_backend.h"
#include "rtl/cp1252.h"

namespace {

// Each forwarder below dereferences this pointer without a check, so it has to be set before
// display code calls any of them. Just the address is kept, not a copy of the table.
const display::tty_module::Host* host = nullptr;

}  // namespace

namespace win {

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return host->send_message(hwnd, msg, wparam, lparam);
}
HWND GetTopLevel(HWND hwnd) { return host->get_top_level(hwnd); }
bool IsWindowVisible(HWND hwnd) { return host->is_window_visible(hwnd); }
RECT GetClientRect(HWND hwnd) { return host->get_client_rect(hwnd); }
POINT ClientToScreen(HWND hwnd, POINT p) { return host->client_to_screen(hwnd, p); }
POINT ScreenToClient(HWND hwnd, POINT p) { return host->screen_to_client(hwnd, p); }
std::string GetWindowTextDirect(HWND hwnd) { return host->get_window_text_direct(hwnd); }
HWND GetFocus() { return host->get_focus(); }
HWND GetActiveWindow() { return host->get_active_window(); }
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase) {
  return host->invalidate_rect(hwnd, rect, erase);
}
const gdi::Surface* GetWindowSurface(HWND top_level) {
  return host->get_window_surface(top_level);
}
// Both references go through as they are, so the program's function writes its results straight
// into the caller's variables.
bool GetCaretRect(HWND& top_level, RECT& surface_rect) {
  return host->get_caret_rect(top_level, surface_rect);
}
AccessibleFacts GetAccessibleFacts(HWND hwnd) { return host->get_accessible_facts(hwnd); }
bool SetClipboardText(const std::string& text) { return host->set_clipboard_text(text); }
void InputKeyDown(UINT vk, UINT mods, unsigned char typed_char) {
  host->input_key_down(vk, mods, typed_char);
}
void InputKeyUp(UINT vk, UINT mods) { host->input_key_up(vk, mods); }
void InputMouse(HWND top_level, POINT client_point, MouseAction action, UINT mods) {
  host->input_mouse(top_level, client_point, action, mods);
}
void InputClose(HWND top_level) { host->input_close(top_level); }

}  // namespace win

namespace gdi {

void InstallCellBackend() { host->install_cell_backend(); }
void UninstallCellBackend() { host->uninstall_cell_backend(); }
CellCanvas& CanvasFor(const Surface& s) { return host->canvas_for(s); }
void ForgetCanvas(const Surface& s) { host->forget_canvas(s); }
Size CellSizeOf(HFONT font) { return host->cell_size_of(font); }
// A plain function pointer cannot hold a member function, so the canvas travels as the first
// argument and a lambda in the program's table calls the real member on it.
void CellCanvas::SetCellSize(Size cell) { host->set_cell_size(*this, cell); }
CellGrid CellCanvas::Compose(const Surface& s, const Rect* caret) const {
  return host->compose(*this, s, caret);
}
Point CellCanvas::CaretCell(const Rect& r) const { return host->caret_cell(*this, r); }

}  // namespace gdi

namespace rtl {

char32_t Cp1252ToUnicode(unsigned char b) { return host->cp1252_to_unicode(b); }
int UnicodeToCp1252(char32_t c) { return host->unicode_to_cp1252(c); }
std::string Cp1252ToUtf8(std::string_view text) { return host->cp1252_to_utf8(text); }

}  // namespace rtl

// Default visibility keeps this symbol exported even when the module is built with hidden symbols.
// OPTIONS and ERROR are dereferenced unchecked and must not be null.
extern "C" __attribute__((visibility("default"))) win::Display* coinfold_tty_open_display(
    const display::tty_module::Host* program, const display::TtyOptions* options,
    std::string* error) {
  // Size is the first member, so it can be read even when the rest of the layout differs. With
  // 8-byte pointers, a table with one more function is 8 bytes larger and is refused before any
  // entry is called.
  if (!program || program->size != sizeof(display::tty_module::Host)) {
    *error = std::string(display::tty_module::kModuleFileName) +
             " was built with another version of the program";
    return nullptr;
  }
  // Set before Open, since a forwarder called while the display is opening would otherwise go
  // through a null pointer.
  host = program;
  // Ownership passes to the caller as a raw pointer, which OpenDisplay wraps again. If Open fails,
  // release on the empty pointer gives null.
  return display::TtyDisplay::Open(*options, *error).release();
}
