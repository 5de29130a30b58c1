// Reading a type library.
#pragma once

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

}  // namespace qv
