// Binding sheets and lists, and reading bound cells.
#include "binding/database_data_source.h"

#include <algorithm>
#include <utility>

#include "binding/add_row.h"
#include "binding/bound_columns.h"
#include "binding/data_errors.h"
#include "framework/ui/message_box.h"
#include "model/sheet.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

// A sheet that could not be bound shows no rows, so that nothing is typed where it cannot be kept.
void ShowNoRows(CSheet& sheet) {
  if (CQVGridSettings* settings = sheet.GetSettings()) settings->count.rows = 0;
  sheet.NotifyRowCount(CSheet::Delivery::Send);
}

void ReportOpenFailure(CSheet& sheet, const DatabaseError& error) {
  // The error is recorded before the box opens, since the host may run meanwhile and look for it.
  RecordReportedError(sheet, {0, 0}, error.what(), error.Code());
  ShowSheetMessage(sheet, error.what());
}

void LayOutColumns(CSheet& sheet, const std::vector<FieldInfo>& fields) {
  if (!BindColumnsIfUnbound(sheet, static_cast<int>(fields.size()))) {
    sheet.NotifySettingsChanged(CSheet::Delivery::Send);
  }
  for (const auto [column, field] : BoundColumnsOf(sheet)) {
    // A binding beyond the last field is skipped: with four fields, field 4 has no name or size to
    // measure. A width already stored is kept.
    if (field >= std::ssize(fields) || HasStoredWidth(sheet, column)) continue;
    sheet.RequestColumnWidth(column, WidthOfField(fields[field].name, fields[field].size));
  }
}

}  // namespace

DatabaseDataSource::BoundSheet DatabaseDataSource::Bound(int sheet) const {
  std::shared_ptr<CSheet> found = GetSheet(sheet);
  if (!found) return {};
  // The static cast relies on Bind, which gives a sheet nothing but DatabaseRecordset objects.
  auto records = std::static_pointer_cast<DatabaseRecordset>(found->GetRecordset());
  return {std::move(found), std::move(records)};
}

bool DatabaseDataSource::NamesRecordSource(const CQVDatabaseRequest& request) {
  // A connection alone is not enough; a record source or a statement must come with it.
  return !request.databaseConnect.empty() && !(request.recordSource.empty() && request.sql.empty());
}

void DatabaseDataSource::OnSheetActivated(int sheet) {
  const BoundSheet bound = Bound(sheet);
  if (!bound.sheet) return;
  const CQVDatabaseRequest& request = bound.sheet->GetDatabaseRequest();
  if (bound || NamesRecordSource(request)) {
    int& increment = bound.sheet->Fill().rowCacheIncrement;
    // With an increment of 0, CountRecords would stop before counting its first record.
    if (increment == 0) increment = FillState::kDefaultIncrement;
  }

  // New or changed requests are bound afresh. A sheet that moved to a live source drops its record
  // set, so that the base class takes over below. Records that are merely closed are loaded again.
  if (NamesRecordSource(request) && (!bound || request.modified)) {
    Bind(bound.sheet);
  } else if (bound && request.modified && request.HasLiveSource()) {
    bound.sheet->SetRecordset(nullptr);
  } else if (bound && !bound.records->IsOpen()) {
    Load(bound);
  }
  // Binding and loading may show a message box, during which the host can remove the sheet. The
  // index is looked up again for the same reason.
  if (bound.sheet->Owner() != this) return;
  if (!bound.sheet->GetRecordset()) CCellDataMap::OnSheetActivated(IndexOf(*bound.sheet));
  // The flag is set before the call, because BindLoadedSheets comes back into this method for each
  // waiting sheet. It is tested last, so a source that is not loaded yet leaves it unset.
  if (bound.sheet->Owner() == this && IsLoaded() && !std::exchange(loadedSheetsBound_, true)) {
    BindLoadedSheets();
  }
}

