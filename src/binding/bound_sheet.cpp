// Reading, writing, adding and deleting the records of a bound sheet.
#include "binding/bound_sheet.h"

#include <algorithm>
#include <utility>

#include "binding/data_errors.h"
#include "framework/com/com_error.h"
#include "framework/com/guard.h"

namespace qv {
namespace {

constexpr const char* kUpdateFailed = "Update Failed";
constexpr const char* kDeleteFailed = "Error deleting record";

HWND WindowOf(const CSheet& sheet) { return sheet.Owner() ? sheet.Owner()->GridWindow() : nullptr; }

void Extend(std::vector<RowRun>& runs, RowRun next) {
  if (!runs.empty() && runs.back().first + runs.back().count == next.first) {
    runs.back().count += next.count;
  } else {
    runs.push_back(next);
  }
}

}  // namespace

BoundSheet::Turn::Turn(BoundSheet& bound, Purpose purpose)
    : sheet_(bound.sheet_), purpose_(purpose) {
  FillState& fill = sheet_.Fill();
  fill.sourceBusy = true;
  // The host has kept a commit from reaching its end. The next move would store half a record.
  if (!IsCommittingAddRow(sheet_) && std::exchange(fill.newRecordOpen, false)) bound.Cancel();
}

BoundSheet::Turn::~Turn() {
  FillState& fill = sheet_.Fill();
  fill.sourceBusy = false;
  // Repainting for a read that has shown an error would only show it again, for ever.
  if (std::exchange(fill.cellsLeftBlank, false) && purpose_ == Purpose::Changing) {
    if (HWND window = WindowOf(sheet_)) InvalidateRect(window, nullptr, FALSE);
  }
}

bool BoundSheet::Attempt(CellPos cell, const char* failure, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const ComError&) {
    source_->ShowErrors(WindowOf(sheet_));
    // Last, because the host may store other cells while the errors are shown.
    RecordReportedError(sheet_, cell, failure);
    return false;
  }
}

std::string BoundSheet::Read(CellPos cell, int field) {
  const CQVGridSettings* settings = sheet_.GetSettings();
  if (!settings) {
    ShowSheetMessage(sheet_, kInternalError);
    return {};
  }
  if (std::optional<std::string> typed = ReadAddRow(sheet_, cell)) return *std::move(typed);
  if (cell.row < settings->fixed.rows) return ReadHeader(cell, field);
  if (cell.row >= settings->count.rows - (settings->showAddRow ? 1 : 0)) return {};
  if (IsRowsetInDesignMode()) return {};
  if (IsBusy()) {
    fill_.cellsLeftBlank = true;
    return {};
  }

  const Turn turn(*this, Turn::Purpose::Reading);
  std::string text;
  bool onRecord = false;
  Attempt(cell, "Error positioning record", [&] {
    if (WantsMoreRows(cell.row)) FetchMoreRows();
    const std::optional<RecordAddress> record = AddressOf(sheet_.Order().Stored(cell.row));
    if (!record || (record->bookmark.IsEmpty() && record->position < 0)) {
      text = sheet_.GetStoredText(cell.row, cell.column);
    } else {
      onRecord = source_->GoTo(*record);
    }
  });
  if (onRecord)
    Attempt(cell, "Error getting Field value", [&] { text = source_->ReadField(field); });
  return text;
}

std::string BoundSheet::ReadHeader(CellPos cell, int field) {
  std::string text = sheet_.GetStoredText(cell.row, cell.column);
  if (!text.empty() || cell.row != 0) return text;
  const auto readName = [&] { text = source_->FieldName(field); };
  if (IsBusy()) {
    GuardCom(readName);  // A name needs no record, but an error may be on screen already.
  } else {
    const Turn turn(*this, Turn::Purpose::Reading);
    Attempt(cell, "Get field name Failed", readName);
  }
  return text;
}

int BoundSheet::PositionOf(int row) const {
  return sheet_.Order().Stored(row) - sheet_.FixedCount(Axis::Row);
}

void BoundSheet::GoToRecordOf(int row) {
  const std::optional<RecordAddress> record = AddressOf(sheet_.Order().Stored(row));
  if (!record || !source_->GoTo(*record)) throw ComError(E_FAIL);
}

