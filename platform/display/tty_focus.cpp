/*
 * Turns the focused control into one terminal cell in two steps: FocusBand asks the control for a
 * pixel rectangle relative to its top-level window, and FocusCell searches the composed grid along
 * the row through that rectangle's middle.
 */
#include "display/tty_focus.h"

#include <algorithm>

namespace display::tty {

namespace {

// Rounds down for a negative A too, given a positive B: -1 over 8 gives -1, where plain division
// gives 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

gdi::Rect FocusBand(win::HWND focus) {
  const win::HWND top = win::GetTopLevel(focus);
  const win::POINT at = win::ScreenToClient(top, win::ClientToScreen(focus, win::POINT{0, 0}));
  win::RECT band = win::GetClientRect(focus);
  if (win::GetAccessibleFacts(focus).role == win::AccessibleRole::List) {
    win::LRESULT selected = win::SendMessage(focus, win::LB_GETCURSEL, 0, 0);
    if (selected < 0) selected = win::SendMessage(focus, win::LB_GETTOPINDEX, 0, 0);
    win::RECT row{};
    if (win::SendMessage(focus, win::LB_GETITEMRECT, win::WPARAM(selected), win::LPARAM(&row)) !=
        1)  // an empty list shows its focus on its first row
      row = win::RECT{band.left, band.top, band.right,
                      band.top + int(win::SendMessage(focus, win::LB_GETITEMHEIGHT, 0, 0))};
    // A row scrolled out of view is not taken, so the whole control stays the band.
    if (row.top < band.bottom && row.bottom > band.top) band = row;
  }
  return gdi::Rect{band.left + at.x, band.top + at.y, band.right + at.x, band.bottom + at.y};
}

gdi::Point FocusCell(const gdi::CellGrid& grid, gdi::Size cell, const gdi::Rect& band) {
  const int cx = std::max(cell.cx, 1), cy = std::max(cell.cy, 1);
  // With cells 16 pixels high, a band from 16 to 32 gives 47 / 32, row 1.
  const int row = std::clamp(FloorDiv(band.top + band.bottom - 1, 2 * cy), 0,
                             std::max(grid.rows - 1, 0));
  // The cells whose centres lie inside the band.
  const int first = std::max(0, FloorDiv(band.left + cx / 2 + cx - 1, cx));
  const int end = std::min(grid.cols, FloorDiv(band.right - cx / 2 + cx - 1, cx));
  for (int col = first; col < end && row < grid.rows; ++col) {
    const gdi::Cell& c = grid.At(col, row);
    if (!c.vline && c.ch != ' ') return gdi::Point{col, row};
  }
  return gdi::Point{std::clamp(first, 0, std::max(grid.cols - 1, 0)), row};
}

}  // namespace display::tty
