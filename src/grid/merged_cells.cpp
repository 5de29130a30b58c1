/*
 * Widens a range until no merged group reaches across its edge, asking the data source again after
 * each growth.
 */
#include "grid/merged_cells.h"

#include <algorithm>

#include "grid/grid.h"
#include "model/data_source.h"

namespace qv {

CellRange WidenOverMergedCells(const CQVGrid& grid, CellRange range) {
  const CQVDataSource* source = grid.DataSource();
  if (!source || grid.IsDesignMode() || grid.IsDocked(Axis::Row, range.first.row) ||
      grid.IsDocked(Axis::Column, range.first.column)) {
    return range;
  }
  // Taking in one group can cut into the next.
  for (;;) {
    CellRange widened = range;
    for (const CellRange& group : source->GetGroups(range, grid.ShownSheet())) {
      for (const Axis axis : kAxes) {
        widened.first[axis] = std::min(widened.first[axis], group.first[axis]);
        widened.last[axis] = std::max(widened.last[axis], group.last[axis]);
      }
    }
    // Passes only ever enlarge the range, and one that adds nothing ends the loop. Rows 1 to 2
    // with groups 2 to 3 and 3 to 5 become 1 to 3, then 1 to 5.
    if (widened == range) return range;
    range = widened;
  }
}

}  // namespace qv