void BoundSheet::Write(CellPos cell, const std::string& text) {
  if (fill_.sourceBusy) return RecordReportedError(sheet_, cell, kUpdateFailed);
  const Turn turn(*this, Turn::Purpose::Changing);
  writtenRow_ = cell.row;
  if (WriteAddRow(sheet_, cell, text, *this)) return;
  const int field = sheet_.GetColumnField(cell.column);
  if (field < 0) return;

  if (!Attempt({cell.row, 0}, "Move Failed", [&] { GoToRecordOf(cell.row); })) return;
  const bool stored = Attempt(cell, kUpdateFailed, [&] {
    source_->Edit();
    source_->WriteField(PositionOf(cell.row), field, text);
    source_->Update();
  });
  if (!stored) source_->DropChanges();
}

bool BoundSheet::Create() {
  return Attempt({writtenRow_, 0}, "AddNew Failed", [&] { source_->AddNew(); });
}

bool BoundSheet::Write(BoundColumn target, const std::string& text) {
  return Attempt({writtenRow_, target.column}, kUpdateFailed,
                 [&] { source_->WriteNewField(PositionOf(writtenRow_), target.field, text); });
}

bool BoundSheet::Store() {
  if (!Attempt({writtenRow_, 0}, kUpdateFailed, [&] { source_->Update(); })) return false;
  // Behind records that are not loaded yet, the new one gets its row when fetching reaches it.
  if (!fill_.noMoreData) return true;

  // The record is stored. To report a failure now would have the user add it a second time.
  bool withBookmarks = !sheet_.Bookmarks().IsEmpty();
  std::optional<Variant> bookmark;
  GuardCom([&] {
    withBookmarks = source_->UsesBookmarks();
    bookmark = source_->BookmarkOfAdded();
  });
  if (withBookmarks) {
    sheet_.AppendBookmarkRow(bookmark.value_or(UnknownBookmark()));
  } else {
    ++fill_.highWaterMark;
  }
  return true;
}

// `deleted` holds, in rising order, the positions that the records deleted so far had at first.
bool BoundSheet::DeleteRecordOf(int row, std::vector<int>& deleted) {
  const int position = PositionOf(row);
  const auto later = std::ranges::upper_bound(deleted, position);
  bool changing = false;
  const bool went = Attempt(kNoCell, kDeleteFailed, [&] {
    std::optional<RecordAddress> record = AddressOf(sheet_.Order().Stored(row));
    if (!record) return;
    if (record->position >= 0) record->position -= static_cast<int>(later - deleted.begin());
    if (!source_->GoTo(*record)) throw ComError(E_FAIL);
    changing = true;
    source_->Delete();
    deleted.insert(later, position);
  });
  if (!went && changing) source_->DropChanges();
  return went;
}

std::vector<RowRun> BoundSheet::DeleteRecords(RowRun rows) {
  if (sheet_.Owner()) sheet_.Owner()->ClearLastDataError();
  if (IsBusy()) {
    RecordReportedError(sheet_, kNoCell, kDeleteFailed);
    return {};
  }
  const Turn turn(*this, Turn::Purpose::Changing);
  const int end = rows.first + rows.count;
  // Only reading a row fetches further ones, so the last loaded rows must not all go.
  const bool fetches = end <= sheet_.LoadedRowsEnd() && WantsMoreRows(end - 1);
  if (fetches && !Attempt(kNoCell, kDeleteFailed, [&] { FetchMoreRows(); })) return {};

  const int loadedEnd = sheet_.LoadedRowsEnd();
  const int recordsEnd = std::clamp(std::max(loadedEnd, sheet_.Order().Size()), rows.first, end);
  std::vector<RowRun> gone;
  std::vector<int> deleted;
  int unloaded = 0;
  bool stopped = false;
  for (int row = rows.first; row < recordsEnd && !stopped; ++row) {
    const bool went = IsPendingRow(sheet_, row) || DeleteRecordOf(row, deleted);
    if (went) {
      Extend(gone, {row, 1});
      if (sheet_.Order().Stored(row) < loadedEnd) ++unloaded;
    }
    // A rowset deletes each row by itself; a cursor that has failed may stand anywhere.
    stopped = !went && source_->AsCursor();
  }
  if (!stopped && recordsEnd < end) Extend(gone, {recordsEnd, end - recordsEnd});

  fill_.highWaterMark = std::max(0, fill_.highWaterMark - unloaded);
  if (!deleted.empty()) Attempt(kNoCell, kDeleteFailed, [&] { source_->FinishDeleting(); });
  return gone;
}

}  // namespace qv
