// A popup that is a whole grid, in which cells of every type work as they do in the control.
#pragma once

#include <memory>
#include <optional>

#include "cells/popup.h"
#include "grid/grid.h"

namespace qv {

class CQVGridPopup : public CPopup, public CQVGrid {
 public:
  // The standard edit commands of WM_COMMAND.
  enum class EditCommand { Clear = 57632, Copy = 57634, Cut = 57635, Paste = 57637 };

  CQVGridPopup();
  ~CQVGridPopup() override;
  using CPopup::Hwnd;

  // Shows the popup at this rectangle of the screen, with the focus.
  void ShowPopup(const RECT& rect);
  // The window's rectangle, fitted to the cells along each axis that the sheet auto-sizes.
  RECT AutoSize(bool move);

  // No lines and no headers.
  void InitCellTypes() override;
  std::shared_ptr<void> KeepAlive() override { return Retain(); }
  void RecalcGridRect() override;

 protected:
  // Makes the popup's window the grid's, unless it is already.
  void AttachGrid();
  virtual void OnShowPopup() {}
  virtual void OnEditCommand(EditCommand command);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetDefaultProperties();
  void DetachGrid();
  std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool HandleMouse(UINT message, UINT keys, POINT point);
  void HandleKeyDown(UINT key, UINT repeat, UINT flags);
  void HandleChar(UINT character, UINT repeat, UINT flags);
  void HandleCommand(WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> ColorControl(HDC dc, HWND control);
};

}  // namespace qv
