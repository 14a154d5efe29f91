#include "gdi/cell_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gdi {
namespace {

int FloorDiv(int n, int d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int CeilDiv(int n, int d) { return -FloorDiv(-n, d); }

COLORREF PixelToColor(std::uint32_t px) {
  return (px >> 16 & 0xFFu) | (px & 0xFF00u) | (px & 0xFFu) << 16;
}

std::uint32_t PixelAt(const Surface& s, int x, int y) {
  x = std::clamp(x, 0, s.width - 1);
  y = std::clamp(y, 0, s.height - 1);
  return s.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)];
}

// The most frequent of the pixels; ties go to the earliest.
template <std::size_t N>
std::uint32_t Mode(const std::uint32_t (&px)[N]) {
  std::size_t best = 0, best_count = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t count = std::size_t(std::count(std::begin(px), std::end(px), px[i]));
    if (count > best_count) {
      best = i;
      best_count = count;
    }
  }
  return px[best];
}

bool IsDark(COLORREF c) {
  const int r = int(c & 0xFF), g = int(c >> 8 & 0xFF), b = int(c >> 16 & 0xFF);
  return r * 299 + g * 587 + b * 114 < 128 * 1000;
}

}  // namespace

void CellCanvasDeleter::operator()(CellCanvas* canvas) const {
  delete canvas;
}

CellCanvas::CellCanvas(Size cell) : cell_{std::max(cell.cx, 1), std::max(cell.cy, 1)} {}

void CellCanvas::SetCellSize(Size cell) {
  cell_ = Size{std::max(cell.cx, 1), std::max(cell.cy, 1)};
  width_ = height_ = -1;
}

void CellCanvas::Fit(const Surface& s) {
  if (s.width == width_ && s.height == height_) return;
  width_ = s.width;
  height_ = s.height;
  // A column exists when its centre lies on the surface.
  cols_ = std::max(0, CeilDiv(2 * width_ - cell_.cx, 2 * cell_.cx));
  rows_ = std::max(0, CeilDiv(2 * height_ - cell_.cy, 2 * cell_.cy));
  slots_.assign(std::size_t(cols_) * std::size_t(rows_), Slot{});
  inverted_.assign(std::size_t(width_) * std::size_t(height_), 0);
  runs_.clear();
}

void CellCanvas::CoveredCols(int a, int b, int& first, int& end) const {
  // Column c's doubled centre is 2*c*w + w; it is covered when 2a <= centre < 2b.
  first = std::clamp(CeilDiv(2 * a - cell_.cx, 2 * cell_.cx), 0, cols_);
  end = std::clamp(CeilDiv(2 * b - cell_.cx, 2 * cell_.cx), first, cols_);
}

void CellCanvas::CoveredRows(int a, int b, int& first, int& end) const {
  first = std::clamp(CeilDiv(2 * a - cell_.cy, 2 * cell_.cy), 0, rows_);
  end = std::clamp(CeilDiv(2 * b - cell_.cy, 2 * cell_.cy), first, rows_);
}

// The row holding the band's middle pixel (the upper of the two middle ones when the band's
// height is even): a list item 20 pixels high that starts half-way down a row shows where its
// text, a pixel or two shorter, shows, and its highlight and focus mark with it.
int CellCanvas::RowOfBand(int top, int bottom) const {
  return FloorDiv(top + bottom - 1, 2 * cell_.cy);
}

void CellCanvas::PutChar(int col, int row, const RunChar& c) {
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_) return;
  Slot& slot = At(col, row);
  slot.has_char = true;
  slot.ch = c.ch;
  slot.fg = c.fg;
  slot.bg = c.bg;
}

