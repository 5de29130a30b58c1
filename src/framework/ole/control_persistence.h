// Saves and loads a control through a stream, a storage or a property bag.
#pragma once

#include "framework/com/com_object.h"
#include "framework/ole/property_exchange.h"

namespace qv {

class OleControl;

class ControlPersistence final
    : public ComPart<IPersistStreamInit, IPersistStorage, IPersistPropertyBag, ISupportErrorInfo> {
 public:
  explicit ControlPersistence(OleControl& control);

  IUnknown* FindInterface(REFIID iid);

  // Common to the three
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override;
  HRESULT STDMETHODCALLTYPE IsDirty() override;
  HRESULT STDMETHODCALLTYPE InitNew() override;

  // IPersistStreamInit
  HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
  HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override;
  HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;

  // IPersistStorage. The storage is never kept.
  HRESULT STDMETHODCALLTYPE InitNew(IStorage* /*storage*/) override { return InitNew(); }
  HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override;
  HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL sameAsLoad) override;
  HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage* storage) override;
  HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }

  // IPersistPropertyBag
  HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override;
  HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

  // A failed load leaves its reason in the thread's error information.
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

 private:
  PropertyList Properties() const;
  HRESULT RunLoad(const std::function<void()>& load);
  HRESULT RunSave(bool clearDirty, const std::function<void()>& save);

  OleControl& control_;
};

}  // namespace qv
