// "LISTBOX": a list of text items with a single selection, chosen with Up/Down/Home/End/
// PageUp/PageDown or the mouse; LBN_SELCHANGE (with LBS_NOTIFY) for every change the user makes.
// The list scrolls so that the selection stays in view.
#include <algorithm>
#include <cstring>

#include "win/control_paint.h"

namespace win::internal {

namespace {

// Keeps the state of one list window and turns its messages into changes of that state, with -1
// standing for no selection. Keys and mouse go through UserSelect, which clamps the index, scrolls
// and notifies the parent; the LB_ messages change the state directly and send no notification. A
// change by either route invalidates the window, and PaintList later draws from the items, top and
// selected. The painter starts at top without checking it, so whatever alters the item count, row
// height or font must clamp top again first.
struct ListState : ClassData {
  std::vector<std::string> items;
  int selected = -1;
  int top = 0;
  int item_height = 0;  // 0: the font's height
  bool tracking = false;
};

ListState* StateOf(HWND hwnd) {
  return GetClassData<ListState>(hwnd);
}

// The result is at least 1 because FullRows and IndexAt divide by it.
int ItemHeight(HWND hwnd, const ListState& st) {
  if (st.item_height > 0) return st.item_height;
  return std::max(1, gdi::GetTextMetrics(FontOf(hwnd)).height);
}

RECT Inner(HWND hwnd) {
  RECT r = GetClientRect(hwnd);
  if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_BORDER)
    r = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  return r;
}

// Counts whole rows only: an inner height of 50 with 16-pixel rows gives 3, though PaintList also
// starts a partial fourth. The minimum of 1 keeps ScrollToSelection from moving top past the
// selection in a very low window.
int FullRows(HWND hwnd, const ListState& st) {
  return std::max(1, Inner(hwnd).Height() / ItemHeight(hwnd, st));
}

// Stops top where the last item sits on the last full row: 10 items in 4 rows allow at most 6. The
// inner max covers a list shorter than the window, where std::clamp would otherwise get an upper
// bound below its lower one.
void ClampTop(HWND hwnd, ListState& st) {
  int count = int(st.items.size());
  st.top = std::clamp(st.top, 0, std::max(0, count - FullRows(hwnd, st)));
}

// Moves top no further than needed. With 4 rows and top at 2, selecting 7 sets top to 4, and
// selecting 1 sets it to 1.
void ScrollToSelection(HWND hwnd, ListState& st) {
  if (st.selected >= 0) {
    int rows = FullRows(hwnd, st);
    if (st.selected < st.top) st.top = st.selected;
    if (st.selected >= st.top + rows) st.top = st.selected - rows + 1;
  }
  ClampTop(hwnd, st);
}

// Selects INDEX as the user does; notifies the parent when the selection changed.
void UserSelect(HWND hwnd, ListState& st, int index) {
  if (st.items.empty()) return;
  index = std::clamp(index, 0, int(st.items.size()) - 1);
  if (index == st.selected) return;
  st.selected = index;
  ScrollToSelection(hwnd, st);
  InvalidateRect(hwnd, nullptr, true);
  // Comes last, so a parent that asks for the selection while handling this gets the new one.
  if (GetWindowLongPtr(hwnd, GWL_STYLE) & LBS_NOTIFY) NotifyParent(hwnd, LBN_SELCHANGE);
}

int IndexAt(HWND hwnd, const ListState& st, int y) {
  RECT in = Inner(hwnd);
  int row = (y - in.top) / ItemHeight(hwnd, st);
  // Division rounds toward zero, so a point just above the first row would otherwise count as row
  // 0. Every height above gives top - 1, which makes a drag there scroll one row per mouse move.
  // The result may also lie past the last item, so callers check or clamp it.
  if (y < in.top) row = -1;
  return st.top + row;
}

void PaintList(HWND hwnd) {
  PAINTSTRUCT ps;
  gdi::DC* dc = BeginPaint(hwnd, ps);
  ListState* st = StateOf(hwnd);
  Window* w = dc && st ? BeginSunkenBox(hwnd, *dc, Inner) : nullptr;
  if (!w) return EndPaint(hwnd, ps);
  RECT in = Inner(hwnd);
  int h = ItemHeight(hwnd, *st);
  int text_y = std::max(0, (h - dc->GetTextMetrics().height) / 2);
  bool focused = GetFocus() == hwnd;
  for (int i = st->top, y = in.top; i < int(st->items.size()) && y < in.bottom; ++i, y += h) {
    RECT row{in.left, y, in.right, y + h};
    if (i == st->selected) {
      // The highlight colours are set on a copy, so dc keeps its own text colour for the rows that
      // follow.
      gdi::DC sel = *dc;
      sel.FillRect(row, gdi::GetSysColor(gdi::COLOR_HIGHLIGHT));
      sel.SetTextColor(gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT));
      sel.TextOut(in.left + 2, y + text_y, st->items[size_t(i)]);
    } else {
      dc->TextOut(in.left + 2, y + text_y, st->items[size_t(i)]);
    }
    // Without a selection the focus rectangle goes on item 0.
    if (focused && i == std::max(st->selected, 0)) dc->DrawFocusRect(row);
  }
  // An empty list with the focus shows it on its first row, as it would on a first item.
  if (focused && st->items.empty()) dc->DrawFocusRect({in.left, in.top, in.right, in.top + h});
  EndPaint(hwnd, ps);
}

