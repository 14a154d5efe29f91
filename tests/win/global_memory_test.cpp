// Global memory: blocks, the account, injected failures and bad handles.
#include "win_test_support.h"

namespace {

using namespace win;

// Allocates, locks and frees global blocks and compares the results with the counters from
// GetGlobalAccount. That call returns a snapshot, so a test fetches it again after each change.
// The exact counts rely on every test starting from an empty account.
class GlobalMemory : public wintest::WinTest {};

TEST_F(GlobalMemory, AccountFollowsAllocationsAndFrees) {
  HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 256);
  HGLOBAL b = GlobalAlloc(GMEM_FIXED, 10);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(a, kApplicationInstance);
  EXPECT_EQ(GlobalSize(a), 256u);
  auto* p = static_cast<unsigned char*>(GlobalLock(a));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[255], 0);
  EXPECT_FALSE(GlobalUnlock(a)) << "the last unlock leaves it unlocked";
  GlobalAccount acc = GetGlobalAccount();
  EXPECT_EQ(acc.live, 2);
  EXPECT_EQ(acc.allocated, 2);
  EXPECT_EQ(GlobalFree(a), 0);
  EXPECT_EQ(GlobalFree(a), a) << "a second free fails and returns the handle";
  EXPECT_EQ(GlobalFree(0), 0) << "handle 0 is no block: nothing to do";
  EXPECT_EQ(GlobalFree(kApplicationInstance), kApplicationInstance);
  acc = GetGlobalAccount();
  EXPECT_EQ(acc.live, 1);
  // Four calls to GlobalFree add one to freed: the repeated handle, 0 and the instance handle do
  // not count.
  EXPECT_EQ(acc.freed, 1);
  EXPECT_EQ(GlobalLock(a), nullptr);
  EXPECT_EQ(GlobalSize(a), 0u);
}

TEST_F(GlobalMemory, InjectedFailureHitsTheNthAllocationAndIsCounted) {
  // The count starts here: the first allocation succeeds, the second fails and the third succeeds
  // again.
  FailGlobalAlloc(2);
  EXPECT_NE(GlobalAlloc(GMEM_MOVEABLE, 16), 0);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), 0);
  EXPECT_NE(GlobalAlloc(GMEM_MOVEABLE, 16), 0);
  GlobalAccount acc = GetGlobalAccount();
  EXPECT_EQ(acc.failed, 1);
  // Three requests were made, but allocated counts only those that succeeded.
  EXPECT_EQ(acc.allocated, 2);
  EXPECT_EQ(acc.live, 2);
  FailGlobalAlloc(1);
  FailGlobalAlloc(0);  // turned off again
  EXPECT_NE(GlobalAlloc(GMEM_MOVEABLE, 16), 0);
}

TEST_F(GlobalMemory, AnImpossibleSizeFailsCleanly) {
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0);
  EXPECT_EQ(GetGlobalAccount().failed, 1);
  EXPECT_EQ(GetGlobalAccount().live, 0);
}

TEST_F(GlobalMemory, ResetClearsTheAccount) {
  GlobalAlloc(GMEM_MOVEABLE, 4);
  // The block is deliberately still live, so the reset itself must bring live from 1 to 0.
  ResetWindowSystem();
  EXPECT_EQ(GetGlobalAccount().live, 0);
  EXPECT_EQ(GetGlobalAccount().allocated, 0);
}

}  // namespace
