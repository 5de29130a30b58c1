// A counted pointer to a COM interface, or to any object with AddRef and Release.
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

#include "framework/platform.h"

namespace qv {

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a reference of its own.
  ComPtr(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
  ComPtr(ComPtr&& other) noexcept : object_(other.Detach()) {}
  template <typename U>
  requires std::convertible_to<U*, T*> ComPtr(ComPtr<U> other) : object_(other.Detach()) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  // Takes over a reference that the caller already holds.
  static ComPtr Adopt(T* object) {
    ComPtr pointer;
    pointer.object_ = object;
    return pointer;
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const ComPtr&) const = default;

  // Hands the reference to the caller.
  T* Detach() { return std::exchange(object_, nullptr); }
  void Reset() {
    if (T* old = Detach()) old->Release();
  }

  // For functions that return a new reference through a pointer.
  T** Put() {
    Reset();
    return &object_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

 private:
  T* object_ = nullptr;
};

// Another interface of the object: null when it has none, or when there is no object.
template <typename Interface>
ComPtr<Interface> Query(IUnknown* object, REFIID id = __uuidof(Interface)) {
  void* found = nullptr;
  if (!object || FAILED(object->QueryInterface(id, &found))) return nullptr;
  return ComPtr<Interface>::Adopt(static_cast<Interface*>(found));
}

}  // namespace qv
