// One object that lives for as long as anybody on the thread holds it.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "framework/platform.h"

namespace qv {

// Controls in different apartments get different objects, since neither a database engine's
// objects nor its connections may be used from two threads.
template <typename T>
std::shared_ptr<T> SharedPerThread() {
  static std::mutex mutex;
  static std::map<DWORD, std::weak_ptr<T>> objects;

  const std::scoped_lock lock(mutex);
  std::erase_if(objects, [](const auto& entry) { return entry.second.expired(); });
  std::weak_ptr<T>& entry = objects[GetCurrentThreadId()];
  std::shared_ptr<T> object = entry.lock();
  if (!object) entry = object = std::make_shared<T>();
  return object;
}

}  // namespace qv
