// The X11 display: each top-level window of the window system is an X window showing its
// surface; keyboard, mouse, focus and the close box come back as window-system input; the
// CLIPBOARD selection is the clipboard; screen size and pixels per inch come from the server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gdi/gdi.h"
#include "win/win.h"

namespace display {

struct X11Options {
  std::string display_name;  // "" for $DISPLAY
  int ppi = 0;               // 0: the server's (Xft.dpi, else the screen's millimetres)
  bool use_shm = true;       // MIT-SHM when the server offers it (local connections)
  // Caret blink half-period in milliseconds; 0 keeps the caret steady. The environment
  // variable COINFOLD_CARET_BLINK_MS overrides it (tests that compare screenshots use 0).
  int caret_blink_ms = 530;
  // How long the server may take to answer the connection; beyond it the program ends with
  // status 1 and a message. The environment variable COINFOLD_X11_TIMEOUT_MS overrides it.
  int connect_timeout_ms = 10000;
};

class X11Display final : public win::Display {
 public:
  // The largest client width and height of an X window (an 8K screen fits), the most the
  // window system keeps pixels for: about 256 MB for each of the window's two copies of them.
  static constexpr int kMaxClientSide = win::kMaxSurfaceSide;

  // Connects to the server; nullptr with ERROR set when that fails.
  static std::unique_ptr<X11Display> Open(const X11Options& options, std::string& error);
  ~X11Display() override;
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  int ScreenWidth() const override;
  int ScreenHeight() const override;
  int PixelsPerInch() const override;
  void TopLevelChanged(win::HWND top_level) override;
  void TopLevelDestroyed(win::HWND top_level) override;
  void Present(win::HWND top_level, const gdi::Surface& surface, const win::RECT& dirty) override;
  void PresentParts(win::HWND top_level, const gdi::Surface& surface, const win::RECT* parts,
                    std::size_t count) override;
  bool WaitInput(int timeout_ms) override;
  void SetClipboard(const std::string& cp1252) override;
  std::string GetClipboard() override;
  // Another program's text is waited for only briefly; the rest of it comes with the input.
  bool RequestPaste(std::string& text) override;

  // The window's icon (_NET_WM_ICON), all pixels opaque; kept until the X window exists.
  void SetIcon(win::HWND top_level, const gdi::Surface& icon) override;
  // The X window id showing a top-level window (0: none yet), for tests and tools.
  unsigned long XWindowOf(win::HWND top_level) const;
  // Whether a window's pixels are sent from its surface's own rows (no copy of them kept).
  bool SendsSurfaceRows() const;
  // Largest clipboard text sent in one piece before INCR takes over (tests make it small).
  void SetClipboardChunkLimit(std::size_t bytes);

  struct Impl;

 private:
  explicit X11Display(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Pixels per inch from an Xft.dpi resource value ("96", "120.5"), else from the screen size in
// pixels and millimetres; 96 when neither gives a sensible figure.
int PixelsPerInchFrom(const std::string& xft_dpi, int width_px, int width_mm);

}  // namespace display
