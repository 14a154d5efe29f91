// What the window system gets from outside: the display (screen, clipboard), the profile and
// the frame metrics of top-level windows.
#include <cstdio>

#include "win/internal.h"

namespace win {
namespace internal {
namespace {

// Without a display the screen is the offscreen platform's default one.
constexpr int kDefaultScreenWidth = 640, kDefaultScreenHeight = 480, kDefaultPpi = 120;

}  // namespace
}  // namespace internal

using namespace internal;

void SetDisplay(Display* display) {
  S().display = display;
}
Display* GetDisplay() {
  return S().display;
}

int GetSystemMetrics(int index) {
  Display* d = S().display;
  switch (index) {
    case SM_CXSCREEN:
      return d ? d->ScreenWidth() : kDefaultScreenWidth;
    case SM_CYSCREEN:
      return d ? d->ScreenHeight() : kDefaultScreenHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 4;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CYCAPTION:
      return 20;
    default:
      return 0;
  }
}

int GetScreenPixelsPerInch() {
  Display* d = S().display;
  return d ? d->PixelsPerInch() : kDefaultPpi;
}

bool AdjustWindowRectEx(RECT& r, DWORD style, bool, DWORD ex_style) {
  if (style & WS_CHILD) return true;
  Window probe;
  probe.style = style;
  probe.ex_style = ex_style;
  RECT in = FrameInsets(probe);
  r = {r.left - in.left, r.top - in.top, r.right + in.right, r.bottom + in.bottom};
  return true;
}

void SetProfilePath(const std::string& path) {
  State& s = S();
  s.profile_path = path;
  s.profile_loaded = false;
  s.profile.reset();
}

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& default_value) {
  State& s = S();
  if (s.profile_path.empty()) return default_value;
  if (!s.profile_loaded) {
    s.profile_loaded = true;
    std::string error;
    rtl::Profile profile;
    if (rtl::Profile::Load(s.profile_path, profile, error))
      s.profile = std::move(profile);
    else  // an unreadable profile is reported once and read as empty
      std::fprintf(stderr, "%s\n", error.c_str());
  }
  if (!s.profile) return default_value;
  auto v = s.profile->Get(section, key);
  return v ? *v : default_value;
}

bool SetClipboardText(const std::string& text) {
  State& s = S();
  if (s.display)
    s.display->SetClipboard(text);
  else
    s.clipboard = text;
  return true;
}

std::string GetClipboardText() {
  State& s = S();
  return s.display ? s.display->GetClipboard() : s.clipboard;
}

bool HasClipboardText() {
  return !GetClipboardText().empty();
}

bool GetPasteText(HWND hwnd, std::string& text) {
  State& s = S();
  PendingPaste& paste = s.paste;
  if (paste.arrived && paste.hwnd == hwnd) {  // the WM_PASTE of text that was fetched
    text = std::move(*paste.arrived);
    paste.arrived.reset();
    return true;
  }
  ++paste.number;  // whatever is still being fetched for an earlier paste is not wanted now
  paste.hwnd = hwnd;
  paste.waiting = false;
  paste.arrived.reset();
  if (!s.display) {
    text = s.clipboard;
    return true;
  }
  if (s.display->RequestPaste(text)) return true;
  S().paste.waiting = true;
  return false;
}

}  // namespace win
