// How a window that shows a grid passes its messages on to the cell objects and to the grid. The
// caller keeps the grid alive, and sees to the capture and the focus.
#pragma once

#include <memory>
#include <optional>

#include "framework/platform.h"

namespace qv {

class CQVGrid;
class CQVGridCellObject;

// The first cell of a merged block stands for all of it, as long as it is on screen.
std::shared_ptr<CQVGridCellObject> CellAt(CQVGrid& grid, POINT point);
// Ctrl with Alt is how many keyboards type their further characters.
bool IsCtrlCommand();

// Sends a button or move message to the cell that was pressed or is under the mouse, else to the
// grid. A protected cell gets only moves. False for any other message.
bool RouteMouse(CQVGrid& grid, UINT message, UINT keys, POINT point);
// Gives up the capture, and the timers that run while a button is held.
void ReleaseGridMouse(const CQVGrid& grid);

// Sends a key to the current cell, else to the grid: a protected cell is kept from it but the grid
// still moves away, and an open editor window takes its own keys. Escape cancels the cell's edit,
// then goes to the grid.
void RouteKeyDown(CQVGrid& grid, UINT key, UINT repeat, UINT flags);
// Sends a character to the current cell, unless the cell is protected or Ctrl makes it a command.
void RouteChar(CQVGrid& grid, UINT character, UINT repeat, UINT flags);

// Paints, sizes and scrolls a grid that has its window to itself, and runs its timers.
std::optional<LRESULT> RouteViewMessage(CQVGrid& grid, UINT message, WPARAM wParam, LPARAM lParam);
// Answers "ControlCell", "ClearCachedDCs" and "ZapCell".
std::optional<LRESULT> RouteCellMessage(CQVGrid& grid, UINT message, WPARAM wParam, LPARAM lParam);
// For "GCOLostFocus". True when the focus has gone to a window outside the grid's.
bool EndEditOnFocusLoss(CQVGrid& grid, HWND next);

}  // namespace qv
