/*
 * Turns calls that name a sheet by index into calls on the sheet itself: the virtual GetSheet
 * finds it, and Forward runs the matching CSheet method or yields an empty value. Where a plain
 * empty value would mislead, such as row 0 for a missing sheet, the method tests the pointer and
 * picks its own fallback. The source-wide grid settings, the last data error and the record
 * binding are held here and not in the sheets. Activating a sheet refreshes it if its database
 * request has changed, and then marks the request as handled. Valid-string lists and context menus
 * are only refused here, so a derived class has to store them.
 */
#include "model/data_source.h"

#include <functional>
#include <type_traits>
#include <utility>

#include "framework/com/variant.h"
#include "model/record_binding.h"
#include "model/sheet.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

// Calls a sheet's operation, or gives an empty result when there is no sheet. The sheet lives until
// the call returns, even if the host removes it or the whole source meanwhile.
template <typename Operation, typename... Args>
auto Forward(const std::shared_ptr<CSheet>& sheet, Operation operation, Args&&... args) {
  using Result = std::decay_t<std::invoke_result_t<Operation, CSheet&, Args...>>;
  // Value-initialized, so the caller gets 0, false, a null pointer or an empty string or vector,
  // and for a void operation simply nothing. An argument passed with std::move has not been
  // consumed at this point; it dies with the calling method's parameter.
  if (!sheet) return Result();
  // The decayed Result makes this return a copy even where the operation returns a reference, so
  // the value itself does not refer into a sheet that may be gone. A method that needs the address
  // of something inside the sheet therefore can't use Forward.
  return std::invoke(operation, *sheet, std::forward<Args>(args)...);
}

}  // namespace

// Initialized at compile time, so code that runs during start-up in another source file can
// already use it.
constinit const RuntimeClass CQVDataSource::kClass =
    RuntimeClass::Of<CQVDataSource>("CQVDataSource", 1);

void CQVDataSource::SetGridSettings(const CQVGridSettings& settings) {
  // Copies just the members named in the calls below, by folding over member pointers. A field
  // added to CQVGridSettings is not taken until it is listed here.
  const auto take = [&](auto... fields) { ((gridSettings_.*fields = settings.*fields), ...); };
  using S = CQVGridSettings;
  take(&S::showAddRow, &S::autoSizeColumns, &S::count, &S::fixed, &S::locked, &S::firstScrollable);
  take(&S::resizable, &S::selectable, &S::selectionMode, &S::showSelection, &S::showCurrentCell,
       &S::sizingRegionWidth, &S::oleDragAndDrop, &S::scrollBar, &S::disableNoScroll,
       &S::thumbScroll);
  take(&S::font, &S::fontSize, &S::backColor, &S::textColor, &S::fixedCellColor, &S::gridLineColor,
       &S::gridLines, &S::gridOutline, &S::gridLineWidth);
  take(&S::defaultSizePixels, &S::defaultSizeChars, &S::rowColUnits, &S::defaultCellType,
       &S::contextMenu, &S::printCaption, &S::spareValues, &S::reservedColor);
}

// Compares the names in index order, so with sheets "A", "B", "A" a search for "A" gives 0.
// Without sheets the loop never runs and the result is kNoIndex.
int CQVDataSource::GetSheetIndex(std::string_view name) const {
  for (int sheet = 0; sheet < GetSheetCount(); ++sheet) {
    if (GetSheetName(sheet) == name) return sheet;
  }
  return kNoIndex;
}

std::shared_ptr<CSheet> CQVDataSource::GetSheetByName(std::string_view name) const {
  // An unknown name passes kNoIndex on to GetSheet, so an override of GetSheet must accept -1 and
  // return null for it.
  return GetSheet(GetSheetIndex(name));
}

int CQVDataSource::AddSheet(const std::string& name) {
  // Read before the insertion, while the count is still the index of the next free place: with 3
  // sheets the new one goes to index 3. Read afterwards, it would be one too high.
  const int index = GetSheetCount();
  InsertSheet(index, name);
  return index;
}

