#include "display/tty.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "display/tty_colors.h"
#include "display/tty_focus.h"
#include "display/tty_keys.h"
#include "display/tty_terminal.h"
#include "gdi/cell_backend.h"
#include "rtl/cp1252.h"

namespace display {

using tty::ColorDepth;

namespace {

constexpr const char* kCloseHint = " Alt+F4, F10 or Ctrl+Q: close";

const char* TermString(const char* cap, const char* fallback) {
  const char* s = tigetstr(const_cast<char*>(cap));
  return (s && s != reinterpret_cast<const char*>(-1)) ? s : fallback;
}

}  // namespace

TtyDisplay::TtyDisplay(std::unique_ptr<tty::TerminalSession> term, const TtyOptions& options)
    : term_(std::move(term)), options_(options) {}

std::unique_ptr<TtyDisplay> TtyDisplay::Open(const TtyOptions& options, std::string& error) {
  std::unique_ptr<tty::TerminalSession> term = tty::TerminalSession::Open(error);
  if (!term) return nullptr;
  std::unique_ptr<TtyDisplay> d(new TtyDisplay(std::move(term), options));
  raw();  // Ctrl+Q and Ctrl+S reach the program; Ctrl+C is handled as the interrupt it means
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);
  // Motion reports while a button is held, so a drag selects text (turned off on leaving).
  d->term_->WriteControl("\033[?1002h");
  if (has_colors()) start_color();
  d->depth_ = int(tty::DepthFor(has_colors(), COLORS, tigetflag(const_cast<char*>("RGB")) > 0));
  d->utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  define_key(TermString("PS", "\033[200~"), tty::kPasteStartCode);
  define_key(TermString("PE", "\033[201~"), tty::kPasteEndCode);
  // Pasted text comes marked, so it can be told from typing.
  d->term_->WriteControl(TermString("BE", "\033[?2004h"));
  gdi::InstallCellBackend();
  return d;
}

TtyDisplay::~TtyDisplay() {
  gdi::UninstallCellBackend();
  for (const Top& t : tops_)
    if (t.surface) gdi::ForgetCanvas(*t.surface);
  term_.reset();
}

int TtyDisplay::ScreenWidth() const { return std::max(COLS, 1) * gdi::CellSizeOf(0).cx; }
int TtyDisplay::ScreenHeight() const {
  return std::max(LINES - 2, 1) * gdi::CellSizeOf(0).cy;
}
int TtyDisplay::PixelsPerInch() const { return options_.ppi; }

TtyDisplay::Top* TtyDisplay::FindTop(win::HWND hwnd) {
  for (Top& t : tops_)
    if (t.hwnd == hwnd) return &t;
  return nullptr;
}

// The cells are as large as the window font's average character by its text height, so the
// window's pixel layout keeps its places on the grid. A change of size needs a fresh paint.
void TtyDisplay::FitCellSize(Top& top) {
  if (!top.surface) return;
  const auto font = gdi::HFONT(win::SendMessage(top.hwnd, win::WM_GETFONT, 0, 0));
  const gdi::Size size = gdi::CellSizeOf(font);
  gdi::CellCanvas& canvas = gdi::CanvasFor(*top.surface);
  if (canvas.CellSize().cx == size.cx && canvas.CellSize().cy == size.cy) return;
  canvas.SetCellSize(size);
  win::InvalidateRect(top.hwnd, nullptr, true);
  repaint_requested_ = true;
}

void TtyDisplay::TopLevelChanged(win::HWND top_level) {
  Top* t = FindTop(top_level);
  if (!t) {
    tops_.push_back(Top{});
    t = &tops_.back();
    t->hwnd = top_level;
  }
  if (const gdi::Surface* s = win::GetWindowSurface(top_level)) t->surface = s;
  t->stale = true;
  FitCellSize(*t);
  needs_render_ = true;
}

