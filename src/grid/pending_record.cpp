/*
 * Records the pending record's new row and, if the current cell was in the old one, moves it too,
 * along with the last selection rectangle when that covered the old row.
 */
#include "grid/pending_record.h"

#include "grid/grid.h"

namespace qv {

void FollowPendingRecord(CQVGrid& grid, int row) {
  const int from = grid.GetAddRowState().row;
  if (!grid.GetAddRowState().active || row == from) return;
  grid.SetAddRowIndex(row);
  if (grid.CurrentRow() != from) return;

  const CellPos current{row, grid.CurrentColumn()};
  CellRange selected = grid.GetSelection().Last();
  if (!selected.Contains(Axis::Row, from)) return grid.PlaceCurrentCell(current);
  selected.first.row = row;
  selected.last.row = row;
  grid.SetSelectionRect(selected, current, 0, true);
}

}  // namespace qv
