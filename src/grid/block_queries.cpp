/*
 * Answers both questions from stored settings, so the work grows with what is stored and not with
 * the size of the block. Protection is settled by counting the cells that no protected line covers
 * and taking off those protected by themselves. The shared class is settled by comparing the cells
 * that have settings, then one cell for each pair of a row run and a column run. Both functions
 * resolve the sheet and look at the first cell before they clip the block, so an empty
 * intersection still gets that cell's answer.
 */
#include "grid/block_queries.h"

#include <set>

#include "grid/cell_type_registry.h"
#include "grid/grid.h"
#include "model/data_source.h"

namespace qv {
namespace {

constexpr CellRange kEveryCell{{0, 0}, {kDockedIndex, kDockedIndex}};

std::int64_t CountUnprotectedLines(const CQVDataSource& source, const CellRange& block, Axis axis,
                                   int sheet) {
  // Counts down from all lines, because a line without stored settings is never visited and has to
  // count as unprotected.
  std::int64_t count = block.Count(axis);
  source.ForEachLineSettings(axis, block.first[axis], block.last[axis], sheet,
                             [&](int /*line*/, const CQVCellSettings& settings) {
                               if (settings.Has(kProtected) && settings.Get(kProtected)) --count;
                             });
  return count;
}

bool NamesAClass(const CQVCellSettings* settings) {
  return settings && settings->Has(kCellType) && LookupCellClass(settings->Get(kCellType));
}

// Cuts the block's lines into runs that are alike in their type and in being headers or not.
std::vector<LineRun> RunsOfOneType(const CQVGrid& grid, const CellRange& block, Axis axis,
                                   int sheet) {
  const auto typeOf = [&](int line) -> std::string_view {
    const CQVCellSettings* settings = grid.GetLineSettings(axis, line, sheet);
    return settings && settings->Has(kCellType) ? settings->Get(kCellType) : std::string_view();
  };
  const CQVGridSettings* record = grid.SheetSettings(sheet);
  // The first line after the fixed ones starts a run, so that no run mixes headers with ordinary
  // lines. The set keeps the starts sorted and unique, which the cutting below relies on.
  std::set<int> starts{(record ? *record : grid.Settings()).fixed[axis]};
  grid.DataSource()->ForEachLineSettings(axis, block.first[axis], block.last[axis], sheet,
                                         [&](int line, const CQVCellSettings& /*settings*/) {
                                           if (typeOf(line - 1) != typeOf(line))
                                             starts.insert(line);
                                           if (typeOf(line + 1) != typeOf(line)) {
                                             starts.insert(line + 1);
                                           }
                                         });
  std::vector<LineRun> runs{{block.first[axis], block.last[axis]}};
  for (const int start : starts) {
    // A start on the block's first line would leave an empty run before it.
    if (start <= block.first[axis] || start > block.last[axis]) continue;
    runs.back().last = start - 1;
    runs.push_back({start, block.last[axis]});
  }
  return runs;
}

// The class of those cells that have none of their own; null when there are no such cells.
const CellClass* InheritedType(const CQVGrid& grid, LineRun rows, LineRun columns, int sheet) {
  for (int row = rows.first; row <= rows.last; ++row) {
    for (int column = columns.first; column <= columns.last; ++column) {
      if (NamesAClass(grid.GetCellSettings(row, column, sheet))) continue;
      // One cell can answer for the rest, since the lines of a run are alike.
      return &grid.GetCellType(row, column, sheet);
    }
  }
  return nullptr;
}

}  // namespace

bool IsBlockProtected(const CQVGrid& grid, const CellRange& block, int sheet) {
  sheet = grid.ResolveSheet(sheet);
  if (!grid.IsCellProtected(block.first.row, block.first.column, sheet)) return false;
  const CellRange cells = block.Intersection(kEveryCell);
  if (cells.IsEmpty()) return true;

  // Where neither the row nor the column is protected, each cell has to be so by itself.
  const CQVDataSource& source = *grid.DataSource();
  // With 3 rows, one of them protected, and 4 unprotected columns, 2 * 4 = 8 cells are left to be
  // protected one by one.
  std::int64_t open = CountUnprotectedLines(source, cells, Axis::Row, sheet) *
                      CountUnprotectedLines(source, cells, Axis::Column, sheet);
  bool exempted = false;
  source.ForEachCellSettings(cells, sheet, [&](CellPos cell, const CQVCellSettings& settings) {
    if (!settings.Has(kProtected)) return;
    // A cell that stores false decides against the block even in a protected line.
    if (!settings.Get(kProtected)) exempted = true;
    // Cells in a protected line are not in the product, so taking them off would count them twice.
    if (!grid.IsRowProtected(cell.row, sheet) && !grid.IsColumnProtected(cell.column, sheet))
      --open;
  });
  return !exempted && open == 0;
}

const CellClass* SharedCellType(const CQVGrid& grid, const CellRange& block, int sheet) {
  sheet = grid.ResolveSheet(sheet);
  const CellClass* first = &grid.GetCellType(block.first.row, block.first.column, sheet);
  const CellRange cells = block.Intersection(kEveryCell);
  if (cells.IsEmpty() || !grid.DataSource()) return first;

  bool alike = true;
  grid.DataSource()->ForEachCellSettings(cells, sheet, [&](CellPos cell, const CQVCellSettings&) {
    alike = alike && &grid.GetCellType(cell.row, cell.column, sheet) == first;
  });
  if (!alike) return nullptr;

  const std::vector<LineRun> columnRuns = RunsOfOneType(grid, cells, Axis::Column, sheet);
  for (const LineRun rows : RunsOfOneType(grid, cells, Axis::Row, sheet)) {
    for (const LineRun columns : columnRuns) {
      const CellClass* inherited = InheritedType(grid, rows, columns, sheet);
      // Null means that every cell here names its own class, and those were compared above.
      if (inherited && inherited != first) return nullptr;
    }
  }
  return first;
}

}  // namespace qv
