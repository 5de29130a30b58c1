/*
 * Finds this module's own file, loads the type library from its resources, and looks up types and
 * member names.
 */
#include "framework/com/type_library.h"

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/ui/resources.h"

namespace qv {
namespace {

constexpr std::size_t kLongestPath = 32768;

}  // namespace

std::wstring ThisModuleWidePath() {
  std::wstring path(kLongestPath, L'\0');
  // The returned length leaves out the terminator, so the buffer shrinks to the bare path; on
  // failure it is 0 and the path is empty.
  path.resize(GetModuleFileNameW(ThisModule(), path.data(), static_cast<DWORD>(path.size())));
  return path;
}

ComPtr<ITypeLib> ModuleTypeLibrary() {
  ComPtr<ITypeLib> library;
  // REGKIND_NONE keeps the load from registering the library as a side effect.
  ThrowIfFailed(LoadTypeLibEx(ThisModuleWidePath().c_str(), REGKIND_NONE, library.Put()));
  return library;
}

ComPtr<ITypeInfo> ModuleTypeInfo(REFGUID classOrInterface) {
  ComPtr<ITypeInfo> info;
  ThrowIfFailed(ModuleTypeLibrary()->GetTypeInfoOfGuid(classOrInterface, info.Put()));
  return info;
}

std::string MemberNameOf(ITypeInfo& type, MEMBERID member) {
  Bstr name;
  // A failure is deliberately not checked: name then stays as it was constructed, and the result
  // is empty.
  type.GetDocumentation(member, name.Put(), nullptr, nullptr, nullptr);
  return FromBstr(name.Get());
}

}  // namespace qv