void TtyDisplay::TopLevelDestroyed(win::HWND top_level) {
  auto it = std::find_if(tops_.begin(), tops_.end(),
                         [&](const Top& t) { return t.hwnd == top_level; });
  if (it == tops_.end()) return;
  if (it->surface) gdi::ForgetCanvas(*it->surface);
  tops_.erase(it);
  needs_render_ = true;
}

void TtyDisplay::Present(win::HWND top_level, const gdi::Surface& surface, const win::RECT&) {
  Top* t = FindTop(top_level);
  if (!t) {
    tops_.push_back(Top{});
    t = &tops_.back();
    t->hwnd = top_level;
  }
  const bool first = t->surface != &surface;
  t->surface = &surface;
  t->stale = true;
  if (first) FitCellSize(*t);
  needs_render_ = true;
}

namespace {

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k)
      v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

}  // namespace

// The copy stays in the program, and goes to the terminal too (OSC 52, where its description
// has the Ms capability), which hands it to the desktop's clipboard if it allows that.
void TtyDisplay::SetClipboard(const std::string& cp1252) {
  clipboard_ = cp1252;
  const char* ms = tigetstr(const_cast<char*>("Ms"));
  if (!ms || ms == reinterpret_cast<const char*>(-1)) return;
  const std::string data = Base64(rtl::Cp1252ToUtf8(cp1252));
  term_->WriteControl(tiparm(ms, "c", data.c_str()));
}
std::string TtyDisplay::GetClipboard() { return clipboard_; }

// ---- Drawing --------------------------------------------------------------------------------

int TtyDisplay::ColorPair(gdi::COLORREF fg, gdi::COLORREF bg) {
  const auto depth = ColorDepth(depth_);
  if (depth == ColorDepth::Mono) return 0;
  int f = tty::TerminalColor(fg, depth);
  const int b = tty::TerminalColor(bg, depth);
  // Two colours the terminal cannot tell apart would hide the text: use black or white.
  if (f == b && fg != bg) f = tty::TerminalColor(tty::IsDarkColor(bg) ? 0xFFFFFF : 0, depth);
  const int pair = alloc_pair(f, b);
  return pair < 0 ? 0 : pair;
}

namespace {

wchar_t CellChar(unsigned char ch, bool utf8) {
  const char32_t u = rtl::Cp1252ToUnicode(ch);
  if (u < 0x20 || (u >= 0x7F && u < 0xA0)) return L'?';
  if (!utf8 && u > 0x7E) return L'?';
  return wchar_t(u);
}

}  // namespace

void TtyDisplay::DrawCells(const Top& top) {
  const bool mono = ColorDepth(depth_) == ColorDepth::Mono;
  const int bottom = LINES - 1;  // the last line is the hint line
  for (int row = 0; row < top.grid.rows; ++row) {
    const int y = top.y + row;
    if (y < 0 || y >= bottom) continue;
    for (int col = 0; col < top.grid.cols; ++col) {
      const int x = top.x + col;
      if (x < 0 || x >= COLS) continue;
      const gdi::Cell& c = top.grid.At(col, row);
      attr_t attr = A_NORMAL;
      if (mono) {
        if (tty::IsDarkColor(c.bg)) attr |= A_REVERSE;
        if (tty::IsVividColor(c.fg)) attr |= A_BOLD;
      }
      if (c.reverse) attr ^= A_REVERSE;
      int pair = ColorPair(c.fg, c.bg);
      wchar_t wc[2] = {c.vline ? (utf8_ ? L'\x2502' : L'|') : CellChar(c.ch, utf8_), 0};
      cchar_t cc;
      setcchar(&cc, wc, attr, 0, &pair);
      mvwadd_wch(stdscr, y, x, &cc);
    }
  }
}

namespace {

// Text for the terminal: UTF-8 when it takes it, else ASCII with '?' for the rest.
std::string TerminalText(const std::string& cp1252, bool utf8) {
  if (utf8) return rtl::Cp1252ToUtf8(cp1252);
  std::string out;
  for (unsigned char c : cp1252) out += (c >= 0x20 && c < 0x7F) ? char(c) : '?';
  return out;
}

}  // namespace