void CellCanvas::Fill(const Surface& s, const Rect& r, COLORREF c) {
  Fit(s);
  for (int y = r.top; y < r.bottom; ++y)
    std::fill_n(inverted_.begin() + std::ptrdiff_t(y) * width_ + r.left, r.Width(), 0);
  const bool wide = 2 * r.Width() >= cell_.cx, tall = 2 * r.Height() >= cell_.cy;
  int r0, r1;
  CoveredRows(r.top, r.bottom, r0, r1);
  if (2 * r.Height() <= 3 * cell_.cy && rows_ > 0) {
    // Up to a cell and a half high (a field, a button, a list item): one row, the one holding
    // its middle, where its text stands; a field 30 pixels high is then not drawn as two rows.
    r0 = std::clamp(RowOfBand(r.top, r.bottom), 0, rows_ - 1);
    r1 = r0 + 1;
  }
  if (wide && tall) {
    // A fill as large as half a cell paints over whatever text or line the cells held.
    int c0, c1;
    CoveredCols(r.left, r.right, c0, c1);
    if (c0 == c1) return;
    for (int row = r0; row < r1; ++row) {
      for (int col = c0; col < c1; ++col) {
        Slot& slot = At(col, row);
        // A frame line survives a fill beside it that only reaches into its cell.
        const bool keep_edge = slot.edge_x >= 0 && (slot.edge_x < r.left || slot.edge_x >= r.right);
        const Slot old = slot;
        slot = Slot{};
        slot.has_fill = true;
        slot.fill = c;
        if (keep_edge) {
          slot.edge_x = old.edge_x;
          slot.edge_long = old.edge_long;
        }
      }
    }
    // Characters of remembered runs go exactly when the fill covers their pixels' middle; the
    // others stay, even where the cell's own centre fell inside the fill.
    for (Run& run : runs_) {
      if (run.row < r0 || run.row >= r1) continue;
      // A run goes with the fill only when the fill covers the middle of its line; a list
      // item half under the banner above it stays readable.
      const bool line_covered = run.mid2 >= 2 * r.top && run.mid2 < 2 * r.bottom;
      bool any_left = false;
      for (std::size_t i = 0; i < run.chars.size(); ++i) {
        RunChar& ch = run.chars[i];
        const int col = run.col0 + int(i);
        // A character whose pixels the clip cut off goes with its cell.
        int mid2 = run.bounds[i] + run.bounds[i + 1];
        if (mid2 < 2 * run.clip_left || mid2 >= 2 * run.clip_right) mid2 = 2 * col * cell_.cx + cell_.cx;
        if (line_covered && mid2 >= 2 * r.left && mid2 < 2 * r.right) ch.gone = true;
        if (ch.gone) continue;
        any_left = true;
        if (col >= run.vis0 && col < run.vis1) PutChar(col, run.row, ch);
      }
      if (!any_left) run.chars.clear();
    }
    std::erase_if(runs_, [](const Run& run) { return run.chars.empty(); });
  } else if (!wide && tall) {
    // A thin vertical line: a frame's side, shown as a bracket or a line character.
    const int col = r.left / cell_.cx;
    if (col >= cols_) return;
    for (int row = r0; row < r1; ++row) {
      Slot& slot = At(col, row);
      slot.edge_x = r.left;
      slot.edge_long = r.Height() > 3 * cell_.cy;
    }
  }
}

void CellCanvas::Invert(const Surface& s, const Rect& r) {
  Fit(s);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) inverted_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] ^= 1;
}

void CellCanvas::Text(const Surface& s, const Rect& clip, int x, int baseline,
                      const TextMetrics& m, std::string_view text,
                      const std::vector<int>& advances, COLORREF c) {
  Fit(s);
  const int n = int(text.size());
  if (n == 0 || int(advances.size()) != n || s.width <= 0 || s.height <= 0) return;
  const int top = baseline - m.ascent, bottom = top + m.height;
  // A line shows only when its middle lies inside the clip, as a cell shows only when its
  // centre does.
  if (top + bottom < 2 * clip.top || top + bottom >= 2 * clip.bottom) return;
  const int row = RowOfBand(top, bottom);
  if (row < 0 || row >= rows_) return;

  std::vector<int> bounds;
  bounds.reserve(std::size_t(n) + 1);
  int pen = x;
  bounds.push_back(pen);
  for (int adv : advances) bounds.push_back(pen += adv);
  const int x0 = x, x1 = pen;

  // The background under each character, from its own pixel box before the glyph lands.
  std::vector<RunChar> chars{std::size_t(n)};
  for (int i = 0; i < n; ++i) {
    const int bx = bounds[std::size_t(i)], bw = std::max(advances[std::size_t(i)], 1);
    const std::uint32_t px[3] = {PixelAt(s, bx + bw / 2, top + 1), PixelAt(s, bx, top + 1),
                                 PixelAt(s, bx, bottom - 2)};
    chars[std::size_t(i)] =
        RunChar{static_cast<unsigned char>(text[std::size_t(i)]), c, PixelToColor(Mode(px)), false};
  }

  // A run that starts on a character edge of a remembered run of the same line, and ends on
  // one, redraws part of it (a selection): its characters take that run's cells.
  for (Run& run : runs_) {
    if (run.row != row) continue;
    const auto k = std::size_t(std::find(run.bounds.begin(), run.bounds.end(), x0) - run.bounds.begin());
    if (k + std::size_t(n) >= run.bounds.size() || run.bounds[k + std::size_t(n)] != x1) continue;
    int vis0, vis1;
    CoveredCols(clip.left, clip.right, vis0, vis1);
    vis0 = std::max(vis0, run.vis0);
    vis1 = std::min(vis1, run.vis1);
    for (int i = 0; i < n; ++i) {
      const int col = run.col0 + int(k) + i;
      run.chars[k + std::size_t(i)] = chars[std::size_t(i)];
      if (col >= vis0 && col < vis1) PutChar(col, row, chars[std::size_t(i)]);
    }
    return;
  }

  const int col0 = RunColumn(bounds, clip);
  // Only the columns inside the clip ever show the run, now or when a fill uncovers it again;
  // where the clip cuts the run, only whole cells, so a frame's bracket keeps its partial one.
  int vis0, vis1;
  CoveredCols(clip.left, clip.right, vis0, vis1);
  if (x0 < clip.left) vis0 = std::max(vis0, CeilDiv(clip.left, cell_.cx));
  if (x1 > clip.right) vis1 = std::min(vis1, FloorDiv(clip.right, cell_.cx));
  vis0 = std::max(vis0, col0);
  vis1 = std::max(vis0, std::min(vis1, col0 + n));
  for (int i = 0; i < n; ++i) {
    const int col = col0 + i;
    if (col >= vis0 && col < vis1) PutChar(col, row, chars[std::size_t(i)]);
  }
  std::erase_if(runs_, [&](const Run& run) {
    return run.row == row && run.vis0 < vis1 && run.vis1 > vis0;
  });
  runs_.push_back(Run{row, col0, vis0, vis1, clip.left, clip.right, top + bottom,
                      std::move(bounds), std::move(chars)});
}

