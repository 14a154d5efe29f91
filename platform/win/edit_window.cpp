// "EDIT": the edit window. Keys and mouse are decoded here into operations of the text engine
// (edit_text.h); this file also lays the text out, scrolls it so the caret stays in view,
// paints it, tells where each character is painted (for assistive technology) and tells the
// parent about every change the user makes (EN_CHANGE, once each).
//
// Multi-line windows break lines only at "\r\n" (no word wrap); all lines share one
// horizontal scroll offset, and ES_AUTOVSCROLL keeps the caret's line in view.
#include <algorithm>
#include <cstring>

#include "win/control_paint.h"
#include "win/edit_text.h"

namespace win::internal {

namespace {

struct EditState : ClassData {
  EditText text;
  int scroll_x = 0;  // pixels scrolled off the left
  int top_line = 0;
  bool focused = false;
  bool tracking = false;  // mouse selection in progress
  bool initialised = false;
};

struct Line {
  std::size_t start, end;  // end: before the line break
};

EditState* StateOf(HWND hwnd) {
  EditState* st = GetClassData<EditState>(hwnd);
  if (st && !st->initialised) {
    st->initialised = true;
    if (Window* w = FindAny(hwnd)) st->text.SetText(w->text);
  }
  return st;
}

DWORD StyleOf(HWND hwnd) {
  return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE));
}
bool Multi(HWND hwnd) {
  return StyleOf(hwnd) & ES_MULTILINE;
}
bool ReadOnly(HWND hwnd) {
  return StyleOf(hwnd) & ES_READONLY;
}

RECT TextArea(HWND hwnd) {
  RECT r = GetClientRect(hwnd);
  int inset = (StyleOf(hwnd) & WS_BORDER) ? 3 : 1;  // the sunken edge and a pixel of margin
  return {r.left + inset, r.top + inset, std::max(r.left + inset, r.right - inset),
          std::max(r.top + inset, r.bottom - inset)};
}

int LineHeight(HWND hwnd) {
  return std::max(1, gdi::GetTextMetrics(FontOf(hwnd)).height);
}

std::vector<Line> Lines(const EditText& t) {
  std::vector<Line> lines;
  const std::string& s = t.Text();
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == '\r' && s[i + 1] == '\n') {
      lines.push_back({start, i});
      start = i + 2;
      ++i;
    }
  }
  lines.push_back({start, s.size()});
  return lines;
}

std::size_t LineOf(const std::vector<Line>& lines, std::size_t pos) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (pos <= lines[i].end) return i;
  return lines.size() - 1;
}

// What is drawn for a piece of text (stars in a password field).
std::string Shown(HWND hwnd, std::string_view s) {
  if (StyleOf(hwnd) & ES_PASSWORD) return std::string(s.size(), '*');
  return std::string(s);
}

int Extent(HWND hwnd, std::string_view s) {
  if (s.empty()) return 0;
  // Measured in place: the caret and the scrolling ask for several extents on every keystroke.
  if (StyleOf(hwnd) & ES_PASSWORD) return gdi::GetTextExtent(FontOf(hwnd), Shown(hwnd, s)).cx;
  return gdi::GetTextExtent(FontOf(hwnd), s).cx;
}

// The x of a line's start relative to the text area, before scrolling: aligned per style
// while the line fits, and the right-aligned text keeps one pixel for the caret after it.
int AlignOffset(HWND hwnd, int line_width) {
  int room = TextArea(hwnd).Width();
  if (line_width >= room) return 0;
  switch (StyleOf(hwnd) & 0x3) {
    case ES_RIGHT:
      return std::max(0, room - line_width - 1);
    case ES_CENTER:
      return (room - line_width) / 2;
    default:
      return 0;
  }
}

int LineX(HWND hwnd, const EditText& t, const Line& line, std::size_t pos) {
  std::string_view s = t.Text();
  int width = Extent(hwnd, s.substr(line.start, line.end - line.start));
  return AlignOffset(hwnd, width) + Extent(hwnd, s.substr(line.start, pos - line.start));
}

