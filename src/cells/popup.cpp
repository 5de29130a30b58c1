#include "cells/popup.h"

#include "model/grid_messages.h"

namespace qv {

bool CPopup::Create(HWND owner, DWORD style, DWORD extendedStyle) {
  return CreateHwnd({.style = style | WS_POPUP | WS_BORDER | WS_CLIPCHILDREN,
                     .extendedStyle = extendedStyle | WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                     .parent = owner});
}

bool CPopup::Encloses(HWND window) const {
  return window && (window == Hwnd() || IsChild(Hwnd(), window));
}

void CPopup::ShowAt(const RECT& rect) {
  SetWindowPos(Hwnd(), HWND_TOPMOST, rect.left, rect.top, Width(rect), Height(rect),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CPopup::Dismiss() {
  if (!Hwnd()) return;
  PostMessage(Hwnd(), Messages().popupLostFocus, 0, 0);
  ShowWindow(Hwnd(), SW_HIDE);
}

void CPopup::OnFocusGoesTo(HWND next) {
  if (Hwnd() && !Encloses(next)) PostMessage(Hwnd(), Messages().popupLostFocus, 0, 0);
}

LRESULT CPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == Messages().popupLostFocus) {
    DestroyHwnd();
    return 0;
  }
  if (message == WM_KILLFOCUS) OnFocusGoesTo(reinterpret_cast<HWND>(wParam));
  return DefaultProc(message, wParam, lParam);
}

}  // namespace qv
