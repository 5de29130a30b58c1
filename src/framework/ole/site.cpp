#include "framework/ole/site.h"

#include <cmath>
#include <utility>

#include "framework/com/com_error.h"
#include "framework/com/guard.h"
#include "framework/ole/himetric.h"
#include "framework/text.h"
#include "framework/ui/gdi.h"

namespace qv {
namespace {

template <class Interface>
HRESULT AnswerNone(Interface** result, HRESULT code) {
  if (result) *result = nullptr;
  return code;
}

// A frame that has neither menus nor toolbars to share.
class PlainFrame final : public ComObject<IOleInPlaceFrame> {
 public:
  explicit PlainFrame(HWND window) : window_(window) {}

  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = window_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBorder(RECT*) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
    return INPLACE_E_NOTOOLSPACE;
  }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, WORD) override { return S_FALSE; }

 private:
  HWND window_;
};

}  // namespace

CLSID ClassIdFromName(std::string_view name) {
  const std::wstring wide = Widen(name);
  CLSID id{};
  ThrowIfFailed(name.starts_with('{') ? CLSIDFromString(wide.c_str(), &id)
                                      : CLSIDFromProgID(wide.c_str(), &id));
  return id;
}

ControlSite::ControlSite(HWND parent, const RECT& bounds) : parent_(parent), bounds_(bounds) {
  ambients_[DISPID_AMBIENT_USERMODE] = true;
  ambients_[DISPID_AMBIENT_SHOWGRABHANDLES] = false;
  ambients_[DISPID_AMBIENT_SHOWHATCHING] = false;
}

template <class Interface>
ComPtr<Interface> ControlSite::Require() const {
  ComPtr<Interface> found = Query<Interface>(control_.Get());
  if (!found) throw ComError(E_NOINTERFACE);
  return found;
}

void ControlSite::Create(REFCLSID classId) {
  Close();
  ThrowIfFailed(
      CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, control_.PutVoid()));
  ThrowIfFailed(control_->SetClientSite(this));
}

void ControlSite::InitNew() {
  if (const auto persist = Query<IPersistStreamInit>(control_.Get())) {
    ThrowIfFailed(persist->InitNew());
  }
}

void ControlSite::Load(IStream& stream) {
  const auto persist = Query<IPersistStreamInit>(control_.Get());
  ThrowIfFailed(persist ? persist->Load(&stream) : Require<IPersistStream>()->Load(&stream));
}

void ControlSite::Load(IStorage& storage) {
  ThrowIfFailed(Require<IPersistStorage>()->Load(&storage));
}

void ControlSite::Load(IPropertyBag& bag) {
  ThrowIfFailed(Require<IPersistPropertyBag>()->Load(&bag, nullptr));
}

void ControlSite::Save(IStream& stream) const {
  const auto persist = Query<IPersistStreamInit>(control_.Get());
  ThrowIfFailed(persist ? persist->Save(&stream, TRUE)
                        : Require<IPersistStream>()->Save(&stream, TRUE));
}

void ControlSite::Save(IStorage& storage) const {
  const auto persist = Require<IPersistStorage>();
  ThrowIfFailed(OleSave(persist.Get(), &storage, FALSE));
  ThrowIfFailed(persist->SaveCompleted(nullptr));
}

void ControlSite::Save(IPropertyBag& bag) const {
  ThrowIfFailed(Require<IPersistPropertyBag>()->Save(&bag, TRUE, TRUE));
}

bool ControlSite::IsDirty() const {
  if (const auto persist = Query<IPersistStreamInit>(control_.Get())) {
    return persist->IsDirty() == S_OK;
  }
  const auto persist = Query<IPersistStream>(control_.Get());
  return persist && persist->IsDirty() == S_OK;
}

void ControlSite::DoVerb(LONG verb) {
  const ComPtr<IUnknown> alive(AsUnknown());
  const auto control = Require<IOleObject>();
  if (!ControlWindow()) SendExtent();
  const RECT bounds = bounds_;
  ThrowIfFailed(control->DoVerb(verb, nullptr, this, 0, parent_, &bounds));
}

void ControlSite::Close() {
  const ComPtr<IUnknown> alive(AsUnknown());
  const ComPtr<IOleObject> control = std::move(control_);
  if (!control) return;
  control->Close(OLECLOSE_NOSAVE);
  control->SetClientSite(nullptr);
}

HWND ControlSite::ControlWindow() const {
  const auto inPlace = Query<IOleInPlaceObject>(control_.Get());
  HWND window = nullptr;
  return inPlace && SUCCEEDED(inPlace->GetWindow(&window)) ? window : nullptr;
}

void ControlSite::SetBounds(const RECT& bounds) {
  const ComPtr<IUnknown> alive(AsUnknown());
  bounds_ = bounds;
  SendExtent();
  SendPosition();
}

