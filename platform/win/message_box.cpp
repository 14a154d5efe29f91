// MessageBox: a modal "#32770" window with an icon, the text and its buttons, running its own
// message loop until it is dismissed. Its owner is disabled meanwhile.
#include <algorithm>

#include "win/control_paint.h"

namespace win::internal {

namespace {

constexpr int kMargin = 16, kIconSize = 32, kButtonGap = 12;

// One open box: lives on MessageBox's stack, so it outlasts the window in every case.
struct BoxRun {
  std::string text;
  UINT type = 0;
  bool has_cancel = false;
  bool done = false;
  int result = IDOK;
  RECT icon, text_rect;
};

struct BoxState : ClassData {
  BoxRun* run = nullptr;
};

BoxRun* RunOf(HWND box) {
  BoxState* st = GetClassData<BoxState>(box);
  return st ? st->run : nullptr;
}

void Finish(HWND box, int result) {
  if (BoxRun* run = RunOf(box); run && !run->done) {
    run->done = true;
    run->result = result;
  }
}

bool HasIcon(UINT type) {
  return (type & 0xF0) != 0;
}

// The stop sign: a red disc with a white cross; the information sign: a blue disc with an "i".
void DrawIcon(gdi::DC& dc, const RECT& r, UINT type) {
  bool stop = (type & 0xF0) == MB_ICONSTOP;
  COLORREF disc = stop ? gdi::RGB(255, 0, 0) : gdi::RGB(0, 0, 255);
  COLORREF white = gdi::RGB(255, 255, 255), black = gdi::RGB(0, 0, 0);
  int cx2 = r.left * 2 + r.Width() - 1, cy2 = r.top * 2 + r.Height() - 1;  // doubled centre
  int rad = r.Width() - 1;                                                 // doubled radius
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      int dx = 2 * x - cx2, dy = 2 * y - cy2;
      int d2 = dx * dx + dy * dy;
      if (d2 <= rad * rad) dc.SetPixel(x, y, d2 > (rad - 3) * (rad - 3) ? black : disc);
    }
  if (stop) {
    for (int t = -2; t <= 2; ++t) {
      dc.Line(r.left + 9 + t, r.top + 9, r.right - 9 + t, r.bottom - 9, white);
      dc.Line(r.right - 10 + t, r.top + 9, r.left + 8 + t, r.bottom - 9, white);
    }
  } else {
    dc.FillRect({r.left + 14, r.top + 7, r.left + 18, r.top + 11}, white);
    dc.FillRect({r.left + 14, r.top + 13, r.left + 18, r.bottom - 7}, white);
  }
}

void PaintBox(HWND box) {
  PAINTSTRUCT ps;
  gdi::DC* dc = BeginPaint(box, ps);
  BoxRun* run = RunOf(box);
  if (!dc || !run) return EndPaint(box, ps);
  dc->FillRect(GetClientRect(box), gdi::GetSysColor(gdi::COLOR_BTNFACE));
  if (HasIcon(run->type)) DrawIcon(*dc, run->icon, run->type);
  dc->SetBkMode(gdi::BkMode::Transparent);
  dc->SetTextColor(gdi::GetSysColor(gdi::COLOR_WINDOWTEXT));
  int lh = dc->GetTextMetrics().height, y = run->text_rect.top;
  for (std::string_view line : SplitLines(run->text)) {
    dc->TextOut(run->text_rect.left, y, line);
    y += lh;
  }
  EndPaint(box, ps);
}

HWND ButtonAfter(HWND box, HWND from) {
  HWND next = GetWindow(from, GW_HWNDNEXT);
  return next ? next : GetWindow(box, GW_CHILD);
}

// ---- The parts of MessageBox ------------------------------------------------------------

// Where everything goes, from the system font: icon and text side by side, the buttons centred
// below. Sets RUN's icon and text rectangles.
struct BoxLayout {
  int client_w = 0, client_h = 0;
  int button_x = 0, button_y = 0, button_w = 0, button_h = 0;
};

BoxLayout LayOut(BoxRun& run) {
  const HFONT font = 0;
  const int lh = gdi::GetTextMetrics(font).height;
  int text_w = 0, lines = 0;
  for (std::string_view line : SplitLines(run.text)) {
    text_w = std::max(text_w, gdi::GetTextExtent(font, line).cx);
    ++lines;
  }
  const int text_h = lines * lh;
  const bool icon = HasIcon(run.type);
  const int content_h = std::max(text_h, icon ? kIconSize : 0);
  const int text_x = kMargin + (icon ? kIconSize + kMargin : 0);
  run.icon = {kMargin, kMargin + (content_h - kIconSize) / 2, kMargin + kIconSize,
              kMargin + (content_h - kIconSize) / 2 + kIconSize};
  run.text_rect = {text_x, kMargin + (content_h - text_h) / 2, text_x + text_w,
                   kMargin + (content_h - text_h) / 2 + text_h};

  BoxLayout l;
  l.button_w = std::max(75 * lh / 16, gdi::GetTextExtent(font, "Cancel").cx + 2 * kMargin);
  l.button_h = lh + 10;
  const int nbuttons = run.has_cancel ? 2 : 1;
  const int buttons_w = nbuttons * l.button_w + (nbuttons - 1) * kButtonGap;
  l.client_w = std::max(text_x + text_w + kMargin, buttons_w + 2 * kMargin);
  l.client_h = kMargin + content_h + kMargin + l.button_h + kButtonGap;
  l.button_x = (l.client_w - buttons_w) / 2;
  l.button_y = l.client_h - kButtonGap - l.button_h;
  return l;
}

// The box window, centred over OWNER_TOP (or the screen), with its buttons. Returns the box
// (0 when it cannot be created) and its OK button in OK.
HWND CreateBox(BoxRun& run, const BoxLayout& l, const std::string& title, HWND owner_top,
               HWND& ok) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD ex = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
  RECT outer{0, 0, l.client_w, l.client_h};
  AdjustWindowRectEx(outer, style, false, ex);
  const RECT around = owner_top ? GetWindowRect(owner_top)
                                : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN),
                                       GetSystemMetrics(SM_CYSCREEN)};
  const int x = around.left + (around.Width() - outer.Width()) / 2;
  const int y = around.top + (around.Height() - outer.Height()) / 2;

  HWND box = CreateWindowEx(ex, "#32770", title.c_str(), style, x, y, outer.Width(),
                            outer.Height(), owner_top, 0, 0, &run);
  ok = 0;
  if (!box) return 0;
  ok = CreateWindowEx(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                      l.button_x, l.button_y, l.button_w, l.button_h, box, HMENU(IDOK), 0,
                      nullptr);
  if (run.has_cancel)
    CreateWindowEx(0, "BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                   l.button_x + l.button_w + kButtonGap, l.button_y, l.button_w, l.button_h, box,
                   HMENU(IDCANCEL), 0, nullptr);
  return box;
}

