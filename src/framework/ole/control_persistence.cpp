#include "framework/ole/control_persistence.h"

#include "framework/com/guard.h"
#include "framework/ole/control_parts.h"

namespace qv {
namespace {

constexpr const wchar_t* kContentsStream = L"Contents";

}  // namespace

ControlPersistence::ControlPersistence(OleControl& control)
    : ComPart(*control.AsUnknown()), control_(control) {}

IUnknown* ControlPersistence::FindInterface(REFIID iid) {
  // IPersistStreamInit is IPersistStream with one more function at its end.
  return ComPart::FindInterface(iid == IID_IPersistStream ? IID_IPersistStreamInit : iid);
}

PropertyList ControlPersistence::Properties() const {
  return [this](PropertyExchange& exchange) { control_.DoPropExchange(exchange); };
}

HRESULT ControlPersistence::RunLoad(const std::function<void()>& load) {
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&] {
    load();
    control_.modified_ = false;
    control_.NotifyChanged(DISPID_UNKNOWN);
    control_.InvalidateControl();
  });
}

HRESULT ControlPersistence::RunSave(bool clearDirty, const std::function<void()>& save) {
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&] {
    save();
    if (clearDirty) control_.modified_ = false;
  });
}

HRESULT ControlPersistence::GetClassID(CLSID* id) {
  if (!id) return E_POINTER;
  *id = control_.Class().clsid;
  return S_OK;
}

HRESULT ControlPersistence::IsDirty() { return control_.modified_ ? S_OK : S_FALSE; }

HRESULT ControlPersistence::InitNew() {
  return RunLoad([&] { control_.OnResetState(); });
}

HRESULT ControlPersistence::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  return RunLoad([&] { LoadProperties(*stream, Properties()); });
}

HRESULT ControlPersistence::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  return RunSave(clearDirty, [&] { SaveProperties(*stream, Properties()); });
}

HRESULT ControlPersistence::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  return RunSave(false, [&] { size->QuadPart = StreamSizeOf(Properties()); });
}

HRESULT ControlPersistence::Load(IStorage* storage) {
  if (!storage) return E_POINTER;
  ComPtr<IStream> stream;
  const HRESULT opened = storage->OpenStream(kContentsStream, nullptr,
                                             STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put());
  return FAILED(opened) ? opened : Load(stream.Get());
}

HRESULT ControlPersistence::Save(IStorage* storage, BOOL sameAsLoad) {
  if (!storage) return E_POINTER;
  ComPtr<IStream> stream;
  const HRESULT created = storage->CreateStream(
      kContentsStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.Put());
  return FAILED(created) ? created : Save(stream.Get(), sameAsLoad);
}

HRESULT ControlPersistence::SaveCompleted(IStorage* storage) {
  if (storage) control_.modified_ = false;
  control_.parts_->embedding.NotifySaved();
  return S_OK;
}

HRESULT ControlPersistence::Load(IPropertyBag* bag, IErrorLog* log) {
  if (!bag) return E_POINTER;
  return RunLoad([&] { LoadProperties(*bag, log, Properties()); });
}

HRESULT ControlPersistence::Save(IPropertyBag* bag, BOOL clearDirty, BOOL /*saveAll*/) {
  if (!bag) return E_POINTER;
  return RunSave(clearDirty, [&] { SaveProperties(*bag, Properties()); });
}

}  // namespace qv
