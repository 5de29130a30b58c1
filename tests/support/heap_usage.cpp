#include "support/heap_usage.h"

#include <algorithm>
#include <array>
#include <span>

#include "framework/platform.h"

namespace qv {

HeapUsage MeasureHeaps() {
  std::array<HANDLE, 64> heaps{};
  const std::size_t count = GetProcessHeaps(heaps.size(), heaps.data());
  HeapUsage usage;
  for (HANDLE heap : std::span(heaps).first(std::min(count, heaps.size()))) {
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
