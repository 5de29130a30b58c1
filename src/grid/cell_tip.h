// The popup that shows the whole of a cell whose content does not fit. It lies over the cell and
// passes clicks and keys on to the grid's window.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/ui/window.h"

namespace qv {

class CQVGridCellObject;

// A thread shows one tip at a time. It closes when the mouse leaves it, on a key, and when its cell
// is edited or disposed of.
class CQVCellTip : public SharedWindow {
 public:
  // False when the content fits, or when a tip is already showing. `text` becomes the window's
  // name; what it shows is the cell itself.
  static bool ShowTip(const std::shared_ptr<CQVGridCellObject>& cell, std::string text);
  // The tip that is showing, or null.
  static HWND Showing();
  static bool IsShowing() { return Showing() != nullptr; }
  static void Close();
  static void CloseFor(const CQVGridCellObject& cell);

  explicit CQVCellTip(const std::shared_ptr<CQVGridCellObject>& cell);

 private:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnHwndDestroyed() override;
  void Paint();
  void OnLButtonDown(WPARAM keys, LPARAM point);
  void ForwardClick(UINT message, WPARAM keys, LPARAM point);
  void CloseUnlessOver(POINT point);

  std::weak_ptr<CQVGridCellObject> cell_;
  HWND gridWindow_;
  std::optional<DWORD> lastClickMs_;
};

}  // namespace qv
