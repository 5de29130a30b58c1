// The cell objects of the cells on screen. This is the one place where they are made and disposed
// of. Both can fire events, so every operation here may be entered again before it returns.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "model/indexes.h"

namespace qv {

class CQVGrid;
class CQVGridCellObject;

// How much of the cache an update renews.
enum class CacheUpdate {
  Full,        // every object, unless the same cells are on screen and no rebuild is pending
  Shift,       // only the objects of cells that have come on screen
  LayoutOnly,  // none
};

class CGCOCache {
 public:
  using Cell = std::shared_ptr<CQVGridCellObject>;
  // Ascending row and column indexes, docked ones included.
  using Lines = PerAxis<std::vector<int>>;

  explicit CGCOCache(CQVGrid& grid) : grid_(grid) {}
  CGCOCache(const CGCOCache&) = delete;
  CGCOCache& operator=(const CGCOCache&) = delete;

  // A new object with the cell's class and settings, which the cache does not keep.
  Cell CreateCell(CellPos pos) const;

  // The object of a cell on screen, made now if it is missing. Null while cells are disposed of.
  Cell Get(CellPos pos);
  // The object of a cell if there is one.
  Cell Find(CellPos pos) const;
  // Every object inside the range.
  std::vector<Cell> CellsIn(const CellRange& range) const;
  std::vector<Cell> Cells() const { return CellsIn({{0, 0}, {kWholeLine, kWholeLine}}); }

  const Lines& CachedLines() const { return lines_; }
  bool IsEmpty() const { return cells_.empty(); }

  // Makes new objects for all cells of `lines`, except that `survivor` stays if it is among them.
  void BuildAll(Lines lines, const CQVGridCellObject* survivor = nullptr);
  // Keeps the objects that are still among `lines` and makes the missing ones.
  void Reshape(Lines lines);
  // Makes one cell's object anew, if it has one.
  void ReplaceCell(int row, int column);
  void Clear();

 private:
  std::optional<std::size_t> SlotOf(CellPos pos) const;
  Cell NewCell(CellPos pos) const;
  template <typename Keep>
  void Rearrange(Lines lines, Keep keep);
  void Dispose(const std::vector<Cell>& cells);

  CQVGrid& grid_;
  Lines lines_;
  std::vector<Cell> cells_;  // row by row
  // Cells that were asked for although they have no pixels, such as those of hidden lines.
  std::map<CellPos, Cell> unplaced_;
  unsigned arrangement_ = 0;  // changes whenever lines_ does
  bool disposing_ = false;
};

}  // namespace qv
