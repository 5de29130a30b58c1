/*
 * Walks the functions of a type description and turns each into a Member with its parameters'
 * types reduced to what a caller would pass. An object is asked for its own description first. The
 * descriptors belong to the type info and are released once copied.
 */
#include "support/type_info.h"

#include <array>

#include "framework/com/bstr.h"
#include "framework/com/com_ptr.h"

namespace qv {
namespace {

// Pointers are followed to what they point at: a pointer to VT_BSTR gives VT_BSTR. A named type
// passed by value is taken for an enumeration.
VARTYPE TypeToPass(const TYPEDESC& declared) {
  if (declared.vt != VT_PTR) {
    return declared.vt == VT_USERDEFINED ? static_cast<VARTYPE>(VT_I4) : declared.vt;
  }
  // A pointer to a type with a name is an object, or a colour to be filled in: empty suits both.
  if (declared.lptdesc->vt == VT_USERDEFINED) return VT_DISPATCH;
  return TypeToPass(*declared.lptdesc);
}

Member Describe(ITypeInfo& type, const FUNCDESC& function) {
  std::array<BSTR, 32> given{};
  UINT count = 0;
  type.GetNames(function.memid, given.data(), given.size(), &count);
  // Sized for all 32 names, not for count: the value of a property put has no name, and at(i + 1)
  // then finds an empty string.
  std::vector<std::string> names(given.size());
  for (UINT i = 0; i < count; ++i) {
    names[i] = FromBstr(given[i]);
    SysFreeString(given[i]);
  }

  Member member{names[0], function.memid, static_cast<WORD>(function.invkind), {}};
  for (int i = 0; i < function.cParams; ++i) {
    member.parameters.push_back({names.at(i + 1), TypeToPass(function.lprgelemdescParam[i].tdesc)});
  }
  return member;
}

}  // namespace

std::vector<Member> MembersOf(ITypeInfo& type) {
  std::vector<Member> members;
  FUNCDESC* function = nullptr;
  for (UINT index = 0; SUCCEEDED(type.GetFuncDesc(index, &function)); ++index) {
    if ((function->wFuncFlags & FUNCFLAG_FRESTRICTED) == 0) {
      members.push_back(Describe(type, *function));
    }
    type.ReleaseFuncDesc(function);
  }
  return members;
}

std::vector<Member> MembersOf(IDispatch& object) {
  ComPtr<ITypeInfo> type;
  ThrowIfFailed(object.GetTypeInfo(0, 0, type.Put()));
  return MembersOf(*type);
}

}  // namespace qv
