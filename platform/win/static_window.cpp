// "STATIC": a text in the parent's colours, aligned left, centred or right (SS_*).
#include "win/control_paint.h"

namespace win::internal {

namespace {

void PaintStatic(HWND hwnd) {
  PAINTSTRUCT ps;
  gdi::DC* dc = BeginPaint(hwnd, ps);
  Window* w = Find(hwnd);
  // Each way out of this function calls EndPaint, so every BeginPaint is paired even when there is
  // nothing to draw on.
  if (!dc || !w) return EndPaint(hwnd, ps);
  bool enabled = !(w->style & WS_DISABLED);
  COLORREF text = gdi::GetSysColor(enabled ? gdi::COLOR_WINDOWTEXT : gdi::COLOR_GRAYTEXT);
  COLORREF back = ControlColors(hwnd, *dc, text, gdi::GetSysColor(gdi::COLOR_BTNFACE));
  // Asking for the colours can run the parent's WM_CTLCOLOR handler, which may destroy this
  // window, so the old pointer is not used again.
  if (!(w = Find(hwnd))) return EndPaint(hwnd, ps);
  // Set after the parent had its say, so a disabled text stays grey whatever colour the parent
  // chose.
  if (!enabled) dc->SetTextColor(text);
  RECT client = ClientRectOf(*w);
  dc->FillRect(client, back);
  dc->SetBkMode(gdi::BkMode::Transparent);
  bool no_prefix = w->style & SS_NOPREFIX;
  // The low two bits are one value, not flags; 3 matches neither test below and is drawn left.
  DWORD align = w->style & 0x3;
  int line_height = dc->GetTextMetrics().height;
  int y = 0;
  for (std::string_view line : SplitLines(w->text)) {
    int width = PrefixedWidth(dc->Font(), line, no_prefix);
    // In a client 100 wide, a line of 40 starts at 30 centred or 60 right; a centred line of 120
    // starts at -10 and loses both ends.
    int x = align == SS_CENTER  ? (client.right - width) / 2
            : align == SS_RIGHT ? client.right - width
                                : 0;
    DrawPrefixed(*dc, x, y, line, no_prefix);
    y += line_height;
  }
  EndPaint(hwnd, ps);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_SETTEXT: {
      // The default stores the text that the next paint reads.
      LRESULT r = DefWindowProc(hwnd, msg, wparam, lparam);
      InvalidateRect(hwnd, nullptr, true);
      return r;
    }
    case WM_PAINT:
      PaintStatic(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills the background in the parent's colour
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_GETOBJECT:
      return DefAccessibleFacts(hwnd, AccessibleRole::Label, lparam);
    default:
      return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace win::internal