// The host may reach any sheet of a workbook that was read from a file, shown or not, and its
// records must be there for it.
void DatabaseDataSource::BindLoadedSheets() {
  std::vector<std::shared_ptr<CSheet>> waiting;
  for (int index = 0; index < GetSheetCount(); ++index) {
    const BoundSheet bound = Bound(index);
    if (bound.sheet && !bound && NamesRecordSource(bound.sheet->GetDatabaseRequest())) {
      // Sheets are kept by pointer, since an index would name another sheet once one before it is
      // removed.
      waiting.push_back(bound.sheet);
    }
  }
  // A message box lets the host remove sheets, or this source: what is left is bound when shown.
  for (const std::shared_ptr<CSheet>& sheet : waiting) {
    if (sheet->Owner() != this) return;
    if (!sheet->GetRecordset()) OnSheetActivated(IndexOf(*sheet));
  }
}

void DatabaseDataSource::RefreshSheet(int sheet) {
  const BoundSheet bound = Bound(sheet);
  if (!bound.sheet) return;
  const CQVDatabaseRequest& request = bound.sheet->GetDatabaseRequest();
  // A sheet whose request names nothing any more is an unbound one again.
  if (!NamesRecordSource(request) && !request.HasLiveSource()) {
    bound.sheet->Fill().bindingFailed = false;
  }
  if (request.modified && NamesRecordSource(request)) {
    Bind(bound.sheet);
  } else if (request.modified && request.HasLiveSource()) {
    bound.sheet->SetRecordset(nullptr);
  } else if (bound) {
    // Unlike activation, a refresh reloads records that are already open and unchanged.
    Load(bound);
  }
  if (!bound.sheet->GetRecordset()) bound.sheet->Refresh();
}

void DatabaseDataSource::Bind(const std::shared_ptr<CSheet>& sheet) {
  // Whatever happens, edits must no longer reach records that the request has stopped naming.
  sheet->ClearFetchedBlocks();
  const bool wasBound = sheet->GetRecordset() != nullptr;
  sheet->SetRecordset(nullptr);
  sheet->Fill().bindingFailed = false;
  std::shared_ptr<DatabaseRecordset> records;
  bool failed = false;
  try {
    // This may run the host too, hence the ownership check that follows.
    records = CreateSheetRecordset(sheet->GetDatabaseRequest());
  } catch (const DatabaseError& error) {
    failed = true;
    ShowSheetMessage(*sheet, error.what());
  }
  if (sheet->Owner() != this) return;
  // The rows of a record set that is gone would look bound and keep nothing.
  if (!records) {
    // A sheet that had no record set before and whose request yields none, without an error, keeps
    // its own rows.
    if (failed || wasBound) ShowNoRows(*sheet);
    sheet->Fill().bindingFailed = failed;
    return;
  }
  // The record set must be in place before Load, which gives up when the sheet's record set is not
  // the one it was handed.
  sheet->SetRecordset(records);
  Load({sheet, records});
  // This is cleared even when Load failed. If the records stayed closed, the next activation calls
  // Load again without making a new record set.
  sheet->GetDatabaseRequest().modified = false;
}

void DatabaseDataSource::Load(const BoundSheet& bound) {
  CSheet& sheet = *bound.sheet;
  sheet.Fill().bindingFailed = false;
  if (!sheet.GetSettings()) return ReportOpenFailure(sheet, DatabaseError(kInternalError, 1));
  ClearLastDataError();
  bound.records->readFailureShown = false;
  sheet.ClearFetchedBlocks();
  sheet.Fill().highWaterMark = 0;
  sheet.Fill().noMoreData = false;
  sheet.Fill().newRecordOpen = false;

  try {
    PrepareSheet(bound);
    // Preparing may let the host run. If it removed the sheet or gave it other records, these must
    // not be opened into it.
    if (sheet.Owner() != this || sheet.GetRecordset() != bound.records) return;
    bound.records->Open(sheet.GetDatabaseRequest());

    CQVGridSettings& settings = *sheet.GetSettings();
    if (sheet.GetDatabaseRequest().appendable) settings.showAddRow = true;
    settings.scrollPos.rows = settings.fixed.rows;
    // The grid may paint as soon as it hears of the columns.
    if (IsDesignMode()) {
      // Design mode shows one empty row below the fixed ones and reads no records.
      settings.count.rows = settings.fixed.rows + 1;
    } else {
      CountRecords(bound, sheet.Fill().rowCacheIncrement);
      sheet.CountLoadedRows();
    }
  } catch (const DatabaseError& error) {
    ShowNoRows(sheet);
    sheet.Fill().bindingFailed = true;
    return ReportOpenFailure(sheet, error);
  }
  // The fields are copied, since the notices sent while laying out may run code that closes the
  // records and empties their own list.
  LayOutColumns(sheet, std::vector(bound.records->Fields()));
  sheet.NotifyRowCount(CSheet::Delivery::Send);
}