// One character per cell keeps the run's alignment in its box: the side nearer the clip's edge
// is kept (right-aligned fields, left-aligned list items), or the middle when both gaps are
// about equal and not tiny (button captions, the banner). Partial cells at the kept edge stay
// outside, so a frame's bracket can stand there. A run wider than its clip (a field scrolled to
// its caret) keeps the edge that lies inside the clip, so the characters next to it stand where
// the pixels show them; cut at both sides, it keeps the first character that starts inside.
int CellCanvas::RunColumn(const std::vector<int>& bounds, const Rect& clip) const {
  const int n = int(bounds.size()) - 1, x0 = bounds.front(), x1 = bounds.back(), w = cell_.cx;
  const bool cut_left = x0 < clip.left, cut_right = x1 > clip.right;
  if (cut_left && cut_right) {
    const int k = int(std::lower_bound(bounds.begin(), bounds.end(), clip.left) - bounds.begin());
    return CeilDiv(bounds[std::size_t(k)], w) - k;
  }
  if (cut_left) return FloorDiv(x1, w) - n;
  if (cut_right) return CeilDiv(x0, w);
  // A run that nearly fills its clip keeps the edge it is nearer to (a right-aligned amount
  // with no room left keeps its last digit beside the bracket).
  const int gap_left = x0 - clip.left, gap_right = clip.right - x1;
  if (std::abs(gap_left - gap_right) <= w && 2 * std::min(gap_left, gap_right) >= w)
    return int(std::lround((double(x0 + x1) / 2.0 - double(n) * w / 2.0) / w));
  if (gap_right < gap_left) return FloorDiv(x1, w) - n;
  return CeilDiv(x0, w);
}

CellGrid CellCanvas::Compose(const Surface& s, const Rect* caret) const {
  CellGrid g;
  if (s.width != width_ || s.height != height_ || s.width <= 0 || s.height <= 0) {
    // Nothing was drawn at this size yet: the pixels alone.
    const int cols = std::max(0, CeilDiv(2 * s.width - cell_.cx, 2 * cell_.cx));
    const int rows = std::max(0, CeilDiv(2 * s.height - cell_.cy, 2 * cell_.cy));
    g.Resize(cols, rows);
    if (s.width <= 0 || s.height <= 0) return g;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < cols; ++col)
        g.At(col, row).bg = PixelToColor(PixelAt(s, col * cell_.cx + cell_.cx / 2,
                                                 row * cell_.cy + cell_.cy / 2));
    return g;
  }
  g.Resize(cols_, rows_);
  const int w = cell_.cx, h = cell_.cy;
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < cols_; ++col) {
      const Slot& slot = At(col, row);
      Cell& cell = g.At(col, row);
      if (slot.has_char) {
        cell.ch = slot.ch;
        cell.fg = slot.fg;
        cell.bg = slot.bg;
        continue;
      }
      if (slot.has_fill) {
        cell.bg = slot.fill;
        cell.fg = IsDark(cell.bg) ? RGB(255, 255, 255) : RGB(0, 0, 0);
        continue;
      }
      // Nine points spread over the cell; the most frequent colour wins, so thin lines and
      // the stray ink of a neighbouring glyph do not colour the whole cell.
      const int x = col * w, y = row * h;
      std::uint32_t px[9];
      int k = 0;
      for (int dy : {h / 2, h / 4, 3 * h / 4})
        for (int dx : {w / 2, w / 4, 3 * w / 4}) px[k++] = PixelAt(s, x + dx, y + dy);
      cell.bg = PixelToColor(Mode(px));
      cell.fg = IsDark(cell.bg) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
  }
  PlaceEdges(g);
  MarkFocus(g, s, caret);
  return g;
}

