// The offscreen display: a virtual screen in memory, for scripted runs and tests. It keeps what
// the window system presents, composes a picture of the whole screen on request (frames and
// captions drawn here, as a window manager would), holds the clipboard in memory, and has no
// input of its own beyond what a test queues: WaitInput returns false once that is used up.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "win/win.h"

namespace display {

class OffscreenDisplay : public win::Display {
 public:
  static constexpr int kDefaultWidth = 640, kDefaultHeight = 480, kDefaultPpi = 120;

  OffscreenDisplay(int width = kDefaultWidth, int height = kDefaultHeight,
                   int pixels_per_inch = kDefaultPpi);

  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  int PixelsPerInch() const override { return ppi_; }
  void TopLevelChanged(win::HWND top_level) override;
  void TopLevelDestroyed(win::HWND top_level) override;
  void Present(win::HWND top_level, const gdi::Surface& surface, const win::RECT& dirty) override;
  bool WaitInput(int timeout_ms) override;
  void SetClipboard(const std::string& cp1252) override { clipboard_ = cp1252; }
  std::string GetClipboard() override { return clipboard_; }

  // Input a test wants delivered when the loop next waits (each call one piece of input).
  void QueueInput(std::function<void()> deliver) { pending_.push_back(std::move(deliver)); }

  // The latest Present calls, oldest first, for checks of what was repainted: at most
  // kPresentLogLimit, so that a long run does not grow with every frame it draws.
  static constexpr std::size_t kPresentLogLimit = 4096;
  struct Presented {
    win::HWND top_level;
    win::RECT dirty;
  };
  const std::deque<Presented>& PresentLog() const { return presented_; }
  void ClearPresentLog() { presented_.clear(); }

  // The whole virtual screen: a desktop with the visible top-level windows, each with its frame
  // and caption around the client pixels the window system drew.
  gdi::Surface ComposeScreen() const;

 private:
  int width_, height_, ppi_;
  std::string clipboard_;
  std::deque<std::function<void()>> pending_;
  std::deque<Presented> presented_;
  std::vector<win::HWND> windows_;  // known top levels, in the order they appeared
};

}  // namespace display
