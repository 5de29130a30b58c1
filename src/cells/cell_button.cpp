/*
 * Routes a cell button's messages: a key press goes to OnKeyDown and not to the default procedure,
 * while the others get default handling first, after which a loss of focus is passed to the owning
 * cell.
 */
#include "cells/cell_button.h"

#include "cells/editing_cell.h"
#include "grid/grid.h"

namespace qv {

CellButton::CellButton(EditingCell& cell) : InPlaceWindow(cell) {}

LRESULT CellButton::OnCellMessage(CQVGridCellObject& cell, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
  auto& owner = static_cast<EditingCell&>(cell);
  if (message == WM_KEYDOWN) {
    OnKeyDown(owner, static_cast<UINT>(wParam), lParam);
    return 0;
  }
  const LRESULT result = DefaultProc(message, wParam, lParam);
  if (message == WM_KILLFOCUS && !IsRetired()) {
    owner.OnEditorLostFocus(reinterpret_cast<HWND>(wParam));
  }
  return result;
}

void CellButton::OnKeyDown(EditingCell& cell, UINT key, LPARAM keyData) {
  const HWND grid = cell.Grid().Hwnd();
  switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // SetFocus sends WM_KILLFOCUS before it returns, so the cell can end its edit before the
      // grid gets the key. That is why the grid's handle is read beforehand and the cell is not
      // used again.
      SetFocus(grid);
      // The grid's window passes keys on to whatever has the focus.
      if (GetFocus() == grid) SendMessage(grid, WM_KEYDOWN, key, keyData);
      break;
    case VK_ESCAPE:
      cell.CancelEdit();
      break;
    default:
      break;
  }
}

}  // namespace qv
