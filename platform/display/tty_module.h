// The terminal display as a module of its own, coinfold-tty.so, loaded only when a program
// shows its windows on a terminal: a program started on X11 or offscreen never maps ncurses
// and the terminal database library.
//
// The module holds the display's sources as they are (tty.cpp, tty_keys.cpp...) and links no
// window-system code: the calls they make into the window system, the drawing layer and the
// run-time library go to the program's own copies through the Host below, which the program
// fills and hands over when it opens the display (tty_module_calls.cpp forwards each one). So
// there is one window system in the process, and the module keeps none of its state.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "display/tty.h"
#include "gdi/cell_canvas.h"
#include "gdi/cell_grid.h"
#include "gdi/gdi.h"
#include "win/win.h"

namespace display::tty_module {

// Each member is the function of the same name in win::, gdi:: or rtl:: (a member function of
// gdi::CellCanvas takes the canvas first).
struct Host {
  std::size_t size = sizeof(Host);  // a module and a program of different builds disagree

  win::LRESULT (*send_message)(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
  win::HWND (*get_top_level)(win::HWND);
  bool (*is_window_visible)(win::HWND);
  win::RECT (*get_client_rect)(win::HWND);
  win::POINT (*client_to_screen)(win::HWND, win::POINT);
  win::POINT (*screen_to_client)(win::HWND, win::POINT);
  std::string (*get_window_text_direct)(win::HWND);
  win::HWND (*get_focus)();
  win::HWND (*get_active_window)();
  bool (*invalidate_rect)(win::HWND, const win::RECT*, bool);
  const gdi::Surface* (*get_window_surface)(win::HWND);
  bool (*get_caret_rect)(win::HWND&, win::RECT&);
  win::AccessibleFacts (*get_accessible_facts)(win::HWND);
  bool (*set_clipboard_text)(const std::string&);
  void (*input_key_down)(win::UINT, win::UINT, unsigned char);
  void (*input_key_up)(win::UINT, win::UINT);
  void (*input_mouse)(win::HWND, win::POINT, win::MouseAction, win::UINT);
  void (*input_close)(win::HWND);

  void (*install_cell_backend)();
  void (*uninstall_cell_backend)();
  gdi::CellCanvas& (*canvas_for)(const gdi::Surface&);
  void (*forget_canvas)(const gdi::Surface&);
  gdi::Size (*cell_size_of)(gdi::HFONT);
  void (*set_cell_size)(gdi::CellCanvas&, gdi::Size);
  gdi::CellGrid (*compose)(const gdi::CellCanvas&, const gdi::Surface&, const gdi::Rect*);
  gdi::Point (*caret_cell)(const gdi::CellCanvas&, const gdi::Rect&);

  char32_t (*cp1252_to_unicode)(unsigned char);
  int (*unicode_to_cp1252)(char32_t);
  std::string (*cp1252_to_utf8)(std::string_view);
};

// The module's entry point (extern "C" so that dlsym finds it by this name): takes over the
// terminal as TtyDisplay::Open does; null with ERROR set when it cannot. HOST must outlive
// everything the module does.
using OpenDisplayFunction = win::Display* (*)(const Host* host, const TtyOptions* options,
                                              std::string* error);
inline constexpr const char* kOpenDisplaySymbol = "coinfold_tty_open_display";
inline constexpr const char* kModuleFileName = "coinfold-tty.so";

// The program's side: loads the module (once) and opens the display; null with ERROR saying
// what is wrong when the module is missing or is not this build's.
std::unique_ptr<win::Display> OpenDisplay(const TtyOptions& options, std::string& error);

}  // namespace display::tty_module