void TtyDisplay::DrawFrame(const Top& top, const std::string& caption) {
  const int x0 = top.x - 1, y0 = top.y - 1, x1 = top.x + top.grid.cols, y1 = top.y + top.grid.rows;
  auto put = [&](int y, int x, const cchar_t* ch) {
    if (y >= 0 && y < LINES - 1 && x >= 0 && x < COLS) mvwadd_wch(stdscr, y, x, ch);
  };
  put(y0, x0, WACS_ULCORNER);
  put(y0, x1, WACS_URCORNER);
  put(y1, x0, WACS_LLCORNER);
  put(y1, x1, WACS_LRCORNER);
  for (int x = x0 + 1; x < x1; ++x) {
    put(y0, x, WACS_HLINE);
    put(y1, x, WACS_HLINE);
  }
  for (int y = y0 + 1; y < y1; ++y) {
    put(y, x0, WACS_VLINE);
    put(y, x1, WACS_VLINE);
  }
  const std::string title = " " + TerminalText(caption, utf8_) + " ";
  if (y0 >= 0 && y0 < LINES - 1) {
    wattron(stdscr, A_BOLD);
    mvwaddnstr(stdscr, y0, std::max(x0 + 2, 0), title.c_str(), std::max(0, x1 - x0 - 3));
    wattroff(stdscr, A_BOLD);
  }
}

void TtyDisplay::DrawStatusLines(const Top* main, bool too_small) {
  const std::string caption = main ? TerminalText(win::GetWindowTextDirect(main->hwnd), utf8_) : "";
  wattron(stdscr, A_REVERSE);
  mvwhline(stdscr, 0, 0, ' ', COLS);
  mvwaddnstr(stdscr, 0, 0, (" " + caption).c_str(), COLS);
  mvwhline(stdscr, LINES - 1, 0, ' ', COLS);
  std::string hint = kCloseHint;
  // Cut at the terminal's width: the close keys come first, so they always show.
  if (too_small && main)
    hint += "; too small, needs " + std::to_string(main->grid.cols) + "x" +
            std::to_string(main->grid.rows + 2);
  mvwaddnstr(stdscr, LINES - 1, 0, hint.c_str(), COLS);
  wattroff(stdscr, A_REVERSE);
}

// The cursor stands at the focused control, where terminal screen readers look: at the caret
// of a field, else at the start of what the control shows (tty_focus.h).
void TtyDisplay::PlaceCursor() {
  // Only the window drawn last is not covered by another.
  const Top* top = nullptr;
  for (const Top& t : tops_)
    if (t.surface && win::IsWindowVisible(t.hwnd)) top = &t;
  const win::HWND focus = win::GetFocus();
  win::HWND caret_top = 0;
  win::RECT r;
  if (top) {
    const gdi::CellCanvas& canvas = gdi::CanvasFor(*top->surface);
    gdi::Point cell{-1, -1};
    if (win::GetCaretRect(caret_top, r)) {
      if (top->hwnd == caret_top) cell = canvas.CaretCell(r);
    } else if (focus && win::GetTopLevel(focus) == top->hwnd) {
      cell = tty::FocusCell(top->grid, canvas.CellSize(), tty::FocusBand(focus));
    }
    const int x = top->x + cell.x, y = top->y + cell.y;
    if (cell.x >= 0 && x >= 0 && x < COLS && y >= 1 && y < LINES - 1) {
      curs_set(1);
      wmove(stdscr, y, x);
      return;
    }
  }
  curs_set(0);
}

