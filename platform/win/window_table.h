// The window records by handle. Handles are handed out in rising order and never reused, so a
// record's place is its handle's distance from the first one: a lookup is one index, where a
// search tree took a dozen dependent loads (and a keystroke makes hundreds of lookups).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "win/win.h"

namespace win::internal {

struct Window;

class WindowTable {
 public:
  static constexpr HWND kFirstHandle = 0x100;

  // The handle the next Insert is to use.
  HWND NextHandle() const { return HWND(kFirstHandle + slots_.size()); }
  // Takes the record of the window with handle NextHandle().
  void Insert(std::unique_ptr<Window> w);
  Window* Find(HWND hwnd) const {
    const std::size_t i = std::size_t(hwnd) - kFirstHandle;  // below the first: wraps, misses
    return i < slots_.size() ? slots_[i].get() : nullptr;
  }
  void Erase(HWND hwnd);
  // Every record, in the order of their handles.
  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& w : slots_)
      if (w) f(*w);
  }

 private:
  // One pointer's worth per window ever created; a handle's slot stays empty once freed.
  std::vector<std::unique_ptr<Window>> slots_;
};

}  // namespace win::internal
