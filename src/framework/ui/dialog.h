// A dialog box from a template in this module's resources.
#pragma once

#include <string>

#include "framework/scope.h"
#include "framework/ui/window.h"

namespace qv {

// As it stands it shows its template until OK or Cancel is pressed.
class Dialog : Immovable {
 public:
  explicit Dialog(UINT templateId) : templateId_(templateId) {}
  virtual ~Dialog();

  HWND Hwnd() const { return hwnd_; }

  // Returns IDOK, IDCANCEL or what Close was given; -1 when the dialog could not be shown.
  int RunModal(HWND owner);
  bool CreateModeless(HWND parent);
  // Ends a modal dialog with this result, or destroys a modeless one.
  void Close(int result = IDCANCEL);

 protected:
  virtual void OnInitDialog() {}
  // Takes the values from the controls. Returning false keeps the dialog open.
  virtual bool OnOk() { return true; }
  virtual void OnCancel() { Close(IDCANCEL); }
  // Any command but OK and Cancel.
  virtual void OnCommand(int /*id*/, int /*notification*/) {}
  // Sees every message first. Returns true when it has dealt with it.
  virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return false; }

  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  std::string ItemText(int id) const { return WindowText(Item(id)); }
  void SetItemText(int id, const std::string& text) { SetDlgItemText(hwnd_, id, text.c_str()); }
  // As far as the owner's screen allows.
  void CenterOverOwner();

 private:
  static INT_PTR CALLBACK Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam);

  UINT templateId_;
  HWND hwnd_ = nullptr;
  bool modal_ = false;
};

}  // namespace qv