void TtyDisplay::Render() {
  win::HWND caret_top = 0;
  win::RECT caret_rect;
  const bool caret = win::GetCaretRect(caret_top, caret_rect);
  werase(stdscr);
  const Top* main = nullptr;
  bool too_small = false;
  for (Top& t : tops_) {
    if (!t.surface || !win::IsWindowVisible(t.hwnd)) continue;
    if (t.stale) {
      t.grid = gdi::CanvasFor(*t.surface)
                   .Compose(*t.surface, caret && caret_top == t.hwnd ? &caret_rect : nullptr);
      t.stale = false;
    }
    if (!main) {
      main = &t;
      // Centred between the caption and the hint lines, as the window places itself on the
      // screen; from the top left when it does not fit, so that its start stays in view.
      too_small = t.grid.cols > COLS || t.grid.rows + 2 > LINES;
      t.x = too_small ? 0 : (COLS - t.grid.cols) / 2;
      t.y = too_small ? 1 : 1 + (LINES - 2 - t.grid.rows) / 2;
      DrawCells(t);
    } else {
      // Other windows (message boxes) stand framed in the middle of the terminal.
      t.x = std::max(1, (COLS - t.grid.cols) / 2);
      t.y = std::max(2, (LINES - t.grid.rows) / 2);
      DrawFrame(t, win::GetWindowTextDirect(t.hwnd));
      DrawCells(t);
    }
  }
  DrawStatusLines(main, too_small);
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
  needs_render_ = false;
}

// ---- Input ----------------------------------------------------------------------------------

