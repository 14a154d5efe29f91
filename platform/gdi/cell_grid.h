// A character-cell picture of a surface: what a text terminal shows for a window.
#pragma once

#include <cstddef>
#include <vector>

#include "gdi/gdi.h"

namespace gdi {

struct Cell {
  unsigned char ch = ' ';  // Windows-1252
  bool vline = false;      // a vertical frame line (a list box's side) instead of CH
  bool reverse = false;    // the focus mark: foreground and background swapped
  COLORREF fg = 0, bg = 0xFFFFFF;
  bool operator==(const Cell&) const = default;
};

struct CellGrid {
  int cols = 0, rows = 0;
  std::vector<Cell> cells;  // row by row

  void Resize(int c, int r) {
    cols = c > 0 ? c : 0;
    rows = r > 0 ? r : 0;
    cells.assign(std::size_t(cols) * std::size_t(rows), Cell{});
  }
  Cell& At(int col, int row) { return cells[std::size_t(row) * std::size_t(cols) + std::size_t(col)]; }
  const Cell& At(int col, int row) const {
    return cells[std::size_t(row) * std::size_t(cols) + std::size_t(col)];
  }
};

}  // namespace gdi
