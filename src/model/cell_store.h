// The stored cells of a sheet, by column and stored row, with an index of those that have settings.
#pragma once

#include <memory>
#include <optional>

#include "model/indexes.h"
#include "model/sparse_line.h"
#include "model/stored_cell.h"

namespace qv {

// A cell's settings are replaced only through this class, which keeps the index true.
class CellStore {
 public:
  struct Column {
    SparseLine<std::unique_ptr<CCellDataObject>> cells;
    SparseLine<CQVCellSettings*> settings;
  };

  const SparseLine<Column>& Columns() const { return columns_; }

  CCellDataObject* Find(CellPos stored) const;
  // Adds a plain cell when there is none.
  CCellDataObject& Ensure(CellPos stored);
  void Put(CellPos stored, std::unique_ptr<CCellDataObject> cell);
  void SetSettings(CellPos stored, std::unique_ptr<CQVCellSettings> settings);
  void Erase(CellPos stored);
  void Clear() { columns_.Clear(); }

  // The nearest line that has a cell, from `line` on in the direction of `step` (1 or -1).
  std::optional<int> NearestUsed(Axis axis, int line, int step) const;
  void Renumber(Axis axis, const LineMap& map);

 private:
  SparseLine<Column> columns_;  // None of them is empty.
};

}  // namespace qv
