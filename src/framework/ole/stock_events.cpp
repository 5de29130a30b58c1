#include "framework/ole/stock_events.h"

#include "framework/ole/ole_control.h"

namespace qv {
namespace {

constexpr short kLeft = 1;
constexpr short kRight = 2;
constexpr short kMiddle = 4;

short ButtonsIn(WPARAM keys) {
  return static_cast<short>(((keys & MK_LBUTTON) ? kLeft : 0) | ((keys & MK_RBUTTON) ? kRight : 0) |
                            ((keys & MK_MBUTTON) ? kMiddle : 0));
}

// The messages of the three buttons follow each other in threes: down, up, double click.
short ButtonOf(UINT message) {
  return message <= WM_LBUTTONDBLCLK ? kLeft : message <= WM_RBUTTONDBLCLK ? kRight : kMiddle;
}

}  // namespace

short ShiftState() {
  return static_cast<short>((IsKeyDown(VK_SHIFT) ? 1 : 0) | (IsKeyDown(VK_CONTROL) ? 2 : 0) |
                            (IsKeyDown(VK_MENU) ? 4 : 0));
}

bool StockEvents::OnMessage(UINT message, WPARAM& wParam, LPARAM lParam) {
  const bool isMouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
  const bool isKey = message >= WM_KEYFIRST && message <= WM_KEYLAST;
  if ((!isMouse && !isKey) || !control_.IsUserMode()) return true;

  const POINT point = PointFromLParam(lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      OnButtonDown(ButtonOf(message), point);
      return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      OnButtonUp(ButtonOf(message), point);
      return true;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      OnDoubleClick(ButtonOf(message));
      return true;
    case WM_MOUSEMOVE:
      FireMouseEvent(DISPID_MOUSEMOVE, ButtonsIn(wParam), point);
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return FireKeyEvent(DISPID_KEYDOWN, wParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return FireKeyEvent(DISPID_KEYUP, wParam);
    case WM_CHAR:
      return FireKeyEvent(DISPID_KEYPRESS, wParam);
    default:
      return true;
  }
}

void StockEvents::OnButtonDown(short button, POINT point) {
  pressed_ |= button;
  doubleClicked_ &= ~button;
  FireMouseEvent(DISPID_MOUSEDOWN, button, point);
}

void StockEvents::OnButtonUp(short button, POINT point) {
  if (!(pressed_ & button)) return;
  pressed_ &= ~button;
  const bool isClick = !(doubleClicked_ & button) && Contains(ClientRect(control_.Hwnd()), point);
  FireMouseEvent(DISPID_MOUSEUP, button, point);
  if (isClick) control_.FireEvent(DISPID_CLICK);
}

void StockEvents::OnDoubleClick(short button) {
  pressed_ |= button;
  doubleClicked_ |= button;
  control_.FireEvent(DISPID_DBLCLICK);
}

void StockEvents::FireMouseEvent(DISPID event, short buttons, POINT point) {
  control_.FireEvent(event, buttons, ShiftState(), point.x, point.y);
}

bool StockEvents::FireKeyEvent(DISPID event, WPARAM& key) {
  auto code = static_cast<short>(key);
  if (event == DISPID_KEYPRESS) {
    control_.FireEvent(event, &code);
  } else {
    control_.FireEvent(event, &code, ShiftState());
  }
  key = static_cast<WORD>(code);
  return code != 0;
}

}  // namespace qv
