// The container's side of one ActiveX control: its site, frame and ambient properties.
//
//   site = MakeCom<ControlSite>(parent, bounds);
//   site->Create(classId);
//   site->InitNew();        // or a Load
//   site->Activate();
//   ...
//   site->Close();          // the control and its site hold each other until then
#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "framework/com/com_object.h"
#include "framework/com/com_ptr.h"
#include "framework/com/variant.h"
#include "framework/platform.h"

namespace qv {

// From a programmatic identifier or a class identifier in braces. Throws ComError.
CLSID ClassIdFromName(std::string_view name);

// Failures of the control are thrown as ComError.
class ControlSite : public ComObject<IOleClientSite, IOleInPlaceSite, IOleControlSite, IDispatch> {
 public:
  // `bounds` is in the client coordinates of `parent`. The site starts in user mode.
  ControlSite(HWND parent, const RECT& bounds);

  void Create(REFCLSID classId);
  void InitNew();
  void Load(IStream& stream);
  void Load(IStorage& storage);
  void Load(IPropertyBag& bag);
  void Save(IStream& stream) const;
  void Save(IStorage& storage) const;
  void Save(IPropertyBag& bag) const;
  // Whether the control has changes to save into a stream.
  bool IsDirty() const;

  // In-place activation, which gives the control its window.
  void Activate() { DoVerb(OLEIVERB_INPLACEACTIVATE); }
  void DoVerb(LONG verb);
  void Close();

  IOleObject* Control() const { return control_.Get(); }
  HWND ControlWindow() const;  // null while the control is not active
  bool IsUiActive() const { return uiActive_; }

  const RECT& Bounds() const { return bounds_; }
  void SetBounds(const RECT& bounds);

  // Tells the control, if there is one yet. An empty value takes the property away.
  void SetAmbient(DISPID property, Variant value);

  // Called when the control says that it has gained or lost the focus.
  void SetFocusHandler(std::function<void()> handler) { focusHandler_ = std::move(handler); }

  // For the message loop: true when the control has consumed a keyboard message meant for its
  // window or one inside it.
  bool PreTranslateMessage(MSG& message);

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL /*show*/) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;

  // IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL /*enter*/) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnUIActivate() override;
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                             IOleInPlaceUIWindow** document, RECT* position,
                                             RECT* clip, OLEINPLACEFRAMEINFO* info) override;
  HRESULT STDMETHODCALLTYPE Scroll(SIZE /*extent*/) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) override;
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnPosRectChange(const RECT* position) override;

  // IOleControlSite
  HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL /*lock*/) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** extended) override;
  HRESULT STDMETHODCALLTYPE TransformCoords(POINTL* himetric, POINTF* container,
                                            DWORD flags) override;
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* /*message*/, DWORD /*modifiers*/) override {
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE OnFocus(BOOL gotFocus) override;
  HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }

  // IDispatch: the ambient properties, by id only.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID reserved, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override;

 private:
  template <class Interface>
  ComPtr<Interface> Require() const;
  void SendExtent();
  void SendPosition();

  HWND parent_;
  RECT bounds_;
  ComPtr<IOleObject> control_;
  std::map<DISPID, Variant> ambients_;
  std::function<void()> focusHandler_;
  bool uiActive_ = false;
};

}  // namespace qv
