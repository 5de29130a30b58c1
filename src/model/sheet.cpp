/*
 * Keeps a sheet's cells, row and column settings in sparse stores keyed by stored row, while
 * callers pass displayed rows. Access to a cell translates its row through the sort order first,
 * so sorting moves no data. Texts may come from a record binding instead; the stored-text methods
 * bypass it. Writing raises the extents as it goes, and RecomputeExtents derives them again from
 * what is stored. The range visitors translate stored rows back, so that their callers see
 * displayed rows.
 */
#include "model/sheet.h"

#include <algorithm>
#include <utility>

#include "framework/com/variant.h"
#include "model/record_binding.h"

namespace qv {
namespace {

// With more runs than this in a range, looking each one up costs more than going through all that
// is stored.
constexpr std::size_t kMostRunsToLookUp = 256;

// Calls visit(displayed row, value) for the values whose displayed rows lie in first to last.
template <typename T, typename Visit>
void ForEachDisplayed(const SparseLine<T>& byStoredRow, const RowOrder& order, int first, int last,
                      const Visit& visit) {
  const auto runs = order.ToStored().RunsIn(first, last);
  // A sort can leave nearly one run per row. With 10,000 runs and 40 stored values, this does 40
  // reverse lookups instead of 10,000 range searches. The values then come in stored order, so
  // visitors must not count on ascending displayed rows.
  if (runs.size() > kMostRunsToLookUp && runs.size() > byStoredRow.Size()) {
    byStoredRow.ForEach([&](int stored, const T& value) {
      const int row = order.Displayed(stored);
      if (first <= row && row <= last) visit(row, value);
    });
    return;
  }
  // RunsIn returns uncut runs, hence the clipping. For a run from displayed 10 to 19 onto stored
  // 50, the delta is 40; asking for 12 to 14 searches stored 52 to 54 and reports 12 to 14.
  for (const LineMap::Run& run : runs) {
    byStoredRow.ForEach(
        run.Map(std::max(first, run.first)), run.Map(std::min(last, run.last)),
        [&](int stored, const T& value) { visit(static_cast<int>(stored - run.Delta()), value); });
  }
}

template <typename T>
T* Held(const SparseLine<std::unique_ptr<T>>& lines, int line) {
  const std::unique_ptr<T>* held = lines.Find(line);
  return held ? held->get() : nullptr;
}

// Null erases the entry instead of being stored, because ForEachLineSettings dereferences whatever
// it finds.
template <typename T>
void Hold(SparseLine<std::unique_ptr<T>>& lines, int line, std::unique_ptr<T> value) {
  if (value) {
    lines[line] = std::move(value);
  } else {
    lines.Erase(line);
  }
}

bool IsTyped(const CCellDataObject& cell) {
  return &cell.GetRuntimeClass() != &CCellDataObject::kClass;
}

}  // namespace

CCellDataObject* CSheet::FindCell(int row, int column) const {
  return row < 0 ? nullptr : cells_.Find(Stored(row, column));
}

// Does not test for a negative row as FindCell does; callers have to do that first.
CCellDataObject& CSheet::EnsureCell(int row, int column) {
  RaiseExtent(Axis::Row, row);
  RaiseExtent(Axis::Column, column);
  return cells_.Ensure(Stored(row, column));
}

const CCellDataObject* CSheet::GetCellData(int row, int column) const {
  return FindCell(row, column);
}

void CSheet::SetCellData(int row, int column, std::unique_ptr<CCellDataObject> cell) {
  if (row < 0) return;
  // Null removes the cell and leaves the extents as they are.
  if (!cell) {
    cells_.Erase(Stored(row, column));
    return;
  }
  RaiseExtent(Axis::Row, row);
  RaiseExtent(Axis::Column, column);
  cells_.Put(Stored(row, column), std::move(cell));
}

// The extras must be taken over before SetCellData, which replaces the old cell in the store.
// `cell` must not be null.
void CSheet::ChangeCellClass(int row, int column, std::unique_ptr<CCellDataObject> cell) {
  if (CCellDataObject* old = FindCell(row, column)) cell->TakeExtrasFrom(*old);
  SetCellData(row, column, std::move(cell));
}

std::string CSheet::GetCellText(int row, int column) {
  if (row < 0) return {};
  // The binding answers for the whole sheet, headers included. It has to read stored values with
  // GetStoredText, since calling this method would lead straight back to ReadCell.
  if (const auto binding = Binding()) return binding->ReadCell(*this, {row, column});
  // Runs before the stored text is read, so that a row filled now is already seen. Header columns
  // do not trigger it.
  if (column >= FixedCount(Axis::Column)) FillOnDemand(row);
  return GetStoredText(row, column);
}

void CSheet::SetCellText(int row, int column, const std::string& text) {
  if (row < 0) return;
  if (const auto binding = Binding(); binding && WritesThrough(row, column)) {
    binding->WriteCell(*this, {row, column}, text);
  } else {
    SetStoredText(row, column, text);
  }
}

std::string CSheet::GetStoredText(int row, int column) const {
  const CCellDataObject* cell = FindCell(row, column);
  return cell ? cell->GetText() : std::string();
}

void CSheet::SetStoredText(int row, int column, const std::string& text) {
  if (row < 0) return;
  // Comes before the test for empty text, so an empty write raises the extents too. Row 9 raises
  // the row extent to at least 10.
  RaiseExtent(Axis::Row, row, 1);
  RaiseExtent(Axis::Column, column, 1);
  const CellPos stored = Stored(row, column);
  if (!text.empty()) {
    cells_.Ensure(stored).SetText(text);
    return;
  }
  // An empty text creates no cell. A cell with nothing but text is erased, while one that holds
  // more stays and loses just its text or typed value.
  CCellDataObject* cell = cells_.Find(stored);
  if (!cell) return;
  if (cell->HoldsOnlyText()) {
    cells_.Erase(stored);
  } else if (IsTyped(*cell)) {
    // A typed cell cannot be blank: it would read as zero.
    ChangeCellClass(row, column, std::make_unique<CCellDataObject>());
  } else {
    cell->SetText({});
  }
}

void CSheet::SetTypedCell(int row, int column, std::unique_ptr<CCellDataObject> cell) {
  CCellDataObject* old = FindCell(row, column);
  // An old cell of another class gives up its value before ChangeCellClass takes over its extras.
  // With a negative row there is no old cell, and SetCellData drops the new one.
  if (old && &old->GetRuntimeClass() != &cell->GetRuntimeClass()) old->SetValue({});
  ChangeCellClass(row, column, std::move(cell));
}

// Reading converts: a cell of any other class is replaced by a CCellInt with the number taken from
// its text, and later reads return that directly. A missing cell reads as 0 and is not created.
int CSheet::GetCellInt(int row, int column) {
  const CCellDataObject* cell = FindCell(row, column);
  if (!cell) return 0;
  if (const auto* typed = dynamic_cast<const CCellInt*>(cell)) return typed->Number();
  const int value = LeadingInt(cell->GetText());
  ChangeCellClass(row, column, std::make_unique<CCellInt>(value));
  return value;
}

void CSheet::SetCellInt(int row, int column, int value) {
  SetTypedCell(row, column, std::make_unique<CCellInt>(value));
}

double CSheet::GetCellDouble(int row, int column) const {
  const CCellDataObject* cell = FindCell(row, column);
  // The cast of a null pointer gives null, so a missing cell falls through to 0. Unlike
  // GetCellInt, this leaves the cell's class alone.
  if (const auto* typed = dynamic_cast<const CCellFloat*>(cell)) return typed->Number();
  return cell ? LeadingDouble(cell->GetText()) : 0;
}

void CSheet::SetCellDouble(int row, int column, double value) {
  SetTypedCell(row, column, std::make_unique<CCellFloat>(value));
}

CQVDateTime CSheet::GetCellDateTime(int row, int column) {
  CQVDateTime value;
  value.Parse(GetCellText(row, column));
  return value;
}

// The value is written as text in the user's date and time pictures. Going through SetCellText
// lets it reach the record of a bound cell.
void CSheet::SetCellDateTime(int row, int column, const CQVDateTime& value) {
  const DateTimeLocale locale = DateTimeLocale::User();
  const std::string picture = locale.shortDatePicture + " " + locale.timePicture;
  SetCellText(row, column, value.Format(picture, locale));
}

Variant CSheet::GetCellValue(int row, int column) const {
  const CCellDataObject* cell = FindCell(row, column);
  return cell ? cell->GetValue() : Variant();
}

void CSheet::SetCellValue(int row, int column, const Variant& value) {
  if (row >= 0) EnsureCell(row, column).SetValue(value);
}

std::string CSheet::GetCellDataString(int row, int column) const {
  const CCellDataObject* cell = FindCell(row, column);
  return cell ? cell->GetDataString() : std::string();
}

void CSheet::SetCellDataString(int row, int column, const std::string& text) {
  if (row >= 0) EnsureCell(row, column).SetDataString(text);
}

std::shared_ptr<ArchiveObject> CSheet::GetCellObject(int row, int column) const {
  const CCellDataObject* cell = FindCell(row, column);
  return cell ? cell->GetAttachedObject() : nullptr;
}

void CSheet::SetCellObject(int row, int column, std::shared_ptr<ArchiveObject> object) {
  if (row >= 0) EnsureCell(row, column).SetAttachedObject(std::move(object));
}

CQVCellSettings* CSheet::GetCellSettings(int row, int column) const {
  const CCellDataObject* cell = FindCell(row, column);
  return cell ? cell->GetSettings() : nullptr;
}

void CSheet::SetCellSettings(int row, int column, std::unique_ptr<CQVCellSettings> settings) {
  if (row < 0) return;
  // The cell has to exist before the store can attach settings to it, so passing null also creates
  // one. They go in through the store because ForEachCellSettings walks the store's own list of
  // settings per column.
  EnsureCell(row, column);
  cells_.SetSettings(Stored(row, column), std::move(settings));
}

CQVRowSettings* CSheet::GetRowSettings(int row) const {
  return row < 0 ? nullptr : Held(rowSettings_, order_.Stored(row));
}

void CSheet::SetRowSettings(int row, std::unique_ptr<CQVRowSettings> settings) {
  if (row < 0) return;
  // Row settings are keyed by stored row like the cells, so they follow their row when the sheet
  // is sorted.
  const int stored = order_.Stored(row);
  RaiseExtent(Axis::Row, stored, 1);
  Hold(rowSettings_, stored, std::move(settings));
}

CQVColumnSettings* CSheet::GetColumnSettings(int column) const {
  return Held(columnSettings_, column);
}

void CSheet::SetColumnSettings(int column, std::unique_ptr<CQVColumnSettings> settings) {
  RaiseExtent(Axis::Column, column, 1);
  Hold(columnSettings_, column, std::move(settings));
}

void CSheet::ForEachCell(const CellRange& range, const CellVisitor& visit) const {
  cells_.Columns().ForEach(range.first.column, range.last.column,
                           [&](int index, const CellStore::Column& column) {
                             ForEachDisplayed(column.cells, order_, range.first.row, range.last.row,
                                              [&](int row, const auto& cell) {
                                                visit({row, index}, *cell);
                                              });
                           });
}

void CSheet::ForEachCellSettings(const CellRange& range, const CellSettingsVisitor& visit) const {
  cells_.Columns().ForEach(range.first.column, range.last.column,
                           [&](int index, const CellStore::Column& column) {
                             // Saves looking up the runs of the sort order for columns without
                             // cell settings.
                             if (column.settings.IsEmpty()) return;
                             ForEachDisplayed(column.settings, order_, range.first.row,
                                              range.last.row, [&](int row, auto* settings) {
                                                visit({row, index}, *settings);
                                              });
                           });
}

void CSheet::ForEachLineSettings(Axis axis, int first, int last,
                                 const LineSettingsVisitor& visit) const {
  const auto visitLine = [&](int line, const auto& settings) { visit(line, settings->cell); };
  // Columns are never sorted, so their settings need no translation.
  if (axis == Axis::Row) {
    ForEachDisplayed(rowSettings_, order_, first, last, visitLine);
  } else {
    columnSettings_.ForEach(first, last, visitLine);
  }
}

void CSheet::RaiseExtent(Axis axis, int line, int beyond) {
  // Lines from the limit on, where the docked ones lie, do not count towards the extent. This can
  // raise it but not lower it.
  if (line < Limit(axis)) extent_[axis] = std::max(extent_[axis], line + beyond);
}

// Takes the highest line below the limit that has a cell, settings or, for rows, a bookmark. With
// cells up to row 12, a bookmark at 15 and settings at 20, the result is 20; with none of them it
// is kNoIndex.
int CSheet::LastStored(Axis axis) const {
  const int highest = Limit(axis) - 1;
  const std::optional<int> formatted =
      axis == Axis::Row ? rowSettings_.AtOrBefore(highest) : columnSettings_.AtOrBefore(highest);
  const std::optional<int> filled = cells_.NearestUsed(axis, highest, -1);
  const int loaded =
      axis == Axis::Row ? bookmarks_.AtOrBefore(highest).value_or(kNoIndex) : kNoIndex;
  return std::max({loaded, formatted.value_or(kNoIndex), filled.value_or(kNoIndex), kNoIndex});
}

int CSheet::LastUsed(Axis axis) const {
  // Sorting may have put a used row anywhere among the sorted ones.
  return std::max(LastStored(axis), axis == Axis::Row ? order_.Size() - 1 : kNoIndex);
}

void CSheet::RecomputeExtents() {
  // An empty axis gives kNoIndex, which must not become a negative extent.
  for (const Axis axis : kAxes) extent_[axis] = std::max(0, LastStored(axis));
}

void CSheet::ClearContents() {
  // Groups go back with their cells to where the stored order shows them.
  ChangeOrder({});
  // Cells with settings survive as blank ones that take over the extras. They are gathered in a
  // second store because cells_ cannot be changed while it is being walked.
  CellStore formatted;
  cells_.Columns().ForEach([&](int index, const CellStore::Column& column) {
    column.cells.ForEach([&](int row, const auto& cell) {
      if (!cell->GetSettings()) return;
      auto blank = std::make_unique<CCellDataObject>();
      blank->TakeExtrasFrom(*cell);
      formatted.Put({row, index}, std::move(blank));
    });
  });
  cells_ = std::move(formatted);
  bookmarks_.Clear();
  // Has to come last, when the old cells and bookmarks are gone. Row and column settings remain
  // and can still hold the extents up.
  RecomputeExtents();
}

// Drops row and column settings as well, so the extents can go straight back to zero without being
// recomputed.
void CSheet::Clear() {
  cells_.Clear();
  bookmarks_.Clear();
  rowSettings_.Clear();
  columnSettings_.Clear();
  order_ = {};
  extent_ = {};
}

}  // namespace qv
