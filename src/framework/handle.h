// Sole ownership of a Windows handle.
#pragma once

#include <utility>

#include "framework/platform.h"

namespace qv {

// `Closer` is a function object that frees a non-null `Handle`.
template <typename Handle, typename Closer>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Detach()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    Reset(other.Detach());
    return *this;
  }
  ~UniqueHandle() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }

  // Gives the handle up without freeing it.
  Handle Detach() { return std::exchange(handle_, Handle{}); }
  void Reset(Handle handle = Handle{}) {
    const Handle old = std::exchange(handle_, handle);
    if (old != Handle{}) Closer{}(old);
  }
  // For functions that return a new handle through a pointer.
  Handle* Put() {
    Reset();
    return &handle_;
  }

 private:
  Handle handle_{};
};

struct KernelHandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using KernelHandle = UniqueHandle<HANDLE, KernelHandleCloser>;

// The file functions report failure with a value other than null.
inline KernelHandle AdoptFileHandle(HANDLE file) {
  return KernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

}  // namespace qv
