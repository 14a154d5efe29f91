// Telling the second press of a double click from a new press, for the displays that read a
// mouse (they report it as MouseAction::LeftDoubleClick): soon after the last press, near it.
#pragma once

#include <cstdlib>

namespace win {

class DoubleClickDetector {
 public:
  // The desktop's usual figures: half a second, and a few pixels of wobble.
  static constexpr long kIntervalMs = 500;
  static constexpr int kSlop = 4;

  // A press at (X, Y), TIME_MS on a clock of the caller's; true when it is the second press of
  // a double click. A third quick press starts over, as on the desktop.
  bool Press(long time_ms, int x, int y) {
    const bool second = pending_ && time_ms - last_ms_ >= 0 && time_ms - last_ms_ <= kIntervalMs &&
                        std::abs(x - last_x_) <= kSlop && std::abs(y - last_y_) <= kSlop;
    pending_ = !second;
    last_ms_ = time_ms;
    last_x_ = x;
    last_y_ = y;
    return second;
  }

 private:
  bool pending_ = false;
  long last_ms_ = 0;
  int last_x_ = 0, last_y_ = 0;
};

}  // namespace win
