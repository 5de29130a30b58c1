/*
 * Answers a container's calls on an embedded control by working on the state of the OleControl and
 * its other parts. Changing the site, closing, verbs, resizing and ambient changes hold a counted
 * reference to the control meanwhile, since the code they run can release the last one outside.
 * They work inside GuardCom, so that a failure comes back as an HRESULT.
 */
#include "framework/ole/control_embedding.h"

#include "framework/com/guard.h"
#include "framework/com/type_library.h"
#include "framework/ole/control_parts.h"
#include "framework/ole/task_memory.h"
#include "framework/text.h"
#include "framework/ui/resources.h"

namespace qv {
namespace {

using Level = InPlaceActivation::Level;

}  // namespace

ControlEmbedding::ControlEmbedding(OleControl& control)
    : ComPart(*control.AsUnknown()), control_(control) {}

void ControlEmbedding::NotifySaved() {
  if (adviseHolder_) adviseHolder_->SendOnSave();
}

HRESULT ControlEmbedding::SetClientSite(IOleClientSite* site) {
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&] {
    // Deactivation comes first, while the old site can still be reached.
    if (!site) control_.parts_->activation.Shut();
    control_.container_.SetSite(site);
    // DISPID_UNKNOWN stands for all ambient properties at once, since a new site may differ in any
    // of them.
    if (site) control_.OnAmbientPropertyChange(DISPID_UNKNOWN);
  });
}

// The caller receives a counted reference, or null with S_OK when no site is set.
HRESULT ControlEmbedding::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  *site = control_.container_.Site().Detach();
  return S_OK;
}

HRESULT ControlEmbedding::Close(DWORD saveOption) {
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&] {
    control_.parts_->activation.Shut();
    // Asked for only after the deactivation, because that can call the container, which may change
    // the site.
    const auto site = control_.container_.Site();
    // Only OLECLOSE_NOSAVE prevents the save. OLECLOSE_PROMPTSAVE saves a modified control without
    // asking.
    if (site && control_.modified_ && saveOption != OLECLOSE_NOSAVE) site->SaveObject();
    if (adviseHolder_) adviseHolder_->SendOnClose();
  });
}

HRESULT ControlEmbedding::DoVerb(LONG verb, MSG* /*message*/, IOleClientSite* /*activeSite*/,
                                 LONG /*index*/, HWND /*parent*/, const RECT* /*position*/) {
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&]() -> HRESULT {
    InPlaceActivation& activation = control_.parts_->activation;
    switch (verb) {
      case OLEIVERB_INPLACEACTIVATE:
        return activation.Activate(Level::InPlace);
      case kEditVerb:
      case OLEIVERB_SHOW:
      case OLEIVERB_UIACTIVATE:
        return activation.Activate(Level::UiActive);
      case OLEIVERB_HIDE:
        return activation.InPlaceDeactivate();
      case OLEIVERB_DISCARDUNDOSTATE:
        return S_OK;
      case kPropertiesVerb:
      case OLEIVERB_PROPERTIES:
        return ShowProperties();
      default:
        // Negative numbers belong to OLE, so an unhandled one such as -20 is refused, while a verb
        // such as 5 goes on to the activation below.
        if (verb < 0) return E_NOTIMPL;
        // OLE has an unknown verb of the object's own act as the primary one.
        const HRESULT result = activation.Activate(Level::UiActive);
        return FAILED(result) ? result : OLEOBJ_S_INVALIDVERB;
    }
  });
}

HRESULT ControlEmbedding::ShowProperties() {
  // The container gets the first chance to show its own frame. The frame below is the fallback
  // when it has no IOleControlSite or declines.
  const auto site = control_.container_.Site<IOleControlSite>();
  if (site && SUCCEEDED(site->ShowPropertyFrame())) return S_OK;

  std::vector<CLSID> pages = control_.Class().propertyPages;
  // This is a success code, so a control without pages does not make DoVerb fail.
  if (pages.empty()) return OLEOBJ_S_CANNOT_DOVERB_NOW;
  IUnknown* object = control_.AsUnknown();
  // Lives until the modal frame has closed, and supplies its owner window.
  const OleControl::ModalScope modal(control_);
  return OleCreatePropertyFrame(
      modal.Owner(), 0, 0, Widen(LoadText(control_.Class().typeNameId)).c_str(), 1, &object,
      static_cast<ULONG>(pages.size()), pages.data(), GetUserDefaultLCID(), 0, nullptr);
}