void CQVDataSource::CopySheet(int from, int to) {
  // The source is tested first because it is dereferenced as an argument before Forward looks at
  // the target. Both pointers are held for the whole copy. If from equals to, CopyFrom is given
  // its own sheet.
  if (const auto original = GetSheet(from)) Forward(GetSheet(to), &CSheet::CopyFrom, *original);
}

void CQVDataSource::OnSheetActivated(int sheet) {
  // Held to the end of the method, so the request reference taken below stays valid even if the
  // refresh causes the sheet to be removed.
  const auto activated = GetSheet(sheet);
  if (!activated) return;
  // Happens on each activation, before any refresh and also when none is needed.
  activated->EnableFillOnDemand();
  CQVDatabaseRequest& request = activated->GetDatabaseRequest();
  // Both must hold. A changed request without a live source keeps its flag, so the refresh still
  // takes place on a later activation, once there is a source.
  if (request.HasLiveSource() && request.modified) {
    RefreshSheet(sheet);
    // Cleared only after the refresh has returned. If the refresh throws, the flag stays set and
    // the next activation tries again.
    request.modified = false;
  }
}

void CQVDataSource::RefreshAllSheets() {
  // The count is read again in each round, so the loop stays within range if a refresh removes
  // sheets. RefreshSheet is virtual, so an override takes part here too.
  for (int sheet = 0; sheet < GetSheetCount(); ++sheet) RefreshSheet(sheet);
}

void CQVDataSource::SetSheetRowCount(int count, int sheet) {
  // Writes the number into the sheet's settings record as given, without a range check and without
  // telling the grid. A sheet that has no settings record is left alone.
  if (CQVGridSettings* settings = GetSheetSettings(sheet)) settings->count.rows = count;
}

void CQVDataSource::SetSheetColumnCount(int count, int sheet) {
  if (CQVGridSettings* settings = GetSheetSettings(sheet)) settings->count.columns = count;
}

void CQVDataSource::RefreshSheet(int sheet) { Forward(GetSheet(sheet), &CSheet::Refresh); }

void CQVDataSource::ClearSheetContents(int sheet) {
  Forward(GetSheet(sheet), &CSheet::ClearContents);
}

void CQVDataSource::ClearSheet(int sheet) { Forward(GetSheet(sheet), &CSheet::Clear); }

int CQVDataSource::GetMaxRow(int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetMaxRow);
}

int CQVDataSource::GetMaxColumn(int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetMaxColumn);
}

std::string CQVDataSource::GetCellText(int row, int column, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::GetCellText, row, column);
}

// The grid takes whatever error it finds after a store for the outcome of that store.
void CQVDataSource::BeginStore() {
  // Without a binding the error record is left as it stands.
  if (binding_) ClearLastDataError();
}

void CQVDataSource::SetCellText(int row, int column, const std::string& text, int sheet) {
  // Runs before the sheet is looked up, so on a bound source even a store to a missing sheet
  // clears the previous error.
  BeginStore();
  Forward(GetSheet(sheet), &CSheet::SetCellText, row, column, text);
}

int CQVDataSource::GetCellInt(int row, int column, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::GetCellInt, row, column);
}

void CQVDataSource::SetCellInt(int row, int column, int value, int sheet) {
  BeginStore();
  Forward(GetSheet(sheet), &CSheet::SetCellInt, row, column, value);
}

double CQVDataSource::GetCellDouble(int row, int column, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::GetCellDouble, row, column);
}

void CQVDataSource::SetCellDouble(int row, int column, double value, int sheet) {
  BeginStore();
  Forward(GetSheet(sheet), &CSheet::SetCellDouble, row, column, value);
}

CQVDateTime CQVDataSource::GetCellDateTime(int row, int column, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::GetCellDateTime, row, column);
}

void CQVDataSource::SetCellDateTime(int row, int column, const CQVDateTime& value, int sheet) {
  BeginStore();
  Forward(GetSheet(sheet), &CSheet::SetCellDateTime, row, column, value);
}

Variant CQVDataSource::GetCellValue(int row, int column, int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetCellValue, row, column);
}

void CQVDataSource::SetCellValue(int row, int column, const Variant& value, int sheet) {
  Forward(GetSheet(sheet), &CSheet::SetCellValue, row, column, value);
}

std::string CQVDataSource::GetCellDataString(int row, int column, int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetCellDataString, row, column);
}

