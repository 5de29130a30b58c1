/*
 * Joins the parts of a control into one COM object and keeps the state they share. Interface
 * queries go round the parts, while window messages go to the activation part or the stock events
 * and then, unless consumed, to the default procedure. The size is held in pixels and in HIMETRIC,
 * and the two Store functions keep the pair in step without calling out. Changes made through
 * SetControlSize and SetReadyState are recorded first and announced afterwards, so a callback
 * finds the new state.
 */
#include "framework/ole/ole_control.h"

#include <utility>

#include "framework/ole/control_parts.h"
#include "framework/ole/himetric.h"
#include "framework/ole/property_exchange.h"

namespace qv {
namespace {

constexpr SIZE kInitialSize{100, 50};

}  // namespace

OleControl::OleControl(ControlClass controlClass)
    : class_(std::move(controlClass)), parts_(std::make_unique<Parts>(*this)) {
  StoreSize(kInitialSize);
}

OleControl::~OleControl() = default;

IUnknown* OleControl::FindInterface(REFIID iid) {
  // The braced list is evaluated whole, so each part is asked before the first answer is looked
  // at. The order decides which answer wins.
  for (IUnknown* found :
       {DispatchObject::FindInterface(iid), connectionPoints_.FindInterface(iid),
        parts_->embedding.FindInterface(iid), parts_->activation.FindInterface(iid),
        parts_->view.FindInterface(iid), parts_->persistence.FindInterface(iid),
        parts_->browsing.FindInterface(iid)}) {
    if (found) return found;
  }
  return nullptr;
}

void OleControl::OnFinalRelease() {
  // A container that never closed the control is past hearing of it, and a sink that was handed
  // the control now could keep it.
  ++freezeCount_;
  DestroyHwnd();
}

// The pointer owns a COM reference, not memory. Its deleter also runs if creating the shared_ptr
// fails, which keeps AddRef balanced.
std::shared_ptr<void> OleControl::Retain() {
  AddRef();
  return {this, [](OleControl* control) { control->Release(); }};
}

LRESULT OleControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      if (IsUserMode()) parts_->activation.Activate(InPlaceActivation::Level::UiActive);
      break;
    case WM_SETFOCUS:
      parts_->activation.OnFocusGained();
      break;
    case WM_KILLFOCUS:
      NotifyFocusLost(reinterpret_cast<HWND>(wParam));
      break;
    default:
      // False means that the message is used up, so the default procedure must not see it.
      if (!stockEvents_.OnMessage(message, wParam, lParam)) return 0;
      break;
  }
  return DefaultProc(message, wParam, lParam);
}

void OleControl::NotifyFocusLost(HWND next) { parts_->activation.OnFocusLost(next); }

void OleControl::StoreExtent(SIZE himetric) {
  extent_ = himetric;
  size_ = HimetricToPixels(himetric);
}

void OleControl::StoreSize(SIZE pixels) {
  // An unchanged pixel size must not touch the extent, because converting back loses precision. At
  // 96 dpi an extent of 2650 is 100 pixels, which would come back as about 2646.
  if (pixels == size_) return;
  size_ = pixels;
  extent_ = PixelsToHimetric(pixels);
}

void OleControl::SetControlSize(SIZE size) {
  if (size == size_) return;
  // The calls to the container below may drop the last outside reference.
  const ComPtr<OleControl> alive(this);
  StoreSize(size);
  SetModified();
  if (parts_->activation.RequestSize(size)) return;
  if (const auto site = container_.Site()) site->RequestNewObjectLayout();
  InvalidateControl();
}

void OleControl::InvalidateControl() {
  if (Hwnd()) InvalidateRect(Hwnd(), nullptr, TRUE);
  parts_->view.NotifyChanged();
}

void OleControl::SetReadyState(READYSTATE state) {
  if (std::exchange(readyState_, state) == state) return;
  FireEvent(DISPID_READYSTATECHANGE, static_cast<long>(state));
}

bool OleControl::RequestEdit(DISPID property) {
  bool allowed = true;
  propertySinks_.ForEachSink<IPropertyNotifySink>([&](IPropertyNotifySink& sink) {
    // Only S_FALSE forbids; a failure code counts as consent. After the first refusal the
    // remaining sinks are not asked.
    allowed = allowed && sink.OnRequestEdit(property) != S_FALSE;
  });
  return allowed;
}

void OleControl::NotifyChanged(DISPID property) {
  propertySinks_.ForEachSink<IPropertyNotifySink>(
      [&](IPropertyNotifySink& sink) { sink.OnChanged(property); });
}

void OleControl::DoPropExchange(PropertyExchange& exchange) {
  SIZE extent = extent_;
  exchange.Long("_ExtentX", extent.cx);
  exchange.Long("_ExtentY", extent.cy);
  // A window keeps the size that its container gave it.
  if (exchange.IsLoading() && !Hwnd()) StoreExtent(extent);
  stock_.Exchange(exchange);
}

void OleControl::MarkClean() {
  modified_ = false;
  OnMarkedClean();
}

void OleControl::OnResetState() {
  ResetProperties([this](PropertyExchange& exchange) { DoPropExchange(exchange); });
}

std::optional<std::string> OleControl::OnGetDisplayString(DISPID /*property*/) {
  return std::nullopt;
}

std::vector<PredefinedString> OleControl::OnGetPredefinedStrings(DISPID /*property*/) { return {}; }

std::optional<Variant> OleControl::OnGetPredefinedValue(DISPID /*property*/, DWORD /*cookie*/) {
  return std::nullopt;
}

// Holds its own reference to the frame, so the destructor enables the same frame that was disabled
// here, even if the control has been deactivated during the dialog.
OleControl::ModalScope::ModalScope(OleControl& control)
    : frame_(control.parts_->activation.Frame()), owner_(control.Hwnd()) {
  if (const auto site = control.container_.Site<IOleInPlaceSite>(); site && !owner_) {
    site->GetWindow(&owner_);
  }
  owner_ = ModalOwner(owner_);
  if (frame_) frame_->EnableModeless(FALSE);
}

OleControl::ModalScope::~ModalScope() {
  if (frame_) frame_->EnableModeless(TRUE);
}

}  // namespace qv
