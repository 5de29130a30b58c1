#include "support/property_bag.h"

#include "framework/com/guard.h"
#include "framework/text.h"

namespace qv {

HRESULT PropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog* /*log*/) {
  return GuardCom([&] {
    const auto stored = values.find(Narrow(name));
    if (stored == values.end()) return E_INVALIDARG;
    // The caller names the type that it wants, or none.
    auto result = value->vt == VT_EMPTY ? stored->second : stored->second.As(value->vt);
    if (!result) return E_FAIL;
    *value = result->Detach();
    return S_OK;
  });
}

HRESULT PropertyBag::Write(LPCOLESTR name, VARIANT* value) {
  return GuardCom([&] { values[Narrow(name)] = Variant(*value); });
}

}  // namespace qv