void DatabaseDataSource::CountRecords(const BoundSheet& bound, int most) {
  FillState& fill = bound.sheet->Fill();
  // Should a move fail, no other is tried until the next refresh.
  fill.noMoreData = true;
  // Each pass probes the record after the last counted one. With 120 records and batches of 50,
  // the mark goes to 50, 100 and 120. After 50 counted records the probe of record 50 succeeds and
  // noMoreData is cleared; at 120 it fails and noMoreData stays set. Exactly 50 records are thus
  // known to be all after one batch.
  for (int counted = 0; bound.records->PositionRecordset(fill.highWaterMark); ++counted) {
    if (counted >= most) {
      fill.noMoreData = false;
      return;
    }
    ++fill.highWaterMark;
  }
}

void DatabaseDataSource::LoadMoreRecords(const BoundSheet& bound) {
  CountRecords(bound, bound.sheet->Fill().rowCacheIncrement);
}

void DatabaseDataSource::ReadAhead(const BoundSheet& bound, int row, int margin) {
  CSheet& sheet = *bound.sheet;
  // A record that is being typed has the row after the last loaded one.
  if (sheet.Fill().noMoreData || IsAddingRow(sheet)) return;
  // With one fixed row, 50 records counted and a margin of 10, row 41 is record 40 and reads
  // nothing more, while row 42 fetches the next batch.
  if (row - sheet.FixedCount(Axis::Row) <= sheet.Fill().highWaterMark - margin) return;
  LoadMoreRecords(bound);
  sheet.CountLoadedRows();
  // This runs in the middle of reading a cell, so the notice is posted and not sent.
  sheet.NotifyRowCount(CSheet::Delivery::Post);
}

std::string DatabaseDataSource::GetCellText(int row, int column, int sheet) {
  const BoundSheet bound = Bound(sheet);
  if (!bound) return CCellDataMap::GetCellText(row, column, sheet);
  const int field = bound.sheet->GetColumnField(column);
  const CQVGridSettings* settings = bound.sheet->GetSettings();
  if (field < 0 || row < 0 || !settings) return bound.sheet->GetStoredText(row, column);
  // The add row is tried before the records, since what is typed there belongs to no stored
  // record.
  if (auto typed = ReadAddRow(*bound.sheet, {row, column})) return *std::move(typed);
  if (!bound.records->IsOpen()) return {};

  const bool hasField = bound.records->HasField(field);
  if (row < settings->fixed.rows) {
    const std::string own = bound.sheet->GetStoredText(row, column);
    // A heading that the sheet stores itself wins over the field's name, and the name appears only
    // in row 0, even with several fixed rows.
    return own.empty() && row == 0 && hasField ? bound.records->Fields()[field].name : own;
  }
  // With 12 rows, one of them fixed and one the add row, records fill rows 1 to 10, and row 11
  // reads as empty.
  const int endOfRecords = settings->count.rows - (settings->showAddRow ? 1 : 0);
  if (!hasField || IsDesignMode() || row >= endOfRecords || IsCommittingAddRow(*bound.sheet)) {
    return {};
  }
  try {
    return ReadRecordCell(bound, {row, column}, field);
  } catch (const DatabaseError& error) {
    ReportReadFailure(bound, {row, column}, error);
    return {};
  }
}

