// How the C++ types in a dispatch handler's signature meet a caller's VARIANTs.
//
//   bool, short, int, long, float, double   VT_BOOL, VT_I2, VT_I4, VT_I4, VT_R4, VT_R8
//   DWORD, OLE_COLOR                        VT_I4, all 32 bits, whichever sign the caller gave them
//   an enumeration                          VT_I2 when that is its size, else VT_I4
//   std::string (any form), string_view     VT_BSTR, in the system code page
//   IDispatch*, any other interface*        an object, or null; results are ComPtr
//   const VARIANT&                          the caller's value, neither copied nor converted
//   std::optional<T>                        an argument that may be left out
//   T& (numbers, bool, string)              by reference; written back when the handler returns
//
// A Variant result passes to the caller. A plain VARIANT result is copied bit for bit and never
// cleared, for values that own nothing.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/com/com_error.h"
#include "framework/com/com_ptr.h"
#include "framework/com/variant.h"
#include "framework/platform.h"

namespace qv {

// A parameter as a type library declares it.
struct ParameterType {
  VARTYPE type = VT_EMPTY;  // with VT_BYREF where it applies
  bool optional = false;

  bool operator==(const ParameterType&) const = default;
};

namespace detail {

// One argument of a call. `value` is null when the caller left it out.
struct CallArgument {
  VARIANT* value = nullptr;
  UINT position = 0;  // in the caller's array, for its error report
};

// Thrown when an argument cannot be used; the caller gets the code and the position.
struct BadArgument : ComError {
  BadArgument(HRESULT code, UINT position) : ComError(code), position(position) {}
  UINT position;
};

void Read(const CallArgument& argument, bool& value);
void Read(const CallArgument& argument, short& value);
void Read(const CallArgument& argument, int& value);
void Read(const CallArgument& argument, long& value);
void Read(const CallArgument& argument, DWORD& value);
void Read(const CallArgument& argument, float& value);
void Read(const CallArgument& argument, double& value);
void Read(const CallArgument& argument, std::string& value);
// The result carries a reference.
IUnknown* ReadObject(const CallArgument& argument, REFIID iid);
const VARIANT& ReadUntouched(const CallArgument& argument);

// Each result owns what it holds.
VARIANT Pack(bool value);
VARIANT Pack(short value);
VARIANT Pack(int value);
VARIANT Pack(long value);
VARIANT Pack(DWORD value);
inline VARIANT Pack(unsigned value) { return Pack(DWORD{value}); }
VARIANT Pack(float value);
VARIANT Pack(double value);
VARIANT Pack(const std::string& value);
VARIANT Pack(IDispatch* value);
VARIANT Pack(IUnknown* value);
VARIANT Pack(const void*) = delete;  // would quietly become a bool
inline VARIANT Pack(Variant value) { return value.Detach(); }

// Stores `value`, which it takes over, in the caller's variable.
void WriteBack(const CallArgument& argument, VARIANT value);

template <class T>
concept Enumeration = std::is_enum_v<T>;

template <Enumeration T>
using IntegerFor = std::conditional_t<sizeof(T) == sizeof(short), short, DWORD>;

template <Enumeration T>
void Read(const CallArgument& argument, T& value) {
  IntegerFor<T> number = 0;
  Read(argument, number);
  value = static_cast<T>(number);
}

template <Enumeration T>
VARIANT Pack(T value) {
  return Pack(static_cast<IntegerFor<T>>(value));
}

template <class T>
VARIANT Pack(const ComPtr<T>& object) {
  using Interface = std::conditional_t<std::is_base_of_v<IDispatch, T>, IDispatch, IUnknown>;
  return Pack(static_cast<Interface*>(object.Get()));
}

template <class T>
inline constexpr VARTYPE kVarType = std::is_same_v<T, bool>          ? VT_BOOL
                                    : std::is_same_v<T, float>       ? VT_R4
                                    : std::is_same_v<T, double>      ? VT_R8
                                    : std::is_same_v<T, std::string> ? VT_BSTR
                                    : std::is_class_v<T>             ? VT_VARIANT
                                    : sizeof(T) == sizeof(short)     ? VT_I2
                                                                     : VT_I4;
template <>
inline constexpr VARTYPE kVarType<void> = VT_VOID;
template <class T>
inline constexpr VARTYPE kVarType<ComPtr<T>> =
    std::is_base_of_v<IDispatch, T> ? VT_DISPATCH : VT_UNKNOWN;

// Holds the converted argument for a parameter of type P during the call.
template <class P>
class Parameter {
 public:
  static constexpr ParameterType kType{kVarType<P>};
  explicit Parameter(const CallArgument& argument) { Read(argument, value_); }
  P&& Get() { return std::move(value_); }
  void Finish() {}

 private:
  P value_{};
};

template <class P>
class Parameter<const P&> : public Parameter<P> {
  using Parameter<P>::Parameter;
};

template <>
class Parameter<std::string_view> : public Parameter<std::string> {
  using Parameter<std::string>::Parameter;
};

template <class P>
class Parameter<P&> {
 public:
  static constexpr ParameterType kType{kVarType<P> | VT_BYREF};
  explicit Parameter(const CallArgument& argument) : argument_(argument) { Read(argument, value_); }
  P& Get() { return value_; }
  void Finish() { WriteBack(argument_, Pack(value_)); }

 private:
  CallArgument argument_;
  P value_{};
};

template <class Interface>
class Parameter<Interface*> {
 public:
  static constexpr ParameterType kType{kVarType<ComPtr<Interface>>};
  explicit Parameter(const CallArgument& argument)
      : object_(ComPtr<Interface>::Adopt(
            static_cast<Interface*>(ReadObject(argument, __uuidof(Interface))))) {}
  Interface* Get() { return object_.Get(); }
  void Finish() {}

 private:
  ComPtr<Interface> object_;
};

template <>
class Parameter<VARIANT> {
 public:
  static constexpr ParameterType kType{VT_VARIANT};
  // A script engine may hand over its VARIANTs at four-byte boundaries: the member reads a copy
  // that is aligned. The copy owns nothing, so it is neither cleared nor written back.
  explicit Parameter(const CallArgument& argument) {
    std::memcpy(&value_, &ReadUntouched(argument), sizeof value_);
  }
  const VARIANT& Get() { return value_; }
  void Finish() {}

 private:
  VARIANT value_;
};

template <class P>
class Parameter<std::optional<P>> {
 public:
  static constexpr ParameterType kType{Parameter<P>::kType.type, true};
  explicit Parameter(const CallArgument& argument) {
    if (argument.value) given_.emplace(argument);
  }
  std::optional<P> Get() { return given_ ? std::optional<P>(given_->Get()) : std::nullopt; }
  void Finish() {}

 private:
  std::optional<Parameter<P>> given_;
};

}  // namespace detail
}  // namespace qv
