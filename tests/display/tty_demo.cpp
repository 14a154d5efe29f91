// A small window of the window system's classes shown on the terminal: for looking at the tty
// display by hand and for the tty display's end-to-end tests in tmux.
//   tty_demo       Amount and Discount fields (Discount red through WM_CTLCOLOR), a button
//                  that fills the list, one that opens a message box, a blue banner, a list box.
// At the end it prints "Amount=<text>" on standard output (held back while the terminal is in
// use). Close with Alt+F4, F10 or Ctrl+Q.
#include <cstdio>
#include <string>

#include "display/tty.h"
#include "gdi/palette.h"
#include "win/win.h"

namespace {

win::HWND amount = 0, discount = 0, list = 0, banner = 0;
constexpr win::HMENU kFill = 10, kBox = 11;

win::LRESULT FormProc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  switch (msg) {
    case win::WM_CLOSE:
      win::PostQuitMessage(0);
      return 0;
    case win::WM_CTLCOLOR: {
      auto* dc = reinterpret_cast<gdi::DC*>(wp);
      const auto child = win::HWND(lp);
      if (child == discount) dc->SetTextColor(gdi::RGB(255, 0, 0));
      if (child == banner) {
        dc->SetTextColor(gdi::RGB(255, 255, 255));
        dc->SetBkColor(gdi::RGB(0, 0, 255));
        return win::LRESULT(gdi::RGB(0, 0, 255)) + 1;
      }
      return 0;
    }
    case win::WM_COMMAND:
      if (win::HIWORD(wp) == win::BN_CLICKED && win::LOWORD(wp) == kFill) {
        win::SetWindowText(banner, "Amount - Edit1");
        win::SendMessage(list, win::LB_RESETCONTENT, 0, 0);
        const std::string text = win::GetWindowText(amount);
        for (const std::string& item :
             {std::string("   ColorNegative          clRed"),
              std::string("   Format                 #,##0.00;(#,##0.00)"),
              "   Text                   " + text})
          win::SendMessage(list, win::LB_ADDSTRING, 0, win::LPARAM(item.c_str()));
      }
      if (win::HIWORD(wp) == win::BN_CLICKED && win::LOWORD(wp) == kBox)
        win::MessageBox(hwnd, "Something went wrong.", "Demo", win::MB_OK | win::MB_ICONSTOP);
      if (win::HIWORD(wp) == win::EN_CHANGE && win::HWND(lp) == amount) {
        win::SetWindowText(banner, "");
        win::SendMessage(list, win::LB_RESETCONTENT, 0, 0);
      }
      return 0;
    case win::WM_KEYDOWN:
      break;
    default:
      break;
  }
  return win::DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

int main() {
  std::string error;
  auto display = display::TtyDisplay::Open(display::TtyOptions{}, error);
  if (!display) {
    std::fprintf(stderr, "tty_demo: %s\n", error.c_str());
    return 1;
  }
  win::SetDisplay(display.get());
  win::WNDCLASS wc;
  wc.lpfnWndProc = FormProc;
  wc.lpszClassName = "DemoForm";
  wc.background = gdi::GetSysColor(gdi::COLOR_BTNFACE);
  win::RegisterClass(wc);
  const win::HWND form = win::CreateWindowEx(0, "DemoForm", "Coinfold tty demo",
                                             win::WS_OVERLAPPEDWINDOW, 100, 100, 610, 377, 0,
                                             0, 0, nullptr);
  const gdi::HFONT system = gdi::CreateFont(gdi::FontSpec{"System", -18});
  const gdi::HFONT field = gdi::CreateFont(gdi::FontSpec{"System", -17});
  const gdi::HFONT bold = gdi::CreateFont(gdi::FontSpec{"System", -17, true});
  const gdi::HFONT mono = gdi::CreateFont(gdi::FontSpec{"Courier New", -17, true});
  win::SendMessage(form, win::WM_SETFONT, system, 0);
  auto child = [&](const char* cls, const char* text, win::DWORD style, int x, int y, int w,
                   int h, gdi::HFONT font, win::HMENU id) {
    const win::HWND c = win::CreateWindowEx(0, cls, text, win::WS_CHILD | win::WS_VISIBLE | style,
                                            x, y, w, h, form, id, 0, nullptr);
    win::SendMessage(c, win::WM_SETFONT, font, 0);
    return c;
  };
  child("STATIC", "Amount", win::SS_RIGHT, 0, 21, 105, 30, system, 0);
  child("STATIC", "Discount", win::SS_RIGHT, 0, 61, 106, 30, system, 0);
  banner = child("STATIC", "", win::SS_CENTER, 33, 144, 536, 34, bold, 0);
  amount = child("EDIT", "1,548.65", win::ES_RIGHT | win::WS_TABSTOP | win::WS_BORDER, 125, 23,
                 185, 30, field, 1);
  discount = child("EDIT", "(578.32)", win::ES_RIGHT | win::WS_TABSTOP | win::WS_BORDER, 125, 63,
                   185, 30, field, 2);
  child("BUTTON", "Show Properties", win::WS_TABSTOP, 341, 21, 228, 28, system, kFill);
  child("BUTTON", "Message", win::WS_TABSTOP, 341, 61, 228, 28, system, kBox);
  list = child("LISTBOX", "", win::WS_BORDER | win::WS_VSCROLL | win::LBS_NOTIFY, 33, 168, 536,
               153, mono, 3);
  win::ShowWindow(form, win::SW_SHOW);
  win::SetFocus(amount);
  win::MSG msg;
  while (win::GetMessage(msg)) {
    // Tab moves between the two fields, as a form's dialog keys would.
    if (msg.message == win::WM_KEYDOWN && msg.wParam == win::VK_TAB) {
      win::SetFocus(win::GetFocus() == amount ? discount : amount);
      continue;
    }
    win::TranslateMessage(msg);
    win::DispatchMessage(msg);
  }
  std::printf("Amount=%s\n", win::GetWindowText(amount).c_str());
  return win::QuitCode();
}