std::string DatabaseDataSource::ReadRecordCell(const BoundSheet& bound, CellPos cell, int field) {
  // Reading ahead moves the current record, so it has to come before the positioning below.
  ReadAhead(bound, cell.row, readAheadMargin_);
  const int record = cell.row - bound.sheet->FixedCount(Axis::Row);
  return bound.records->PositionRecordset(record) ? bound.records->FieldToText(field) : "";
}

void DatabaseDataSource::ReportReadFailure(const BoundSheet& bound, CellPos cell,
                                           const DatabaseError& error) {
  // Painting reads many cells, and each could fail alike, so one message is shown until Load
  // resets the flag. It is set before the box opens, because the grid may paint again behind it.
  if (std::exchange(bound.records->readFailureShown, true)) return;
  RecordReportedError(*bound.sheet, cell, error.what(), error.Code());
  ShowSheetMessage(*bound.sheet, error.what());
}

int DatabaseDataSource::GetCellInt(int row, int column, int sheet) {
  // The value is taken from the cell's text, so fixed rows, the add row and failed reads follow
  // the same path as in GetCellText.
  return LeadingInt(GetCellText(row, column, sheet));
}

double DatabaseDataSource::GetCellDouble(int row, int column, int sheet) {
  return LeadingDouble(GetCellText(row, column, sheet));
}

CQVDateTime DatabaseDataSource::GetCellDateTime(int row, int column, int sheet) {
  CQVDateTime value;
  value.Parse(GetCellText(row, column, sheet));
  return value;
}

bool DatabaseDataSource::FillCache(int sheet) {
  const BoundSheet bound = Bound(sheet);
  if (!bound) return CCellDataMap::FillCache(sheet);
  if (IsDesignMode() || !bound.records->IsOpen() || !bound.sheet->GetSettings()) return false;
  // While a record is being typed, its row follows the last loaded one, so no further rows are
  // loaded.
  if (IsAddingRow(*bound.sheet)) return false;
  try {
    return ScrollToLastRecord(bound);
  } catch (const DatabaseError& error) {
    ReportReadFailure(bound, {0, 0}, error);
    return false;
  }
}

void DatabaseDataSource::ShowLastRecords(CSheet& sheet, int count) {
  sheet.Fill().highWaterMark = count;
  sheet.Fill().noMoreData = true;
  // The rows are counted before the scroll position is taken from their number. The sheet must
  // have settings here.
  sheet.CountLoadedRows();
  // The grid pulls this back to the last row.
  sheet.GetSettings()->scrollPos.rows = sheet.GetSettings()->count.rows;
  sheet.NotifySettingsChanged(CSheet::Delivery::Post);
  sheet.NotifyRowCount(CSheet::Delivery::Post);
}

void DatabaseDataSource::RefreshValidStrings() {
  const std::shared_ptr<RecordBinding> binding = GetRecordBinding();
  // A message box or a refill may let the host replace this source. The first sheet, held here,
  // tells by its owner whether that happened; the window is fetched beforehand for the same
  // reason.
  const std::shared_ptr<CSheet> witness = GetSheet(0);
  HWND window = GridWindow();
  for (const auto& list : GetAllValidStrings()) {
    if (witness && witness->Owner() != this) return;
    if (!list->IsBound()) continue;
    if (list->Request().HasLiveSource()) {
      // A refused refill ends the whole pass, not just this list.
      if (binding && !binding->RefillValidStrings(*list)) return;
      continue;
    }
    list->ClearContents();
    try {
      FillValidStrings(*list);
    } catch (const DatabaseError& error) {
      // A failure halfway would otherwise leave the list partly filled.
      list->ClearContents();
      ShowMessage(window, error.what(), MB_OK);
    }
  }
}

}  // namespace qv