// The text position nearest to X (text-area coordinates, scrolled) on LINE.
std::size_t PosOnLine(HWND hwnd, const EditState& st, const Line& line, int x) {
  const EditText& t = st.text;
  x += st.scroll_x;
  std::size_t lo = line.start, hi = line.end;
  // Positions move right as they grow, so a binary search finds the last one left of X.
  while (lo < hi) {
    std::size_t mid = (lo + hi + 1) / 2;
    if (LineX(hwnd, t, line, mid) <= x)
      lo = mid;
    else
      hi = mid - 1;
  }
  if (lo < line.end) {
    int a = LineX(hwnd, t, line, lo), b = LineX(hwnd, t, line, lo + 1);
    if (x - a > b - x) ++lo;
  }
  return lo;
}

std::size_t PosAt(HWND hwnd, const EditState& st, int x, int y) {
  RECT area = TextArea(hwnd);
  auto lines = Lines(st.text);
  int row = (y - area.top) / LineHeight(hwnd);
  if (y < area.top) row = -1;
  int index = std::clamp(st.top_line + row, 0, int(lines.size()) - 1);
  return PosOnLine(hwnd, st, lines[size_t(index)], x - area.left);
}

// The box character POS is painted in (client coordinates, as PaintEdit places it); a line's
// end, its line break included, is a caret-wide box after the line. False past the text.
bool CharRect(HWND hwnd, const EditState& st, std::size_t pos, RECT& box) {
  const std::string& s = st.text.Text();
  if (pos > s.size()) return false;
  // The '\n' of a line break belongs to the line it ends, as its '\r' does.
  const std::size_t at = pos > 0 && pos < s.size() && s[pos - 1] == '\r' && s[pos] == '\n'
                             ? pos - 1
                             : pos;
  const RECT area = TextArea(hwnd);
  const auto lines = Lines(st.text);
  const std::size_t li = LineOf(lines, at);
  const Line& line = lines[li];
  const int left = area.left - st.scroll_x + LineX(hwnd, st.text, line, at);
  const int right =
      at < line.end ? area.left - st.scroll_x + LineX(hwnd, st.text, line, at + 1) : left + 1;
  const int top = area.top + (int(li) - st.top_line) * LineHeight(hwnd);
  box = {left, top, right, top + LineHeight(hwnd)};
  return true;
}

// The character painted at P (client coordinates), or -1: P lies beyond the text of its line,
// below the last line, or outside the text area the painting is clipped to.
LRESULT CharAtPoint(HWND hwnd, const EditState& st, POINT p) {
  const RECT area = TextArea(hwnd);
  if (p.x < area.left || p.x >= area.right || p.y < area.top || p.y >= area.bottom) return -1;
  const auto lines = Lines(st.text);
  const std::size_t li = std::size_t(st.top_line + (p.y - area.top) / LineHeight(hwnd));
  if (li >= lines.size()) return -1;
  const Line& line = lines[li];
  const int x = p.x - area.left + st.scroll_x;
  if (line.start == line.end || x < LineX(hwnd, st.text, line, line.start) ||
      x >= LineX(hwnd, st.text, line, line.end))
    return -1;
  // Boxes grow to the right: the last character starting at or left of X holds it.
  std::size_t lo = line.start, hi = line.end - 1;
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (LineX(hwnd, st.text, line, mid) <= x)
      lo = mid;
    else
      hi = mid - 1;
  }
  return LRESULT(lo);
}

