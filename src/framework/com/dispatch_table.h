// The automation members of a class, as data. Argument conversion is deduced from each handler's
// signature (see dispatch_parameter.h).
//
//   const DispatchTable<Cell> kCellMembers{
//       Property("Text", &Cell::GetText, &Cell::SetText),          // id 1
//       ReadOnly("Row", &Cell::GetRow),                            // id 2
//       Method({100, "Select"}, &Cell::Select),                    // id 100
//       Method("Clear", [](Cell& cell) { cell.SetText(""); }),     // id 101
//       Include(kBaseClassMembers),
//   };
//
// Ids count on from the previous member, as in an enumeration. A handler is a member function of
// the class or of a base, or a function or small lambda that takes the object first. A property
// with parameters has them first in both handlers. Handlers report errors by throwing ComError.
// Members that several tables list alike can be kept in one std::vector<Entry> and listed as one.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/com/dispatch_parameter.h"
#include "framework/platform.h"

namespace qv {

class DispatchTableBase;

// One getter, setter or method, with its type erased.
struct DispatchHandler {
  static constexpr std::size_t kMaxParameters = 16;
  using Thunk = void (*)(const void* function, void* object, const detail::CallArgument* arguments,
                         VARIANT* result);

  Thunk thunk = nullptr;
  alignas(std::max_align_t) std::byte function[32]{};
  std::span<const ParameterType> parameters;
  VARTYPE result = VT_VOID;

  explicit operator bool() const { return thunk != nullptr; }
};

// A member's name, with its id where that does not follow from its position.
struct MemberName {
  MemberName(const char* name) : name(name) {}  // NOLINT(google-explicit-constructor)
  MemberName(DISPID id, const char* name) : id(id), name(name) {}

  DISPID id = DISPID_UNKNOWN;
  const char* name;
};

struct DispatchMember {
  const char* name = nullptr;
  DISPID id = DISPID_UNKNOWN;
  bool isMethod = false;
  DispatchHandler get;  // or the method
  DispatchHandler put;
};

namespace detail {

// What a table is built from: a member, or the table of a base class.
struct TableEntry {
  DispatchMember member;
  const DispatchTableBase* included = nullptr;
  void* (*toIncluded)(void* object) = nullptr;
};

template <class Result, class... Params>
struct Signature {
  static_assert(sizeof...(Params) <= DispatchHandler::kMaxParameters);
  static constexpr ParameterType kParameters[] = {Parameter<Params>::kType..., {}};
  static constexpr std::size_t kCount = sizeof...(Params);
  static constexpr VARTYPE kResult = kVarType<std::remove_cvref_t<Result>>;

  template <class T, class F>
  static void Thunk(const void* function, void* object, const CallArgument* arguments,
                    VARIANT* result) {
    Convert(*std::launder(static_cast<const F*>(function)), *static_cast<T*>(object), arguments,
            result, std::index_sequence_for<Params...>());
  }

  template <class F, class T, std::size_t... I>
  static void Convert(const F& function, T& object, [[maybe_unused]] const CallArgument* arguments,
                      VARIANT* result, std::index_sequence<I...> /*indexes*/) {
    Run(function, object, result, Parameter<Params>(arguments[I])...);
  }

  template <class F, class T>
  static void Run(const F& function, T& object, [[maybe_unused]] VARIANT* result,
                  Parameter<Params>&&... parameters) {
    if constexpr (std::is_void_v<Result>) {
      Call(function, object, parameters...);
      (parameters.Finish(), ...);
    } else {
      std::remove_cvref_t<Result> value = Call(function, object, parameters...);
      (parameters.Finish(), ...);
      if (!result) return;
      if constexpr (std::is_same_v<decltype(value), VARIANT>) {
        *result = value;
      } else {
        *result = Pack(std::move(value));
      }
    }
  }

