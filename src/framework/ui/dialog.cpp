/*
 * Ties a C++ object to a dialog window made from a template. The object's address travels as the
 * creation parameter, is stored in the window at WM_INITDIALOG, and from then on leads messages
 * through Dispatch to Handle, which calls the virtual hooks. Close relies on modal_ to choose how
 * the window ends.
 */
#include "framework/ui/dialog.h"

#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"

namespace qv {

Dialog::~Dialog() {
  if (!hwnd_) return;
  // The derived part is already gone, so the window must forget the object before DestroyWindow
  // sends its last messages.
  SetWindowLongPtr(hwnd_, DWLP_USER, 0);
  DestroyWindow(hwnd_);
}

int Dialog::RunModal(HWND owner) {
  // Set before the window exists, because OnInitDialog may already call Close.
  const ScopedValue modal(modal_, true);
  return static_cast<int>(DialogBoxParam(ThisModule(), MAKEINTRESOURCE(templateId_),
                                         ModalOwner(owner), &Dispatch,
                                         reinterpret_cast<LPARAM>(this)));
}

bool Dialog::CreateModeless(HWND parent) {
  return CreateDialogParam(ThisModule(), MAKEINTRESOURCE(templateId_), parent, &Dispatch,
                           reinterpret_cast<LPARAM>(this)) != nullptr;
}

void Dialog::Close(int result) {
  if (modal_) {
    EndDialog(hwnd_, result);
  } else if (hwnd_) {
    DestroyWindow(hwnd_);
  }
}

void Dialog::CenterOverOwner() {
  HWND owner = GetWindow(hwnd_, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfo(MonitorFromWindow(owner ? owner : hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& screen = monitor.rcWork;
  const POINT center = Center(owner && IsWindowVisible(owner) ? WindowRect(owner) : screen);
  const SIZE size = SizeOf(WindowRect(hwnd_));
  // With a right edge of 1000, a dialog 300 wide and centred on 950 moves from 800 to 700. The
  // maximum is applied last, so an oversized dialog keeps its top left corner on the screen.
  const LONG left = std::min(center.x - size.cx / 2, screen.right - size.cx);
  const LONG top = std::min(center.y - size.cy / 2, screen.bottom - size.cy);
  PlaceWindow(hwnd_, RectAt({std::max(left, screen.left), std::max(top, screen.top)}, size));
}

INT_PTR CALLBACK Dialog::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_INITDIALOG) SetWindowLongPtr(hwnd, DWLP_USER, lParam);
  auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtr(hwnd, DWLP_USER));
  if (!dialog) return FALSE;
  // The window ends with WM_NCDESTROY; dropping the handle keeps Close and the destructor from
  // using it afterwards.
  dialog->hwnd_ = message == WM_NCDESTROY ? nullptr : hwnd;
  try {
    return dialog->Handle(message, wParam, lParam);
  } catch (...) {
    ShowCurrentException(hwnd);
    return TRUE;
  }
}

bool Dialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // A true result for WM_INITDIALOG or WM_COMMAND also skips the hooks below.
  if (OnMessage(message, wParam, lParam)) return true;
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return true;
  }
  if (message != WM_COMMAND) return false;

  const int id = LOWORD(wParam);
  if (id == IDOK) {
    if (OnOk()) Close(IDOK);
  } else if (id == IDCANCEL) {
    OnCancel();
  } else {
    OnCommand(id, HIWORD(wParam));
  }
  return true;
}

}  // namespace qv
