#include "framework/memory_reserve.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace qv {
namespace {

// Well below the size at which the heap would hand a block back to the system rather than keep it
// for the next allocation.
constexpr std::size_t kReserveBytes = std::size_t{256} << 10;

std::atomic<void*> reserve{nullptr};

// Called by operator new when an allocation fails. The reserve is not for whatever asked, which
// would only use it up: it is for the exception, and for what its handlers undo and tell.
void GiveBackReserve() {
  std::free(reserve.exchange(nullptr));
  throw std::bad_alloc();
}

[[maybe_unused]] const bool installed = [] {
  RenewMemoryReserve();
  std::set_new_handler(GiveBackReserve);
  return true;
}();

}  // namespace

void RenewMemoryReserve() noexcept {
  if (reserve.load() != nullptr) return;
  void* fresh = std::malloc(kReserveBytes);
  void* none = nullptr;
  if (fresh != nullptr && !reserve.compare_exchange_strong(none, fresh)) std::free(fresh);
}

}  // namespace qv
