#include "framework/com/com_object.h"

#include "framework/com/guard.h"
#include "framework/ui/resources.h"

namespace qv {
namespace {

// The count while an object goes: references taken and dropped meanwhile never bring it to zero.
constexpr ULONG kBeingDestroyed = 1UL << 30;

}  // namespace

IUnknown* CountedObject::AggregateInto(IUnknown* outer) {
  outer_ = outer;
  return &inner_;
}

HRESULT CountedObject::QueryObject(REFIID iid, void** result) {
  if (outer_) return outer_->QueryInterface(iid, result);
  return inner_.QueryInterface(iid, result);
}

ULONG CountedObject::AddReference() { return outer_ ? outer_->AddRef() : inner_.AddRef(); }

ULONG CountedObject::ReleaseReference() { return outer_ ? outer_->Release() : inner_.Release(); }

HRESULT CountedObject::InnerUnknown::QueryInterface(REFIID iid, void** result) {
  if (!result) return E_POINTER;
  IUnknown* found = object_.outer_ && iid == IID_IUnknown ? this : object_.FindInterface(iid);
  *result = found;
  if (!found) return E_NOINTERFACE;
  found->AddRef();
  return S_OK;
}

ULONG CountedObject::InnerUnknown::AddRef() { return ++object_.references_; }

ULONG CountedObject::InnerUnknown::Release() {
  const ULONG left = --object_.references_;
  if (left > 0) return left;
  object_.references_ = kBeingDestroyed;
  // The outer object is in its own destructor by now, and must not be counted any more.
  object_.outer_ = nullptr;
  GuardCom([this] { object_.OnFinalRelease(); });
  delete &object_;
  return 0;
}

// Only objects whose function table lies in this module have C++ type information we can read.
bool detail::IsImplementedInThisModule(IUnknown* object) {
  if (!object) return false;
  const char* functionTable = *reinterpret_cast<const char* const*>(object);
  HMODULE module = nullptr;
  return GetModuleHandleEx(
             GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
             functionTable, &module) &&
         module == ThisModule();
}

}  // namespace qv
