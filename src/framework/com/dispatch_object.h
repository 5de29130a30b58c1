// The base of every automation object: IDispatch over a dispatch table, described by the module's
// own type library.
#pragma once

#include "framework/com/com_object.h"
#include "framework/com/dispatch_table.h"
#include "framework/platform.h"

namespace qv {

class DispatchObject : public ComObject<IDispatch> {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  // The object stays alive until the handler has returned, and no exception gets out.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID reserved, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override;

  // An override reads `return kMembers.For(*this);`.
  virtual BoundMembers Members() = 0;

  // Throws when the object no longer stands for anything, before any member runs.
  virtual void CheckUsable() const {}

  // The object's dispatch interface in the type library; IID_NULL when it has none.
  virtual IID DispatchInterfaceId() const { return IID_NULL; }

 protected:
  IUnknown* FindInterface(REFIID iid) override;
};

}  // namespace qv
