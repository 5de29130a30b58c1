/*
 * Allocates, locks and reads movable global blocks: LockedMemory pairs each successful GlobalLock
 * with one unlock, and the text helpers go through it.
 */
#include "framework/global_memory.h"

#include <algorithm>
#include <new>

namespace qv {

LockedMemory::LockedMemory(HGLOBAL memory) : memory_(memory) {
  const std::size_t size = memory ? GlobalSize(memory) : 0;
  if (size == 0) return;
  if (void* data = GlobalLock(memory)) bytes_ = {static_cast<std::byte*>(data), size};
}

LockedMemory::~LockedMemory() {
  // bytes_ is empty when nothing was locked, so a failed lock is not undone.
  if (!bytes_.empty()) GlobalUnlock(memory_);
}

GlobalMemory AllocateGlobal(std::size_t size) {
  GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
  if (!memory) throw std::bad_alloc();
  return memory;
}

GlobalMemory TextToGlobal(std::string_view text) {
  GlobalMemory memory = AllocateGlobal(text.size() + 1);
  // The temporary lock lasts to the end of the statement, past the copy.
  std::copy(text.begin(), text.end(), LockedMemory(memory.Get()).As<char>());
  return memory;
}

std::string TextFromGlobal(HGLOBAL memory) {
  const LockedMemory locked(memory);
  const std::string_view all(locked.As<char>(), locked.Bytes().size());
  return std::string(all.substr(0, all.find('\0')));
}

}  // namespace qv
