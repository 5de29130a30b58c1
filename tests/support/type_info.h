// Reading a type library.
#pragma once

#include <string>
#include <vector>

#include <functional>
#include <string>
#include <vector>

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/com/com_ptr.h"
#include "framework/scope.h"
#include "framework/text.h"

namespace qv {

// The plain values only: what the attributes point at is gone.
inline TYPEATTR AttributesOf(ITypeInfo& type) {
  TYPEATTR* attributes = nullptr;
  ThrowIfFailed(type.GetTypeAttr(&attributes));
  const TYPEATTR copy = *attributes;
  type.ReleaseTypeAttr(attributes);
  return copy;
}

struct Parameter {
  std::string name;  // Empty for the value of a property.
  VARTYPE type;      // Enumerations and colours are VT_I4; every object is VT_DISPATCH.
};

// A method, or one way of reaching a property.
struct Member {
  std::string name;
  DISPID id;
  WORD kind;  // A DISPATCH_ flag.
  std::vector<Parameter> parameters;
};

// Those that a script can call.
std::vector<Member> MembersOf(ITypeInfo& type);
std::vector<Member> MembersOf(IDispatch& object);

inline std::vector<ComPtr<ITypeInfo>> TypesIn(const std::string& path) {
  ComPtr<ITypeLib> library;
  ThrowIfFailed(LoadTypeLibEx(Widen(path).c_str(), REGKIND_NONE, library.Put()));
  std::vector<ComPtr<ITypeInfo>> types(library->GetTypeInfoCount());
  for (UINT i = 0; i < types.size(); ++i) ThrowIfFailed(library->GetTypeInfo(i, types[i].Put()));
  return types;
}

inline std::string HelpOf(ITypeInfo& type, MEMBERID member) {
  Bstr help;
  type.GetDocumentation(member, nullptr, help.Put(), nullptr, nullptr);
  return FromBstr(help.Get());
}

inline void ForEachFunction(ITypeInfo& type, const std::function<void(const FUNCDESC&)>& visit) {
  for (UINT index = 0; index < AttributesOf(type).cFuncs; ++index) {
    FUNCDESC* function = nullptr;
    ThrowIfFailed(type.GetFuncDesc(index, &function));
    const ScopeExit release([&] { type.ReleaseFuncDesc(function); });
    visit(*function);
  }
}

}  // namespace qv
