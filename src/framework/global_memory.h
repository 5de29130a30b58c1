// Movable global memory, the currency of the clipboard, drag and drop, and blobs.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "framework/handle.h"
#include "framework/scope.h"

namespace qv {

struct GlobalMemoryCloser {
  void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};
using GlobalMemory = UniqueHandle<HGLOBAL, GlobalMemoryCloser>;

// The contents of a block, for as long as this object lives. Empty for a null or invalid handle.
class LockedMemory : Immovable {
 public:
  explicit LockedMemory(HGLOBAL memory);
  ~LockedMemory();

  std::span<std::byte> Bytes() const { return bytes_; }
  // Null when the block is too small to hold a T.
  template <typename T>
  T* As() const {
    return bytes_.size() >= sizeof(T) ? reinterpret_cast<T*>(bytes_.data()) : nullptr;
  }

 private:
  HGLOBAL memory_;
  std::span<std::byte> bytes_;
};

// A zero-filled block. Throws std::bad_alloc.
GlobalMemory AllocateGlobal(std::size_t size);
// A block with the text and a terminator.
GlobalMemory TextToGlobal(std::string_view text);
// The text up to its terminator, or up to the end of the block when there is none.
std::string TextFromGlobal(HGLOBAL memory);

}  // namespace qv
