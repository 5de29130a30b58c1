/*
 * Keeps cells in columns of rows, with a second index per column that points to the settings the
 * cells own. Each change to a cell or its settings must update both, and a column goes when its
 * last cell does, so that a column's presence means it is used.
 */
#include "model/cell_store.h"

#include <utility>
#include <vector>

#include "model/cell_settings.h"

namespace qv {
namespace {

// Null settings remove the row's entry, so the index lists only rows that have settings.
void IndexSettings(CellStore::Column& column, int row, CQVCellSettings* settings) {
  if (settings) {
    column.settings[row] = settings;
  } else {
    column.settings.Erase(row);
  }
}

}  // namespace

CCellDataObject* CellStore::Find(CellPos stored) const {
  const Column* column = columns_.Find(stored.column);
  const auto* cell = column ? column->cells.Find(stored.row) : nullptr;
  return cell ? cell->get() : nullptr;
}

CCellDataObject& CellStore::Ensure(CellPos stored) {
  if (CCellDataObject* cell = Find(stored)) return *cell;
  // Made before the column is looked up, so that a failure here leaves no empty column behind.
  auto cell = std::make_unique<CCellDataObject>();
  return *(columns_[stored.column].cells[stored.row] = std::move(cell));
}

void CellStore::Put(CellPos stored, std::unique_ptr<CCellDataObject> cell) {
  Column& column = columns_[stored.column];
  // Fetched before the move empties `cell`, which must not be null.
  CQVCellSettings* settings = cell->GetSettings();
  column.cells[stored.row] = std::move(cell);
  IndexSettings(column, stored.row, settings);
}

void CellStore::SetSettings(CellPos stored, std::unique_ptr<CQVCellSettings> settings) {
  CCellDataObject& cell = Ensure(stored);
  cell.SetSettings(std::move(settings));
  IndexSettings(columns_[stored.column], stored.row, cell.GetSettings());
}

void CellStore::Erase(CellPos stored) {
  Column* column = columns_.Find(stored.column);
  if (!column) return;
  // The index entry goes first, as it points into the cell destroyed next.
  column->settings.Erase(stored.row);
  column->cells.Erase(stored.row);
  if (column->cells.IsEmpty()) columns_.Erase(stored.column);
}

std::optional<int> CellStore::NearestUsed(Axis axis, int line, int step) const {
  const auto nearestIn = [&](const auto& lines) {
    return step > 0 ? lines.AtOrAfter(line) : lines.AtOrBefore(line);
  };
  if (axis == Axis::Column) return nearestIn(columns_);

  std::optional<int> nearest;
  columns_.ForEach([&](int, const Column& column) {
    if (nearest == line) return;
    const std::optional<int> row = nearestIn(column.cells);
    if (row && (!nearest || (step > 0 ? *row < *nearest : *row > *nearest))) nearest = row;
  });
  return nearest;
}

void CellStore::Renumber(Axis axis, const LineMap& map) {
  if (axis == Axis::Column) {
    columns_.Renumber(map);
    return;
  }
  // Collected first, so that columns_ does not change while it is being walked.
  std::vector<int> emptied;
  columns_.ForEach([&](int index, Column& column) {
    column.settings.Renumber(map);
    column.cells.Renumber(map);
    if (column.cells.IsEmpty()) emptied.push_back(index);
  });
  for (const int index : emptied) columns_.Erase(index);
}

}  // namespace qv
