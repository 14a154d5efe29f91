// A test fixture for the window system: an offscreen display, and a window class whose
// procedure records every message it gets and lets a test react to chosen ones.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "display/offscreen.h"
#include "win/win.h"

namespace wintest {

struct Received {
  win::HWND hwnd;
  win::UINT msg;
  win::WPARAM wparam;
  win::LPARAM lparam;
};

// What the recording class saw, and optional reactions (returning the message's result).
struct Recorder {
  std::vector<Received> log;
  std::map<win::UINT, std::function<win::LRESULT(win::HWND, win::WPARAM, win::LPARAM)>> on;
  // WM_COMMAND notifications as (control id, code).
  std::vector<std::pair<int, int>> commands;
};
Recorder& Rec();

inline win::LRESULT RecordingProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
  Rec().log.push_back({h, m, w, l});
  if (m == win::WM_COMMAND) Rec().commands.emplace_back(win::LOWORD(w), win::HIWORD(w));
  auto it = Rec().on.find(m);
  if (it != Rec().on.end()) return it->second(h, w, l);
  return win::DefWindowProc(h, m, w, l);
}

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetWindowSystem();
    Rec() = Recorder{};
    win::SetDisplay(&display_);
    win::WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.background = 0xC0C0C0;
    wc.lpszClassName = "Recorder";
    win::RegisterClass(wc);
  }
  void TearDown() override { win::ResetWindowSystem(); }

  // A visible top-level window of the recording class with a client area of about W x H.
  win::HWND MakeForm(int w = 300, int h = 200) {
    return win::CreateWindowEx(0, "Recorder", "Form", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE,
                               10, 10, w, h, 0, 0, 0, nullptr);
  }
  win::HWND MakeChild(win::HWND parent, const char* cls, const char* text, win::DWORD style, int x,
                      int y, int w, int h, int id = 1) {
    return win::CreateWindowEx(0, cls, text, win::WS_CHILD | win::WS_VISIBLE | style, x, y, w, h,
                               parent, win::HMENU(id), 0, nullptr);
  }
  // Handles every queued message and input, then paints, as the loop does before it waits.
  void Pump() {
    win::MSG m;
    while (win::PeekMessage(m, win::PM_REMOVE)) {
      if (m.message == win::WM_QUIT) break;
      win::TranslateMessage(m);
      win::DispatchMessage(m);
    }
    win::UpdateAllWindows();
  }
  // One keystroke as the keyboard gives it: down (typing CH), up; then handled.
  void Key(win::UINT vk, win::UINT mods = 0, unsigned char ch = 0) {
    win::InputKeyDown(vk, mods, ch);
    win::InputKeyUp(vk, mods);
    Pump();
  }
  void Type(const std::string& s) {
    for (char c : s) {
      unsigned char u = static_cast<unsigned char>(c);
      win::UINT vk = (u >= 'a' && u <= 'z') ? win::UINT(u - 32) : win::UINT(u);
      Key(vk, 0, u);
    }
  }
  std::vector<win::UINT> MessagesOf(win::HWND h) const {
    std::vector<win::UINT> out;
    for (const auto& r : Rec().log)
      if (r.hwnd == h) out.push_back(r.msg);
    return out;
  }

  display::OffscreenDisplay display_;
};

}  // namespace wintest
