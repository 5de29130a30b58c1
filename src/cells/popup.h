// A top-level window that floats above the control and goes away when it loses the focus.
#pragma once

#include "framework/com/module_lock.h"
#include "framework/ui/window.h"

namespace qv {

// Make it with std::make_shared and call Create. It lives as long as its window, which it never
// destroys from inside a running handler, so its owner may forget it at any time.
class CPopup : public SharedWindow {
 public:
  // The window is hidden and empty. It belongs to the top-level window of `owner`.
  bool Create(HWND owner, DWORD style = WS_VSCROLL | WS_HSCROLL, DWORD extendedStyle = 0);
  // Whether this is the popup's window or one inside it.
  bool Encloses(HWND window) const;
  // In screen coordinates.
  void ShowAt(const RECT& rect);
  // Hides the window and has it destroyed.
  void Dismiss();
  // For the popup's window and its children: ends the popup unless the focus stays inside.
  void OnFocusGoesTo(HWND next);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A dismissed window can outlast the control by a message.
  ModuleLock lock_;
};

}  // namespace qv