void EnsureCaretVisible(HWND hwnd, EditState& st) {
  RECT area = TextArea(hwnd);
  auto lines = Lines(st.text);
  std::size_t li = LineOf(lines, st.text.Caret());
  int cx = LineX(hwnd, st.text, lines[li], st.text.Caret());
  int room = area.Width();
  if (cx - st.scroll_x < 0) st.scroll_x = cx;
  if (cx - st.scroll_x > room - 1) st.scroll_x = cx - (room - 1);
  int widest = 0;
  const std::string& s = st.text.Text();
  for (const Line& l : lines)
    widest = std::max(widest, Extent(hwnd, std::string_view(s).substr(l.start, l.end - l.start)));
  const int most = std::max(0, widest + 1 - room);
  // Without the focus a right-aligned text too long for its field shows its right end (an
  // amount's last digits), as it does while it fits.
  if (!st.focused && (StyleOf(hwnd) & 0x3) == ES_RIGHT) st.scroll_x = most;
  st.scroll_x = std::clamp(st.scroll_x, 0, most);
  int rows = std::max(1, area.Height() / LineHeight(hwnd));
  if (int(li) < st.top_line) st.top_line = int(li);
  if (int(li) >= st.top_line + rows) st.top_line = int(li) - rows + 1;
  st.top_line = std::clamp(st.top_line, 0, std::max(0, int(lines.size()) - 1));
}

void PlaceCaret(HWND hwnd, EditState& st) {
  if (!st.focused || GetFocus() != hwnd) return;
  RECT area = TextArea(hwnd);
  auto lines = Lines(st.text);
  std::size_t li = LineOf(lines, st.text.Caret());
  int x = area.left + LineX(hwnd, st.text, lines[li], st.text.Caret()) - st.scroll_x;
  int y = area.top + (int(li) - st.top_line) * LineHeight(hwnd);
  SetCaretPos(std::clamp(x, area.left, std::max(area.left, area.right - 1)), y);
}

// Brings the view up to date after any change of text or selection.
void Refresh(HWND hwnd, EditState& st) {
  EnsureCaretVisible(hwnd, st);
  if (Window* w = Find(hwnd)) w->text = st.text.Text();
  InvalidateRect(hwnd, nullptr, false);
  PlaceCaret(hwnd, st);
}

