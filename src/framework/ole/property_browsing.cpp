/*
 * Answers a property browser by putting each question to the control and turning the reply into
 * memory that the caller then owns. Out parameters are checked and emptied first, so an early
 * return leaves nothing in them to free. The work that allocates runs inside GuardCom, and results
 * are stored only once they are complete.
 */
#include "framework/ole/property_browsing.h"

#include "framework/com/bstr.h"
#include "framework/com/guard.h"
#include "framework/ole/ole_control.h"
#include "framework/ole/task_memory.h"

namespace qv {

PropertyBrowsing::PropertyBrowsing(OleControl& control)
    : ComPart(*control.AsUnknown()), control_(control) {}

HRESULT PropertyBrowsing::GetDisplayString(DISPID property, BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  return GuardCom([&]() -> HRESULT {
    const std::optional<std::string> shown = control_.OnGetDisplayString(property);
    // No text of its own: S_FALSE with a null string.
    if (!shown) return S_FALSE;
    *text = ToBstr(*shown).Detach();
    return S_OK;
  });
}

HRESULT PropertyBrowsing::MapPropertyToPage(DISPID /*property*/, CLSID* page) {
  if (!page) return E_POINTER;
  *page = CLSID_NULL;
  return PERPROP_E_NOPAGEAVAILABLE;
}

HRESULT PropertyBrowsing::GetPredefinedStrings(DISPID property, CALPOLESTR* strings,
                                               CADWORD* cookies) {
  if (!strings || !cookies) return E_POINTER;
  *strings = {};
  *cookies = {};
  return GuardCom([&]() -> HRESULT {
    const std::vector<PredefinedString> entries = control_.OnGetPredefinedStrings(property);
    if (entries.empty()) return S_FALSE;

    // Nothing is handed over until everything has been allocated.
    std::vector<TaskMemory<wchar_t>> texts;
    // With the room reserved, push_back does not reallocate while the strings are being made.
    texts.reserve(entries.size());
    for (const PredefinedString& entry : entries) texts.push_back(ToTaskString(entry.text));
    auto textArray = AllocateTaskArray<LPOLESTR>(entries.size());
    auto cookieArray = AllocateTaskArray<DWORD>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // From here on only Detach and plain assignments run, so ownership passes without a step
      // that could fail halfway.
      textArray.Get()[i] = texts[i].Detach();
      cookieArray.Get()[i] = entries[i].cookie;
    }
    const auto count = static_cast<ULONG>(entries.size());
    *strings = {count, textArray.Detach()};
    *cookies = {count, cookieArray.Detach()};
    return S_OK;
  });
}

HRESULT PropertyBrowsing::GetPredefinedValue(DISPID property, DWORD cookie, VARIANT* value) {
  if (!value) return E_POINTER;
  // Initialised, not cleared: the caller's variant may hold garbage, which VariantClear would try
  // to free.
  VariantInit(value);
  return GuardCom([&]() -> HRESULT {
    std::optional<Variant> found = control_.OnGetPredefinedValue(property, cookie);
    // A cookie is only good for the property whose list offered it, so the control gets both and
    // may reject the pair.
    if (!found) return E_INVALIDARG;
    *value = found->Detach();
    return S_OK;
  });
}

HRESULT PropertyBrowsing::GetPages(CAUUID* pages) {
  if (!pages) return E_POINTER;
  *pages = {};
  return GuardCom([&] {
    const std::vector<CLSID>& ids = control_.Class().propertyPages;
    // Without pages the caller keeps the zero count and null pointer set above.
    if (ids.empty()) return;
    auto array = AllocateTaskArray<GUID>(ids.size());
    std::copy(ids.begin(), ids.end(), array.Get());
    *pages = {static_cast<ULONG>(ids.size()), array.Detach()};
  });
}

}  // namespace qv