void CQVDataSource::SetCellDataString(int row, int column, const std::string& text, int sheet) {
  Forward(GetSheet(sheet), &CSheet::SetCellDataString, row, column, text);
}

std::shared_ptr<ArchiveObject> CQVDataSource::GetCellObject(int row, int column, int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetCellObject, row, column);
}

void CQVDataSource::SetCellObject(int row, int column, std::shared_ptr<ArchiveObject> object,
                                  int sheet) {
  BeginStore();
  // The reference is moved on, so this method keeps no share in the object. Without a sheet, the
  // caller's reference is released on return.
  Forward(GetSheet(sheet), &CSheet::SetCellObject, row, column, std::move(object));
}

const CCellDataObject* CQVDataSource::GetCellData(int row, int column, int sheet) const {
  // The pointer refers into the sheet, which Forward stops holding on return. Use it only while
  // the source or the caller keeps the sheet.
  return Forward(GetSheet(sheet), &CSheet::GetCellData, row, column);
}

void CQVDataSource::SetCellData(int row, int column, std::unique_ptr<CCellDataObject> cell,
                                int sheet) {
  Forward(GetSheet(sheet), &CSheet::SetCellData, row, column, std::move(cell));
}

CQVCellSettings* CQVDataSource::GetCellSettings(int row, int column, int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetCellSettings, row, column);
}

void CQVDataSource::SetCellSettings(int row, int column, std::unique_ptr<CQVCellSettings> settings,
                                    int sheet) {
  // Ownership goes to the sheet. If there is no such sheet, the settings are destroyed when this
  // method returns, and the caller is not told.
  Forward(GetSheet(sheet), &CSheet::SetCellSettings, row, column, std::move(settings));
}

CQVGridSettings* CQVDataSource::GetSheetSettings(int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetSettings);
}

void CQVDataSource::SetSheetSettings(std::unique_ptr<CQVGridSettings> settings, int sheet) {
  Forward(GetSheet(sheet), &CSheet::SetSettings, std::move(settings));
}

CQVGCOMappings* CQVDataSource::GetGCOMappings(int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetGCOMappings);
}

void CQVDataSource::SetGCOMappings(std::unique_ptr<CQVGCOMappings> mappings, int sheet) {
  Forward(GetSheet(sheet), &CSheet::SetGCOMappings, std::move(mappings));
}

CQVRowSettings* CQVDataSource::GetRowSettings(int row, int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetRowSettings, row);
}

void CQVDataSource::SetRowSettings(int row, std::unique_ptr<CQVRowSettings> settings, int sheet) {
  Forward(GetSheet(sheet), &CSheet::SetRowSettings, row, std::move(settings));
}

CQVColumnSettings* CQVDataSource::GetColumnSettings(int column, int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetColumnSettings, column);
}

void CQVDataSource::SetColumnSettings(int column, std::unique_ptr<CQVColumnSettings> settings,
                                      int sheet) {
  Forward(GetSheet(sheet), &CSheet::SetColumnSettings, column, std::move(settings));
}

void CQVDataSource::ForEachCell(const CellRange& range, int sheet, const CellVisitor& visit) const {
  // The visitor is passed by reference and not copied, so state it gathers stays with the caller's
  // own function object.
  Forward(GetSheet(sheet), &CSheet::ForEachCell, range, visit);
}

void CQVDataSource::ForEachCellSettings(const CellRange& range, int sheet,
                                        const CellSettingsVisitor& visit) const {
  Forward(GetSheet(sheet), &CSheet::ForEachCellSettings, range, visit);
}

void CQVDataSource::ForEachLineSettings(Axis axis, int first, int last, int sheet,
                                        const LineSettingsVisitor& visit) const {
  Forward(GetSheet(sheet), &CSheet::ForEachLineSettings, axis, first, last, visit);
}

std::vector<CellRange> CQVDataSource::GetGroups(const CellRange& range, int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::GetGroups, range);
}

bool CQVDataSource::InsertRows(int row, int count, int sheet) {
  // Rows and columns share InsertLines, MoveLines and CopyLines and differ only in the axis. A
  // missing sheet gives false, the same answer as when nothing changed.
  return Forward(GetSheet(sheet), &CSheet::InsertLines, Axis::Row, row, count);
}

