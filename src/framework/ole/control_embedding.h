// A control as an embedded object: its site, size, verbs, closing and class information.
#pragma once

#include "framework/com/com_object.h"

namespace qv {

// Declares the part of an OleControl that a container talks to as an embedded object, and the
// numbers of its verbs. The part works on the control's state by reference, and keeps for itself
// only the holder of the container's advise connections. Requests that need no state are answered
// inline, the others through the control and its sibling parts.
class OleControl;

// The verbs of every control, which registration lists for containers.
inline constexpr LONG kEditVerb = OLEIVERB_PRIMARY;
inline constexpr LONG kPropertiesVerb = 1;

class ControlEmbedding final : public ComPart<IOleObject, IOleControl, IProvideClassInfo2> {
 public:
  explicit ControlEmbedding(OleControl& control);

  // Called by the persistence part when a storage save is complete, to tell the sinks registered
  // through Advise. Does nothing before the first of them.
  void NotifySaved();

  // IOleObject
  HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
  HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
  HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
  HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, MSG* message, IOleClientSite* activeSite, LONG index,
                                   HWND parent, const RECT* position) override;
  HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
  HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override;
  HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* name) override;
  HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
  HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* extent) override;
  // ControlView::GetExtent forwards to this one, so both interfaces report the same size.
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* extent) override;
  HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** connections) override;

  // A control is never linked to, and has nothing to update.
  HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR /*host*/, LPCOLESTR /*object*/) override {
    // The names would title a separate editing window, and activation here is in place.
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetMoniker(DWORD /*which*/, IMoniker* /*moniker*/) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
  HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* /*data*/, BOOL /*creation*/,
                                         DWORD /*reserved*/) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD reserved, IDataObject** data) override;
  HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* /*palette*/) override { return E_NOTIMPL; }

  // IOleControl. There are no mnemonics.
  HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override;
  HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* /*message*/) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID property) override;
  HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) override;

  // IProvideClassInfo2
  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) override;

 private:
  // Relies on DoVerb for both the counted reference and GuardCom, so another caller must provide
  // them too.
  HRESULT ShowProperties();

  // Not counted: the part is a member of the control's Parts, and a counted reference would keep
  // the control alive for ever.
  OleControl& control_;
  // Null until the first Advise, so it is checked before use.
  ComPtr<IOleAdviseHolder> adviseHolder_;
};

}  // namespace qv
