// A small window built from the window system's classes, shown on X11: for looking at the
// x11 display by hand and for comparing an X screenshot with the surface.
//   x11_demo [--png FILE]   FILE: the client area as the surface holds it, written at start
// Close it with its close box or Alt+F4.
#include <cstdio>
#include <cstring>
#include <string>

#include "display/x11.h"
#include "gdi/palette.h"
#include "win/win.h"

namespace {

win::LRESULT FormProc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  // Destroying the form does not by itself end the message loop in main; the posted quit does, and
  // its 0 becomes the exit code. Alt+F4 and the close box both arrive here as WM_CLOSE.
  if (msg == win::WM_CLOSE) {
    win::DestroyWindow(hwnd);
    win::PostQuitMessage(0);
    return 0;
  }
  return win::DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
  std::string png;
  // Stops one short of the end so that argv[i + 1] is always an argument: with "x11_demo --png"
  // argc is 2, the loop never runs and no picture is written. If the option is repeated, the last
  // FILE wins.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--png") == 0) png = argv[i + 1];
  std::string error;
  auto display = display::X11Display::Open(display::X11Options{}, error);
  if (!display) {
    std::fprintf(stderr, "x11_demo: %s\n", error.c_str());
    return 1;
  }
  // Only a raw pointer is handed over; the display stays owned by main and so outlives the message
  // loop. It is set before the first window is created.
  win::SetDisplay(display.get());
  win::WNDCLASS wc;
  wc.lpfnWndProc = FormProc;
  wc.lpszClassName = "DemoForm";
  wc.background = gdi::GetSysColor(gdi::COLOR_BTNFACE);
  win::RegisterClass(wc);
  const win::HWND form = win::CreateWindowEx(0, "DemoForm", "Coinfold x11 demo",
                                             win::WS_OVERLAPPEDWINDOW, 100, 100, 610, 377, 0,
                                             0, 0, nullptr);
  const gdi::HFONT system = gdi::CreateFont(gdi::FontSpec{"System", -18});
  const gdi::HFONT field = gdi::CreateFont(gdi::FontSpec{"System", -17});
  const gdi::HFONT mono = gdi::CreateFont(gdi::FontSpec{"Courier New", -17, true});
  // Needs the form to exist already, as it becomes the parent of each control. The font goes in
  // while the form is still hidden, so the first painting uses it.
  auto child = [&](const char* cls, const char* text, win::DWORD style, int x, int y, int w,
                   int h, gdi::HFONT font) {
    const win::HWND c = win::CreateWindowEx(0, cls, text, win::WS_CHILD | win::WS_VISIBLE | style,
                                            x, y, w, h, form, 0, 0, nullptr);
    win::SendMessage(c, win::WM_SETFONT, font, 0);
    return c;
  };
  child("STATIC", "Amount", win::SS_RIGHT, 0, 21, 105, 30, system);
  const win::HWND edit = child("EDIT", "1,548.65", win::ES_RIGHT | win::WS_TABSTOP | win::WS_BORDER,
                               125, 23, 185, 30, field);
  child("BUTTON", "Show Properties", win::WS_TABSTOP, 341, 21, 228, 28, system);
  const win::HWND list = child("LISTBOX", "", win::WS_BORDER | win::WS_VSCROLL, 33, 168, 536,
                               153, mono);
  win::SendMessage(list, win::LB_ADDSTRING, 0, win::LPARAM("ColorPositive: clBlack"));
  win::SendMessage(list, win::LB_ADDSTRING, 0, win::LPARAM("Format: #,##0.00;(#,##0.00)"));
  win::ShowWindow(form, win::SW_SHOW);
  win::SetFocus(edit);
  // Paints now, before the message loop runs, so that the surface written to FILE below already
  // holds the finished controls.
  win::UpdateAllWindows();
  if (!png.empty()) {
    const gdi::Surface* s = win::GetWindowSurface(form);
    if (!s || !gdi::WritePng(*s, gdi::Rect{0, 0, s->width, s->height}, png, error)) {
      std::fprintf(stderr, "x11_demo: %s\n", error.c_str());
      return 1;
    }
  }
  win::MSG msg;
  while (win::GetMessage(msg)) {
    // Turns key presses into the WM_CHAR messages that the edit field takes its text from.
    win::TranslateMessage(msg);
    win::DispatchMessage(msg);
  }
  return win::QuitCode();
}
