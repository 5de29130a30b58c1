// Memory that one side of a COM call allocates and the other frees.
#pragma once

#include <algorithm>
#include <new>
#include <string_view>

#include "framework/handle.h"
#include "framework/text.h"

namespace qv {

struct TaskMemoryCloser {
  void operator()(void* memory) const { CoTaskMemFree(memory); }
};
template <typename T>
using TaskMemory = UniqueHandle<T*, TaskMemoryCloser>;

// Throws std::bad_alloc.
template <typename T>
TaskMemory<T> AllocateTaskArray(std::size_t count) {
  TaskMemory<T> array(static_cast<T*>(CoTaskMemAlloc(count * sizeof(T))));
  if (!array) throw std::bad_alloc();
  return array;
}

inline TaskMemory<wchar_t> ToTaskString(std::string_view text) {
  const std::wstring wide = Widen(text);
  TaskMemory<wchar_t> copy = AllocateTaskArray<wchar_t>(wide.size() + 1);
  std::copy_n(wide.c_str(), wide.size() + 1, copy.Get());
  return copy;
}

}  // namespace qv
