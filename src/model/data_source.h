// The store behind a grid. This class has no sheets, so every call to it is harmless; a derived
// one supplies them through GetSheet, and the calls that name a sheet then reach it.
//
// Rows are displayed rows. The sheet index comes last; one that names no sheet (-1 included) makes
// a setter do nothing and a getter return an empty value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/archive/runtime_class.h"
#include "framework/platform.h"
#include "model/add_row_state.h"
#include "model/date_time.h"
#include "model/grid_settings.h"
#include "model/indexes.h"
#include "model/search_requests.h"

namespace qv {

class CCellDataObject;
class CQVCellSettings;
class CQVContextMenu;
class CQVValidStrings;
class CSheet;
class RecordBinding;
class SheetRecordset;
class Variant;
struct CQVColumnSettings;
struct CQVDatabaseRequest;
struct CQVGCOMappings;
struct CQVRowSettings;
enum class RecordsetType;
enum class RecordSourceType;

struct DataError {
  CellPos cell;
  int code = 0;
  std::string message;
  bool reported = false;  // The user has been told already.
};

// Visitors see what is stored, in no particular order, and must not add or remove any of it.
using CellVisitor = std::function<void(CellPos, const CCellDataObject&)>;
using CellSettingsVisitor = std::function<void(CellPos, CQVCellSettings&)>;
using LineSettingsVisitor = std::function<void(int, CQVCellSettings&)>;

class CQVDataSource : public ArchiveObject {
 public:
  static const RuntimeClass kClass;

  CQVDataSource() = default;
  CQVDataSource(const CQVDataSource&) = delete;
  CQVDataSource& operator=(const CQVDataSource&) = delete;

  // The window of the attached grid, which takes the messages of grid_messages.h.
  HWND GridWindow() const { return gridWindow_; }
  void SetGridWindow(HWND window) { gridWindow_ = window; }
  bool ShowTabs() const { return showTabs_; }
  void SetShowTabs(bool show) { showTabs_ = show; }
  bool IsDesignMode() const { return designMode_; }
  void SetDesignMode(bool designMode) { designMode_ = designMode; }
  // Whether the contents came from an archive.
  bool IsLoaded() const { return loaded_; }

  // The record of the source as a whole.
  CQVGridSettings& GridSettings() { return gridSettings_; }
  const CQVGridSettings& GridSettings() const { return gridSettings_; }
  // Takes the counts, look and default sizes, but no scroll position, selection or line sizes.
  void SetGridSettings(const CQVGridSettings& settings);

  // The last failure of a bound sheet. Reading it does not clear it.
  const std::optional<DataError>& GetLastDataError() const { return lastError_; }
  void SetLastDataError(DataError error) { lastError_ = std::move(error); }
  void ClearLastDataError() { lastError_.reset(); }
  // While held, a failure that would be shown at once is left in the error record for the grid.
  void HoldMessages(bool hold) { messagesHeld_ = hold; }
  bool MessagesHeld() const { return messagesHeld_; }

  const AddRowState& GetEditMode() const { return addRow_; }
  void SetEditMode(bool active, AddRowPhase phase) {
    addRow_.active = active;
    addRow_.phase = phase;
  }
  void SetNewRecordSheet(int sheet) { addRow_.sheet = sheet; }
  void SetNewRecordRow(int row) { addRow_.row = row; }
  // What has been typed into the add row, by field ordinal.
  std::vector<std::string>& NewRowBuffer() { return newRowBuffer_; }

  // Sheets. The pointer keeps a sheet alive while the host, which may remove it, has control.
  virtual std::shared_ptr<CSheet> GetSheet(int /*sheet*/) const { return nullptr; }
  virtual int GetSheetCount() const { return 0; }
  // The position of that very sheet, or -1.
  virtual int IndexOf(const CSheet& /*sheet*/) const { return kNoIndex; }
  virtual std::string GetSheetName(int /*sheet*/) const { return {}; }
  virtual void SetSheetName(int /*sheet*/, const std::string& /*name*/) {}
  // The first sheet of exactly that name, or -1.
  int GetSheetIndex(std::string_view name) const;
  std::shared_ptr<CSheet> GetSheetByName(std::string_view name) const;
  virtual void InsertSheet(int /*index*/, const std::string& /*name*/) {}
  // Returns the new sheet's index.
  int AddSheet(const std::string& name);
  virtual void RemoveSheet(int /*index*/) {}
  // Puts the sheet in front of the one that now stands at index + offset.
  virtual void MoveSheet(int /*index*/, int /*offset*/) {}
  // The target keeps its place and the name under which it is listed.
  void CopySheet(int from, int to);
  // Leaves one empty sheet.
  virtual void ResetSheets() {}
  // Leaves no sheet, valid-string list or context menu.
  virtual void ClearAll() {}
  virtual void OnSheetActivated(int sheet);
  virtual void RefreshSheet(int sheet);
  void RefreshSheetByName(std::string_view name) { RefreshSheet(GetSheetIndex(name)); }
  void RefreshAllSheets();
  // Removes the texts and leaves the formatting.
  virtual void ClearSheetContents(int sheet);
  void ClearSheet(int sheet);
  // The extents: the last line in use or one more, depending on what last raised them.
  int GetMaxRow(int sheet) const;
  int GetMaxColumn(int sheet) const;
  void SetSheetRowCount(int count, int sheet);
  void SetSheetColumnCount(int count, int sheet);

