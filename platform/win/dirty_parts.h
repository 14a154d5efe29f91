// The changed parts of a top-level window's surface since it was last presented: a few
// rectangles rather than one bounding box, so that two fields far apart (a keystroke's field
// and the total it changes) go to the display as two small parts, not the block between them.
#pragma once

#include <cstddef>

#include "win/win.h"

namespace win::internal {

class DirtyParts {
 public:
  static constexpr std::size_t kMaxParts = 4;

  // Adds R. A part that would cost no more pixels joined with R than apart from it (it holds,
  // touches or largely overlaps R) takes R in; beyond kMaxParts, R joins the part that grows
  // least by it.
  void Add(const RECT& r);
  void Clear() { count_ = 0; }
  bool IsEmpty() const { return count_ == 0; }
  const RECT* begin() const { return parts_; }
  const RECT* end() const { return parts_ + count_; }
  std::size_t size() const { return count_; }

 private:
  void Remove(std::size_t i);

  RECT parts_[kMaxParts];
  std::size_t count_ = 0;
};

}  // namespace win::internal