bool CQVDataSource::DeleteRows(int row, int count, int sheet) {
  // Deletion has a method of its own for each axis, because removing rows also changes the count
  // in the sheet's record and removing columns does not.
  return Forward(GetSheet(sheet), &CSheet::DeleteRows, row, count);
}

bool CQVDataSource::MoveRows(int first, int last, int before, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::MoveLines, Axis::Row, first, last, before);
}

bool CQVDataSource::TakesLineMoves(Axis axis, int sheet) const {
  return Forward(GetSheet(sheet), &CSheet::TakesLineMoves, axis);
}

bool CQVDataSource::CopyRows(int first, int last, int before, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::CopyLines, Axis::Row, first, last, before);
}

bool CQVDataSource::InsertColumns(int column, int count, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::InsertLines, Axis::Column, column, count);
}

bool CQVDataSource::DeleteColumns(int column, int count, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::DeleteColumns, column, count);
}

bool CQVDataSource::MoveColumns(int first, int last, int before, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::MoveLines, Axis::Column, first, last, before);
}

bool CQVDataSource::CopyColumns(int first, int last, int before, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::CopyLines, Axis::Column, first, last, before);
}

void CQVDataSource::Sort(const SortOptions& options, SheetView* view, int sheet) {
  Forward(GetSheet(sheet), &CSheet::Sort, options, view);
}

bool CQVDataSource::Seek(SeekOptions& seek, bool next, SheetView* view, int sheet) {
  // The options go through as the caller's own object, so whatever the sheet changes in them is
  // there for the next call.
  return Forward(GetSheet(sheet), &CSheet::Seek, seek, next, view);
}

int CQVDataSource::Replace(SeekOptions& seek, const ReplaceOptions& replace, bool next,
                           SheetView* view, int sheet) {
  return Forward(GetSheet(sheet), &CSheet::Replace, seek, replace, next, view);
}

int CQVDataSource::GetPhysicalRow(int row, int sheet) const {
  const auto found = GetSheet(sheet);
  // Written out because Forward would return 0 for a missing sheet, and 0 is a real row.
  return found ? found->GetPhysicalRow(row) : kNoIndex;
}

int CQVDataSource::GetStoredRow(int row, int sheet) const {
  const auto found = GetSheet(sheet);
  // Falls back to the row itself, as for an unsorted sheet: row 5 of a missing sheet is stored row
  // 5. GetDisplayedRow does the same in the other direction, so the two still undo each other.
  return found ? found->Order().Stored(row) : row;
}

int CQVDataSource::GetDisplayedRow(int storedRow, int sheet) const {
  const auto found = GetSheet(sheet);
  return found ? found->Order().Displayed(storedRow) : storedRow;
}

std::uint64_t CQVDataSource::GetRowOrderRevision(int sheet) const {
  const auto found = GetSheet(sheet);
  return found ? found->Order().Revision() : 0;
}

// There is no store for lists at this level, so the list is refused and the reference passed in is
// dropped.
bool CQVDataSource::AddValidStrings(std::shared_ptr<CQVValidStrings> /*list*/) { return false; }

std::shared_ptr<CQVValidStrings> CQVDataSource::LookupValidStrings(
    std::string_view /*name*/) const {
  return nullptr;
}

std::vector<std::shared_ptr<CQVValidStrings>> CQVDataSource::GetAllValidStrings() const {
  return {};
}

bool CQVDataSource::AddContextMenu(std::shared_ptr<CQVContextMenu> /*menu*/) { return false; }

std::shared_ptr<CQVContextMenu> CQVDataSource::LookupContextMenu(std::string_view /*name*/) const {
  return nullptr;
}

std::vector<std::shared_ptr<CQVContextMenu>> CQVDataSource::GetAllContextMenus() const {
  return {};
}