  // Cells. Reading may ask the host for more rows, and so is not const.
  virtual std::string GetCellText(int row, int column, int sheet);
  virtual void SetCellText(int row, int column, const std::string& text, int sheet);
  virtual int GetCellInt(int row, int column, int sheet);
  virtual void SetCellInt(int row, int column, int value, int sheet);
  virtual double GetCellDouble(int row, int column, int sheet);
  virtual void SetCellDouble(int row, int column, double value, int sheet);
  // All zero when the cell is blank.
  virtual CQVDateTime GetCellDateTime(int row, int column, int sheet);
  virtual void SetCellDateTime(int row, int column, const CQVDateTime& value, int sheet);
  // The text with which a bound column starts in a new record.
  virtual std::string GetBoundCellText(int /*row*/, int /*column*/, int /*sheet*/) { return {}; }
  Variant GetCellValue(int row, int column, int sheet) const;
  void SetCellValue(int row, int column, const Variant& value, int sheet);
  std::string GetCellDataString(int row, int column, int sheet) const;
  void SetCellDataString(int row, int column, const std::string& text, int sheet);
  std::shared_ptr<ArchiveObject> GetCellObject(int row, int column, int sheet) const;
  void SetCellObject(int row, int column, std::shared_ptr<ArchiveObject> object, int sheet);
  const CCellDataObject* GetCellData(int row, int column, int sheet) const;
  void SetCellData(int row, int column, std::unique_ptr<CCellDataObject> cell, int sheet);
  void ForEachCell(const CellRange& range, int sheet, const CellVisitor& visit) const;

  // Settings, null where there are none. They stay where they are until replaced or removed, and
  // may be changed in place.
  CQVGridSettings* GetSheetSettings(int sheet) const;
  void SetSheetSettings(std::unique_ptr<CQVGridSettings> settings, int sheet);
  CQVGCOMappings* GetGCOMappings(int sheet) const;
  void SetGCOMappings(std::unique_ptr<CQVGCOMappings> mappings, int sheet);
  CQVCellSettings* GetCellSettings(int row, int column, int sheet) const;
  void SetCellSettings(int row, int column, std::unique_ptr<CQVCellSettings> settings, int sheet);
  CQVRowSettings* GetRowSettings(int row, int sheet) const;
  void SetRowSettings(int row, std::unique_ptr<CQVRowSettings> settings, int sheet);
  CQVColumnSettings* GetColumnSettings(int column, int sheet) const;
  void SetColumnSettings(int column, std::unique_ptr<CQVColumnSettings> settings, int sheet);
  void ForEachCellSettings(const CellRange& range, int sheet,
                           const CellSettingsVisitor& visit) const;
  void ForEachLineSettings(Axis axis, int first, int last, int sheet,
                           const LineSettingsVisitor& visit) const;
  // The merged groups that have a member in the range, each once.
  std::vector<CellRange> GetGroups(const CellRange& range, int sheet) const;

  // Structure. False means that nothing changed. The sizes and hidden flags in the sheet's record
  // follow their lines. Only DeleteRows changes a count in the record; the rest leave that to the
  // grid.
  virtual bool InsertRows(int row, int count, int sheet);
  virtual bool DeleteRows(int row, int count, int sheet);
  // Between these, runs of rows are deleted from the last upwards, and the rows above a deleted
  // run keep showing the records they showed at the start, however the source would order its
  // records were it to read them again.
  virtual void BeginRowDeletions(int /*sheet*/) {}
  virtual void EndRowDeletions(int /*sheet*/) {}
  virtual bool MoveRows(int first, int last, int before, int sheet);
  // Asked before a move, so that nobody hears of one that the sheet would refuse.
  bool TakesLineMoves(Axis axis, int sheet) const;
  virtual bool CopyRows(int first, int last, int before, int sheet);
  virtual bool InsertColumns(int column, int count, int sheet);
  virtual bool DeleteColumns(int column, int count, int sheet);
  virtual bool MoveColumns(int first, int last, int before, int sheet);
  virtual bool CopyColumns(int first, int last, int before, int sheet);
  // Appended lines need no room in a sparse store.
  virtual void AddRows(int /*count*/, int /*sheet*/) {}
  // False where the rows are the records of a table, which have no room for rows of their own.
  virtual bool CanAppendRows(int /*sheet*/) const { return true; }
  virtual void AddColumns(int /*count*/, int /*sheet*/) {}

