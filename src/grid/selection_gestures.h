// How a click and a drag change the grid's selection in each selection mode. A normal grid selects
// cells and blocks, a list box whole rows.
#pragma once

#include <optional>

#include "grid/input_state.h"
#include "grid/selection.h"

namespace qv {

class CQVGrid;

class SelectionGestures {
 public:
  explicit SelectionGestures(CQVGrid& grid);

  // Also moves the current cell.
  void Click(CellPos cell, UINT keys, PerAxis<ScrollOption> scroll);
  // A mouse move with the button down.
  void DragSelect(UINT keys, POINT point);

 private:
  // The cell that a drag has reached, and the SB_ line codes that would take it further.
  struct DragTarget {
    CellPos cell;
    PerAxis<std::optional<int>> scroll;
  };

  void SelectCellSingle(CellPos cell, PerAxis<ScrollOption> scroll);
  void SelectCellExtended(CellPos cell, UINT keys, PerAxis<ScrollOption> scroll);
  void ClickList(CellPos cell, UINT keys, ScrollOption scroll);
  void SelectListRowSingle(int row, ScrollOption scroll);
  void SelectListRowExtended(int row, UINT keys, ScrollOption scroll);
  void ToggleRow(int row);
  void SelectRowRange(int row);

  void DragSingle(const DragTarget& target);
  void DragListSingle(const DragTarget& target);
  void DragListExtended(const DragTarget& target);
  void DragBlock(UINT keys, const DragTarget& target);
  LineRun DraggedLines(Axis axis, int anchor, int line) const;
  bool LeaveRowForDrag();
  DragTarget GetAutoScrollDirection(POINT point) const;
  void AutoScrollStep(const DragTarget& target);

  bool HasMode(int bits) const;
  bool IsHeader(Axis axis, int line) const;
  int FirstDataLineShown(Axis axis) const;
  // The row from which a list selection reaches out to `row`.
  int ListAnchorFor(int row) const;
  void SelectMissingRows(int from, int to);
  // The cell that a click on `cell` leads to: itself, unless a new record cannot be committed.
  CellPos Approach(CellPos cell);
  // Widens whole lines by the merged cells that they have on line `across`.
  void WidenLines(Axis axis, int across, CellRange& range) const;
  void BringIntoView(Axis axis, int line, ScrollOption option);
  void Redraw();

  CQVGrid& grid_;
  Selection& selection_;
  CurrentCellState& current_;
};

}  // namespace qv
