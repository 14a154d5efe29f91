/*
 * Keeps a virtual screen in memory: it tracks top-level windows, logs what was presented and plays
 * back queued input. Present() stores no pixels; ComposeScreen() fetches each window's current
 * surface when a picture is wanted and paints the windows in the order they became known, later
 * ones over earlier ones.
 */
#include "display/offscreen.h"

#include <algorithm>

#include "gdi/palette.h"

namespace display {

OffscreenDisplay::OffscreenDisplay(int width, int height, int pixels_per_inch)
    : width_(width), height_(height), ppi_(pixels_per_inch) {}

// May be called repeatedly for one window; it is added once and keeps its place in the painting
// order.
void OffscreenDisplay::TopLevelChanged(win::HWND top_level) {
  if (std::find(windows_.begin(), windows_.end(), top_level) == windows_.end())
    windows_.push_back(top_level);
}

void OffscreenDisplay::TopLevelDestroyed(win::HWND top_level) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), top_level), windows_.end());
}

void OffscreenDisplay::Present(win::HWND top_level, const gdi::Surface&, const win::RECT& dirty) {
  // The oldest entry makes room for the new one, so call 4097 drops the first.
  if (presented_.size() == kPresentLogLimit) presented_.pop_front();
  presented_.push_back({top_level, dirty});
}

// Never blocks, whatever the timeout. The entry leaves the queue before it runs, so the callback
// may queue more input.
bool OffscreenDisplay::WaitInput(int) {
  if (pending_.empty()) return false;
  auto deliver = std::move(pending_.front());
  pending_.pop_front();
  deliver();
  return true;
}

gdi::Surface OffscreenDisplay::ComposeScreen() const {
  gdi::Surface screen;
  screen.Resize(width_, height_);
  gdi::Rect all{0, 0, width_, height_};
  gdi::DC dc(screen, {0, 0}, all);
  dc.FillRect(all, gdi::GetSysColor(gdi::COLOR_BACKGROUND));
  for (win::HWND hwnd : windows_) {
    if (!win::IsWindowVisible(hwnd)) continue;
    const gdi::Surface* client = win::GetWindowSurface(hwnd);
    if (!client) continue;
    win::RECT outer = win::GetWindowRect(hwnd);
    win::POINT origin = win::ClientToScreen(hwnd, {0, 0});
    dc.FillRect(outer, gdi::GetSysColor(gdi::COLOR_ACTIVEBORDER));
    dc.FrameRect(outer, gdi::GetSysColor(gdi::COLOR_WINDOWFRAME));
    // There is a caption only if the client area starts more than one pixel below the top edge.
    // The side border's width serves as the top margin: a window at (100, 50) with its client
    // origin at (104, 74) and width 200 gets the bar 104, 54, 304, 73.
    if (origin.y > outer.top + 1) {
      bool active = win::GetActiveWindow() == hwnd;
      win::RECT bar{origin.x, outer.top + (origin.x - outer.left), origin.x + client->width,
                    origin.y - 1};
      dc.FillRect(bar,
                  gdi::GetSysColor(active ? gdi::COLOR_ACTIVECAPTION : gdi::COLOR_INACTIVECAPTION));
      // A copy, so the clip and text settings do not carry over to the windows drawn next.
      gdi::DC text = dc;
      text.SetBkMode(gdi::BkMode::Transparent);
      text.SetTextColor(
          gdi::GetSysColor(active ? gdi::COLOR_CAPTIONTEXT : gdi::COLOR_INACTIVECAPTIONTEXT));
      text.IntersectClip(bar);
      text.DrawText(win::GetWindowTextDirect(hwnd), bar,
                    gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    }
    // Pixels are written directly, past the DC's clipping, so each is checked against the screen:
    // with origin.x at -5, columns 0 to 4 are skipped and column 5 lands at 0.
    for (int y = 0; y < client->height; ++y) {
      int sy = origin.y + y;
      if (sy < 0 || sy >= height_) continue;
      for (int x = 0; x < client->width; ++x) {
        int sx = origin.x + x;
        if (sx < 0 || sx >= width_) continue;
        screen.pixels[size_t(sy) * size_t(width_) + size_t(sx)] =
            client->pixels[size_t(y) * size_t(client->width) + size_t(x)];
      }
    }
  }
  return screen;
}

}  // namespace display
