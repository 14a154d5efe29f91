// The changed parts of a surface: joined when joining costs no pixels, kept apart otherwise,
// and never more than a few, the extra one joining the part that grows least.
#include "win/dirty_parts.h"

#include <gtest/gtest.h>

#include <vector>

namespace win::internal {
namespace {

// Adds rectangles to a DirtyParts and compares the parts it is left with, first for the joining
// rule and then for the limit on their number. Two parts join when their common bounds cover no
// more pixels than the two do separately: {0,0,10,10} and {1,1,11,11} give 121 against 200, while
// the two distant fields give 110 against 60 and stay apart.
std::vector<RECT> Parts(const DirtyParts& d) { return std::vector<RECT>(d.begin(), d.end()); }

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DirtyParts, JoinsOnlyWhatCostsNoExtraPixels) {
  struct Case {
    const char* what;
    std::vector<RECT> added;
    std::vector<RECT> parts;
  } cases[] = {
      {"nothing", {}, {}},
      {"an empty rectangle is no change", {{5, 5, 5, 9}}, {}},
      {"two fields far apart stay two", {{0, 0, 10, 3}, {0, 8, 10, 11}}, {{0, 0, 10, 3}, {0, 8, 10, 11}}},
      {"one inside another", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
      {"side by side", {{0, 0, 10, 5}, {10, 0, 20, 5}}, {{0, 0, 20, 5}}},
      {"largely overlapping", {{0, 0, 10, 10}, {1, 1, 11, 11}}, {{0, 0, 11, 11}}},
      {"a part that bridges two others takes both in",
       {{0, 0, 10, 2}, {0, 4, 10, 6}, {0, 1, 10, 5}},
       {{0, 0, 10, 6}}},
  };
  for (const Case& c : cases) {
    DirtyParts d;
    for (const RECT& r : c.added) d.Add(r);
    const std::vector<RECT> got = Parts(d);
    ASSERT_EQ(got.size(), c.parts.size()) << c.what;
    // Parts are compared by index, so their order counts too.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], c.parts[i])) << c.what;
    EXPECT_EQ(d.IsEmpty(), c.parts.empty()) << c.what;
  }
}

TEST(DirtyParts, BeyondTheLimitTheLeastGrowingPartTakesTheNewOne) {
  DirtyParts d;
  for (int i = 0; i < int(DirtyParts::kMaxParts); ++i) d.Add(RECT{0, i * 100, 10, i * 100 + 10});
  ASSERT_EQ(d.size(), DirtyParts::kMaxParts);
  // Joining the part at 200 gives 10 x 25 = 250 pixels, 150 more than it had; the part at 300
  // would grow by 850. On cost alone the two would stay apart, since 250 exceeds 100 + 100.
  d.Add(RECT{0, 215, 10, 225});  // nearest to the part at 200
  const std::vector<RECT> got = Parts(d);
  ASSERT_EQ(got.size(), DirtyParts::kMaxParts);
  long long covered = 0;
  bool joined = false;
  for (const RECT& r : got) {
    covered += (long long)r.Width() * r.Height();
    joined = joined || Same(r, RECT{0, 200, 10, 225});
  }
  EXPECT_TRUE(joined);
  // Three parts of 100 pixels plus the joined 250, which shows that the others did not grow.
  EXPECT_EQ(covered, 10 * 10 * 3 + 10 * 25);
  d.Clear();
  EXPECT_TRUE(d.IsEmpty());
}

}  // namespace
}  // namespace win::internal
