// Guards that put state back when a scope ends, however it ends.
#pragma once

#include <type_traits>
#include <utility>

namespace qv {

// A base for types whose identity matters: windows, guards, owners of registrations.
class Immovable {
 public:
  Immovable(const Immovable&) = delete;
  Immovable& operator=(const Immovable&) = delete;

 protected:
  Immovable() = default;
  ~Immovable() = default;
};

// Runs a function when the scope ends. The function must not throw.
template <typename Function>
class [[nodiscard]] ScopeExit : Immovable {
 public:
  explicit ScopeExit(Function function) : function_(std::move(function)) {}
  ~ScopeExit() {
    if (armed_) function_();
  }

  void Dismiss() { armed_ = false; }

 private:
  Function function_;
  bool armed_ = true;
};

// Gives a variable another value until the scope ends.
template <typename T>
class [[nodiscard]] ScopedValue : Immovable {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ~ScopedValue() { variable_ = std::move(saved_); }

 private:
  T& variable_;
  T saved_;
};

}  // namespace qv
