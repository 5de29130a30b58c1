// Changing, adding and deleting the records of a bound sheet.
#include <algorithm>
#include <utility>

#include "binding/add_row.h"
#include "binding/data_errors.h"
#include "binding/database_data_source.h"
#include "model/sheet.h"

namespace qv {
namespace {

constexpr const char* kNoCurrentRecord = "No current record.";
// A read-only request, or a result whose records cannot be told apart or come from no one table.
constexpr const char* kReadOnly = "Recordset is read-only";

void RequireUpdatable(const DatabaseRecordset& records) {
  if (!records.CanUpdate()) throw DatabaseError(kReadOnly);
}

// Runs a change of the database, and leaves its failure for the grid to find.
template <typename Change>
bool Attempt(const CSheet& sheet, CellPos cell, const Change& change) {
  try {
    change();
    return true;
  } catch (const ConversionError& error) {
    if (sheet.Owner() && sheet.Owner()->MessagesHeld()) {
      RecordError(sheet, cell, error.what(), 1);  // The grid tells it with the others.
    } else {
      ShowSheetMessage(sheet, error.what());
      RecordReportedError(sheet, cell, "User Exception", 1);
    }
  } catch (const DatabaseError& error) {
    RecordError(sheet, cell, error.what(), error.Code());
  }
  return false;
}

void GoToRow(const CSheet& sheet, DatabaseRecordset& records, int row) {
  if (!records.PositionRecordset(row - sheet.FixedCount(Axis::Row))) {
    throw DatabaseError(kNoCurrentRecord);
  }
}

}  // namespace

class DatabaseDataSource::AddedRecord final : public NewRecord {
 public:
  AddedRecord(const BoundSheet& bound, int row) : bound_(bound), row_(row) {}

  bool Create() override {
    return Attempt(*bound_.sheet, {row_, kCommitColumn}, [&] {
      RequireUpdatable(*bound_.records);
      bound_.records->AddNew();
    });
  }

  bool Write(BoundColumn target, const std::string& text) override {
    if (!bound_.records->HasField(target.field)) return true;
    return Attempt(*bound_.sheet, {row_, target.column},
                   [&] { bound_.records->SetNewField(target.field, text); });
  }

  bool Store() override {
    if (!Attempt(*bound_.sheet, {row_, kCommitColumn}, [&] { bound_.records->StoreNew(); })) {
      return false;
    }
    FillState& fill = bound_.sheet->Fill();
    ++fill.highWaterMark;
    Requery(bound_);
    // A statement may leave the new record out. Its row would then match no record.
    if (fill.noMoreData && fill.highWaterMark > 0 && bound_.records->IsOpen()) {
      try {
        if (!bound_.records->PositionRecordset(fill.highWaterMark - 1)) {
          --fill.highWaterMark;
          bound_.sheet->CountLoadedRows();
          bound_.sheet->NotifyRowCount(CSheet::Delivery::Post);
        }
      } catch (const DatabaseError&) {
        // Reading shows the failure where the row is read.
      }
    }
    return true;
  }

  void Cancel() override { bound_.records->CancelNew(); }

