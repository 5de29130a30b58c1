// How much of its heaps this process is using, the libraries that it has loaded included.
#pragma once

#include <cstddef>

namespace qv {

struct HeapUsage {
  std::size_t blocks = 0;
  std::size_t bytes = 0;  // With the heap's own overhead.
};

HeapUsage MeasureHeaps();

}  // namespace qv
