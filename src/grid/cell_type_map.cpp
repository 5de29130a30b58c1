/*
 * Settles the class of a cell from three layers: blocks by age, one class per row or column, and a
 * default. Lines and blocks hold positions in the registry, so setting one registers the class
 * first and Resolve turns the position back into a class. Save writes the positions with the
 * registry's names beside them. Restore goes through those names, since the same classes may have
 * been registered in another order.
 */
#include "grid/cell_type_map.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "grid/cell_object.h"
#include "model/gco_mappings.h"

namespace qv {

CellTypeMap::CellTypeMap() : default_(&CellClassOf<CQVGridCellObject>()) {}

void CellTypeMap::SetLine(Axis axis, int line, const CellClass& cellClass) {
  lineTypes_[axis].Set(line, RegisterCellClass(cellClass));
}

void CellTypeMap::RestoreLineType(Axis axis, int line, std::optional<int> type) {
  if (type) {
    lineTypes_[axis].Set(line, *type);
  } else {
    lineTypes_[axis].Remove(line);
  }
}

void CellTypeMap::AddBlock(const CellRange& cells, const CellClass& cellClass) {
  // Setting the same corners again gives a new age, so that block overtakes those added in
  // between: ages 0 and 1, then the first again at 2.
  blocks_[{cells.first, cells.last}] = {nextAge_++, RegisterCellClass(cellClass)};
}

std::optional<CellTypeMap::Block> CellTypeMap::BlockAt(const CellRange& cells) const {
  const auto found = blocks_.find({cells.first, cells.last});
  return found == blocks_.end() ? std::nullopt : std::optional(found->second);
}

void CellTypeMap::RestoreBlock(const CellRange& cells, std::optional<Block> block) {
  if (block) {
    // Keeps the old age, where AddBlock would make the block the newest.
    blocks_[{cells.first, cells.last}] = *block;
  } else {
    blocks_.erase({cells.first, cells.last});
  }
}

const CellClass& CellTypeMap::Resolve(CellPos cell, PerAxis<int> fixed) const {
  const Block* newest = nullptr;
  for (const auto& [corners, block] : blocks_) {
    // The map is ordered by corners, not by age, so the search can't stop at the first hit.
    const bool newer = newest == nullptr || block.age > newest->age;
    if (newer && CellRange{corners.first, corners.second}.Contains(cell)) newest = &block;
  }
  if (newest != nullptr) return RegisteredCellClass(newest->type);

  const bool headerRow = cell.row < fixed.rows;
  const bool headerColumn = cell.column < fixed.columns;
  std::optional<int> type;
  // With one fixed row and one fixed column, cells (0,0) and (0,3) ask row 0, (2,0) asks column 0,
  // and (2,3) asks row 2 and then column 3.
  if (headerRow || !headerColumn) type = lineTypes_.rows.Lookup(cell.row);
  if (!type && !headerRow) type = lineTypes_.columns.Lookup(cell.column);
  return type ? RegisteredCellClass(*type) : *default_;
}

void CellTypeMap::Shift(Axis axis, int first, int delta, int limit) {
  if (delta > 0) {
    lineTypes_[axis].InsertKeys(first, delta, limit);
  } else {
    lineTypes_[axis].DeleteKeys(first, -delta, limit);
  }
}

void CellTypeMap::Clear() {
  lineTypes_ = {};
  blocks_.clear();
}

void CellTypeMap::Save(CQVGCOMappings& record) const {
  // With the whole registry as the name list, a position is its own index.
  record.classNames = RegisteredCellClassNames();
  record.defaultClass = default_->name;
  record.lineTypes = lineTypes_;

  // The record has no ages. Its order, oldest first, stands for them, and Restore adds the blocks
  // in that order.
  std::map<std::uint64_t, CQVGCOMappings::Block> byAge;
  for (const auto& [corners, block] : blocks_) {
    byAge[block.age] = {{corners.first, corners.second}, block.type};
  }
  record.blocks.clear();
  for (const auto& [age, block] : byAge) record.blocks.push_back(block);
}

void CellTypeMap::Restore(const CQVGCOMappings& record) {
  // Unknown names keep a null slot, so that the later positions still match.
  std::vector<const CellClass*> classes(record.classNames.size());
  std::ranges::transform(record.classNames, classes.begin(), LookupCellClass);
  const auto classOf = [&](int type) {
    return type >= 0 && type < std::ssize(classes) ? classes[type] : nullptr;
  };

  Clear();
  // An unknown name leaves the present default.
  if (const CellClass* cellClass = LookupCellClass(record.defaultClass)) default_ = cellClass;
  for (const Axis axis : kAxes) {
    for (const auto& [line, type] : record.lineTypes[axis]) {
      if (const CellClass* cellClass = classOf(type)) SetLine(axis, line, *cellClass);
    }
  }
  for (const auto& [cells, type] : record.blocks) {
    if (const CellClass* cellClass = classOf(type)) AddBlock(cells, *cellClass);
  }
}

}  // namespace qv