 private:
  const BoundSheet& bound_;
  int row_;
};

// The change has been made, and must not look failed: the user would make it again. Records that
// cannot be read again are no longer shown, as after a refresh that failed, so that nothing typed
// is dropped unseen.
void DatabaseDataSource::Requery(const BoundSheet& bound) {
  bound.sheet->ClearFetchedBlocks();
  try {
    bound.records->Requery();
  } catch (const DatabaseError& error) {
    if (CQVGridSettings* settings = bound.sheet->GetSettings()) settings->count.rows = 0;
    bound.sheet->NotifyRowCount(CSheet::Delivery::Send);
    ShowSheetMessage(*bound.sheet, error.what());
    // From now on text is refused where it cannot be kept. What the grid stored on its way here
    // belongs to the change that has been made.
    bound.sheet->Fill().bindingFailed = true;
  }
}

void DatabaseDataSource::SetCellText(int row, int column, const std::string& text, int sheet) {
  ClearLastDataError();
  const BoundSheet bound = Bound(sheet);
  if (!bound.sheet) return;
  CSheet& target = *bound.sheet;
  const bool isHeader =
      row < target.FixedCount(Axis::Row) || column < target.FixedCount(Axis::Column);
  const bool isCommit = column == kCommitColumn && IsAddingRow(target);
  const bool isField = !isHeader && target.GetColumnField(column) >= 0;
  if (isField && IsDesignMode()) return;
  if (target.Fill().bindingFailed && !isHeader) {
    return RecordError(target, {row, column},
                       "The records could not be read, so the text is not kept.", 0);
  }
  if (!bound) return target.SetCellText(row, column, text);
  if (!isField && !isCommit) return target.SetStoredText(row, column, text);
  // A record set that cannot be changed still buffers what is typed in its add row, and refuses
  // the record when it is to be created.
  if (!bound.records->IsOpen() || IsDesignMode()) return;

  AddedRecord added(bound, GetEditMode().row);
  if (!WriteAddRow(target, {row, column}, text, added)) UpdateRecord(bound, {row, column}, text);
}

void DatabaseDataSource::UpdateRecord(const BoundSheet& bound, CellPos cell,
                                      const std::string& text) {
  const int field = bound.sheet->GetColumnField(cell.column);
  if (!bound.records->HasField(field)) return;
  Attempt(*bound.sheet, cell, [&] {
    RequireUpdatable(*bound.records);
    GoToRow(*bound.sheet, *bound.records, cell.row);
    bound.records->UpdateField(field, text);
    OnRecordUpdated(bound, cell.row);
  });
}

bool DatabaseDataSource::InsertRows(int row, int count, int sheet) {
  return !Bound(sheet) && CCellDataMap::InsertRows(row, count, sheet);
}

bool DatabaseDataSource::DeleteRows(int row, int count, int sheet) {
  ClearLastDataError();
  const BoundSheet bound = Bound(sheet);
  if (!bound) return CCellDataMap::DeleteRows(row, count, sheet);
  CSheet& target = *bound.sheet;
  const CQVGridSettings* settings = target.GetSettings();
  if (!settings || !bound.records->IsOpen() || row < settings->fixed.rows) return false;
  if (count > settings->count.rows - settings->locked.rows - settings->fixed.rows) return false;
  count = std::min(count, settings->count.rows - (settings->showAddRow ? 1 : 0) - row);
  if (count < 1) return false;

  // A record that is still being typed is not in the database.
  const bool adding = IsAddingRow(target);
  const int newRow = GetEditMode().row;
  const int records = adding && newRow >= row ? std::min(count, newRow - row) : count;
  if (records == 0) return target.DeleteRows(row, count);
  if (IsDesignMode()) return false;

  int deleted = 0;
  const bool complete = Attempt(target, {row, 0}, [&] {
    RequireUpdatable(*bound.records);
    GoToRow(target, *bound.records, row);
    bound.records->Delete(records, deleted);
  });
  if (deleted == 0) return false;

  target.ClearFetchedBlocks();
  target.DeleteRows(row, complete ? count : deleted);
  const int loaded = target.Fill().highWaterMark;
  target.Fill().highWaterMark = std::max(0, loaded - deleted);
  if (adding) {
    Requery(bound);
    return complete;
  }
  const auto held = std::ranges::find_if(
      held_, [&](const HeldDeletions& entry) { return entry.sheet.lock() == bound.sheet; });
  if (held != held_.end()) {
    if (!held->pending) *held = HeldDeletions{bound.sheet, loaded, true, {row, 0}};
    return complete;
  }
  FinishDeletions(bound, loaded, {row, 0});
  return complete;
}

void DatabaseDataSource::FinishDeletions(const BoundSheet& bound, int loaded, CellPos cell) {
  Requery(bound);
  if (bound.sheet->Owner() != this || !bound.records->IsOpen()) return;
  try {
    OnRecordsDeleted(bound, loaded);
  } catch (const DatabaseError& error) {
    ReportReadFailure(bound, cell, error);
  }
  bound.sheet->NotifyRowCount(CSheet::Delivery::Post);
}

void DatabaseDataSource::BeginRowDeletions(int sheet) {
  if (deletionDepth_++ == 0) held_.clear();
  const BoundSheet bound = Bound(sheet);
  if (!bound || std::ranges::any_of(held_, [&](const HeldDeletions& entry) {
        return entry.sheet.lock() == bound.sheet;
      })) {
    return;
  }
  held_.push_back(HeldDeletions{bound.sheet, 0, false, {}});
}

void DatabaseDataSource::EndRowDeletions(int /*sheet*/) {
  if (deletionDepth_ == 0 || --deletionDepth_ > 0) return;
  // Each sheet is found again: the host may have moved or removed it meanwhile.
  for (const HeldDeletions& held : std::exchange(held_, {})) {
    const std::shared_ptr<CSheet> sheet = held.sheet.lock();
    if (!held.pending || !sheet || sheet->Owner() != this) continue;
    const BoundSheet bound = Bound(IndexOf(*sheet));
    if (bound && bound.sheet == sheet) FinishDeletions(bound, held.loaded, held.first);
  }
}

}  // namespace qv
