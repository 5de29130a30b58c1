/*
 * Sweeps down the rows and merges the columns of the open rectangles once for a whole band. Rows 0
 * to 4 of columns 0 to 1 with rows 2 to 6 of columns 1 to 3 give the bands 0 to 1, 2 to 4 and 5 to
 * 6.
 */
#include "grid/cell_walk.h"

#include <algorithm>
#include <utility>

#include "grid/selection.h"

namespace qv {

void ForEachCell(std::vector<CellRange> ranges, const std::function<void(CellPos)>& visit) {
  std::erase_if(ranges, [](const CellRange& range) { return range.IsEmpty(); });
  std::ranges::sort(ranges, {}, &CellRange::first);

  // The rows are taken in bands within which no rectangle starts or ends.
  std::vector<CellRange> open;
  auto next = ranges.begin();
  // Wider than an index, so that stepping past the largest int ends the loops instead of
  // overflowing.
  std::int64_t row = 0;
  while (next != ranges.end() || !open.empty()) {
    // Jumps over the rows between rectangles.
    if (open.empty()) row = next->first.row;
    for (; next != ranges.end() && next->first.row == row; ++next) open.push_back(*next);

    int bandEnd = next == ranges.end() ? kWholeLine : next->first.row - 1;
    std::vector<LineRun> columns;
    for (const CellRange& range : open) {
      bandEnd = std::min(bandEnd, range.last.row);
      columns.push_back({range.first.column, range.last.column});
    }
    columns = MergeRuns(std::move(columns));

    for (; row <= bandEnd; ++row) {
      for (const LineRun& run : columns) {
        for (std::int64_t column = run.first; column <= run.last; ++column) {
          visit({static_cast<int>(row), static_cast<int>(column)});
        }
      }
    }
    std::erase_if(open, [row](const CellRange& range) { return range.last.row < row; });
  }
}

}  // namespace qv