// Returns the length without the terminator, so "abc" gives 3 but writes 4 bytes, and the buffer
// must have room for both. A null buffer only asks for the length.
LRESULT CopyItem(const ListState& st, WPARAM index, LPARAM buffer) {
  if (index >= st.items.size()) return LB_ERR;
  const std::string& s = st.items[index];
  if (buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, s.data(), s.size());
    out[s.size()] = '\0';
  }
  return LRESULT(s.size());
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  ListState* st = StateOf(hwnd);
  if (!st) return 0;
  auto changed = [&] {
    ClampTop(hwnd, *st);
    InvalidateRect(hwnd, nullptr, true);
  };
  // Taken before the message changes anything, so LB_ADDSTRING can return it as the index of the
  // new item.
  int count = int(st->items.size());
  switch (msg) {
    case LB_ADDSTRING:
      st->items.emplace_back(lparam ? reinterpret_cast<const char*>(lparam) : "");
      changed();
      return count;
    case LB_INSERTSTRING: {
      int at = int(std::intptr_t(wparam) == -1 || WORD(wparam) == 0xFFFF ? count : int(wparam));
      if (at < 0 || at > count) return LB_ERR;
      st->items.emplace(st->items.begin() + at,
                        lparam ? reinterpret_cast<const char*>(lparam) : "");
      // The selection stays with its item: when 2 is selected, an insertion at 0, 1 or 2 makes it
      // 3. No selection stays -1, as the position is never negative here.
      if (st->selected >= at) ++st->selected;
      changed();
      return at;
    }
    case LB_DELETESTRING: {
      int at = int(wparam);
      if (wparam >= st->items.size()) return LB_ERR;
      st->items.erase(st->items.begin() + at);
      if (st->selected == at)
        st->selected = -1;
      else if (st->selected > at)
        --st->selected;
      changed();
      return LRESULT(st->items.size());
    }
    case LB_RESETCONTENT:
      // Clearing a list that is already empty changes no pixel: the sample clears its listing
      // on every keystroke, so this must not cost a repaint.
      if (st->items.empty() && st->selected == -1 && st->top == 0) return 0;
      st->items.clear();
      st->selected = -1;
      st->top = 0;
      changed();
      return 0;
    case LB_SETCURSEL: {
      // The low word is read as signed, so 0xFFFF becomes -1. That clears the selection and still
      // returns LB_ERR.
      int at = int(std::int16_t(WORD(wparam)));
      if (at < 0 || at >= count) {
        st->selected = -1;
        changed();
        return LB_ERR;
      }
      st->selected = at;
      ScrollToSelection(hwnd, *st);
      InvalidateRect(hwnd, nullptr, true);
      return at;
    }
    case LB_GETCURSEL:
      return st->selected;
    case LB_GETTEXT:
      return CopyItem(*st, wparam, lparam);
    case LB_GETTEXTLEN:
      return CopyItem(*st, wparam, 0);
    case LB_GETCOUNT:
      return count;
    case LB_GETTOPINDEX:
      return st->top;
    case LB_SETTOPINDEX:
      if (wparam >= st->items.size() && count > 0) return LB_ERR;
      st->top = int(wparam);
      changed();
      return 0;
    case LB_SETITEMHEIGHT: {
      int h = int(LOWORD(std::uintptr_t(lparam)));
      if (h < 1 || h > 255) return LB_ERR;
      st->item_height = h;
      changed();
      return 0;
    }
    case LB_GETITEMHEIGHT:
      return ItemHeight(hwnd, *st);
    case LB_GETITEMRECT: {
      if (wparam >= st->items.size() || !lparam) return LB_ERR;
      const RECT in = Inner(hwnd);
      const int h = ItemHeight(hwnd, *st), y = in.top + (int(wparam) - st->top) * h;
      *reinterpret_cast<RECT*>(lparam) = RECT{in.left, y, in.right, y + h};
      return 1;
    }
    case WM_KEYDOWN: {
      int rows = FullRows(hwnd, *st);
      int cur = st->selected;
      switch (wparam) {
        case VK_UP:
          UserSelect(hwnd, *st, cur < 0 ? 0 : cur - 1);
          break;
        case VK_DOWN:
          UserSelect(hwnd, *st, cur + 1);
          break;
        case VK_HOME:
          UserSelect(hwnd, *st, 0);
          break;
        case VK_END:
          UserSelect(hwnd, *st, count - 1);
          break;
        case VK_PRIOR:
          // A page is one row less than what fits, so one row stays in common: with 5 rows, 10
          // goes to 6. UserSelect clamps whatever runs past the ends.
          UserSelect(hwnd, *st, cur < 0 ? 0 : cur - (rows - 1));
          break;
        case VK_NEXT:
          UserSelect(hwnd, *st, std::max(cur, 0) + (rows - 1));
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      // Focus handlers run inside SetFocus and may destroy this window, and st must not be touched
      // after that.
      if (!IsWindow(hwnd)) return 0;
      st->tracking = true;
      SetCapture(hwnd);
      int at = IndexAt(hwnd, *st, GET_Y_LPARAM(lparam));
      // A press below the last item selects nothing, while a drag to the same place clamps to the
      // last item.
      if (at >= st->top && at < count) UserSelect(hwnd, *st, at);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st->tracking && (wparam & MK_LBUTTON)) {
        // Dragging past the ends scrolls the selection along.
        UserSelect(hwnd, *st, IndexAt(hwnd, *st, GET_Y_LPARAM(lparam)));
      }
      return 0;
    case WM_LBUTTONUP:
      if (st->tracking) {
        st->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_SETFONT:
      DefWindowProc(hwnd, msg, wparam, lparam);
      changed();
      return 0;
    case WM_SIZE:
      // A lower window holds fewer rows, which could leave the selection below the visible part.
      ScrollToSelection(hwnd, *st);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETOBJECT:
      return DefAccessibleFacts(hwnd, AccessibleRole::List, lparam);
    case WM_PAINT:
      PaintList(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace win::internal