void ControlSite::SendExtent() {
  SIZEL extent = PixelsToHimetric(SizeOf(bounds_));
  if (const ComPtr<IOleObject> control = control_) control->SetExtent(DVASPECT_CONTENT, &extent);
}

void ControlSite::SendPosition() {
  if (!ControlWindow()) return;
  // The parent window does the clipping.
  const RECT bounds = bounds_;
  Require<IOleInPlaceObject>()->SetObjectRects(&bounds, &bounds);
}

void ControlSite::SetAmbient(DISPID property, Variant value) {
  if (value.IsEmpty()) {
    ambients_.erase(property);
  } else {
    ambients_[property] = std::move(value);
  }
  if (const auto control = Query<IOleControl>(control_.Get())) {
    control->OnAmbientPropertyChange(property);
  }
}

bool ControlSite::PreTranslateMessage(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  HWND window = ControlWindow();
  if (!window || (message.hwnd != window && !IsChild(window, message.hwnd))) return false;
  const auto active = Query<IOleInPlaceActiveObject>(control_.Get());
  return active && active->TranslateAccelerator(&message) == S_OK;
}

HRESULT ControlSite::GetMoniker(DWORD /*assign*/, DWORD /*which*/, IMoniker** moniker) {
  return AnswerNone(moniker, E_NOTIMPL);
}

HRESULT ControlSite::GetContainer(IOleContainer** container) {
  return AnswerNone(container, E_NOINTERFACE);
}

HRESULT ControlSite::RequestNewObjectLayout() {
  return GuardCom([this] {
    SIZEL extent{};
    ThrowIfFailed(Require<IOleObject>()->GetExtent(DVASPECT_CONTENT, &extent));
    bounds_ = RectAt(TopLeft(bounds_), HimetricToPixels(extent));
    SendPosition();
  });
}

HRESULT ControlSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = parent_;
  return S_OK;
}

HRESULT ControlSite::OnUIActivate() {
  uiActive_ = true;
  return S_OK;
}

HRESULT ControlSite::OnUIDeactivate(BOOL /*undoable*/) {
  uiActive_ = false;
  return S_OK;
}

HRESULT ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                      RECT* position, RECT* clip, OLEINPLACEFRAMEINFO* info) {
  if (!frame || !document || !position || !clip || !info) return E_POINTER;
  HWND topLevel = GetAncestor(parent_, GA_ROOT);
  *frame = nullptr;
  *document = nullptr;
  *position = bounds_;
  *clip = bounds_;
  *info = {sizeof *info, FALSE, topLevel, nullptr, 0};
  return GuardCom([&] { *frame = MakeCom<PlainFrame>(topLevel).Detach(); });
}

HRESULT ControlSite::OnPosRectChange(const RECT* position) {
  if (!position) return E_POINTER;
  bounds_ = *position;
  return GuardCom([this] { SendPosition(); });
}

HRESULT ControlSite::GetExtendedControl(IDispatch** extended) {
  return AnswerNone(extended, E_NOTIMPL);
}

// The container's unit is the pixel.
HRESULT ControlSite::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) {
  if (!himetric || !container) return E_POINTER;
  const SIZE dpi = Resolution(ClientDc(nullptr).Get());
  const double scaleX = static_cast<double>(dpi.cx) / kHimetricPerInch;
  const double scaleY = static_cast<double>(dpi.cy) / kHimetricPerInch;
  if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
    *container = {static_cast<float>(himetric->x * scaleX),
                  static_cast<float>(himetric->y * scaleY)};
  } else {
    *himetric = {std::lround(container->x / scaleX), std::lround(container->y / scaleY)};
  }
  return S_OK;
}

HRESULT ControlSite::OnFocus(BOOL /*gotFocus*/) {
  return focusHandler_ ? GuardCom(focusHandler_) : S_OK;
}

HRESULT ControlSite::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT ControlSite::GetTypeInfo(UINT /*index*/, LCID /*locale*/, ITypeInfo** info) {
  return AnswerNone(info, DISP_E_BADINDEX);
}

HRESULT ControlSite::GetIDsOfNames(REFIID /*reserved*/, LPOLESTR* /*names*/, UINT /*count*/,
                                   LCID /*locale*/, DISPID* /*ids*/) {
  return E_NOTIMPL;
}

HRESULT ControlSite::Invoke(DISPID id, REFIID /*reserved*/, LCID /*locale*/, WORD flags,
                            DISPPARAMS* /*params*/, VARIANT* result, EXCEPINFO* /*exception*/,
                            UINT* /*badArgument*/) {
  const auto ambient = ambients_.find(id);
  if (ambient == ambients_.end() || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
  if (!result) return E_POINTER;
  return GuardCom([&] { *result = Variant(ambient->second).Detach(); });
}

}  // namespace qv
