// Reading a type library.
#pragma once

#include <string>
#include <vector>

#include "framework/com/com_error.h"
#include "framework/platform.h"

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

}  // namespace qv
