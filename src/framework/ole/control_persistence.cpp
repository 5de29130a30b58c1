/*
 * Loads and saves a control's properties in three kinds of medium, with one list of properties for
 * all of them. Loads go through RunLoad and saves through RunSave, which hold the control alive,
 * turn failures into codes and settle the modified flag. The storage form opens a stream inside
 * the storage and hands over to the stream form.
 */
#include "framework/ole/control_persistence.h"

#include "framework/com/bstr.h"
#include "framework/com/guard.h"
#include "framework/ole/control_parts.h"
#include "framework/ui/failure_message.h"

namespace qv {
namespace {

// Load and Save must agree on this name. Changing it would leave storages already written
// unreadable.
constexpr const wchar_t* kContentsStream = L"Contents";

// Inside a catch block: leaves the reason for the caller, who has no other way to learn it.
HRESULT ReportLoadFailure() noexcept {
  // Taken first, because a failure to build the error object ends in GuardCom and the load's own
  // code must still be returned.
  const HRESULT code = CurrentFailureCode();
  GuardCom([&] {
    const std::string reason = CurrentFailureReason();
    ComPtr<ICreateErrorInfo> info;
    ThrowIfFailed(CreateErrorInfo(info.Put()));
    info->SetGUID(IID_IPersistStreamInit);
    info->SetDescription(ToBstr(reason).Get());
    ComPtr<IErrorInfo> error;
    ThrowIfFailed(info->QueryInterface(IID_IErrorInfo, error.PutVoid()));
    SetErrorInfo(0, error.Get());
  });
  return code;
}

}  // namespace

ControlPersistence::ControlPersistence(OleControl& control)
    : ComPart(*control.AsUnknown()), control_(control) {}

IUnknown* ControlPersistence::FindInterface(REFIID iid) {
  // IPersistStreamInit is IPersistStream with one more function at its end.
  return ComPart::FindInterface(iid == IID_IPersistStream ? IID_IPersistStreamInit : iid);
}

PropertyList ControlPersistence::Properties() const {
  // The list captures this, so it must not outlive the part. Here each is used up within the call
  // that made it.
  return [this](PropertyExchange& exchange) { control_.DoPropExchange(exchange); };
}

HRESULT ControlPersistence::RunLoad(const std::function<void()>& load) {
  const ComPtr<OleControl> alive(&control_);
  // Clears what an earlier call left on the thread, so that it is not taken for the reason of this
  // load.
  SetErrorInfo(0, nullptr);
  try {
    load();
  } catch (...) {
    // Returning here skips the steps below, so a failed load neither marks the control clean nor
    // announces a change.
    return ReportLoadFailure();
  }
  return GuardCom([&] {
    control_.MarkClean();
    control_.NotifyChanged(DISPID_UNKNOWN);
    control_.InvalidateControl();
  });
}

HRESULT ControlPersistence::InterfaceSupportsErrorInfo(REFIID iid) {
  // IPersistStream is listed as well, because FindInterface answers for it.
  for (const IID* supported : {&IID_IPersistStreamInit, &IID_IPersistStream, &IID_IPersistStorage,
                               &IID_IPersistPropertyBag}) {
    if (iid == *supported) return S_OK;
  }
  return S_FALSE;
}

HRESULT ControlPersistence::RunSave(bool clearDirty, const std::function<void()>& save) {
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&] {
    save();
    // Reached only when save has not thrown, so a failed save leaves the modified flag as it was.
    if (clearDirty) control_.MarkClean();
  });
}

HRESULT ControlPersistence::GetClassID(CLSID* id) {
  if (!id) return E_POINTER;
  *id = control_.Class().clsid;
  return S_OK;
}

HRESULT ControlPersistence::IsDirty() {
  if (control_.modified_) return S_OK;
  const ComPtr<OleControl> alive(&control_);
  bool changed = true;  // A control that cannot tell had better be saved.
  GuardCom([&] { changed = control_.HasUnsavedChanges(); });
  // Remembered, so that the next call answers at once and ControlEmbedding::Close sees the control
  // as modified.
  if (changed) control_.modified_ = true;
  return changed ? S_OK : S_FALSE;
}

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
  // Measuring shares the path of saving but passes false, so it leaves the modified flag alone.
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
  // STGM_CREATE replaces the stream left by an earlier save.
  const HRESULT created = storage->CreateStream(
      kContentsStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.Put());
  // sameAsLoad serves as clearDirty: saving a copy to another storage passes FALSE and leaves the
  // control modified.
  return FAILED(created) ? created : Save(stream.Get(), sameAsLoad);
}

HRESULT ControlPersistence::SaveCompleted(IStorage* storage) {
  // With a null storage the modified flag stays as it is, but the sinks are told in either case.
  if (storage) GuardCom([&] { control_.MarkClean(); });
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
