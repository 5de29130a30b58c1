// How the records of a source become the columns and rows of a sheet, and are found again.
#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "binding/bound_sheet.h"
#include "binding/data_errors.h"
#include "framework/scope.h"
#include "framework/text.h"
#include "model/grid_messages.h"

namespace qv {
namespace {

using Delivery = CSheet::Delivery;

constexpr const char* kReadFailed = "Error reading result set";
constexpr const char* kFieldCountFailed = "Get Field Count Failed";

}  // namespace

void BoundSheet::DropSource(const std::string& why) {
  CQVDatabaseRequest& request = sheet_.GetDatabaseRequest();
  request.dataLink.Reset();
  request.adoRecordset.Reset();
  request.rowset.reset();
  sheet_.UnbindAllColumns();
  if (CQVGridSettings* settings = sheet_.GetSettings()) {
    settings->count.columns = std::max(settings->count.columns, settings->fixed.columns);
    settings->count.rows = settings->fixed.rows;
  }
  sheet_.NotifySettingsChanged(Delivery::Send);
  sheet_.NotifyRowCount(Delivery::Send);
  ShowSheetMessage(sheet_, Printf("%s\n\n%s", kFieldCountFailed, why.c_str()));
  RecordReportedError(sheet_, {0, 0}, kFieldCountFailed);
}

bool BoundSheet::IsRowsetInDesignMode() {
  return !source_->AsCursor() && sheet_.Owner() && sheet_.Owner()->IsDesignMode();
}

void BoundSheet::SetUp() {
  if (IsBusy() || !sheet_.GetSettings()) return;
  // The grid paints while it takes the columns, and must find no rows of an earlier source.
  sheet_.ClearBookmarks();
  fill_.highWaterMark = 0;
  fill_.noMoreData = true;
  if (!SetUpColumns() || !sheet_.GetSettings()) return;

  if (IsRowsetInDesignMode()) {
    sheet_.GetSettings()->count.rows = sheet_.FixedCount(Axis::Row) + 1;
  } else {
    const Turn turn(*this, Turn::Purpose::Changing);
    sheet_.GetSettings()->scrollPos.rows = sheet_.FixedCount(Axis::Row);
    fill_.highWaterMark = 0;
    fill_.noMoreData = false;
    Attempt(kNoCell, kReadFailed, [&] { Load(true); });
    sheet_.CountLoadedRows();
  }
  // A sort that reached beyond the rows now loaded would show gaps.
  if (sheet_.Order().Size() > sheet_.LoadedRowsEnd()) sheet_.Unsort();
  sheet_.NotifyRowCount(Delivery::Send);
}

bool BoundSheet::SetUpColumns() {
  // The host hears of each width and may then read cells, so the source is held only per call.
  const auto ask = [&](CellPos cell, const char* failure, const std::function<void()>& step) {
    const Turn turn(*this, Turn::Purpose::Changing);
    return Attempt(cell, failure, step);
  };
  int fieldCount = 0;
  if (!ask({0, 0}, kFieldCountFailed, [&] { fieldCount = source_->FieldCount(); })) {
    return false;
  }
  if (fieldCount < 0) {
    DropSource(Printf("The record source counts %d fields.", fieldCount));
    return false;
  }
  BindColumnsIfUnbound(sheet_, fieldCount);

  const bool isRowset = !source_->AsCursor();
  for (int column = 0; isRowset && column < sheet_.FixedCount(Axis::Column); ++column) {
    if (HasStoredWidth(sheet_, column)) continue;
    sheet_.RequestColumnWidth(column, ColumnWidthRequest::kDefaultWidth);
  }
  for (const BoundColumn& bound : BoundColumnsOf(sheet_)) {
    if (bound.field >= fieldCount || HasStoredWidth(sheet_, bound.column)) continue;
    std::string name;
    std::int64_t size = 0;
    const bool known = ask(kNoCell, "Error getting Field Info", [&] {
      name = source_->FieldName(bound.field);
      size = source_->FieldSize(bound.field);
    });
    if (!known) return false;
    if (isRowset && sheet_.FixedCount(Axis::Row) > 0) sheet_.SetStoredText(0, bound.column, name);
    sheet_.RequestColumnWidth(bound.column, WidthOfField(name, size));
  }
  return true;
}

// A cursor gives one block. A rowset is read to its end, a block at a time.
void BoundSheet::Load(bool fromStart) {
  const bool withBookmarks = source_->UsesBookmarks();
  const RecordVisitor append = [&](Variant bookmark) {
    if (withBookmarks) sheet_.SetBookmark(sheet_.LoadedRowsEnd(), std::move(bookmark));
    ++fill_.highWaterMark;
  };
  const int blockSize = fill_.rowCacheIncrement;
  int before = fill_.highWaterMark;
  fill_.noMoreData = fromStart ? source_->ReadFirst(blockSize, append)
                               : source_->ReadAfter(LastLoadedRecord(), blockSize, append);
  while (!source_->AsCursor() && !fill_.noMoreData && fill_.highWaterMark > before) {
    before = fill_.highWaterMark;
    fill_.noMoreData = source_->ReadAfter({}, blockSize, append);
  }
}

bool BoundSheet::WantsMoreRows(int row) const {
  return !fill_.noMoreData && row > sheet_.LoadedRowsEnd() - FillState::kReadAhead &&
         !IsAddingRow(sheet_);
}

void BoundSheet::FetchMoreRows() {
  const int before = fill_.highWaterMark;
  // Also after a failure, for the rows that came before it.
  const ScopeExit announce([&] {
    if (fill_.highWaterMark == before && !fill_.noMoreData) return;
    sheet_.CountLoadedRows();
    sheet_.NotifyRowCount(Delivery::Post);
  });
  Load(before == 0);
  // A cursor's last record is not counted yet: the next fetch reads it again.
  if (source_->AsCursor() && !fill_.noMoreData && fill_.highWaterMark - before > 1) {
    --fill_.highWaterMark;
  }
}

RecordAddress BoundSheet::LastLoadedRecord() {
  // Rows that the host has inserted have no bookmark, and are passed over.
  int row = sheet_.LoadedRowsEnd();
  while (const std::optional<int> marked = sheet_.Bookmarks().AtOrBefore(row - 1)) {
    row = *marked;
    std::optional<RecordAddress> record = AddressOf(row);
    if (!record) continue;
    if (record->bookmark.IsEmpty()) break;
    return *std::move(record);
  }
  return {{}, fill_.highWaterMark - 1};
}

std::optional<RecordAddress> BoundSheet::AddressOf(int storedRow) {
  if (storedRow < sheet_.FixedCount(Axis::Row)) return std::nullopt;
  if (!source_->UsesBookmarks()) {
    if (fill_.noMoreData && storedRow >= sheet_.LoadedRowsEnd()) return std::nullopt;
    return RecordAddress{{}, storedRow - sheet_.FixedCount(Axis::Row)};
  }
  const Variant* bookmark = sheet_.Bookmarks().Find(storedRow);
  if (bookmark && bookmark->IsNull()) {
    LookUpBookmarks(storedRow);
    bookmark = sheet_.Bookmarks().Find(storedRow);
  }
  if (!bookmark) return std::nullopt;
  return RecordAddress{*bookmark};
}

// Rows with an unknown bookmark show the records that follow the last known one.
void BoundSheet::LookUpBookmarks(int lastRow) {
  const SparseLine<Variant>& bookmarks = sheet_.Bookmarks();
  std::vector<int> unknown;  // From the bottom up.
  std::optional<int> row = lastRow;
  for (; row && bookmarks.Find(*row)->IsNull(); row = bookmarks.AtOrBefore(*row - 1)) {
    unknown.push_back(*row);
  }
  const RecordVisitor learn = [&](Variant bookmark) {
    if (unknown.empty()) return;
    sheet_.SetBookmark(unknown.back(), std::move(bookmark));
    unknown.pop_back();
  };
  const auto count = static_cast<int>(unknown.size());
  row ? source_->ReadAfter({*bookmarks.Find(*row)}, count, learn)
      : source_->ReadFirst(count, learn);
  // The source has taken these records back.
  for (const int left : unknown) sheet_.RemoveBookmark(left);
}

bool BoundSheet::FillCache() {
  RecordCursor* cursor = source_->AsCursor();
  if (!cursor || IsBusy() || IsAddingRow(sheet_)) return false;
  const Turn turn(*this, Turn::Purpose::Changing);

  bool isEmpty = false;
  bool withBookmarks = false;
  int count = 0;
  std::vector<Variant> bookmarks;
  const bool walked = Attempt(kNoCell, kReadFailed, [&] {
    isEmpty = cursor->IsEmpty();
    if (isEmpty || fill_.noMoreData) return;
    if (fill_.highWaterMark > 0 && cursor->GoTo(LastLoadedRecord())) {
      cursor->Move(1);
      if (cursor->IsEOF()) return;
    }
    withBookmarks = cursor->UsesBookmarks();
    cursor->ReadFirst(INT_MAX, [&](Variant bookmark) {
      if (withBookmarks) bookmarks.push_back(std::move(bookmark));
      ++count;
    });
    cursor->Move(-1);
  });
  CQVGridSettings* settings = sheet_.GetSettings();
  if (!walked || count == 0 || !settings) return isEmpty;

  sheet_.ClearBookmarks();
  fill_.highWaterMark = 0;
  for (const Variant& bookmark : bookmarks) sheet_.AppendBookmarkRow(bookmark);
  fill_.highWaterMark = count;
  fill_.noMoreData = true;
  sheet_.CountLoadedRows();
  settings->scrollPos.rows = sheet_.LoadedRowsEnd() - (settings->showAddRow ? 1 : 0);
  sheet_.NotifySettingsChanged(Delivery::Post);
  sheet_.NotifyRowCount(Delivery::Post);
  return true;
}

}  // namespace qv
