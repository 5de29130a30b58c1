/*
 * Holds the objects in a vector with one slot for each crossing of a cached row and column, and in
 * a map for cells outside those lines. Every change of the lines goes through Rearrange, which
 * installs the new lines, sorts the old objects into them, disposes of the rest and fills the
 * gaps. Disposing and applying settings can enter the cache again, so members are brought up to
 * date before such a call and looked up anew after it. While `disposing_` is set Get makes
 * nothing, and `arrangement_` tells an outer Rearrange that an inner one has taken over.
 */
#include "grid/cell_cache.h"

#include <algorithm>
#include <utility>

#include "framework/scope.h"
#include "grid/cell_object.h"
#include "grid/cell_type_registry.h"
#include "grid/grid.h"

namespace qv {
namespace {

// The reverse of SlotOf. With 3 columns, slot 7 is the third row and the second column, as 7 / 3 =
// 2 and 7 % 3 = 1.
CellPos PositionOfSlot(const CGCOCache::Lines& lines, std::size_t slot) {
  const std::size_t width = lines.columns.size();
  return {lines.rows[slot / width], lines.columns[slot % width]};
}

std::optional<std::size_t> IndexOf(const std::vector<int>& lines, int line) {
  // The binary search needs the lines in ascending order.
  const auto found = std::ranges::lower_bound(lines, line);
  if (found == lines.end() || *found != line) return std::nullopt;
  return found - lines.begin();
}

}  // namespace

std::optional<std::size_t> CGCOCache::SlotOf(CellPos pos) const {
  const auto row = IndexOf(lines_.rows, pos.row);
  const auto column = IndexOf(lines_.columns, pos.column);
  if (!row || !column) return std::nullopt;
  return *row * lines_.columns.size() + *column;
}

// Fires no event: that can happen only once the object is told to apply its settings.
CGCOCache::Cell CGCOCache::NewCell(CellPos pos) const {
  const int sheet = grid_.ShownSheet();
  const CQVCellSettings* own = grid_.GetCellSettings(pos.row, pos.column, sheet);
  const CQVCellSettings* row = grid_.GetLineSettings(Axis::Row, pos.row, sheet);
  const CQVCellSettings* column = grid_.GetLineSettings(Axis::Column, pos.column, sheet);
  Cell cell = grid_.GetCellType(pos.row, pos.column, sheet, own, row, column).create();
  cell->Place(grid_, pos);
  grid_.ApplyCellSettings(own, row, column, *cell);
  return cell;
}

CGCOCache::Cell CGCOCache::CreateCell(CellPos pos) const {
  Cell cell = NewCell(pos);
  cell->ApplySettings();
  return cell;
}

CGCOCache::Cell CGCOCache::Find(CellPos pos) const {
  if (const auto slot = SlotOf(pos)) return cells_[*slot];
  const auto found = unplaced_.find(pos);
  return found == unplaced_.end() ? nullptr : found->second;
}

CGCOCache::Cell CGCOCache::Get(CellPos pos) {
  if (disposing_) return nullptr;
  if (Cell cell = Find(pos)) return cell;
  const Cell cell = NewCell(pos);
  // The object is stored before its settings are applied, so that a handler asking for the same
  // cell gets this object and does not make a second one.
  const auto slot = SlotOf(pos);
  (slot ? cells_[*slot] : unplaced_[pos]) = cell;
  cell->ApplySettings();
  // A handler may have replaced or removed the object meanwhile, so the result can be another
  // object or null.
  return Find(pos);
}

std::vector<CGCOCache::Cell> CGCOCache::CellsIn(const CellRange& range) const {
  std::vector<Cell> found;
  const std::size_t width = lines_.columns.size();
  for (std::size_t row = 0; row < lines_.rows.size(); ++row) {
    if (!range.Contains(Axis::Row, lines_.rows[row])) continue;
    for (std::size_t column = 0; column < width; ++column) {
      const Cell& cell = cells_[row * width + column];
      if (cell && range.Contains(Axis::Column, lines_.columns[column])) found.push_back(cell);
    }
  }
  for (const auto& [pos, cell] : unplaced_) {
    if (range.Contains(pos)) found.push_back(cell);
  }
  return found;
}

template <typename Keep>
void CGCOCache::Rearrange(Lines lines, Keep keep) {
  // SlotOf reads `lines_`, so the new lines must be in place before sorting, while the old slots
  // are decoded with the old lines.
  const Lines oldLines = std::exchange(lines_, std::move(lines));
  auto oldCells =
      std::exchange(cells_, std::vector<Cell>(lines_.rows.size() * lines_.columns.size()));
  auto oldUnplaced = std::exchange(unplaced_, {});
  const unsigned arrangement = ++arrangement_;

  std::vector<Cell> leaving;
  const auto sortOut = [&](CellPos pos, Cell& cell) {
    if (!cell) return;
    // An object leaves when it is not to be kept or when its cell has no slot now. Objects from
    // the map follow the same rule, so none goes back into the map.
    const auto slot = keep(*cell) ? SlotOf(pos) : std::nullopt;
    if (slot) {
      cells_[*slot] = std::move(cell);
    } else {
      leaving.push_back(std::move(cell));
    }
  };
  for (std::size_t slot = 0; slot < oldCells.size(); ++slot) {
    sortOut(PositionOfSlot(oldLines, slot), oldCells[slot]);
  }
  for (auto& [pos, cell] : oldUnplaced) sortOut(pos, cell);
  // Waits until every kept object has its slot, since the events fired here may look into the
  // cache.
  Dispose(leaving);

  // When an event rearranged the cache again, the later arrangement holds.
  for (std::size_t slot = 0; arrangement == arrangement_ && slot < cells_.size(); ++slot) {
    if (!cells_[slot]) Get(PositionOfSlot(lines_, slot));
  }
}

void CGCOCache::BuildAll(Lines lines, const CQVGridCellObject* survivor) {
  // With a null survivor no address matches, and every object leaves.
  Rearrange(std::move(lines), [=](const CQVGridCellObject& cell) { return &cell == survivor; });
}

void CGCOCache::Reshape(Lines lines) {
  Rearrange(std::move(lines), [](const CQVGridCellObject&) { return true; });
}

void CGCOCache::Clear() { BuildAll({}); }

void CGCOCache::ReplaceCell(int row, int column) {
  const CellPos pos{row, column};
  // This reference keeps the object alive after it has been taken out of the cache.
  const Cell old = Find(pos);
  if (!old) return;
  if (const auto slot = SlotOf(pos)) cells_[*slot] = nullptr;
  unplaced_.erase(pos);
  Dispose({old});
  // The slot is looked up again because an event may have changed the lines. A cell without a slot
  // gets its new object only when it is next asked for.
  if (SlotOf(pos)) Get(pos);
}

// The objects are out of the cache already. One that is still running a handler stays in memory
// until its caller lets go of it.
void CGCOCache::Dispose(const std::vector<Cell>& cells) {
  const ScopedValue disposing(disposing_, true);
  for (const Cell& cell : cells) {
    if (grid_.GetTrackingCell() == cell) grid_.SetTrackingCell(nullptr);
    cell->Dispose();
    grid_.ForgetCurrentCellObject(*cell);
  }
}

}  // namespace qv
