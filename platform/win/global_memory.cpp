// Global memory: 16-bit handles to blocks, with an account tests read and injected failures.
#include "win/internal.h"

namespace win {
namespace internal {
namespace {

// Handles look like the selectors they stand for: never 0, never the application's instance
// handle, spaced out so that a stale handle is rarely a live one.
constexpr unsigned kFirstHandle = 0x2006, kHandleStep = 8;
constexpr DWORD kLargestBlock = 16u << 20;  // the most one block may hold

GlobalBlock* FindBlock(HGLOBAL h) {
  auto& blocks = S().blocks;
  auto it = blocks.find(h);
  return it == blocks.end() ? nullptr : &it->second;
}

HGLOBAL FreeHandle() {
  auto& blocks = S().blocks;
  for (unsigned h = kFirstHandle; h <= 0xFFFF; h += kHandleStep)
    if (!blocks.count(HGLOBAL(h))) return HGLOBAL(h);
  return 0;
}

}  // namespace
}  // namespace internal

using namespace internal;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  State& s = S();
  HGLOBAL h = 0;
  if (!s.fail_alloc.Fire() && bytes <= kLargestBlock) h = FreeHandle();
  if (h == 0) {
    ++s.account.failed;
    return 0;
  }
  GlobalBlock& b = s.blocks[h];
  b.bytes.assign(bytes, 0);  // zeroed whether or not GMEM_ZEROINIT asks for it
  b.flags = flags;
  ++s.account.allocated;
  ++s.account.live;
  return h;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  State& s = S();
  if (!FindBlock(h)) return h;
  s.blocks.erase(h);
  ++s.account.freed;
  --s.account.live;
  return 0;
}

void* GlobalLock(HGLOBAL h) {
  GlobalBlock* b = FindBlock(h);
  if (!b || b->bytes.empty()) return nullptr;
  ++b->locks;
  return b->bytes.data();
}

bool GlobalUnlock(HGLOBAL h) {
  GlobalBlock* b = FindBlock(h);
  if (!b || b->locks == 0) return false;
  return --b->locks > 0;
}

DWORD GlobalSize(HGLOBAL h) {
  GlobalBlock* b = FindBlock(h);
  return b ? DWORD(b->bytes.size()) : 0;
}

GlobalAccount GetGlobalAccount() {
  return S().account;
}

void FailGlobalAlloc(int nth) {
  S().fail_alloc.countdown = nth > 0 ? nth : 0;
}
void FailWindowCreation(int nth) {
  S().fail_create.countdown = nth > 0 ? nth : 0;
}

}  // namespace win