// Return, Escape and Tab typed into the box; false for any other message.
bool HandleBoxKey(HWND box, const BoxRun& run, const MSG& m) {
  if (m.message != WM_KEYDOWN || GetTopLevel(m.hwnd) != box) return false;
  HWND f = GetFocus();
  const bool on_button = f && GetParent(f) == box;
  switch (m.wParam) {
    case VK_RETURN:
      Finish(box, on_button ? int(GetWindowLongPtr(f, GWL_ID)) : IDOK);
      return true;
    case VK_ESCAPE:
      Finish(box, run.has_cancel ? IDCANCEL : IDOK);
      return true;
    case VK_TAB:
      if (on_button) SetFocus(ButtonAfter(box, f));
      return true;
    default:
      return false;
  }
}

// The box's own message loop, until it is dismissed or destroyed, or the program quits.
void RunModalLoop(HWND box, const BoxRun& run) {
  while (IsWindow(box) && !run.done) {
    MSG m;
    if (!GetMessage(m)) {
      PostQuitMessage(int(m.wParam));  // the outer loop ends too
      return;
    }
    if (HandleBoxKey(box, run, m)) continue;
    TranslateMessage(m);
    DispatchMessage(m);
  }
}

}  // namespace

LRESULT MessageBoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lparam);
      if (BoxState* st = GetClassData<BoxState>(hwnd))
        st->run = static_cast<BoxRun*>(cs ? cs->lpCreateParams : nullptr);
      return DefWindowProc(hwnd, msg, wparam, lparam);
    }
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED) Finish(hwnd, LOWORD(wparam));
      return 0;
    case WM_CLOSE:
      if (BoxRun* run = RunOf(hwnd)) Finish(hwnd, run->has_cancel ? IDCANCEL : IDOK);
      return 0;
    case WM_PAINT:
      PaintBox(hwnd);
      return 0;
    case WM_GETOBJECT: {
      // Named by its caption; its text, which it draws itself, is what it says.
      const LRESULT r = DefAccessibleFacts(hwnd, AccessibleRole::Alert, lparam);
      if (BoxRun* run = RunOf(hwnd); run && r)
        reinterpret_cast<AccessibleFacts*>(lparam)->description = run->text;
      return r;
    }
    default:
      return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace win::internal

namespace win {

using namespace internal;

void SetMessageBoxObserver(
    std::function<void(const std::string& caption, const std::string& text)> observer) {
  S().box_observer = std::move(observer);
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  std::string body = text ? text : "", title = caption ? caption : "";
  if (auto obs = S().box_observer) obs(title, body);

  BoxRun run;
  run.text = body;
  run.type = type;
  run.has_cancel = (type & 0xF) == MB_OKCANCEL;
  run.result = run.has_cancel ? IDCANCEL : IDOK;
  const BoxLayout layout = LayOut(run);

  HWND owner_top = GetTopLevel(owner);
  if (!owner_top) owner_top = GetActiveWindow();
  HWND ok = 0;
  HWND box = CreateBox(run, layout, title, owner_top, ok);
  if (!box) return 0;

  // The owner is disabled while the box is up; then it and the focus are given back.
  HWND saved_focus = GetFocus();
  bool disabled_owner = owner_top && IsWindowEnabled(owner_top);
  if (disabled_owner) EnableWindow(owner_top, false);
  ShowWindow(box, SW_SHOW);
  SetFocus(ok ? ok : box);

  RunModalLoop(box, run);

  if (disabled_owner && IsWindow(owner_top)) EnableWindow(owner_top, true);
  if (IsWindow(box)) DestroyWindow(box);
  if (saved_focus && IsWindow(saved_focus) && GetFocus() != saved_focus) SetFocus(saved_focus);
  return run.result;
}

}  // namespace win
