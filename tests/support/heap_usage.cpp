#include "support/heap_usage.h"

#include <algorithm>
#include <array>
#include <span>

#include "framework/platform.h"

namespace qv {
namespace {

// With heap checking on, Wine holds back the blocks that were freed last, and they count as used.
// Replacing them with blocks of one size makes them count the same every time.
void DisplaceFreedBlocks(HANDLE heap) {
  constexpr int kHeldBack = 1024;
  for (int i = 0; i < kHeldBack; ++i) HeapFree(heap, 0, HeapAlloc(heap, 0, 1));
}

}  // namespace

HeapUsage MeasureHeaps() {
  std::array<HANDLE, 64> heaps{};
  const std::size_t count = GetProcessHeaps(heaps.size(), heaps.data());
  HeapUsage usage;
  for (HANDLE heap : std::span(heaps).first(std::min(count, heaps.size()))) {
    DisplaceFreedBlocks(heap);
    HeapLock(heap);
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) == 0) continue;
      ++usage.blocks;
      usage.bytes += entry.cbData + entry.cbOverhead;
    }
    HeapUnlock(heap);
  }
  return usage;
}

}  // namespace qv