void CQVDataSource::RefreshValidStrings() {
  // A local copy keeps the binding alive through the loop, even if a refill leads to
  // SetRecordBinding replacing it.
  const std::shared_ptr<RecordBinding> binding = binding_;
  if (!binding) return;
  // The vector is returned by value and lasts as long as the loop, so each list stays alive even
  // if it is removed from the source meanwhile.
  for (const auto& list : GetAllValidStrings()) {
    // Unbound lists are skipped. The first refill that fails ends the loop, and the lists after it
    // keep their present strings.
    if (list->IsBound() && !binding->RefillValidStrings(*list)) return;
  }
}

CQVDatabaseRequest* CQVDataSource::GetDatabaseRequest(int sheet) const {
  const auto found = GetSheet(sheet);
  // Takes the address of the sheet's own request, so changes made through the pointer reach the
  // sheet. Forward would have returned the address of nothing useful here, as it copies what a
  // reference refers to.
  return found ? &found->GetDatabaseRequest() : nullptr;
}

void CQVDataSource::SetDatabaseRequest(const CQVDatabaseRequest& request, int sheet) {
  Forward(GetSheet(sheet), &CSheet::SetDatabaseRequest, request);
}

std::shared_ptr<SheetRecordset> CQVDataSource::GetSheetRecordset(int sheet) const {
  const auto found = GetSheet(sheet);
  return found ? found->GetRecordset() : nullptr;
}

void CQVDataSource::SetSheetRecordset(std::shared_ptr<SheetRecordset> recordset, int sheet) {
  Forward(GetSheet(sheet), &CSheet::SetRecordset, std::move(recordset));
}

void CQVDataSource::BindColumn(int column, int field, int sheet) {
  Forward(GetSheet(sheet), &CSheet::BindColumn, column, field);
}

int CQVDataSource::GetColumnField(int column, int sheet) const {
  const auto found = GetSheet(sheet);
  // Without a sheet, columns count as bound one to one: column 3 gives field 3.
  return found ? found->GetColumnField(column) : column;
}

void CQVDataSource::ResetSheetBinding(int sheet) {
  // Widths can be kept in pixels or in characters, so both sets are cleared; one left behind would
  // still apply to the next binding's columns. The columns are unbound even when the sheet has no
  // settings record.
  if (CQVGridSettings* settings = GetSheetSettings(sheet)) {
    settings->sizesPixels.columns.Clear();
    settings->sizesChars.columns.Clear();
  }
  Forward(GetSheet(sheet), &CSheet::UnbindAllColumns);
}

bool CQVDataSource::FillCache(int sheet) {
  const auto found = GetSheet(sheet);
  // A missing sheet and a sheet without a binding both end in false, which leaves scrolling to the
  // end to the caller. The sheet is held while the binding works on it.
  const auto binding = found ? found->Binding() : nullptr;
  return binding && binding->FillCache(*found);
}

int CQVDataSource::FindBookmarkRow(const Variant& bookmark, int firstRow, int endRow,
                                   int sheet) const {
  const auto found = GetSheet(sheet);
  return found ? found->FindBookmarkRow(bookmark, firstRow, endRow) : kNoIndex;
}

int CQVDataSource::AppendBookmarkRow(const Variant& bookmark, int sheet) {
  const auto found = GetSheet(sheet);
  // Gives -1 without a sheet, since 0 would read as the row of the new record.
  return found ? found->AppendBookmarkRow(bookmark) : kNoIndex;
}

int CQVDataSource::GetRowCacheIncrement(int sheet) const {
  const auto found = GetSheet(sheet);
  return found ? found->Fill().rowCacheIncrement : 0;
}

void CQVDataSource::SetRowCacheIncrement(int rows, int sheet) {
  // Stored as given, with no check of the range. SetFetchBlockSize sets this same value.
  if (const auto found = GetSheet(sheet)) found->Fill().rowCacheIncrement = rows;
}

void CQVDataSource::SetMaxFetchedBlocks(int count, int sheet) {
  if (const auto found = GetSheet(sheet)) found->Fill().keptBlocks = count;
}

void CQVDataSource::EnableBlockFetch(int sheet) {
  // Only switches block fetching on; none of the source's methods switches it off again.
  if (const auto found = GetSheet(sheet)) found->Fill().blockFetch = true;
}

void CQVDataSource::ClearFetchedBlocks(int sheet) {
  Forward(GetSheet(sheet), &CSheet::ClearFetchedBlocks);
}

}  // namespace qv
