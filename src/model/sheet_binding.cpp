// Where a sheet gets its rows from: its host, on demand, or a record source.
#include <algorithm>

#include "framework/com/variant.h"
#include "framework/scope.h"
#include "model/grid_messages.h"
#include "model/record_binding.h"
#include "model/sheet.h"

namespace qv {

// An attached recordset takes precedence over the request's live source: the answer is then null,
// so a test for a bound sheet has to look at both.
std::shared_ptr<RecordBinding> CSheet::Binding() const {
  return owner_ && !recordset_ && request_.HasLiveSource() ? owner_->GetRecordBinding() : nullptr;
}

// A negative column skips the field test. Header rows never write through, and a column before the
// first data column does so only in the row being edited. That last test needs an owner.
bool CSheet::WritesThrough(int row, int column) const {
  if (column >= 0 && GetColumnField(column) < 0) return false;
  if (row < FixedCount(Axis::Row)) return false;
  return column >= FixedCount(Axis::Column) || row == owner_->GetEditMode().row;
}

// Returns whether the host added rows.
bool CSheet::FillOnDemand(int row) {
  // The awaiting flag stops recursion: while SendMessage waits, the host may read cells of this
  // sheet and arrive here again.
  if (fill_.noMoreData || fill_.rowCacheIncrement <= 0 || !fillsOnDemand_ || awaitingRows_ ||
      !settings_ || !owner_ || !owner_->GridWindow()) {
    return false;
  }
  // With one header row and 60 rows loaded, reading row 58 gives 58 - 1 + 3 = 60 and asks for
  // nothing; row 59 gives 61 and asks the host.
  if (std::int64_t{row} - settings_->fixed.rows + FillState::kReadAhead <= fill_.highWaterMark) {
    return false;
  }
  const ScopedValue awaiting(awaitingRows_, true);
  const LRESULT added = SendMessage(owner_->GridWindow(), Messages().fillDataCache,
                                    fill_.highWaterMark, owner_->IndexOf(*this));
  // Zero or a negative answer ends the filling: later reads return early until the flag is reset.
  if (added <= 0) {
    fill_.noMoreData = true;
    return false;
  }
  // The answer can be wider than an int, so it is clamped before the addition and the sum is
  // clamped again.
  fill_.highWaterMark = SaturateToInt(std::int64_t{fill_.highWaterMark} + SaturateToInt(added));
  CountLoadedRows();
  // Posted, so that the window does not handle the new count in the middle of the read that caused
  // it.
  NotifyRowCount(Delivery::Post);
  return true;
}

void CSheet::CountLoadedRows() {
  // 60 loaded rows, one header row and an add row make a count of 62.
  if (!settings_) return;
  settings_->count.rows = SaturateToInt(std::int64_t{fill_.highWaterMark} + settings_->fixed.rows +
                                        (settings_->showAddRow ? 1 : 0));
}

// Uses the owner unchecked; callers test it first.
void CSheet::Notify(Delivery delivery, UINT message, WPARAM wParam, LPARAM lParam) const {
  HWND window = owner_->GridWindow();
  if (!window) return;
  if (delivery == Delivery::Send) {
    SendMessage(window, message, wParam, lParam);
  } else {
    PostMessage(window, message, wParam, lParam);
  }
}

void CSheet::NotifyRowCount(Delivery delivery) const {
  if (!owner_ || !settings_) return;
  Notify(delivery, Messages().cacheUpdate, owner_->IndexOf(*this), settings_->count.rows);
}

void CSheet::NotifySettingsChanged(Delivery delivery) const {
  if (owner_) Notify(delivery, Messages().restoreGridSettings, owner_->IndexOf(*this), 0);
}

void CSheet::RequestColumnWidth(int column, int characters) const {
  if (!owner_) return;
  const ColumnWidthRequest request{characters, owner_->IndexOf(*this)};
  Notify(Delivery::Send, Messages().setColWidth, column, request.Pack());
}

void CSheet::Refresh() {
  if (const auto binding = Binding()) binding->SetUpColumns(*this);
  // Must come before the fill mark is set, which takes its value from the new row extent.
  RecomputeExtents();
  if (fill_.blockFetch) {
    fill_.highWaterMark = extent_.rows;
    fill_.noMoreData = false;
    NotifyRowCount(Delivery::Send);
  }
  FixCellGroups();
}

void CSheet::BindColumn(int column, int field) {
  if (!GetColumnSettings(column)) SetColumnSettings(column, std::make_unique<CQVColumnSettings>());
  GetColumnSettings(column)->fieldOrdinal = field;
}

void CSheet::BindColumns(int fieldCount, int firstColumn) {
  const int end = SaturateToInt(std::int64_t{firstColumn} + fieldCount);
  // Columns before the first bound one get negative ordinals, which count as unbound. Three fields
  // from column 1 give columns 0 to 3 the ordinals -1, 0, 1 and 2.
  for (int column = 0; column < end; ++column) BindColumn(column, column - firstColumn);
}

int CSheet::GetColumnField(int column) const {
  const CQVColumnSettings* settings = GetColumnSettings(column);
  return settings ? settings->fieldOrdinal : kUnboundField;
}

bool CSheet::HasBoundColumns() const {
  bool bound = false;
  columnSettings_.ForEach([&](int, const auto& settings) { bound |= settings->fieldOrdinal >= 0; });
  return bound;
}

void CSheet::UnbindAllColumns() {
  columnSettings_.ForEach([](int, auto& settings) { settings->fieldOrdinal = kUnboundField; });
}

void CSheet::SetBookmark(int storedRow, Variant bookmark) {
  RaiseExtent(Axis::Row, storedRow);
  bookmarks_[storedRow] = std::move(bookmark);
}

int CSheet::LoadedRowsEnd() const {
  return SaturateToInt(std::int64_t{FixedCount(Axis::Row)} + fill_.highWaterMark);
}

int CSheet::FindBookmarkRow(const Variant& bookmark, int firstRow, int endRow) const {
  if (firstRow < 0) firstRow = FixedCount(Axis::Row);
  if (endRow < 0) endRow = LoadedRowsEnd();
  // Bookmarks are visited by stored row, but the lowest displayed row is wanted, so the walk
  // cannot stop at a first match. Matches stored at 3 and 7 but displayed at 9 and 4 give 4.
  // Starting from the end row lets "nothing found" and "found too late" fail the same test.
  int found = endRow;
  bookmarks_.ForEach([&](int storedRow, const Variant& stored) {
    if (stored.IsEmpty() || stored.IsNull() || stored.lVal != bookmark.lVal) return;
    const int row = order_.Displayed(storedRow);
    if (row >= firstRow) found = std::min(found, row);
  });
  return found < endRow ? found : kNoIndex;
}

int CSheet::AppendBookmarkRow(const Variant& bookmark) {
  const int row = LoadedRowsEnd();
  SetBookmark(row, bookmark);
  // With one header row and a mark of 60, the record goes to row 61 and the mark becomes 61. The
  // row count in the settings stays as it was until CountLoadedRows runs.
  ++fill_.highWaterMark;
  return row;
}

void CSheet::ClearBlock(const FillState::Block& block) {
  const int lastRow = SaturateToInt(std::int64_t{block.firstRow} + block.rowCount - 1);
  // The positions are collected first so that the store is not written to while ForEachCell walks
  // it.
  std::vector<CellPos> cells;
  ForEachCell({{block.firstRow, 0}, {lastRow, Limit(Axis::Column) - 1}},
              [&](CellPos cell, const CCellDataObject&) {
                if (GetColumnField(cell.column) >= 0) cells.push_back(cell);
              });
  for (const CellPos cell : cells) SetStoredText(cell.row, cell.column, {});
}

void CSheet::ClearFetchedBlocks() {
  // The list is emptied before the first block is cleared, so code that looks at it meanwhile
  // finds no block.
  for (const FillState::Block& block : std::exchange(fill_.fetchedBlocks, {})) ClearBlock(block);
}

}  // namespace qv
