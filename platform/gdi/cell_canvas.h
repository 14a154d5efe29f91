// The character-cell side of a pixel surface. The cell backend reports every drawing operation
// here as well as to the pixels; the canvas keeps what only the operations tell (the characters
// of text runs and where they stand, thin vertical frame lines, the inverted pixels of focus
// marks) and, when asked, composes a cell grid from that and from the surface's pixels.
//
// Cell size: the text metrics of the window's font (average character width, text height), so
// a layout made for that font keeps its places. A cell stands for the pixels of its rectangle;
// an area covers a cell when it holds the cell's centre.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gdi/cell_grid.h"
#include "gdi/gdi.h"

namespace gdi {

class CellCanvas {
 public:
  explicit CellCanvas(Size cell);

  Size CellSize() const { return cell_; }
  void SetCellSize(Size cell);  // forgets what was drawn
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // What was drawn (surface coordinates, already clipped), before the pixels change.
  void Fill(const Surface& s, const Rect& r, COLORREF c);
  void Invert(const Surface& s, const Rect& r);
  // A text run with its pen at X on BASELINE; ADVANCES holds each character's width.
  void Text(const Surface& s, const Rect& clip, int x, int baseline, const TextMetrics& m,
            std::string_view text, const std::vector<int>& advances, COLORREF c);

  // The cells as the surface looks now. CARET (surface coordinates, or null) is the caret's
  // inverted rectangle, which is shown as the terminal's cursor and not as a focus mark.
  CellGrid Compose(const Surface& s, const Rect* caret) const;
  // The cell a caret drawn at R stands in: just before the character it precedes.
  Point CaretCell(const Rect& r) const;

 private:
  // What an operation left in one cell.
  struct Slot {
    bool has_char = false;
    unsigned char ch = ' ';
    COLORREF fg = 0, bg = 0;  // bg: the background under the text when it was drawn
    bool has_fill = false;    // a fill covered the cell: FILL is its colour
    COLORREF fill = 0;
    int edge_x = -1;          // a thin vertical line through this cell (pixel x), or -1
    bool edge_long = false;   // the line is longer than a few rows (a list box's side)
  };
  struct RunChar {
    unsigned char ch = ' ';
    COLORREF fg = 0, bg = 0;
    bool gone = false;  // painted over since
  };
  // A text run: the cells it went to and the pixel positions between its characters. Runs are
  // remembered so that a later run starting on one of their character edges (a selection
  // drawn over the text) lands on the same cells, and a fill clears exactly the characters
  // whose pixels it covers.
  struct Run {
    int row = 0, col0 = 0;
    int vis0 = 0, vis1 = 0;   // the columns its clip lets it show, [vis0, vis1)
    int clip_left = 0, clip_right = 0;  // its clip's pixel x range
    int mid2 = 0;             // twice the pixel y of the middle of its line
    std::vector<int> bounds;  // size n + 1, pixel x of each character's left edge, then the end
    std::vector<RunChar> chars;
  };
  void PutChar(int col, int row, const RunChar& c);
  // The first column of a run of N characters with these edges, drawn in CLIP.
  int RunColumn(const std::vector<int>& bounds, const Rect& clip) const;

  void Fit(const Surface& s);
  Slot& At(int col, int row) { return slots_[std::size_t(row) * std::size_t(cols_) + std::size_t(col)]; }
  const Slot& At(int col, int row) const {
    return slots_[std::size_t(row) * std::size_t(cols_) + std::size_t(col)];
  }
  // The columns (rows) whose centres lie in [a, b) pixels.
  void CoveredCols(int a, int b, int& first, int& end) const;
  void CoveredRows(int a, int b, int& first, int& end) const;
  int RowOfBand(int top, int bottom) const;  // the row a band of pixels (a text line) shows in
  void MarkFocus(CellGrid& g, const Surface& s, const Rect* caret) const;
  void PlaceEdges(CellGrid& g) const;

  Size cell_;
  int width_ = -1, height_ = -1;  // the surface size the slots are for
  int cols_ = 0, rows_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::uint8_t> inverted_;  // per pixel: 1 while inverted an odd number of times
  std::vector<Run> runs_;
};

}  // namespace gdi