// Short frame sides (buttons, fields) become brackets: on each row the lines are grouped (the
// rings of one 3D edge lie side by side) and the groups taken in pairs, left and right. Long
// sides (a list box) become line characters. Characters of text win over both.
void CellCanvas::PlaceEdges(CellGrid& g) const {
  struct Line {
    int x, col;
  };
  std::vector<Line> lines;
  for (int row = 0; row < rows_; ++row) {
    lines.clear();
    for (int col = 0; col < cols_; ++col) {
      const Slot& slot = At(col, row);
      if (slot.edge_x < 0) continue;
      if (slot.edge_long) {
        if (!slot.has_char) g.At(col, row).vline = true;
      } else {
        lines.push_back({slot.edge_x, col});
      }
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.x < b.x; });
    bool left = true;
    for (std::size_t i = 0; i < lines.size();) {
      std::size_t j = i + 1;
      while (j < lines.size() && lines[j].x - lines[j - 1].x < cell_.cx) ++j;
      const int col = left ? lines[i].col : lines[j - 1].col;
      if (!At(col, row).has_char) {
        Cell& cell = g.At(col, row);
        cell.ch = left ? '[' : ']';
        cell.fg = IsDark(cell.bg) ? RGB(255, 255, 255) : RGB(0, 0, 0);
      }
      left = !left;
      i = j;
    }
  }
}

// Inverted pixels that lie close together (the dots of a focus rectangle, an inverted
// selection) form one mark; the cells inside the mark's bounding box are shown reversed.
void CellCanvas::MarkFocus(CellGrid& g, const Surface& s, const Rect* caret) const {
  (void)s;
  auto in_caret = [&](int x, int y) {
    return caret && x >= caret->left && x < caret->right && y >= caret->top && y < caret->bottom;
  };
  std::vector<std::uint8_t> seen(inverted_.size(), 0);
  std::vector<int> stack;
  for (int y0 = 0; y0 < height_; ++y0) {
    for (int x0 = 0; x0 < width_; ++x0) {
      const std::size_t i0 = std::size_t(y0) * std::size_t(width_) + std::size_t(x0);
      if (!inverted_[i0] || seen[i0] || in_caret(x0, y0)) continue;
      Rect box{x0, y0, x0 + 1, y0 + 1};
      seen[i0] = 1;
      stack.assign(1, int(i0));
      while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % width_, y = i / width_;
        box = Union(box, Rect{x, y, x + 1, y + 1});
        for (int dy = -2; dy <= 2; ++dy) {
          for (int dx = -2; dx <= 2; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const std::size_t ni = std::size_t(ny) * std::size_t(width_) + std::size_t(nx);
            if (!inverted_[ni] || seen[ni] || in_caret(nx, ny)) continue;
            seen[ni] = 1;
            stack.push_back(int(ni));
          }
        }
      }
      int c0, c1, r0, r1;
      CoveredCols(box.left, box.right, c0, c1);
      if (2 * box.Height() <= 3 * cell_.cy) {
        r0 = RowOfBand(box.top, box.bottom);
        r1 = r0 + 1;
        if (r0 < 0 || r0 >= rows_) continue;
      } else {
        CoveredRows(box.top, box.bottom, r0, r1);
      }
      for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) g.At(col, row).reverse = true;
    }
  }
}

Point CellCanvas::CaretCell(const Rect& r) const {
  const int row = std::clamp(RowOfBand(r.top, r.bottom), 0, std::max(rows_ - 1, 0));
  int col = int(std::lround(double(r.left) / cell_.cx));
  int best = cell_.cx + 1;
  for (const Run& run : runs_) {
    if (run.row != row || r.left < run.clip_left || r.left > run.clip_right) continue;
    for (std::size_t k = 0; k < run.bounds.size(); ++k) {
      const int d = std::abs(run.bounds[k] - r.left);
      if (d < best) {
        best = d;
        // Never outside the cells the run shows in (the one after its last is its end).
        col = std::clamp(run.col0 + int(k), run.vis0, run.vis1);
      }
    }
  }
  return Point{std::clamp(col, 0, std::max(cols_ - 1, 0)), row};
}

}  // namespace gdi
