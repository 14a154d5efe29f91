// The terminal display: the window system's windows on a text terminal through ncurses.
//
// Each top-level window is shown as the character-cell picture its painting leaves on the cell
// canvas (gdi/cell_canvas.h), one cell per average character of the window's font: the main
// window centred under a caption line (from the top left when it does not fit), other windows
// (message boxes) as framed boxes in the middle of the terminal, and a bottom line saying how
// to close. Keys, mouse clicks and drags, bracketed paste and resizes come back as
// window-system input.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/tty_keys.h"
#include "win/double_click.h"
#include "gdi/cell_grid.h"
#include "gdi/gdi.h"
#include "win/win.h"

namespace display {

namespace tty {
class TerminalSession;
}

struct TtyOptions {
  int ppi = 120;  // pixels per inch the window system is told (the layout's own)
};

class TtyDisplay final : public win::Display {
 public:
  // Takes over the terminal; null with ERROR set when there is none.
  static std::unique_ptr<TtyDisplay> Open(const TtyOptions& options, std::string& error);
  ~TtyDisplay() override;
  TtyDisplay(const TtyDisplay&) = delete;
  TtyDisplay& operator=(const TtyDisplay&) = delete;

  int ScreenWidth() const override;
  int ScreenHeight() const override;
  int PixelsPerInch() const override;
  void TopLevelChanged(win::HWND top_level) override;
  void TopLevelDestroyed(win::HWND top_level) override;
  void Present(win::HWND top_level, const gdi::Surface& surface, const win::RECT& dirty) override;
  bool WaitInput(int timeout_ms) override;
  void SetClipboard(const std::string& cp1252) override;
  std::string GetClipboard() override;

 private:
  struct Top {
    win::HWND hwnd = 0;
    const gdi::Surface* surface = nullptr;
    bool stale = true;     // presented since last composed
    gdi::CellGrid grid;
    int x = 0, y = 0;      // where its cells start on the terminal
  };

  TtyDisplay(std::unique_ptr<tty::TerminalSession> term, const TtyOptions& options);
  Top* FindTop(win::HWND hwnd);
  void Render();
  void DrawCells(const Top& top);
  void DrawFrame(const Top& top, const std::string& caption);
  void DrawStatusLines(const Top* main, bool too_small);
  void PlaceCursor();
  bool DrainInput();
  void HandleChar(int code, bool is_function);
  void HandleMouse();
  void FinishPaste();
  void FitCellSize(Top& top);
  int ColorPair(gdi::COLORREF fg, gdi::COLORREF bg);

  std::unique_ptr<tty::TerminalSession> term_;
  TtyOptions options_;
  std::vector<Top> tops_;  // creation order: later ones are drawn over earlier ones
  std::string clipboard_;
  bool needs_render_ = true;
  bool utf8_ = true;
  int depth_ = 0;  // tty::ColorDepth
  bool pending_alt_ = false;
  enum class EscapeSequence { None, Csi, Ss3 };
  EscapeSequence escape_sequence_ = EscapeSequence::None;  // dropping an unknown one
  bool repaint_requested_ = false;
  bool in_paste_ = false;
  tty::PastedText paste_;
  win::DoubleClickDetector double_click_;  // on cell centres: only the same cell counts
  win::HWND drag_top_ = 0;            // the window a held button went down in
};

}  // namespace display
