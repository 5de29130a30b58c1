// Late-bound calls to other people's objects: event sinks, ambient properties, embedded controls.
//
//   const DispatchClient field(object);
//   field.Put("Value", 12);
//   field.Call("GetBounds", &first, &last);   // a pointer is passed by reference
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/com/com_ptr.h"
#include "framework/com/dispatch_parameter.h"
#include "framework/com/variant.h"
#include "framework/platform.h"

namespace qv {

// One outgoing argument, of a type that dispatch_parameter.h lists.
class DispatchArgument {
 public:
  template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T>
  explicit DispatchArgument(T value) : held_(detail::Pack(value)) {}
  explicit DispatchArgument(std::string_view text);
  explicit DispatchArgument(IDispatch* object) : held_(detail::Pack(object)) {}
  explicit DispatchArgument(IUnknown* object) : held_(detail::Pack(object)) {}
  explicit DispatchArgument(std::nullptr_t) : DispatchArgument(static_cast<IDispatch*>(nullptr)) {}
  template <class T>
  explicit DispatchArgument(const ComPtr<T>& object) : held_(detail::Pack(object)) {}

  // Passed as it is: neither copied nor cleared.
  explicit DispatchArgument(const VARIANT& value) : passed_(value), passesHeld_(false) {}

  // By reference. The variable has the callee's value after Finish.
  template <class T>
  requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) &&
      (!std::is_const_v<T>)explicit DispatchArgument(T* variable) {
    ReferTo(detail::Pack(*variable), variable, &Store<T>);
  }
  explicit DispatchArgument(std::string* variable);
  explicit DispatchArgument(ComPtr<IDispatch>* variable);
  explicit DispatchArgument(Variant* variable);

  DispatchArgument(const DispatchArgument&) = delete;
  DispatchArgument& operator=(const DispatchArgument&) = delete;
  ~DispatchArgument();

  const VARIANT& Passed() const { return passesHeld_ ? held_ : passed_; }
  void Finish();

 private:
  using StoreFunction = void (*)(VARIANT& value, void* variable);

  template <class T>
  static void Store(VARIANT& value, void* variable) {
    detail::Read({&value}, *static_cast<T*>(variable));
  }
  void ReferTo(VARIANT initial, void* variable, StoreFunction store);

  VARIANT held_{};
  VARIANT passed_{};
  bool passesHeld_ = true;
  void* variable_ = nullptr;
  StoreFunction store_ = nullptr;
};

template <class... Args>
std::array<DispatchArgument, sizeof...(Args)> MakeArguments(const Args&... args) {
  return {DispatchArgument(args)...};
}

// One IDispatch::Invoke with `arguments` in their natural order; for a put the value comes last.
// An exception of the callee is returned as its own code, with its text in `description`. The
// caller finishes the arguments.
HRESULT InvokeDispatch(IDispatch& object, DISPID id, WORD flags,
                       std::span<const DispatchArgument> arguments, Variant* result = nullptr,
                       std::string* description = nullptr);

// A member given by name or by id.
class MemberKey {
 public:
  // NOLINTBEGIN(google-explicit-constructor)
  MemberKey(const char* name) : name_(name) {}
  MemberKey(const std::string& name) : name_(name.c_str()) {}
  MemberKey(DISPID id) : id_(id) {}
  // NOLINTEND(google-explicit-constructor)

  // DISPID_UNKNOWN when the object has no such member.
  DISPID IdIn(IDispatch& object) const;
  std::string Describe() const;

 private:
  const char* name_ = nullptr;
  DISPID id_ = DISPID_UNKNOWN;
};

// Holds an object and calls it. A failure is thrown as ComError with the callee's code and text.
class DispatchClient {
 public:
  DispatchClient() = default;
  explicit DispatchClient(IUnknown* object);  // empty when it has no IDispatch

  explicit operator bool() const { return static_cast<bool>(object_); }
  IDispatch* Object() const { return object_.Get(); }
  bool Has(MemberKey member) const;

  template <class... Args>
  Variant Get(MemberKey member, const Args&... args) const {
    return Send(member, DISPATCH_PROPERTYGET, args...);
  }
  template <class... Args>
  void Put(MemberKey member, const Args&... argsThenValue) const {
    Send(member, DISPATCH_PROPERTYPUT, argsThenValue...);
  }
  template <class... Args>
  void PutRef(MemberKey member, const Args&... argsThenValue) const {
    Send(member, DISPATCH_PROPERTYPUTREF, argsThenValue...);
  }
  template <class... Args>
  Variant Call(MemberKey member, const Args&... args) const {
    return Send(member, DISPATCH_METHOD, args...);
  }

  Variant Invoke(MemberKey member, WORD flags, std::span<DispatchArgument> arguments) const;

 private:
  template <class... Args>
  Variant Send(MemberKey member, WORD flags, const Args&... args) const {
    auto arguments = MakeArguments(args...);
    return Invoke(member, flags, arguments);
  }

  ComPtr<IDispatch> object_;
};

}  // namespace qv
