/*
 * Decides whether a cell object or the grid handles a window message. A press stores the cell
 * under the mouse as the grid's tracking cell; moves then go to that cell even when the mouse has
 * left it, and the release clears it. While the grid has a resize under way, moves go to the grid
 * instead. Keys and characters follow the current cell rather than the mouse. The routers with an
 * optional result return nothing for a message they do not handle, which a caller can tell from an
 * answer of 0.
 */
#include "grid/message_routing.h"

#include "framework/ui/window.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "model/grid_messages.h"

namespace qv {
namespace {

using CellPointer = std::shared_ptr<CQVGridCellObject>;

bool TakesInput(const CellPointer& cell) { return cell && !cell->IsProtected(); }

void RoutePress(CQVGrid& grid, UINT keys, POINT point) {
  const CellPointer cell = CellAt(grid, point);
  // A protected cell is tracked too, so that it gets the moves that follow, but the press itself
  // then goes to nobody.
  grid.SetTrackingCell(cell);
  if (TakesInput(cell)) {
    cell->OnLButtonDown(keys, point);
  } else if (!cell) {
    // The edge of a hidden last line lies outside every cell.
    grid.OnLButtonDown(keys, point);
  }
}

void RouteRelease(CQVGrid& grid, UINT keys, POINT point) {
  grid.EndSelecting();
  // This copy is taken before the tracking cell is cleared, and keeps the cell alive through its
  // release handler.
  const CellPointer pressed = grid.GetTrackingCell();
  grid.SetTrackingCell(nullptr);
  const CellPointer under = CellAt(grid, point);
  if (!grid.GetResize() && !under && !Contains(grid.GetGridRect(), point)) return;
  // The pressed cell gets its release even over another cell; if it has been disposed of since the
  // press, the cell under the mouse takes its place.
  const CellPointer cell = pressed && !pressed->IsDisposed() ? pressed : under;
  if (TakesInput(cell)) {
    cell->OnLButtonUp(keys, point);
  } else if (grid.GetResize()) {
    grid.OnLButtonUp(keys, point);
  }
}

void RouteMove(CQVGrid& grid, UINT keys, POINT point) {
  CellPointer cell = grid.GetTrackingCell();
  if (!cell) cell = CellAt(grid, point);
  if (cell && !grid.GetResize()) {
    cell->OnMouseMove(keys, point);
  } else {
    grid.OnMouseMove(keys, point);
  }
}

}  // namespace

CellPointer CellAt(CQVGrid& grid, POINT point) {
  const CellPos hit = grid.HitTest(point).cell;
  return grid.GetCellObject(hit.row, hit.column);
}

bool IsCtrlCommand() { return IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU); }

bool RouteMouse(CQVGrid& grid, UINT message, UINT keys, POINT point) {
  const auto toCellUnderMouse = [&](void (CQVGridCellObject::*handler)(UINT, POINT)) {
    if (const CellPointer cell = CellAt(grid, point); TakesInput(cell))
      (*cell.*handler)(keys, point);
  };
  // clang-format off
  switch (message) {
    case WM_LBUTTONDOWN:   RoutePress(grid, keys, point); return true;
    case WM_LBUTTONUP:     RouteRelease(grid, keys, point); return true;
    case WM_MOUSEMOVE:     RouteMove(grid, keys, point); return true;
    case WM_LBUTTONDBLCLK: toCellUnderMouse(&CQVGridCellObject::OnLButtonDblClk); return true;
    case WM_RBUTTONDOWN:   toCellUnderMouse(&CQVGridCellObject::OnRButtonDown); return true;
    case WM_RBUTTONUP:     toCellUnderMouse(&CQVGridCellObject::OnRButtonUp); return true;
    default:               return false;
  }
  // clang-format on
}

void ReleaseGridMouse(const CQVGrid& grid) {
  // The capture may have passed to another window by now, and that one must keep it.
  if (GetCapture() == grid.Hwnd()) ReleaseCapture();
  KillTimer(grid.Hwnd(), kAutoScrollTimer);
  KillTimer(grid.Hwnd(), kCellTickTimer);
}

void RouteKeyDown(CQVGrid& grid, UINT key, UINT repeat, UINT flags) {
  const CellPointer cell = grid.GetCurrentCellObject();
  if (key == VK_ESCAPE && cell) cell->CancelEdit();
  // TakesInput is false for a null cell, so the last term can use the pointer without a test of
  // its own.
  if (key == VK_ESCAPE || !TakesInput(cell) || (grid.IsEditMode() && cell->EditorWindow())) {
    grid.OnKeyDown(key, repeat, flags);
  } else {
    cell->OnKeyDown(key, repeat, flags);
  }
}

void RouteChar(CQVGrid& grid, UINT character, UINT repeat, UINT flags) {
  if (IsCtrlCommand()) return;
  if (const CellPointer cell = grid.GetCurrentCellObject(); TakesInput(cell)) {
    cell->OnChar(character, repeat, flags);
  }
}

std::optional<LRESULT> RouteViewMessage(CQVGrid& grid, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      // The temporary PaintDc lives to the end of the full expression, so the device context
      // outlasts OnPaint.
      grid.OnPaint(PaintDc(grid.Hwnd()).Get());
      return 0;
    case WM_ERASEBKGND:
      // A nonzero answer tells Windows that the background is done; erasing it before each paint
      // would flicker.
      return TRUE;
    case WM_SIZE:
      grid.OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      grid.OnScrollMessage(message == WM_VSCROLL ? Axis::Row : Axis::Column, wParam);
      return 0;
    case WM_TIMER:
      grid.OnTimer(wParam);
      return 0;
    default:
      return std::nullopt;
  }
}

std::optional<LRESULT> RouteCellMessage(CQVGrid& grid, UINT message, WPARAM wParam, LPARAM lParam) {
  const GridMessages& ids = Messages();
  // The answer is a bare pointer that holds no reference, and 0 when there is no such cell.
  if (message == ids.controlCell) return reinterpret_cast<LRESULT>(grid.GetActiveEditCell().get());
  if (message == ids.clearCachedDCs) {
    grid.DeleteCachedDCs();
  } else if (message == ids.zapCell) {
    const CellPos cell{static_cast<int>(wParam), static_cast<int>(lParam)};
    grid.CellCache().ReplaceCell(cell.row, cell.column);
    // A paint that came before this message has shown the old object.
    grid.InvalidateCells(cell.row, cell.column, cell.row, cell.column);
  } else {
    return std::nullopt;
  }
  return 0;
}

bool EndEditOnFocusLoss(CQVGrid& grid, HWND next) {
  // The edit ends wherever the focus went, so this comes before the tests that can return.
  if (const auto cell = grid.GetCurrentCellObject()) cell->EndEdit();
  // An editor that is a direct child of the grid's window counts as inside, and a null `next`
  // fails IsWindow, so neither causes a redraw.
  if (!grid.Hwnd() || !IsWindow(next) || GetParent(next) == grid.Hwnd()) return false;
  grid.RedrawSelection();
  grid.RedrawCurrentCell();
  return true;
}

}  // namespace qv