  template <class F, class T>
  static Result Call(const F& function, T& object, Parameter<Params>&... parameters) {
    if constexpr (std::is_member_function_pointer_v<F>) {
      return (object.*function)(parameters.Get()...);
    } else {
      return function(object, parameters.Get()...);
    }
  }
};

// These exist only for their return types.
template <class R, class C, class... P>
Signature<R, P...> SignatureOf(R (C::*)(P...));
template <class R, class C, class... P>
Signature<R, P...> SignatureOf(R (C::*)(P...) const);
template <class R, class C, class... P>
Signature<R, P...> SignatureOf(R (*)(C&, P...));
template <class R, class Lambda, class C, class... P>
Signature<R, P...> SignatureOfLambda(R (Lambda::*)(C&, P...) const);
template <class Lambda>
decltype(SignatureOfLambda(&Lambda::operator())) SignatureOf(Lambda);

template <class T, class F>
DispatchHandler MakeHandler(F function) {
  DispatchHandler handler;
  if constexpr (!std::is_null_pointer_v<F>) {
    static_assert(std::is_trivially_copyable_v<F> && sizeof(F) <= sizeof handler.function);
    using Types = decltype(SignatureOf(function));
    handler.thunk = &Types::template Thunk<T, F>;
    std::construct_at(reinterpret_cast<F*>(handler.function), function);
    handler.parameters = {Types::kParameters, Types::kCount};
    handler.result = Types::kResult;
  }
  return handler;
}

template <class Get, class Put>
struct MemberDeclaration {
  MemberName name;
  bool isMethod;
  Get get;
  Put put;
};

}  // namespace detail

// The setter serves both a put and a put by reference.
template <class Get, class Put>
detail::MemberDeclaration<Get, Put> Property(MemberName name, Get get, Put put) {
  return {name, false, get, put};
}

// A put fails with CTL_E_SETNOTSUPPORTED.
template <class Get>
detail::MemberDeclaration<Get, std::nullptr_t> ReadOnly(MemberName name, Get get) {
  return {name, false, get, nullptr};
}

// A get fails with CTL_E_GETNOTSUPPORTED.
template <class Put>
detail::MemberDeclaration<std::nullptr_t, Put> WriteOnly(MemberName name, Put put) {
  return {name, false, nullptr, put};
}

template <class Function>
detail::MemberDeclaration<Function, std::nullptr_t> Method(MemberName name, Function function) {
  return {name, true, function, nullptr};
}

// The part of a table that does not depend on the class.
class DispatchTableBase {
 public:
  // A member, and the object as that member's own table sees it.
  struct Match {
    const DispatchMember* member = nullptr;
    void* object = nullptr;
  };

  DispatchTableBase(const DispatchTableBase&) = delete;
  DispatchTableBase& operator=(const DispatchTableBase&) = delete;

  // A table's own members hide those of the tables that it includes.
  Match Find(DISPID id, void* object) const;
  const DispatchMember* Find(std::wstring_view name) const;  // in any letter case
  std::vector<const DispatchMember*> AllMembers() const;

 protected:
  DispatchTableBase();
  ~DispatchTableBase();
  void Add(const detail::TableEntry& entry);

 private:
  struct Included {
    const DispatchTableBase* table;
    void* (*convert)(void* object);
  };

  std::vector<DispatchMember> members_;                     // by id
  std::vector<std::pair<std::string_view, DISPID>> names_;  // by name
  std::vector<Included> included_;
  DISPID nextId_ = 1;
};

// A table together with the object that it is to be applied to.
struct BoundMembers {
  const DispatchTableBase& table;
  void* object;
};

template <class T>
class DispatchTable;

template <class Base>
struct IncludedTable {
  const DispatchTable<Base>* table;
};

// Adds the members of another table, of this class or a base, under the ids they have there. That
// table need not be constructed yet.
template <class Base>
IncludedTable<Base> Include(const DispatchTable<Base>& table) {
  return {&table};
}

template <class T>
class DispatchTable : public DispatchTableBase {
 public:
  // NOLINTBEGIN(google-explicit-constructor)
  struct Entry : detail::TableEntry {
    template <class Get, class Put>
    Entry(const detail::MemberDeclaration<Get, Put>& declared) {
      member = {declared.name.name, declared.name.id, declared.isMethod,
                detail::MakeHandler<T>(declared.get), detail::MakeHandler<T>(declared.put)};
    }

    template <class Base>
    Entry(IncludedTable<Base> base) {
      included = base.table;
      toIncluded = [](void* object) -> void* {
        return static_cast<Base*>(static_cast<T*>(object));
      };
    }

    // Members that several tables list alike. They take their ids here, as if written out here.
    Entry(const std::vector<Entry>& members) : run(&members) {}

    const std::vector<Entry>* run = nullptr;
  };
  // NOLINTEND(google-explicit-constructor)

  DispatchTable(std::initializer_list<Entry> entries) { AddAll(entries); }

  BoundMembers For(T& object) const { return {*this, &object}; }

 private:
  template <class Entries>
  void AddAll(const Entries& entries) {
    for (const Entry& entry : entries) {
      if (entry.run) {
        AddAll(*entry.run);
      } else {
        Add(entry);
      }
    }
  }
};

}  // namespace qv