bool TtyDisplay::WaitInput(int timeout_ms) {
  if (repaint_requested_) {
    repaint_requested_ = false;
    return true;  // the loop paints what a new cell size invalidated, then comes back
  }
  bool stale = needs_render_;
  for (const Top& t : tops_) stale = stale || t.stale;
  if (stale) Render();
  if (DrainInput()) return true;
  pollfd p{term_->InputFd(), POLLIN, 0};
  const int r = ::poll(&p, 1, timeout_ms);
  if (r < 0) {
    if (errno == EINTR) {  // a resize: ncurses reports it as a key
      DrainInput();
      return true;
    }
    return false;
  }
  if (r == 0) return true;
  if (DrainInput()) return true;
  // Readable with nothing in it, or hung up: the terminal has gone.
  return !(p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

bool TtyDisplay::DrainInput() {
  bool any = false;
  wint_t ch = 0;
  int rc;
  while ((rc = wget_wch(stdscr, &ch)) != ERR) {
    any = true;
    HandleChar(int(ch), rc == KEY_CODE_YES);
  }
  escape_sequence_ = EscapeSequence::None;  // a sequence never ends across reads
  if (pending_alt_) {  // a lone Escape
    pending_alt_ = false;
    win::InputKeyDown(win::VK_ESCAPE, 0, 27);
    win::InputKeyUp(win::VK_ESCAPE, 0);
  }
  return any;
}

void TtyDisplay::HandleChar(int code, bool is_function) {
  if (in_paste_) {
    if (is_function && code == tty::kPasteEndCode) return FinishPaste();
    if (!is_function) paste_.Add(char32_t(code));
    return;
  }
  if (escape_sequence_ != EscapeSequence::None && !is_function) {
    // The rest of a sequence the terminal description does not know (a key of another
    // terminal type): none of it is typed. A control sequence ends with a byte from '@' to
    // '~' and is dropped; SS3 is the one character after it, a key of the keypad or a cursor
    // key, which is taken as that key.
    const bool ss3 = escape_sequence_ == EscapeSequence::Ss3;
    const bool ends = ss3 ? code > 0x20 && code <= 0x7E : code >= 0x40 && code <= 0x7E;
    const bool inside = !ss3 && code >= 0x20 && code <= 0x3F;
    if (ends || inside) {
      if (ends) escape_sequence_ = EscapeSequence::None;
      if (ss3) {
        const tty::TtyKey key = tty::TranslateSs3Key(code);
        if (key.action == tty::KeyAction::Key) {
          win::InputKeyDown(key.vk, key.mods, key.typed);
          win::InputKeyUp(key.vk, key.mods);
        }
      }
      return;
    }
  }
  escape_sequence_ = EscapeSequence::None;
  bool alt = false;
  if (pending_alt_) {
    pending_alt_ = false;
    if (!is_function && (code == '[' || code == 'O')) {
      escape_sequence_ = code == '[' ? EscapeSequence::Csi : EscapeSequence::Ss3;
      return;
    }
    // Escape right before a key is how terminals send Alt with it; only the Alt combinations
    // the program knows are taken so (Alt+F4 closes, Alt+BackSpace undoes).
    const bool known = (is_function && (code == KEY_F(4) || code == KEY_BACKSPACE)) ||
                       (!is_function && (code == 127 || code == 8));
    if (known) {
      alt = true;
    } else {
      win::InputKeyDown(win::VK_ESCAPE, 0, 27);
      win::InputKeyUp(win::VK_ESCAPE, 0);
    }
  }
  if (!is_function && code == 27 && !alt) {
    pending_alt_ = true;
    return;
  }
  const char* name = is_function ? keyname(code) : nullptr;
  const tty::TtyKey key = tty::TranslateTtyKey(code, is_function, name ? name : "", alt);
  switch (key.action) {
    case tty::KeyAction::None: return;
    case tty::KeyAction::Key:
      win::InputKeyDown(key.vk, key.mods, key.typed);
      win::InputKeyUp(key.vk, key.mods);
      return;
    case tty::KeyAction::Close: {
      win::HWND target = win::GetActiveWindow();
      if (!FindTop(target) && !tops_.empty()) target = tops_.front().hwnd;
      if (target) win::InputClose(target);
      return;
    }
    case tty::KeyAction::Interrupt: std::raise(SIGINT); return;
    case tty::KeyAction::Resize:
      needs_render_ = true;
      return;
    case tty::KeyAction::Mouse: return HandleMouse();
    case tty::KeyAction::PasteStart:
      in_paste_ = true;
      paste_.Start();
      return;
    case tty::KeyAction::PasteEnd: return;
  }
}

// A pasted text goes to the clipboard and is pasted as Shift+Insert pastes.
void TtyDisplay::FinishPaste() {
  in_paste_ = false;
  win::SetClipboardText(paste_.Text());
  win::InputKeyDown(win::VK_INSERT, win::MOD_SHIFT, 0);
  win::InputKeyUp(win::VK_INSERT, win::MOD_SHIFT);
}

void TtyDisplay::HandleMouse() {
  MEVENT ev;
  if (getmouse(&ev) != OK) return;
  const bool press = ev.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED);
  const bool release = ev.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED);
  const bool motion = (ev.bstate & REPORT_MOUSE_POSITION) && !press && !release;
  // A drag stays with the window it started in, wherever the pointer goes (the window system
  // sends it to the window that captured the mouse).
  const Top* target = nullptr;
  if (motion || (release && !press)) {
    target = FindTop(drag_top_);
  } else {
    // The window drawn last lies on top.
    for (auto it = tops_.rbegin(); it != tops_.rend() && !target; ++it) {
      const Top& t = *it;
      if (!t.surface || !win::IsWindowVisible(t.hwnd)) continue;
      const int col = ev.x - t.x, row = ev.y - t.y;
      if (col >= 0 && row >= 0 && col < t.grid.cols && row < t.grid.rows) target = &t;
    }
  }
  if (!target || !target->surface) return;
  const gdi::Size cell = gdi::CanvasFor(*target->surface).CellSize();
  const win::POINT p{(ev.x - target->x) * cell.cx + cell.cx / 2,
                     (ev.y - target->y) * cell.cy + cell.cy / 2};
  const win::HWND hwnd = target->hwnd;
  if (motion) return win::InputMouse(hwnd, p, win::MouseAction::Move, 0);
  if (press) {
    const long now_ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count());
    const bool second = double_click_.Press(now_ms, p.x, p.y);
    win::InputMouse(hwnd, p, win::MouseAction::Move, 0);
    win::InputMouse(hwnd, p, second ? win::MouseAction::LeftDoubleClick : win::MouseAction::LeftDown,
                    0);
    drag_top_ = hwnd;
  }
  if (release) {
    win::InputMouse(hwnd, p, win::MouseAction::LeftUp, 0);
    drag_top_ = 0;
  }
}

}  // namespace display
