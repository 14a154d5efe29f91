#include "win/dirty_parts.h"

namespace win::internal {
namespace {

long long Area(const RECT& r) { return r.IsEmpty() ? 0 : (long long)r.Width() * r.Height(); }

}  // namespace

void DirtyParts::Remove(std::size_t i) {
  for (std::size_t j = i + 1; j < count_; ++j) parts_[j - 1] = parts_[j];
  --count_;
}

void DirtyParts::Add(const RECT& added) {
  if (added.IsEmpty()) return;
  RECT r = added;
  // Each join removes a part and may let the grown rectangle take in another, so look again.
  for (std::size_t i = 0; i < count_;) {
    const RECT joined = gdi::Union(parts_[i], r);
    if (Area(joined) <= Area(parts_[i]) + Area(r)) {
      r = joined;
      Remove(i);
      i = 0;
    } else {
      ++i;
    }
  }
  if (count_ == kMaxParts) {
    std::size_t best = 0;
    long long best_growth = -1;
    for (std::size_t i = 0; i < count_; ++i) {
      const long long growth = Area(gdi::Union(parts_[i], r)) - Area(parts_[i]);
      if (best_growth < 0 || growth < best_growth) {
        best = i;
        best_growth = growth;
      }
    }
    r = gdi::Union(parts_[best], r);
    Remove(best);
    return Add(r);  // the grown part may now take in others
  }
  parts_[count_++] = r;
}

}  // namespace win::internal
