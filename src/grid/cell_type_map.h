// The cell classes that a grid itself has given to lines and blocks. They decide a cell's class
// while no data source is attached, and are saved with a sheet as its CQVGCOMappings.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "grid/cell_type_registry.h"
#include "model/indexes.h"
#include "model/int_map.h"

namespace qv {

struct CQVGCOMappings;

class CellTypeMap {
 public:
  // Starts with the read-only cell as the default.
  CellTypeMap();

  const CellClass& Default() const { return *default_; }
  void SetDefault(const CellClass& cellClass) { default_ = &cellClass; }

  // These register the class.
  void SetLine(Axis axis, int line, const CellClass& cellClass);
  // A line's class as a position in the registry, and putting one back (or none).
  std::optional<int> LineType(Axis axis, int line) const { return lineTypes_[axis].Lookup(line); }
  void RestoreLineType(Axis axis, int line, std::optional<int> type);
  // The newest block wins, and replaces an older one with the same corners.
  void AddBlock(const CellRange& cells, const CellClass& cellClass);
  // The block with these corners, and putting it back (or none), for undoing a change to it.
  struct Block {
    std::uint64_t age = 0;  // Higher is newer.
    int type = 0;
  };
  std::optional<Block> BlockAt(const CellRange& cells) const;
  void RestoreBlock(const CellRange& cells, std::optional<Block> block);

  // A block, then the row, then the column, then the default. A header row takes no class from a
  // column, and a header column only takes one from a header row.
  const CellClass& Resolve(CellPos cell, PerAxis<int> fixed) const;

  // Follows lines inserted (delta > 0) or deleted at `first`. Lines above `limit` stay.
  void Shift(Axis axis, int first, int delta, int limit);
  // Keeps the default class.
  void Clear();

  void Save(CQVGCOMappings& record) const;
  // Names that are not registered are skipped.
  void Restore(const CQVGCOMappings& record);

 private:
  using Corners = std::pair<CellPos, CellPos>;

  // Types are positions in the registry.
  PerAxis<CQVMapIntToInt> lineTypes_;
  std::map<Corners, Block> blocks_;
  std::uint64_t nextAge_ = 0;
  const CellClass* default_;
};

}  // namespace qv