  // Sorting and searching. The view may be null when nothing calls back.
  void Sort(const SortOptions& options, SheetView* view, int sheet);
  bool Seek(SeekOptions& seek, bool next, SheetView* view, int sheet);
  // Returns the number of cells replaced.
  int Replace(SeekOptions& seek, const ReplaceOptions& replace, bool next, SheetView* view,
              int sheet);
  // The stored row behind a sorted row; -1 for a row that no sort has reached.
  int GetPhysicalRow(int row, int sheet) const;
  // Both ways for any row: one that no sort has reached is itself.
  int GetStoredRow(int row, int sheet) const;
  int GetDisplayedRow(int storedRow, int sheet) const;
  // 0 while the sheet is unsorted, and a new value whenever its order changes.
  std::uint64_t GetRowOrderRevision(int sheet) const;

  // Named valid-string lists and context menus. A name that is taken changes hands, and a list
  // without a name is given one.
  virtual bool AddValidStrings(std::shared_ptr<CQVValidStrings> list);
  // Registers a list for the cells that use it. Unlike one that the host registers, it is kept
  // only while a cell, row or column uses it.
  virtual void AddListOfCells(std::shared_ptr<CQVValidStrings> list) {
    AddValidStrings(std::move(list));
  }
  virtual std::shared_ptr<CQVValidStrings> LookupValidStrings(std::string_view name) const;
  virtual std::vector<std::shared_ptr<CQVValidStrings>> GetAllValidStrings() const;
  virtual void RemoveValidStrings(const CQVValidStrings& /*list*/) {}
  virtual void RefreshValidStrings();
  virtual bool AddContextMenu(std::shared_ptr<CQVContextMenu> menu);
  virtual std::shared_ptr<CQVContextMenu> LookupContextMenu(std::string_view name) const;
  virtual std::vector<std::shared_ptr<CQVContextMenu>> GetAllContextMenus() const;
  virtual void RemoveContextMenu(const CQVContextMenu& /*menu*/) {}

  // Binding. Without a RecordBinding, a request's live objects are ignored.
  const std::shared_ptr<RecordBinding>& GetRecordBinding() const { return binding_; }
  void SetRecordBinding(std::shared_ptr<RecordBinding> binding) { binding_ = std::move(binding); }
  CQVDatabaseRequest* GetDatabaseRequest(int sheet) const;
  void SetDatabaseRequest(const CQVDatabaseRequest& request, int sheet);
  std::shared_ptr<SheetRecordset> GetSheetRecordset(int sheet) const;
  void SetSheetRecordset(std::shared_ptr<SheetRecordset> recordset, int sheet);
  void BindColumn(int column, int field, int sheet);
  // Negative for an unbound column, and the column itself when there is no such sheet.
  int GetColumnField(int column, int sheet) const;
  // Unbinds the columns and forgets their widths.
  void ResetSheetBinding(int sheet);
  int FindBookmarkRow(const Variant& bookmark, int firstRow, int endRow, int sheet) const;
  int AppendBookmarkRow(const Variant& bookmark, int sheet);
  // Counts all records of a bound sheet. True when that has taken care of scrolling to the end.
  virtual bool FillCache(int sheet);
  int GetRowCacheIncrement(int sheet) const;
  void SetRowCacheIncrement(int rows, int sheet);
  void SetFetchBlockSize(int rows, int sheet) { SetRowCacheIncrement(rows, sheet); }
  void SetMaxFetchedBlocks(int count, int sheet);
  void EnableBlockFetch(int sheet);
  void ClearFetchedBlocks(int sheet);

  // Only a source that opens databases itself has anything to do here.
  virtual void ListTables(CQVDatabaseRequest& /*request*/) {}
  virtual void ListColumns(CQVDatabaseRequest& /*request*/) {}
  virtual std::string GetDefaultConnect() const { return {}; }
  virtual void SetDatabaseConnect(const std::string& /*connect*/, int /*sheet*/) {}
  virtual void SetRecordSource(const std::string& /*name*/, int /*sheet*/) {}
  virtual void SetRecordSourceType(RecordSourceType /*type*/, int /*sheet*/) {}
  virtual void SetRecordsetType(RecordsetType /*type*/, int /*sheet*/) {}
  virtual void SetReadOnly(bool /*readOnly*/, int /*sheet*/) {}

  // Replaces the contents by those of the host program's "QVS" resource of that name, or else of
  // the file. Throws FileException or ArchiveException, and has then changed nothing.
  virtual void LoadGridSettings(const std::string& /*name*/) {}

  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(ArchiveWriter& /*archive*/) const override {}
  void Deserialize(ArchiveReader& /*archive*/) override {}

 protected:
  void MarkLoaded() { loaded_ = true; }

 private:
  void BeginStore();

  HWND gridWindow_ = nullptr;
  bool showTabs_ = true;
  bool designMode_ = false;
  bool messagesHeld_ = false;
  bool loaded_ = false;
  CQVGridSettings gridSettings_;
  std::optional<DataError> lastError_;
  AddRowState addRow_;
  std::vector<std::string> newRowBuffer_;
  std::shared_ptr<RecordBinding> binding_;
};

}  // namespace qv
