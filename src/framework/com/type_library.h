// The type library in this module's own resources.
#pragma once

#include <string>

#include "framework/com/com_ptr.h"
#include "framework/platform.h"

namespace qv {

// COM needs the path unharmed even where the system code page cannot spell it.
std::wstring ThisModuleWidePath();

// These do not consult the registry. They throw ComError when there is no such thing.
ComPtr<ITypeLib> ModuleTypeLibrary();
ComPtr<ITypeInfo> ModuleTypeInfo(REFGUID classOrInterface);

// The name of a member of any type; empty when there is none with that id.
std::string MemberNameOf(ITypeInfo& type, MEMBERID member);

}  // namespace qv
