// Where the terminal's cursor stands when the focused control has no caret. Terminal screen
// readers follow the cursor, so it always stands at the focused control: at the first thing
// the control shows on its row (a button's start, the selected item of a list), else at the
// control's first cell.
#pragma once

#include "gdi/cell_grid.h"
#include "gdi/gdi.h"
#include "win/win.h"

namespace display::tty {

// The row of FOCUS the cursor stands on, in its top-level window's surface coordinates: the
// selected item of a list (its top row when none is selected), else the whole control.
gdi::Rect FocusBand(win::HWND focus);

// The cell of GRID (cells of CELL pixels) for BAND: on the cell row through the band's middle,
// the first cell inside the band that shows something, else its first cell.
gdi::Point FocusCell(const gdi::CellGrid& grid, gdi::Size cell, const gdi::Rect& band);

}  // namespace display::tty
