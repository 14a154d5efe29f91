// The program's side of the terminal display's module: loading it, and the window system as
// the module reaches it.
#include <dlfcn.h>

#include "display/program_module.h"
#include "display/tty_module.h"
#include "gdi/cell_backend.h"
#include "rtl/cp1252.h"

namespace display::tty_module {

namespace {

// Filled in one place so that a function whose declaration changes fails to compile here
// rather than to run in the module.
const Host kHost = {
    .size = sizeof(Host),
    .send_message = &win::SendMessage,
    .get_top_level = &win::GetTopLevel,
    .is_window_visible = &win::IsWindowVisible,
    .get_client_rect = &win::GetClientRect,
    .client_to_screen = &win::ClientToScreen,
    .screen_to_client = &win::ScreenToClient,
    .get_window_text_direct = &win::GetWindowTextDirect,
    .get_focus = &win::GetFocus,
    .get_active_window = &win::GetActiveWindow,
    .invalidate_rect = &win::InvalidateRect,
    .get_window_surface = &win::GetWindowSurface,
    .get_caret_rect = &win::GetCaretRect,
    .get_accessible_facts = &win::GetAccessibleFacts,
    .set_clipboard_text = &win::SetClipboardText,
    .input_key_down = &win::InputKeyDown,
    .input_key_up = &win::InputKeyUp,
    .input_mouse = &win::InputMouse,
    .input_close = &win::InputClose,
    .install_cell_backend = &gdi::InstallCellBackend,
    .uninstall_cell_backend = &gdi::UninstallCellBackend,
    .canvas_for = &gdi::CanvasFor,
    .forget_canvas = &gdi::ForgetCanvas,
    .cell_size_of = &gdi::CellSizeOf,
    .set_cell_size = [](gdi::CellCanvas& canvas, gdi::Size cell) { canvas.SetCellSize(cell); },
    .compose = [](const gdi::CellCanvas& canvas, const gdi::Surface& s,
                  const gdi::Rect* caret) { return canvas.Compose(s, caret); },
    .caret_cell = [](const gdi::CellCanvas& canvas,
                     const gdi::Rect& r) { return canvas.CaretCell(r); },
    .cp1252_to_unicode = &rtl::Cp1252ToUnicode,
    .unicode_to_cp1252 = &rtl::UnicodeToCp1252,
    .cp1252_to_utf8 = &rtl::Cp1252ToUtf8,
};

// The entry point, once found; the module is never unloaded (the display it made may be
// destroyed as late as the program's end).
OpenDisplayFunction LoadedModule(std::string& error) {
  static OpenDisplayFunction open = nullptr;
  if (open) return open;
  void* module = LoadProgramModule(COINFOLD_MODULE_LIBDIR, kModuleFileName, error);
  if (!module) return nullptr;
  open = reinterpret_cast<OpenDisplayFunction>(dlsym(module, kOpenDisplaySymbol));
  if (!open)
    error = std::string(kModuleFileName) + " is not the terminal display's module (it has no " +
            kOpenDisplaySymbol + ")";
  return open;
}

}  // namespace

std::unique_ptr<win::Display> OpenDisplay(const TtyOptions& options, std::string& error) {
  const OpenDisplayFunction open = LoadedModule(error);
  if (!open) return nullptr;
  return std::unique_ptr<win::Display>(open(&kHost, &options, &error));
}

}  // namespace display::tty_module
