// The calls that go straight to the data source, with kCurrentSheet resolved on the way.
#include "grid/grid.h"
#include "model/data_source.h"
#include "model/database_request.h"
#include "model/gco_mappings.h"
#include "model/line_settings.h"

namespace qv {

// Passes the grid's reads and writes of sheet data on to dataSource_, with the sheet argument put
// through ResolveSheet first. With no data source attached, lookups of records answer null,
// setters do nothing, and the row and column hooks that return a bool report success. A few
// methods add work of the grid's own around the call: InitBoundColumns gives up the add row before
// the refresh, and ResetExternalData takes the settings back into the grid after the reset.
// Valid-string lists and context menus belong to no sheet, so those calls carry no sheet argument.
CQVGridSettings* CQVGrid::GetGridSettings(int sheet) const {
  return dataSource_ != nullptr ? dataSource_->GetSheetSettings(ResolveSheet(sheet)) : nullptr;
}

// The record is taken by value, so the caller has given it up even when there is no data source;
// it is then destroyed on return.
void CQVGrid::SetGridSettings(std::unique_ptr<CQVGridSettings> record, int sheet) {
  if (dataSource_ != nullptr) dataSource_->SetSheetSettings(std::move(record), ResolveSheet(sheet));
}

CQVGCOMappings* CQVGrid::GetGCOMappings(int sheet) const {
  return dataSource_ != nullptr ? dataSource_->GetGCOMappings(ResolveSheet(sheet)) : nullptr;
}

void CQVGrid::SetGCOMappings(std::unique_ptr<CQVGCOMappings> mappings, int sheet) {
  if (dataSource_ != nullptr) dataSource_->SetGCOMappings(std::move(mappings), ResolveSheet(sheet));
}

CQVCellSettings* CQVGrid::GetCellSettings(int row, int column, int sheet) const {
  return dataSource_ != nullptr ? dataSource_->GetCellSettings(row, column, ResolveSheet(sheet))
                                : nullptr;
}

void CQVGrid::SetCellSettings(int row, int column, std::unique_ptr<CQVCellSettings> settings,
                              int sheet) {
  if (dataSource_ != nullptr)
    dataSource_->SetCellSettings(row, column, std::move(settings), ResolveSheet(sheet));
}

CQVRowSettings* CQVGrid::GetRowSettings(int row, int sheet) const {
  return dataSource_ != nullptr ? dataSource_->GetRowSettings(row, ResolveSheet(sheet)) : nullptr;
}

void CQVGrid::SetRowSettings(int row, std::unique_ptr<CQVRowSettings> settings, int sheet) {
  if (dataSource_ != nullptr)
    dataSource_->SetRowSettings(row, std::move(settings), ResolveSheet(sheet));
}

CQVColumnSettings* CQVGrid::GetColumnSettings(int column, int sheet) const {
  return dataSource_ != nullptr ? dataSource_->GetColumnSettings(column, ResolveSheet(sheet))
                                : nullptr;
}

void CQVGrid::SetColumnSettings(int column, std::unique_ptr<CQVColumnSettings> settings,
                                int sheet) {
  if (dataSource_ != nullptr)
    dataSource_->SetColumnSettings(column, std::move(settings), ResolveSheet(sheet));
}

// The result points into the row or column record, so it is valid only as long as that record is.
CQVCellSettings* CQVGrid::GetLineSettings(Axis axis, int line, int sheet) const {
  if (axis == Axis::Row) {
    CQVRowSettings* row = GetRowSettings(line, sheet);
    // The record is tested before the address of its member is taken, because a null record would
    // otherwise yield a bogus pointer instead of null.
    return row != nullptr ? &row->cell : nullptr;
  }
  CQVColumnSettings* column = GetColumnSettings(line, sheet);
  return column != nullptr ? &column->cell : nullptr;
}

void CQVGrid::ClearAllData(int sheet) {
  if (dataSource_ != nullptr) dataSource_->ClearSheetContents(ResolveSheet(sheet));
}

// Without a data source the row maps to itself: row 7 answers 7.
int CQVGrid::GetDataRowIndex(int row, int sheet) const {
  return dataSource_ != nullptr ? dataSource_->GetPhysicalRow(row, ResolveSheet(sheet)) : row;
}

CQVDatabaseRequest* CQVGrid::GetDatabaseRequest(int sheet) const {
  return dataSource_ != nullptr ? dataSource_->GetDatabaseRequest(ResolveSheet(sheet)) : nullptr;
}

void CQVGrid::SetDatabaseRequest(const CQVDatabaseRequest& request, int sheet) {
  if (dataSource_ != nullptr) dataSource_->SetDatabaseRequest(request, ResolveSheet(sheet));
}

void CQVGrid::InitBoundColumns(int sheet) {
  if (dataSource_ == nullptr) return;
  // The records are read anew, and one that was typed but not stored has no row among them.
  const CQVDatabaseRequest* request = GetDatabaseRequest(sheet);
  // The request may be null, so it is tested before it is asked for a live source. With a request,
  // a recordset already attached to the sheet counts as bound too.
  const bool bound = request && (request->HasLiveSource() ||
                                 dataSource_->GetSheetRecordset(ResolveSheet(sheet)) != nullptr);
  // GiveUpAddRow takes no sheet, so it is called only when the addressed sheet is the current one.
  if (bound && IsCurrentSheet(sheet)) GiveUpAddRow();
  // The member is read again because GiveUpAddRow has run since the first test; a source detached
  // during that call is not used.
  if (dataSource_ != nullptr) dataSource_->RefreshSheet(ResolveSheet(sheet));
}

void CQVGrid::SetColumnBinding(int firstColumn, int fieldOrdinal, int /*count*/, int sheet) {
  if (dataSource_ != nullptr)
    dataSource_->BindColumn(firstColumn, fieldOrdinal, ResolveSheet(sheet));
}

// Without a data source each column counts as its own field, so column 3 answers 3.
int CQVGrid::GetColumnBinding(int column, int sheet) const {
  return dataSource_ != nullptr ? dataSource_->GetColumnField(column, ResolveSheet(sheet)) : column;
}

// Answers for the current sheet only. The cell must lie beyond the fixed rows and columns, and its
// column must have a field, which a negative GetColumnField denies.
bool CQVGrid::ShowsRecordField(CellPos cell) const {
  if (dataSource_ == nullptr) return false;
  const int sheet = CurrentSheet();
  const CQVDatabaseRequest* request = GetDatabaseRequest(sheet);
  const bool bound = dataSource_->GetSheetRecordset(sheet) || (request && request->HasLiveSource());
  // With one fixed row and one fixed column, (1, 1) is the first cell that can pass; (0, 1) and
  // (1, 0) are turned down before the source is asked for a field.
  return bound && cell.row >= FixedCount(Axis::Row) && cell.column >= FixedCount(Axis::Column) &&
         dataSource_->GetColumnField(cell.column, sheet) >= 0;
}

void CQVGrid::ResetExternalData(int sheet) {
  if (dataSource_ == nullptr) return;
  // The reset comes first so that the settings read on the next line are those left after it. A
  // sheet that is not current is reset without touching the grid.
  dataSource_->ResetSheetBinding(ResolveSheet(sheet));
  if (IsCurrentSheet(sheet)) RestoreGridSettings(GetGridSettings(sheet));
}

// With no data source there is nothing to refuse new rows, so the answer is true.
bool CQVGrid::CanAppendRows(int sheet) const {
  return dataSource_ == nullptr || dataSource_->CanAppendRows(ResolveSheet(sheet));
}

// Only growth in rows needs the source's consent. For a sheet of 10 rows, a count of 10 or less
// passes without asking, and 11 passes only if CanAppendRows allows it. Columns, and a sheet
// without settings, are accepted outright.
bool CQVGrid::AcceptsLineCount(Axis axis, int count, int sheet) const {
  const CQVGridSettings* addressed = SheetSettings(sheet);
  return axis != Axis::Row || !addressed || count <= addressed->count.rows || CanAppendRows(sheet);
}

void CQVGrid::OnAddRow(int count, int sheet) {
  if (dataSource_ != nullptr) dataSource_->AddRows(count, ResolveSheet(sheet));
}

// False means that the data source refused. Without a source nothing can refuse, so this hook and
// the insert, move and copy hooks for rows and columns answer true.
bool CQVGrid::OnDeleteRow(int row, int count, int sheet) {
  return dataSource_ == nullptr || dataSource_->DeleteRows(row, count, ResolveSheet(sheet));
}

bool CQVGrid::OnInsertRow(int row, int count, int sheet) {
  return dataSource_ == nullptr || dataSource_->InsertRows(row, count, ResolveSheet(sheet));
}

bool CQVGrid::OnMoveRow(int first, int last, int before, int sheet) {
  return dataSource_ == nullptr || dataSource_->MoveRows(first, last, before, ResolveSheet(sheet));
}

bool CQVGrid::OnCopyRow(int first, int last, int before, int sheet) {
  return dataSource_ == nullptr || dataSource_->CopyRows(first, last, before, ResolveSheet(sheet));
}

void CQVGrid::OnAddColumn(int count, int sheet) {
  if (dataSource_ != nullptr) dataSource_->AddColumns(count, ResolveSheet(sheet));
}

bool CQVGrid::OnDeleteColumn(int column, int count, int sheet) {
  return dataSource_ == nullptr || dataSource_->DeleteColumns(column, count, ResolveSheet(sheet));
}

bool CQVGrid::OnInsertColumn(int column, int count, int sheet) {
  return dataSource_ == nullptr || dataSource_->InsertColumns(column, count, ResolveSheet(sheet));
}

bool CQVGrid::OnMoveColumn(int first, int last, int before, int sheet) {
  return dataSource_ == nullptr ||
         dataSource_->MoveColumns(first, last, before, ResolveSheet(sheet));
}

bool CQVGrid::OnCopyColumn(int first, int last, int before, int sheet) {
  return dataSource_ == nullptr ||
         dataSource_->CopyColumns(first, last, before, ResolveSheet(sheet));
}

// Ownership is shared. Without a data source the reference passed in is simply released, and a
// later lookup finds nothing.
void CQVGrid::RegisterValidStringObject(std::shared_ptr<CQVValidStrings> list) {
  if (dataSource_ != nullptr) dataSource_->AddValidStrings(std::move(list));
}

std::shared_ptr<CQVValidStrings> CQVGrid::LookupValidStringObject(const std::string& name) const {
  return dataSource_ != nullptr ? dataSource_->LookupValidStrings(name) : nullptr;
}

void CQVGrid::RemoveValidStringObject(const CQVValidStrings& list) {
  if (dataSource_ != nullptr) dataSource_->RemoveValidStrings(list);
}

void CQVGrid::RefreshValidStringObjects() {
  if (dataSource_ != nullptr) dataSource_->RefreshValidStrings();
}

void CQVGrid::RegisterContextMenu(std::shared_ptr<CQVContextMenu> menu) {
  if (dataSource_ != nullptr) dataSource_->AddContextMenu(std::move(menu));
}

std::shared_ptr<CQVContextMenu> CQVGrid::LookupContextMenu(const std::string& name) const {
  return dataSource_ != nullptr ? dataSource_->LookupContextMenu(name) : nullptr;
}

void CQVGrid::RemoveContextMenu(const CQVContextMenu& menu) {
  if (dataSource_ != nullptr) dataSource_->RemoveContextMenu(menu);
}

// The row and column are ignored here, so the menu depends on the name alone. The shared pointer
// keeps the menu alive for the caller while it is in use.
std::shared_ptr<CQVContextMenu> CQVGrid::GetCellContextMenu(int /*row*/, int /*column*/,
                                                            const std::string& name) const {
  if (auto menu = LookupContextMenu(name)) return menu;
  const std::string& fallback = settings_.fallbackContextMenu;
  // The fallback is tried only after the given name has found no menu, and an empty fallback name
  // ends the search with null.
  return fallback.empty() ? nullptr : LookupContextMenu(fallback);
}

}  // namespace qv