// After a change the user made: the view, then the parent hears of it once.
void Changed(HWND hwnd, EditState& st, bool hit_limit) {
  Refresh(hwnd, st);
  if (hit_limit) NotifyParent(hwnd, EN_MAXTEXT);
  if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

void Copy(HWND hwnd, EditState& st) {
  if (!st.text.HasSelection() || (StyleOf(hwnd) & ES_PASSWORD)) return;
  SetClipboardText(st.text.SelectedText());
}

bool Cut(HWND hwnd, EditState& st) {
  if (ReadOnly(hwnd) || !st.text.HasSelection()) return false;
  Copy(hwnd, st);
  st.text.DeleteSelection();
  Changed(hwnd, st, false);
  return true;
}

// A window that shows a single line: single-line windows, and multi-line ones too low for a
// second line (an amount field).
bool ShowsOneLine(HWND hwnd) {
  return !Multi(hwnd) || TextArea(hwnd).Height() < 2 * LineHeight(hwnd);
}

// Clipboard text as this window takes it: a window showing one line keeps the first line, so
// it never holds a line it cannot show; a multi-line window gets its line breaks as "\r\n".
// A NUL ends the text.
std::string PasteText(HWND hwnd, std::string s) {
  if (auto nul = s.find('\0'); nul != std::string::npos) s.resize(nul);
  if (ShowsOneLine(hwnd)) {
    if (auto br = s.find_first_of("\r\n"); br != std::string::npos) s.resize(br);
    return s;
  }
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      out += "\r\n";
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool Paste(HWND hwnd, EditState& st) {
  if (ReadOnly(hwnd)) return false;
  // Text another program is still sending comes back as a WM_PASTE once it is all here, and
  // goes into the selection as it is then.
  std::string text;
  if (!GetPasteText(hwnd, text)) return false;
  std::string s = PasteText(hwnd, std::move(text));
  if (s.empty()) return false;
  EditText::Change ch = st.text.Replace(s, EditText::Source::Pasted);
  if (!ch.changed) {
    if (ch.hit_limit) NotifyParent(hwnd, EN_MAXTEXT);
    return false;
  }
  Changed(hwnd, st, ch.hit_limit);
  return true;
}

bool Undo(HWND hwnd, EditState& st) {
  if (ReadOnly(hwnd) || !st.text.Undo()) return false;
  Changed(hwnd, st, false);
  return true;
}

void TypeChar(HWND hwnd, EditState& st, unsigned char c) {
  DWORD style = StyleOf(hwnd);
  switch (c) {
    case CHAR_CTRL_C:
      Copy(hwnd, st);
      return;
    case CHAR_CTRL_V:
      Paste(hwnd, st);
      return;
    case CHAR_CTRL_X:
      Cut(hwnd, st);
      return;
    case CHAR_CTRL_Z:
      Undo(hwnd, st);
      return;
    default:
      break;
  }
  if (style & ES_READONLY) return;
  std::string s;
  if (c == CHAR_BACKSPACE) {
    if (st.text.DeleteBackward()) Changed(hwnd, st, false);
    return;
  }
  if (c == '\r') {
    if (!(style & ES_MULTILINE)) return;
    s = "\r\n";
  } else if (c == '\t') {
    if (!(style & ES_MULTILINE)) return;
    s = "\t";
  } else if (c < 0x20 || c == CHAR_DELETE) {
    return;  // other control characters type nothing
  } else {
    char ch = char(c);
    if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') ch = char(c - 32);
    if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') ch = char(c + 32);
    s.assign(1, ch);
  }
  EditText::Change ch = st.text.Replace(s, EditText::Source::Typed);
  if (!ch.changed) {
    if (ch.hit_limit) NotifyParent(hwnd, EN_MAXTEXT);
    return;
  }
  Changed(hwnd, st, false);
}

void MoveTo(HWND hwnd, EditState& st, std::size_t pos, bool extend) {
  st.text.MoveCaret(pos, extend);
  Refresh(hwnd, st);
}

std::size_t VerticalMove(HWND hwnd, const EditState& st, int delta) {
  auto lines = Lines(st.text);
  std::size_t li = LineOf(lines, st.text.Caret());
  int target = int(li) + delta;
  if (target < 0 || target >= int(lines.size())) return st.text.Caret();
  int x = LineX(hwnd, st.text, lines[li], st.text.Caret()) - st.scroll_x;
  return PosOnLine(hwnd, st, lines[size_t(target)], x);
}

void KeyDown(HWND hwnd, EditState& st, WPARAM vk) {
  bool shift = GetKeyShift(), ctrl = GetKeyControl();
  const EditText& t = st.text;
  bool multi = Multi(hwnd);
  std::size_t caret = t.Caret();
  switch (vk) {
    case VK_LEFT:
      if (ctrl)
        MoveTo(hwnd, st, t.WordLeft(caret), shift);
      else if (!shift && t.HasSelection())
        MoveTo(hwnd, st, t.SelStart(), false);
      else
        MoveTo(hwnd, st, t.Prev(caret), shift);
      return;
    case VK_RIGHT:
      if (ctrl)
        MoveTo(hwnd, st, t.WordRight(caret), shift);
      else if (!shift && t.HasSelection())
        MoveTo(hwnd, st, t.SelEnd(), false);
      else
        MoveTo(hwnd, st, t.Next(caret), shift);
      return;
    case VK_HOME:
      MoveTo(hwnd, st, (ctrl || !multi) ? 0 : t.LineStart(caret), shift);
      return;
    case VK_END:
      MoveTo(hwnd, st, (ctrl || !multi) ? t.Text().size() : t.LineEnd(caret), shift);
      return;
    case VK_UP:
      MoveTo(hwnd, st, multi ? VerticalMove(hwnd, st, -1) : t.Prev(caret), shift);
      return;
    case VK_DOWN:
      MoveTo(hwnd, st, multi ? VerticalMove(hwnd, st, 1) : t.Next(caret), shift);
      return;
    case VK_DELETE:
      if (shift) {
        Cut(hwnd, st);
      } else if (!ReadOnly(hwnd) && st.text.DeleteForward()) {
        Changed(hwnd, st, false);
      }
      return;
    case VK_INSERT:
      if (shift)
        Paste(hwnd, st);
      else if (ctrl)
        Copy(hwnd, st);
      return;
    default:
      return;
  }
}

void PaintEdit(HWND hwnd) {
  PAINTSTRUCT ps;
  gdi::DC* dc = BeginPaint(hwnd, ps);
  EditState* st = StateOf(hwnd);
  Window* w = dc && st ? BeginSunkenBox(hwnd, *dc, TextArea) : nullptr;
  if (!w) return EndPaint(hwnd, ps);
  RECT area = TextArea(hwnd);

  const std::string& s = st->text.Text();
  auto lines = Lines(st->text);
  int lh = LineHeight(hwnd);
  bool show_sel = st->text.HasSelection() && (st->focused || (w->style & ES_NOHIDESEL));
  std::size_t sa = st->text.SelStart(), sb = st->text.SelEnd();
  gdi::DC sel = *dc;
  sel.SetTextColor(gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT));
  for (int li = st->top_line, y = area.top; li < int(lines.size()) && y < area.bottom;
       ++li, y += lh) {
    const Line& line = lines[size_t(li)];
    int x0 = area.left + LineX(hwnd, st->text, line, line.start) - st->scroll_x;
    std::string_view body = std::string_view(s).substr(line.start, line.end - line.start);
    dc->TextOut(x0, y, Shown(hwnd, body));
    if (!show_sel) continue;
    std::size_t a = std::clamp(sa, line.start, line.end), b = std::clamp(sb, line.start, line.end);
    if (a >= b) continue;
    int xa = area.left + LineX(hwnd, st->text, line, a) - st->scroll_x;
    int xb = area.left + LineX(hwnd, st->text, line, b) - st->scroll_x;
    sel.FillRect({xa, y, xb, y + lh}, gdi::GetSysColor(gdi::COLOR_HIGHLIGHT));
    sel.TextOut(xa, y, Shown(hwnd, std::string_view(s).substr(a, b - a)));
  }
  EndPaint(hwnd, ps);
}

LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
  if (size == 0 || !buffer) return 0;
  std::size_t n = std::min<std::size_t>(text.size(), size_t(size) - 1);
  char* out = reinterpret_cast<char*>(buffer);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return LRESULT(n);
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  EditState* st = StateOf(hwnd);
  if (!st) return 0;
  EditText& t = st->text;
  switch (msg) {
    case WM_SETTEXT:
      // A program sets the text: stored as it is, without any notification.
      t.SetText(lparam ? reinterpret_cast<const char*>(lparam) : "");
      st->scroll_x = 0;
      st->top_line = 0;
      Refresh(hwnd, *st);
      return 1;
    case WM_GETTEXT:
      return CopyText(t.Text(), wparam, lparam);
    case WM_GETTEXTLENGTH:
      return LRESULT(t.Text().size());
    case WM_GETOBJECT: {
      const LRESULT r = DefAccessibleFacts(hwnd, AccessibleRole::Entry, lparam);
      if (r) reinterpret_cast<AccessibleFacts*>(lparam)->caret = int(t.Caret());
      return r;
    }
    case EM_GETSEL: {
      auto clip = [](std::size_t v) { return WORD(std::min<std::size_t>(v, 0xFFFF)); };
      return MAKELPARAM(clip(t.SelStart()), clip(t.SelEnd()));
    }
    case EM_SETSEL: {
      WORD a = LOWORD(std::uintptr_t(lparam)), b = HIWORD(std::uintptr_t(lparam));
      if (a == 0xFFFF) {  // no selection, the caret stays
        t.MoveCaret(t.Caret(), false);
      } else {
        std::size_t start = a, end = b == 0xFFFF ? t.Text().size() : b;
        if (start > end) std::swap(start, end);
        t.Select(start, end);
      }
      Refresh(hwnd, *st);
      return 1;
    }
    case EM_REPLACESEL: {
      std::string s = lparam ? reinterpret_cast<const char*>(lparam) : "";
      EditText::Change ch = t.Replace(s, EditText::Source::Pasted);
      if (ch.changed)
        Changed(hwnd, *st, ch.hit_limit);
      else if (ch.hit_limit)
        NotifyParent(hwnd, EN_MAXTEXT);
      return 0;
    }
    case EM_GETCHARRECT:
      return lparam && CharRect(hwnd, *st, std::size_t(wparam), *reinterpret_cast<RECT*>(lparam));
    case EM_CHARATPOINT:
      return lparam ? CharAtPoint(hwnd, *st, *reinterpret_cast<const POINT*>(lparam)) : -1;
    case EM_LIMITTEXT:
      t.SetLimit(wparam == 0 ? kLargestEditLimit
                             : std::min<std::size_t>(wparam, kLargestEditLimit));
      return 0;
    case EM_CANUNDO:
      return t.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
      return Undo(hwnd, *st);
    case EM_EMPTYUNDOBUFFER:
      t.EmptyUndo();
      return 0;
    case EM_GETMODIFY:
      return t.Modified();
    case EM_SETMODIFY:
      t.SetModified(wparam != 0);
      return 0;
    case EM_SETREADONLY: {
      DWORD style = StyleOf(hwnd);
      SetWindowLongPtr(hwnd, GWL_STYLE, wparam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      InvalidateRect(hwnd, nullptr, false);
      return 1;
    }
    case WM_CUT:
      Cut(hwnd, *st);
      return 0;
    case WM_COPY:
      Copy(hwnd, *st);
      return 0;
    case WM_PASTE:
      Paste(hwnd, *st);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(hwnd) && t.DeleteSelection()) Changed(hwnd, *st, false);
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, *st, wparam);
      return 0;
    case WM_SYSKEYDOWN:
      if (wparam == VK_BACK && GetKeyAlt()) {
        Undo(hwnd, *st);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wparam, lparam);
    case WM_CHAR:
      TypeChar(hwnd, *st, static_cast<unsigned char>(wparam));
      return 0;
    case WM_SYSCHAR:
      return wparam == VK_BACK ? 0 : DefWindowProc(hwnd, msg, wparam, lparam);
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      bool extend = wparam & MK_SHIFT;
      t.MoveCaret(PosAt(hwnd, *st, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)), extend);
      st->tracking = true;
      SetCapture(hwnd);
      Refresh(hwnd, *st);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      // The second press of a double click selects the word under it (a whole amount).
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      t.SelectWordAt(PosAt(hwnd, *st, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)));
      st->tracking = false;
      Refresh(hwnd, *st);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st->tracking && (wparam & MK_LBUTTON)) {
        t.MoveCaret(PosAt(hwnd, *st, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)), true);
        Refresh(hwnd, *st);
      }
      return 0;
    case WM_LBUTTONUP:
      if (st->tracking) {
        st->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_SETFOCUS:
      st->focused = true;
      CreateCaret(hwnd, 1, LineHeight(hwnd));
      PlaceCaret(hwnd, *st);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, false);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      st->focused = false;
      st->tracking = false;
      if (S().caret.hwnd == hwnd) DestroyCaret();  // only its own caret
      EnsureCaretVisible(hwnd, *st);
      InvalidateRect(hwnd, nullptr, false);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_SETFONT:
      DefWindowProc(hwnd, msg, wparam, lparam);
      if (st->focused && GetFocus() == hwnd) {
        CreateCaret(hwnd, 1, LineHeight(hwnd));
        ShowCaret(hwnd);
      }
      Refresh(hwnd, *st);
      return 0;
    case WM_SIZE:
    case WM_ENABLE:
      Refresh(hwnd, *st);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
             (Multi(hwnd) ? DLGC_WANTALLKEYS : 0);
    case WM_PAINT:
      PaintEdit(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace win::internal