HRESULT ControlEmbedding::EnumVerbs(IEnumOLEVERB** verbs) {
  return verbs ? OleRegEnumVerbs(control_.Class().clsid, verbs) : E_POINTER;
}

// Asks the persistence part, so that both interfaces name the same class.
HRESULT ControlEmbedding::GetUserClassID(CLSID* id) {
  return control_.parts_->persistence.GetClassID(id);
}

HRESULT ControlEmbedding::GetUserType(DWORD /*form*/, LPOLESTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  return GuardCom([&] { *name = ToTaskString(LoadText(control_.Class().typeNameId)).Detach(); });
}

HRESULT ControlEmbedding::GetMiscStatus(DWORD /*aspect*/, DWORD* status) {
  if (!status) return E_POINTER;
  *status = control_.Class().miscStatus;
  return S_OK;
}

HRESULT ControlEmbedding::SetExtent(DWORD aspect, SIZEL* extent) {
  if (!extent) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  // Some containers count upwards, and so give a negative height.
  const SIZE size{std::abs(extent->cx), std::abs(extent->cy)};
  // Leaving early keeps a container that repeats the same size from marking the control as
  // modified.
  if (size == control_.extent_) return S_OK;
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&] {
    // The extent is stored before anyone is told, because a sink may ask for the picture at once
    // and that reads extent_.
    control_.StoreExtent(size);
    control_.SetModified();
    control_.parts_->activation.FitWindowToControl();
    control_.parts_->view.NotifyChanged();
  });
}

HRESULT ControlEmbedding::GetExtent(DWORD aspect, SIZEL* extent) {
  if (!extent) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  *extent = control_.extent_;
  return S_OK;
}

HRESULT ControlEmbedding::Advise(IAdviseSink* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  // The holder is made by the first call and serves the later ones too.
  const HRESULT created = adviseHolder_ ? S_OK : CreateOleAdviseHolder(adviseHolder_.Put());
  return FAILED(created) ? created : adviseHolder_->Advise(sink, cookie);
}

HRESULT ControlEmbedding::Unadvise(DWORD cookie) {
  return adviseHolder_ ? adviseHolder_->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

HRESULT ControlEmbedding::EnumAdvise(IEnumSTATDATA** connections) {
  if (!connections) return E_POINTER;
  *connections = nullptr;
  // Without a holder there are no connections, which is told as success with a null enumerator.
  return adviseHolder_ ? adviseHolder_->EnumAdvise(connections) : S_OK;
}

HRESULT ControlEmbedding::GetMoniker(DWORD /*assign*/, DWORD /*which*/, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT ControlEmbedding::GetClipboardData(DWORD /*reserved*/, IDataObject** data) {
  if (data) *data = nullptr;
  return E_NOTIMPL;
}

// The null table with zero entries declares that there are no accelerators.
HRESULT ControlEmbedding::GetControlInfo(CONTROLINFO* info) {
  if (!info) return E_POINTER;
  *info = {sizeof *info, nullptr, 0, 0};
  return S_OK;
}

HRESULT ControlEmbedding::OnAmbientPropertyChange(DISPID property) {
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&] {
    // The cached user mode goes first, so that the control's handler asks the container afresh.
    control_.container_.ForgetAmbients();
    control_.OnAmbientPropertyChange(property);
  });
}

HRESULT ControlEmbedding::FreezeEvents(BOOL freeze) {
  // Freezes nest: two freezes and one thaw leave 1. A thaw too many stays at 0, where -1 would
  // cancel the next freeze.
  control_.freezeCount_ = std::max(0, control_.freezeCount_ + (freeze ? 1 : -1));
  return S_OK;
}

HRESULT ControlEmbedding::GetClassInfo(ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  return GuardCom([&] { *info = ModuleTypeInfo(control_.Class().clsid).Detach(); });
}

HRESULT ControlEmbedding::GetGUID(DWORD kind, GUID* guid) {
  if (!guid) return E_POINTER;
  // Only the default event interface is known. For any other kind the result is cleared to
  // GUID_NULL.
  const bool known = kind == GUIDKIND_DEFAULT_SOURCE_DISP_IID;
  *guid = known ? control_.Class().eventsIid : GUID_NULL;
  return known ? S_OK : E_INVALIDARG;
}

}  // namespace qv
