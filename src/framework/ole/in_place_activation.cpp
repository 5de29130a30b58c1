#include "framework/ole/in_place_activation.h"

#include <utility>

#include "framework/com/guard.h"
#include "framework/ole/ole_control.h"
#include "framework/ui/gdi.h"

namespace qv {

InPlaceActivation::InPlaceActivation(OleControl& control)
    : ComPart(*control.AsUnknown()), control_(control) {}

bool InPlaceActivation::Owns(HWND window) const {
  return window && (window == control_.Hwnd() || IsChild(control_.Hwnd(), window));
}

HRESULT InPlaceActivation::Activate(Level level) {
  // The window goes with its parent, which a container may destroy and make anew.
  if (!control_.Hwnd()) InPlaceDeactivate();
  if (level_ == Level::Inactive) {
    if (const HRESULT result = EnterPlace(); FAILED(result)) return result;
  }
  if (level != Level::UiActive) return S_OK;
  EnterUi();
  if (level_ == Level::UiActive && !Owns(GetFocus())) SetFocus(control_.Hwnd());
  return S_OK;
}

HRESULT InPlaceActivation::EnterPlace() {
  const auto site = control_.container_.Site<IOleInPlaceSite>();
  if (!site) return E_UNEXPECTED;
  if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
  if (const HRESULT result = site->OnInPlaceActivate(); FAILED(result)) return result;
  site_ = site;
  level_ = Level::InPlace;

  const HRESULT result = ShowInPlace();
  if (FAILED(result)) {
    InPlaceDeactivate();
  } else if (const auto client = control_.container_.Site()) {
    client->ShowObject();
  }
  return result;
}

HRESULT InPlaceActivation::ShowInPlace() {
  const ComPtr<IOleInPlaceSite> site = site_;
  HWND parent = nullptr;
  RECT position{};
  RECT clip{};
  OLEINPLACEFRAMEINFO frameInfo{};
  frameInfo.cb = sizeof frameInfo;
  HRESULT result = site->GetWindow(&parent);
  if (FAILED(result)) return result;
  result = site->GetWindowContext(frame_.Put(), document_.Put(), &position, &clip, &frameInfo);
  if (FAILED(result)) return result;

  control_.StoreSize(SizeOf(position));
  if (!control_.Hwnd()) {
    clipped_ = false;
    const StockProperties& stock = control_.Stock();
    const DWORD style = WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!control_.CreateHwnd({.style = style | stock.WindowStyle(),
                              .extendedStyle = stock.ExtendedWindowStyle(),
                              .rect = position,
                              .parent = parent})) {
      return E_FAIL;
    }
  } else if (GetParent(control_.Hwnd()) != parent) {
    SetParent(control_.Hwnd(), parent);
  }
  SetObjectRects(&position, &clip);
  if (level_ == Level::Inactive || !control_.Hwnd()) return E_ABORT;
  ShowWindow(control_.Hwnd(), SW_SHOWNA);
  return S_OK;
}

void InPlaceActivation::EnterUi() {
  if (level_ != Level::InPlace) return;
  level_ = Level::UiActive;
  const HRESULT result = ComPtr(site_)->OnUIActivate();
  if (level_ != Level::UiActive) return;
  if (FAILED(result)) {
    level_ = Level::InPlace;
    return;
  }
  SetActiveObject(this);
}

void InPlaceActivation::SetActiveObject(IOleInPlaceActiveObject* object) {
  const ComPtr<IOleInPlaceUIWindow> windows[] = {frame_, document_};
  for (const auto& window : windows) {
    if (!window) continue;
    window->SetActiveObject(object, nullptr);
    // The container may keep its own tool bars.
    if (object) window->SetBorderSpace(nullptr);
  }
}

HRESULT InPlaceActivation::UIDeactivate() {
  if (level_ != Level::UiActive) return S_OK;
  const ComPtr<OleControl> alive(&control_);
  const ComPtr<IOleInPlaceSite> site = site_;
  level_ = Level::InPlace;
  SetActiveObject(nullptr);
  site->OnUIDeactivate(FALSE);
  return S_OK;
}

HRESULT InPlaceActivation::InPlaceDeactivate() {
  const ComPtr<OleControl> alive(&control_);
  UIDeactivate();
  if (level_ == Level::Inactive) return S_OK;
  level_ = Level::Inactive;
  frame_.Reset();
  document_.Reset();
  const ComPtr<IOleInPlaceSite> site = std::move(site_);
  if (control_.Hwnd()) ShowWindow(control_.Hwnd(), SW_HIDE);
  site->OnInPlaceDeactivate();
  return S_OK;
}

void InPlaceActivation::Shut() {
  InPlaceDeactivate();
  control_.DestroyHwnd();
}

void InPlaceActivation::OnFocusGained() {
  if (control_.IsUserMode()) EnterUi();
  if (const auto site = control_.container_.Site<IOleControlSite>()) site->OnFocus(TRUE);
}

void InPlaceActivation::OnFocusLost(HWND next) {
  if (Owns(next)) return;
  if (const auto site = control_.container_.Site<IOleControlSite>()) site->OnFocus(FALSE);
}

bool InPlaceActivation::RequestSize(SIZE size) {
  HWND window = control_.Hwnd();
  if (level_ == Level::Inactive || !window) return false;
  const POINT corner = MapPoint(TopLeft(WindowRect(window)), nullptr, GetParent(window));
  const RECT position = RectAt(corner, size);
  ComPtr(site_)->OnPosRectChange(&position);
  // Whatever the container made of it, the window is what the control measures.
  if (control_.Hwnd()) control_.StoreSize(SizeOf(WindowRect(control_.Hwnd())));
  return true;
}

void InPlaceActivation::FitWindowToControl() {
  if (!control_.Hwnd()) return;
  const SIZE size = control_.GetControlSize();
  SetWindowPos(control_.Hwnd(), nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HRESULT InPlaceActivation::SetObjectRects(const RECT* position, const RECT* clip) {
  if (!position) return E_POINTER;
  HWND window = control_.Hwnd();
  if (!window) return S_OK;
  const ComPtr<OleControl> alive(&control_);

  const RECT shown = clip ? Intersect(*position, *clip) : *position;
  const bool clipped = !IsEmpty(shown) && shown != *position;
  if (std::exchange(clipped_, clipped) || clipped) {
    const RECT inWindow = Offset(shown, -position->left, -position->top);
    Region region(clipped ? CreateRectRgnIndirect(&inWindow) : nullptr);
    if (SetWindowRgn(window, region.Get(), TRUE)) region.Detach();
  }
  control_.StoreSize(SizeOf(*position));
  PlaceWindow(window, *position);
  return S_OK;
}

HRESULT InPlaceActivation::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = level_ == Level::Inactive ? nullptr : control_.Hwnd();
  return *window ? S_OK : E_FAIL;
}

HRESULT InPlaceActivation::TranslateAccelerator(MSG* message) {
  if (!message) return E_POINTER;
  if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST) return S_FALSE;
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&]() -> HRESULT {
    if (Owns(message->hwnd) && control_.PreTranslateMessage(*message)) return S_OK;
    const auto site = control_.container_.Site<IOleControlSite>();
    return site && site->TranslateAccelerator(message, ShiftState()) == S_OK ? S_OK : S_FALSE;
  });
}

}  // namespace qv
