// "BUTTON": a push button. Pressed by the mouse (captured: releasing outside cancels) or by
// Space; a completed press, or BM_CLICK, sends BN_CLICKED to the parent.
#include "win/control_paint.h"

namespace win::internal {

namespace {

struct ButtonState : ClassData {
  bool pushed = false;    // drawn pressed
  bool tracking = false;  // the mouse went down on it and is captured
  bool space = false;     // Space is held on it
};

ButtonState* StateOf(HWND hwnd) {
  return GetClassData<ButtonState>(hwnd);
}

void SetPushed(HWND hwnd, bool pushed) {
  ButtonState* st = StateOf(hwnd);
  if (!st || st->pushed == pushed) return;
  st->pushed = pushed;
  InvalidateRect(hwnd, nullptr, false);
}

bool Inside(HWND hwnd, LPARAM lp) {
  RECT r = GetClientRect(hwnd);
  int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void PaintButton(HWND hwnd) {
  PAINTSTRUCT ps;
  gdi::DC* dc = BeginPaint(hwnd, ps);
  Window* w = Find(hwnd);
  ButtonState* st = StateOf(hwnd);
  if (!dc || !w || !st) return EndPaint(hwnd, ps);
  bool enabled = !(w->style & WS_DISABLED);
  ControlColors(hwnd, *dc, gdi::GetSysColor(gdi::COLOR_BTNTEXT),
                gdi::GetSysColor(gdi::COLOR_BTNFACE));
  if (!(w = Find(hwnd))) return EndPaint(hwnd, ps);
  if (!enabled) dc->SetTextColor(gdi::GetSysColor(gdi::COLOR_GRAYTEXT));
  RECT r = ClientRectOf(*w);
  dc->FillRect(r, gdi::GetSysColor(gdi::COLOR_BTNFACE));
  // A black outline, doubled on the default button; inside it the raised (or pressed) face.
  COLORREF frame = gdi::GetSysColor(gdi::COLOR_WINDOWFRAME);
  dc->FrameRect(r, frame);
  RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if ((w->style & 0xF) == BS_DEFPUSHBUTTON) {
    dc->FrameRect(face, frame);
    face = {face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
  }
  int shift = 0;
  if (st->pushed) {
    dc->FrameRect(face, gdi::GetSysColor(gdi::COLOR_BTNSHADOW));
    shift = 1;
  } else {
    dc->DrawEdge(face, gdi::Edge::Raised);
  }
  dc->SetBkMode(gdi::BkMode::Transparent);
  PrefixText label = StripPrefix(w->text);
  gdi::Size ext = dc->GetTextExtent(label.text);
  int tx = face.left + (face.Width() - ext.cx) / 2 + shift;
  int ty = face.top + (face.Height() - ext.cy) / 2 + shift;
  DrawPrefixed(*dc, tx, ty, w->text, false);
  if (GetFocus() == hwnd) {
    // A pixel of gap around the caption's ink: its cell less the internal leading on top.
    const int leading = dc->GetTextMetrics().internal_leading;
    RECT fr{tx - 2, ty + leading - 2, tx + ext.cx + 2, ty + ext.cy + 2};
    // Inside the raised edge where there is room; on it where the caption leaves none (a
    // small button), rather than through the descenders.
    RECT inside{face.left + 2, face.top + 2, face.right - 2, face.bottom - 2};
    if (fr.top < inside.top || fr.bottom > inside.bottom) {
      inside.top = face.top;
      inside.bottom = face.bottom;
    }
    dc->DrawFocusRect(gdi::Intersect(fr, inside));
  }
  EndPaint(hwnd, ps);
}

void Click(HWND hwnd) {
  if (IsWindowEnabled(hwnd)) NotifyParent(hwnd, BN_CLICKED);
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  ButtonState* st = StateOf(hwnd);
  if (!st) return 0;
  switch (msg) {
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      st->tracking = true;
      SetCapture(hwnd);
      SetPushed(hwnd, true);
      return 0;
    case WM_MOUSEMOVE:
      if (st->tracking) SetPushed(hwnd, Inside(hwnd, lparam));
      return 0;
    case WM_LBUTTONUP: {
      if (!st->tracking) return 0;
      st->tracking = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      bool inside = Inside(hwnd, lparam);
      SetPushed(hwnd, st->space);
      if (inside && !st->space) Click(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wparam == VK_SPACE && !st->tracking) {
        st->space = true;
        SetPushed(hwnd, true);
      }
      return 0;
    case WM_KEYUP:
      if (wparam == VK_SPACE && st->space) {
        st->space = false;
        SetPushed(hwnd, false);
        Click(hwnd);
      }
      return 0;
    case WM_CHAR:
      return 0;  // Space works on key down and up; characters type nothing here
    case WM_KILLFOCUS:
      st->space = false;
      if (st->tracking) {
        st->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      st->pushed = false;
      InvalidateRect(hwnd, nullptr, false);
      return 0;
    case WM_SETFOCUS:
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, false);
      return 0;
    case BM_CLICK:
      Click(hwnd);
      return 0;
    case WM_GETOBJECT:
      return DefAccessibleFacts(hwnd, AccessibleRole::PushButton, lparam);
    case BM_GETSTATE:
      return (st->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, wparam != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = DWORD(GetWindowLongPtr(hwnd, GWL_STYLE));
      SetWindowLongPtr(hwnd, GWL_STYLE, (style & ~DWORD(0xF)) | (DWORD(wparam) & 0xF));
      if (lparam) InvalidateRect(hwnd, nullptr, false);
      return 0;
    }
    case WM_GETDLGCODE: {
      bool def = (GetWindowLongPtr(hwnd, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
      return DLGC_BUTTON | (def ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, msg, wparam, lparam);
      InvalidateRect(hwnd, nullptr, false);
      return r;
    }
    case WM_PAINT:
      PaintButton(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace win::internal
