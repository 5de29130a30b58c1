// The grid engine: a view of one sheet of an attached data source. It stores no cell data. The
// control, the popup grids and the printer grid derive from it and override its host hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/platform.h"
#include "grid/axis_layout.h"
#include "grid/cell_cache.h"
#include "grid/cell_context.h"
#include "grid/cell_type_map.h"
#include "grid/device_metrics.h"
#include "grid/edit_state.h"
#include "grid/grid_surface.h"
#include "grid/input_state.h"
#include "grid/line_sizes.h"
#include "grid/search.h"
#include "grid/selection.h"
#include "grid/sheet_override.h"
#include "grid/text_block.h"
#include "model/add_row_state.h"
#include "model/cell_settings.h"
#include "model/grid_settings.h"
#include "model/indexes.h"

namespace qv {

struct Canvas;
class CQVContextMenu;
struct CQVDatabaseRequest;
class CQVDataSource;
struct CQVDateTime;
class CQVGridCellObject;
class EventArguments;
class Variant;
struct CQVColumnSettings;
struct CQVRowSettings;
struct DataError;

class CQVGrid {
 public:
  // Construction, the host window and copying state (grid.cpp).
  virtual ~CQVGrid();
  CQVGrid(const CQVGrid&) = delete;
  CQVGrid& operator=(const CQVGrid&) = delete;
  // Sets the header counts and the default cell class. Each constructor calls its own.
  virtual void InitCellTypes();
  // A strong reference to whatever owns the grid, to hold across a call that can fire an event.
  virtual std::shared_ptr<void> KeepAlive() { return nullptr; }
  HWND Hwnd() const { return hostWindow_; }
  void SetHostWindow(HWND window);
  // A grid that is not ready neither repaints nor posts messages.
  bool IsReady() const { return ready_; }
  void SetReady(bool ready) { ready_ = ready; }
  const DeviceMetrics& Metrics() const { return metrics_; }
  // Takes the source's current sheet and how it looks. Its data source is read through this grid
  // too, but stays attached to the source.
  void CopyGridState(const CQVGrid& source);

  // Sheets and their records (grid_sheets.cpp).
  // Inside a CurrentSheetOverride the current sheet is not the one on display.
  int CurrentSheet() const { return sheetOverride_.value_or(shownSheet_); }
  int ShownSheet() const { return shownSheet_; }
  int ResolveSheet(int sheet) const { return sheet == kCurrentSheet ? CurrentSheet() : sheet; }
  // Whether Settings() and the screen belong to that sheet.
  bool IsCurrentSheet(int sheet) const { return ResolveSheet(sheet) == shownSheet_; }
  bool HasSheet(int sheet) const;
  bool IsSwitchingSheet() const { return switchingSheet_; }
  // The working copy of the shown sheet's record. The current cell and the selection are not in it.
  const CQVGridSettings& Settings() const { return settings_; }
  // The working copy for the sheet on display, another sheet's record, or null.
  const CQVGridSettings* SheetSettings(int sheet) const {
    return IsCurrentSheet(sheet) ? &settings_ : GetGridSettings(sheet);
  }
  // What new sheets start from.
  CQVGridSettings& Template() { return template_; }
  const CQVGridSettings& Template() const { return template_; }
  // Makes one change to the sheet's record and, for the sheet on display, to the working copy.
  // True in that case. A change to sizes or hidden lines is followed by ForgetLineIndex.
  template <typename Change>
  bool UpdateSheet(int sheet, Change change) {
    if (CQVGridSettings* record = GetGridSettings(sheet)) change(*record);
    for (const auto& [index, parked] : parkedSheets_) {
      if (index == ResolveSheet(sheet)) change(*parked);
    }
    if (!IsCurrentSheet(sheet)) return false;
    change(settings_);
    return true;
  }
  // The whole state but the auto-size flags. A null record is ignored.
  void SaveGridSettings(CQVGridSettings* record) const;
  void RestoreGridSettings(const CQVGridSettings* record);
  // The auto-size flags travel only from a model that has just been loaded, which would otherwise
  // lose what it saved.
  void TakeAutoSizeFlags(const CQVGridSettings* record);
  void SaveGCOMappings(CQVGCOMappings* record) const;
  void RestoreGCOMappings(const CQVGCOMappings* record);
  // Gives every sheet that lacks them a record and mappings.
  void InitSheetSettings();
  // These change nothing for a sheet that does not exist, or while the current cell is invalid.
  bool ActivateSheet(int sheet);
  bool RemoveSheet(int sheet);
  // How many times a sheet at this index has been removed, so that an object of one can tell.
  std::uint64_t RemovalsAt(int sheet) const;
  bool InsertSheet(int index, const std::string& name);
  // The new sheet's index, or -1.
  int AddSheet(const std::string& name);
  // Puts the sheet in front of the one at sheet + offset. The current index stays.
  void MoveSheet(int sheet, int offset);
  // Commits an open editor and a pending new record. False when either fails.
  bool CanLeaveSheet();
  int GetSheetCount() const;
  std::string GetSheetName(int sheet) const;
  void SetSheetName(int sheet, const std::string& name);
  // Asked before the grid switches to a sheet, and told once it has.
  virtual bool AllowActivateSheet(int /*sheet*/) { return true; }
  virtual void OnActivateSheet(int sheet);
  virtual void OnSheetAdded(const std::string& /*name*/) {}
  virtual void OnSheetRemoved(int /*sheet*/) {}
  virtual void OnSheetInserted(int /*index*/, const std::string& /*name*/) {}
  virtual void OnSheetRenamed(int /*sheet*/, const std::string& /*name*/) {}
  virtual void OnSheetMoved(int /*sheet*/, int /*offset*/) {}

  // Sheet-level properties (grid_properties.cpp).
  // Any plain value of a sheet: SetSheetValue(&CQVGridSettings::clipHeadings, true, false, 2).
  template <typename T>
  void SetSheetValue(T CQVGridSettings::*field, const std::type_identity_t<T>& value, bool redraw,
                     int sheet) {
    const bool shown = UpdateSheet(sheet, [&](CQVGridSettings& target) { target.*field = value; });
    if (shown && redraw) RecalcAndRedraw();
  }
  void SetShowAddRow(bool show, bool redraw, int sheet);
  void SetAutoSizeColumns(bool autoSize, bool redraw, int sheet);
  void SetSheetBackColor(COLORREF color, bool redraw, int sheet);
  void SetSheetTextColor(COLORREF color, bool redraw, int sheet);
  void SetFixedCellColor(COLORREF color, bool redraw, int sheet);
  void SetGridLineColor(COLORREF color, bool redraw, int sheet);
  void SetGridOutline(bool show, bool redraw, int sheet);
  void SetGridLines(bool show, bool redraw, int sheet);
  void SetGridLineWidth(int width, bool redraw, int sheet);
  void SetOleDragAndDrop(bool allow, bool redraw, int sheet);
  void SetShowSelection(bool show, bool redraw, int sheet);
  void SetShowCurrentCell(bool show, bool redraw, int sheet);
  void SetSizingRegionWidth(int pixels, bool redraw, int sheet);
  void SetThumbScroll(bool scroll, bool redraw, int sheet);
  void SetRowColUnits(SizeUnits units, bool redraw, int sheet);
  void SetSheetControlStyles(ControlStyles styles, bool redraw, int sheet);
  void SetSheetExtendedControlStyle(DWORD style, bool redraw, int sheet);
  void SetPrintCaption(const std::string& caption, bool redraw, int sheet);
  void SetSheetSpareValue1(int value, bool redraw, int sheet);
  void SetSheetSpareValue2(int value, bool redraw, int sheet);
  void SetSheetSpareValue3(int value, bool redraw, int sheet);
  // SetColSelect returns the new value; the other three the grid's previous one.
  bool SetRowResize(bool allow, bool redraw, int sheet);
  bool SetColResize(bool allow, bool redraw, int sheet);
  bool SetRowSelect(bool allow, bool redraw, int sheet);
  bool SetColSelect(bool allow, bool redraw, int sheet);
  // List-box mode also turns row selection on and column selection off.
  void SetSelectionMode(int flags, bool redraw, int sheet);
  void SetFixedLines(Axis axis, int count, bool redraw, int sheet);
  void SetFixedRows(int count, bool redraw, int sheet) {
    SetFixedLines(Axis::Row, count, redraw, sheet);
  }
  void SetFixedColumns(int count, bool redraw, int sheet) {
    SetFixedLines(Axis::Column, count, redraw, sheet);
  }
  void SetSheetFont(const LOGFONT& font, bool redraw, int points, int sheet);
  void SetSheetFontName(const std::string& face, bool redraw, int sheet);
  void SetSheetFontSize(int points, bool redraw, int sheet);
  void SetSheetFontBold(bool bold, bool redraw, int sheet);
  void SetSheetFontItalic(bool italic, bool redraw, int sheet);
  void SetSheetFontStrikeThru(bool strikeThru, bool redraw, int sheet);
  // The metrics of the shown sheet's font on the screen.
  TEXTMETRIC GridFontMetrics() const;
  // The grid font's for the sheet on display, and for another sheet that of its own record.
  TEXTMETRIC SheetFontMetrics(int sheet);
  // The menu shown outside the cells.
  void SetContextMenu(std::shared_ptr<CQVContextMenu> menu, bool redraw, int sheet);
  std::shared_ptr<CQVContextMenu> GetContextMenu(int sheet) const;
  // The settings file that a data source loads when it is attached.
  void SetGridSettingsFile(const std::string& path);
  const std::string& GetSettingsFileName() const { return settingsFileName_; }
  const std::string& GetSettingsFileDir() const { return settingsFileDir_; }

  // Counts, sizes and hidden lines (grid_sizes.cpp).
  // Of the sheet on display. Frozen lines are the fixed and the locked ones; FirstShown is the top
  // row or the left column.
  int LineCount(Axis axis) const { return settings_.count[axis]; }
  int FixedCount(Axis axis) const { return settings_.fixed[axis]; }
  int LockedCount(Axis axis) const { return settings_.locked[axis]; }
  int FrozenCount(Axis axis) const {
    return SaturateToInt(std::int64_t{FixedCount(axis)} + LockedCount(axis));
  }
  int DockedCount(Axis axis) const { return settings_.docked[axis]; }
  bool IsDocked(Axis axis, int line) const {
    return line <= kDockedIndex && std::int64_t{line} + DockedCount(axis) > kDockedIndex;
  }
  int FirstShown(Axis axis) const { return settings_.scrollPos[axis]; }
  // Pixel sizes for layout. Ask again after anything that can sort or restructure the sheet.
  const LineSizes& Lines(Axis axis) const;
  // To be called after changing the working copy's sizes or hidden lines directly.
  void ForgetLineIndex();
  // Lines are displayed lines throughout. Sizes and counts below 0 are stored as 0.
  void SetLineCount(Axis axis, int count, bool redraw, int sheet);
  // Whether the host may append rows, or give the sheet `count` lines: a sheet whose rows are the
  // records of a table takes new records only through its add row.
  bool CanAppendRows(int sheet) const;
  bool AcceptsLineCount(Axis axis, int count, int sheet) const;
  void SetNumRows(int count, bool redraw, int sheet) {
    SetLineCount(Axis::Row, count, redraw, sheet);
  }
  void SetNumColumns(int count, bool redraw, int sheet) {
    SetLineCount(Axis::Column, count, redraw, sheet);
  }
  float GetLineSize(Axis axis, int line, SizeUnits units, int sheet) const;
  float GetRowHeight(int row, SizeUnits units, int sheet) const {
    return GetLineSize(Axis::Row, row, units, sheet);
  }
  float GetColWidth(int column, SizeUnits units, int sheet) const {
    return GetLineSize(Axis::Column, column, units, sheet);
  }
  int GetScreenColWidth(int column) const;
  void SetLineSize(Axis axis, int line, float size, bool redraw, SizeUnits units, int sheet);
  void SetRowHeight(int row, float height, bool redraw, SizeUnits units, int sheet);
  void SetColWidth(int column, float width, bool redraw, SizeUnits units, int sheet);
  // Asks the host about each line, and repaints once.
  void SetLineSizes(Axis axis, int first, int last, float size, SizeUnits units, int sheet);
  // Into the working copy alone, in both units, without asking the host.
  void StoreLinePixels(Axis axis, int line, float pixels);
  void SetDefaultLineSize(Axis axis, float size, bool redraw, SizeUnits units, int sheet);
  void SetDefaultRowHeight(float size, bool redraw, SizeUnits units, int sheet) {
    SetDefaultLineSize(Axis::Row, size, redraw, units, sheet);
  }
  void SetDefaultColumnWidth(float size, bool redraw, SizeUnits units, int sheet) {
    SetDefaultLineSize(Axis::Column, size, redraw, units, sheet);
  }
  // When a default size is 0, derives them from the font that is selected into `dc`.
  void DeriveDefaultSizes(HDC dc);
  // Shares the rectangle's width among all columns.
  void FitColumnsToRect(const RECT& rect);
  bool IsLineHidden(Axis axis, int line, int sheet = kCurrentSheet) const;
  bool IsRowHidden(int row, int sheet = kCurrentSheet) const {
    return IsLineHidden(Axis::Row, row, sheet);
  }
  bool IsColumnHidden(int column, int sheet = kCurrentSheet) const {
    return IsLineHidden(Axis::Column, column, sheet);
  }
  // Only records it: ShowRow and ShowColumn also see to the screen.
  void SetLineHidden(Axis axis, int line, bool hidden, int sheet);
  // What a sheet holds of one line's size and whether it is hidden, to be put back as it was.
  struct LineSizeState {
    int key = 0;
    std::optional<int> pixels;
    std::optional<int> hundredths;
    std::optional<int> screenWidth;
    bool hidden = false;
  };
  LineSizeState GetLineSizeState(Axis axis, int line, int sheet) const;
  // Puts it back in every copy of the sheet's record. Follow it with ForgetLineIndex.
  void RestoreLineSizeState(Axis axis, const LineSizeState& state, int sheet);
  // The host may change the size before it is stored. The row is a stored row.
  virtual void OnChangeRowHeight(int /*row*/, float& /*height*/, SizeUnits /*units*/) {}
  virtual void OnChangeColWidth(int /*column*/, float& /*width*/, SizeUnits /*units*/) {}

  // Cell types (grid_cell_types.cpp).
  const CellClass& GetCellType(int row, int column, int sheet = kCurrentSheet) const;
  // The same, from the levels of the cell, its row and its column, which the caller has already.
  const CellClass& GetCellType(int row, int column, int sheet, const CQVCellSettings* cell,
                               const CQVCellSettings* rowLevel,
                               const CQVCellSettings* columnLevel) const;
  // Merges the sheet's defaults and the levels into the object: a cell beats its column, which
  // beats its row. Any level may be null.
  void ApplyCellSettings(const CQVCellSettings* cell, const CQVCellSettings* row,
                         const CQVCellSettings* column, CQVGridCellObject& object) const;
  // Only the first of those steps, for any sheet.
  void ApplySheetDefaults(CellProperties& look, int sheet) const;
  // For a cell whose class has changed.
  void RenewCellObject(CellPos cell, int sheet);
  // False for a name that is not registered.
  bool SetDefaultCellType(std::string_view name, int sheet);
  bool SetCellType(int row, int column, std::string_view name, int sheet);
  bool SetRangeCellType(const CellRange& block, std::string_view name, int sheet);
  bool SetLineCellType(Axis axis, int first, int last, std::string_view name, int sheet);
  bool SetRowCellType(int first, int last, std::string_view name, int sheet) {
    return SetLineCellType(Axis::Row, first, last, name, sheet);
  }
  bool SetColumnCellType(int first, int last, std::string_view name, int sheet) {
    return SetLineCellType(Axis::Column, first, last, name, sheet);
  }
  std::string GetDefaultCellType(int sheet) const;
  const CellClass* GetDefaultCellClass(int sheet) const;
  // A name that is not empty also makes the cells ActiveX cells.
  void SetCellOCXClassName(int row, int column, const std::string& className, int sheet);
  void SetRangeOCXClassName(const CellRange& block, const std::string& className, int sheet);
  void SetLineOCXClassName(Axis axis, int first, int last, const std::string& className, int sheet);
  // The grid's own mappings, which decide while no data source is attached.
  void SetLinesCellClass(Axis axis, int first, int last, const CellClass& cellClass, bool redraw);
  void SetRowsCellClass(int first, int last, const CellClass& cellClass, bool redraw) {
    SetLinesCellClass(Axis::Row, first, last, cellClass, redraw);
  }
  void SetColumnsCellClass(int first, int last, const CellClass& cellClass, bool redraw) {
    SetLinesCellClass(Axis::Column, first, last, cellClass, redraw);
  }
  void AddBlockCellClass(const CellRange& block, const CellClass& cellClass, bool redraw);
  void SetGridDefaultCellType(const CellClass& cellClass, bool redraw);
  // Makes them follow inserted (delta > 0) or deleted lines.
  void ShiftCellTypes(Axis axis, int first, int delta);
  // The shown sheet's own classes, for undoing a change to them.
  CellTypeMap& ShownCellTypes() { return cellTypes_; }
  // Also empties the cell cache.
  void ClearCellTypeMappings();

  // Cell values and other calls that go to the data source (grid_data.cpp, grid_forwarding.cpp).
  // Without a data source these do nothing and read as empty.
  CQVDataSource* DataSource() const { return dataSource_; }
  // The source is not owned: detach it before deleting it. Attaching the source that is attached
  // already keeps its sheets' records.
  virtual void AttachDataSource(CQVDataSource* source);
  void DetachDataSource();
  // Attaches an in-memory source that the grid owns.
  void CreateDefaultDataSource();
  bool IsDesignMode() const;
  void SetDesignMode(bool design);
  bool GetShowTabs() const { return showTabs_; }
  void SetShowTabs(bool show, bool redraw);

  // Cells of the current sheet. A failed store marks the cell invalid; StoreCellText also shows
  // the error, and SetCellValue does neither.
  virtual std::string FetchCellText(int row, int column);
  virtual std::string GetCellTextForDisplay(int row, int column);
  virtual std::string GetDefaultCellText(int row, int column);
  virtual int GetCellInt(int row, int column);
  virtual double GetCellDouble(int row, int column);
  virtual Variant GetCellValue(int row, int column);
  virtual std::shared_ptr<ArchiveObject> GetCellExtraData(int row, int column);
  CQVDateTime GetCellDateTime(int row, int column);
  virtual void StoreCellText(int row, int column, const std::string& text);
  // Stores as StoreCellText does, and says whether the store took the text.
  bool StoreCellTextKept(int row, int column, const std::string& text);
  // Tells the refusal left in the data source's error record by a store to that cell: in the
  // batch's message when one runs, at once otherwise.
  void TellStoreRefusal(CellPos cell);
  void SetCellInt(int row, int column, int value);
  void SetCellDouble(int row, int column, double value);
  void SetCellDateTime(int row, int column, const CQVDateTime& value);
  void SetCellExtraData(int row, int column, std::shared_ptr<ArchiveObject> object);
  void SetCellValue(int row, int column, const VARIANT& value);
  // Stores made between these, for one operation that no editor waits on, are told in one message
  // at the end when some were refused. Their cells keep what they had. Batches may nest.
  void BeginStoreBatch(int sheet = kCurrentSheet);
  void EndStoreBatch(bool tell = true);
  // Runs `stores` between the two; a failure ends the batch untold and goes on to the caller.
  template <typename Stores>
  void AsOneStoreBatch(int sheet, Stores stores) {
    BeginStoreBatch(sheet);
    try {
      stores();
    } catch (...) {
      EndStoreBatch(false);
      throw;
    }
    EndStoreBatch();
  }
  // True once a handler has removed the sheet of the innermost batch, whose stores then end: the
  // index that it had may name another sheet by now.
  bool IsStoreBatchOrphaned() const;
  bool IsCellInvalid() const { return cellError_.invalid; }
  CellPos InvalidCell() const { return cellError_.cell; }
  void SetCellInvalid(bool invalid) { cellError_.invalid = invalid; }
  void MarkCellInvalid(int row, int column) { cellError_ = {true, {row, column}}; }

  // The data source's own objects, which may be changed in place, or null.
  CQVGridSettings* GetGridSettings(int sheet) const;
  CQVGCOMappings* GetGCOMappings(int sheet) const;
  CQVCellSettings* GetCellSettings(int row, int column, int sheet) const;
  CQVRowSettings* GetRowSettings(int row, int sheet) const;
  CQVColumnSettings* GetColumnSettings(int column, int sheet) const;
  // The cell settings inside a row's or a column's settings.
  CQVCellSettings* GetLineSettings(Axis axis, int line, int sheet) const;
  void SetGridSettings(std::unique_ptr<CQVGridSettings> record, int sheet);
  void SetGCOMappings(std::unique_ptr<CQVGCOMappings> mappings, int sheet);
  void SetCellSettings(int row, int column, std::unique_ptr<CQVCellSettings> settings, int sheet);
  void SetRowSettings(int row, std::unique_ptr<CQVRowSettings> settings, int sheet);
  void SetColumnSettings(int column, std::unique_ptr<CQVColumnSettings> settings, int sheet);

  virtual void ClearAllData(int sheet);
  // Also forgets every line's size, hidden flag and cell type, and the types of blocks.
  void ClearDataAndFormats(int sheet);
  // Reads a bound sheet's records, or a filled sheet's rows from its host, until its rows reach
  // `row` or there are no more; kWholeLine reads them all. Printing, export and copying read first,
  // so that they hold every record once. Nothing is read while a new record is being typed into the
  // sheet on display. True when rows came.
  bool ReadRecordsThrough(int row, int sheet);
  // The stored row behind a displayed one; -1 for a row that no sort has reached.
  int GetDataRowIndex(int row, int sheet = kCurrentSheet) const;
  CQVDatabaseRequest* GetDatabaseRequest(int sheet) const;
  // Whether the sheet's rows are the records of a source.
  bool ShowsRecords(int sheet) const;
  void SetDatabaseRequest(const CQVDatabaseRequest& request, int sheet);
  void InitBoundColumns(int sheet);
  void SetColumnBinding(int firstColumn, int fieldOrdinal, int count, int sheet);
  int GetColumnBinding(int column, int sheet) const;
  // Whether the cell of the current sheet shows a field of the sheet's records.
  bool ShowsRecordField(CellPos cell) const;
  void ResetExternalData(int sheet);
  // The hooks through which structure operations reach the data source. False when it refused.
  virtual void OnAddRow(int count, int sheet);
  virtual bool OnDeleteRow(int row, int count, int sheet);
  virtual bool OnInsertRow(int row, int count, int sheet);
  virtual bool OnMoveRow(int first, int last, int before, int sheet);
  virtual bool OnCopyRow(int first, int last, int before, int sheet);
  virtual void OnAddColumn(int count, int sheet);
  virtual bool OnDeleteColumn(int column, int count, int sheet);
  virtual bool OnInsertColumn(int column, int count, int sheet);
  virtual bool OnMoveColumn(int first, int last, int before, int sheet);
  virtual bool OnCopyColumn(int first, int last, int before, int sheet);

  // Named lists and menus. To walk them, ask the data source.
  void RegisterValidStringObject(std::shared_ptr<CQVValidStrings> list);
  std::shared_ptr<CQVValidStrings> LookupValidStringObject(const std::string& name) const;
  void RemoveValidStringObject(const CQVValidStrings& list);
  void RefreshValidStringObjects();
  void RegisterContextMenu(std::shared_ptr<CQVContextMenu> menu);
  std::shared_ptr<CQVContextMenu> LookupContextMenu(const std::string& name) const;
  void RemoveContextMenu(const CQVContextMenu& menu);
  // The named menu, or else the sheet's menu for cells.
  std::shared_ptr<CQVContextMenu> GetCellContextMenu(int row, int column,
                                                     const std::string& name) const;
  // Entry `index` of the list of a cell on screen. False past its end.
  virtual bool GetCellValidString(int row, int column, std::string& text, std::string& value,
                                  int index);
  // The host is asked first. Any answer of its own stands for the list's.
  virtual std::optional<bool> OnGetCellValidString(int /*row*/, int /*column*/,
                                                   std::string& /*text*/, std::string& /*value*/,
                                                   int /*index*/) {
    return std::nullopt;
  }
  int GetDropDownRowCount(int requested) const;

  // Appending a record through the add row (grid_add_row.cpp).
  const AddRowState& GetAddRowState() const { return addRow_; }
  void SetAddRowState(bool active, AddRowPhase phase);
  void SetAddRowIndex(int row);
  // Whether input in `row` would start a new record.
  bool StartsAddRow(int row) const;
  // Turns the add row into a pending record with `text` in `column`, and appends a new add row.
  void BeginAddRow(int row, int column, const std::string& text);
  // Has the data source store the pending record. True when none is pending afterwards; otherwise
  // the failing cell is marked invalid.
  bool CommitAddRow();
  // Commits when the current cell is about to leave the pending row. When that fails, the move is
  // redirected to the failing cell.
  void CommitAddRowBeforeMove(int& row, int& column);
  // Opens the editor of the current cell, the failing one of a refused new record.
  void EditRefusedRecord();
  // Deletes the pending record if the current cell is in it.
  bool CancelAddRow();
  // Forgets a record that has been typed but not stored, wherever the current cell is.
  void GiveUpAddRow();
  // Makes the pending record follow inserted (delta > 0) or deleted rows.
  void ShiftAddRow(int first, int delta);
  // Asks again for a row count that came while a record was typed, once it is stored or given up.
  void ReleaseHeldRowCount();
  // The row count of a sheet whose rows are records, as its source has read them. A current cell
  // on the add row stays on the add row, so that what is typed there makes a new record.
  void SetRecordRowCount(int count, bool redraw, int sheet);
  void OnCellTextChanged(int row, int column, const std::string& text);
  // A choice was made in a cell's list. `showDisplayStrings` is the host's to set.
  virtual void OnCellSelChange(int row, int column, CQVGridCellObject& cell,
                               const std::vector<ListChoice>& choices, bool& showDisplayStrings);

  // Formatting of cells, rows and columns (grid_formatting.cpp).
  // One property of a cell, a block or a run of lines: SetCellSetting(1, 2, kFontBold, true).
  // Cell types have setters of their own.
  template <typename T>
  void SetCellSetting(int row, int column, Setting<T> setting, SettingValue<T> value,
                      int sheet = kCurrentSheet) {
    FormatCells(CellRange::Of({row, column}), CQVCellSettings::Of(setting, std::move(value)),
                sheet);
  }
  template <typename T>
  void SetRangeSetting(const CellRange& block, Setting<T> setting, SettingValue<T> value,
                       int sheet = kCurrentSheet) {
    FormatCells(block, CQVCellSettings::Of(setting, std::move(value)), sheet);
  }
  template <typename T>
  void SetLineSetting(Axis axis, int first, int last, Setting<T> setting, SettingValue<T> value,
                      int sheet = kCurrentSheet) {
    FormatLines(axis, first, last, CQVCellSettings::Of(setting, std::move(value)), sheet);
  }
  // Store every property that `change` sets. A colour or font also turns its automatic flag off,
  // and a border keeps its outline only at the edges of the span. Cells are not repainted, lines
  // are. A span that runs far beyond the sheet is cut to the lines that exist; one that is still
  // too large to store throws std::bad_alloc and changes nothing.
  void FormatCells(const CellRange& block, const CQVCellSettings& change, int sheet);
  void FormatLines(Axis axis, int first, int last, const CQVCellSettings& change, int sheet);
  void GroupCells(const CellRange& block, int sheet = kCurrentSheet);
  void UnGroupCells(const CellRange& block, int sheet = kCurrentSheet);
  // The merged block that the cell belongs to, if any.
  std::optional<CellRange> GetCellGroup(int row, int column, int sheet = kCurrentSheet) const;
  bool IsLineProtected(Axis axis, int line, int sheet = kCurrentSheet) const;
  bool IsRowProtected(int row, int sheet = kCurrentSheet) const;
  bool IsColumnProtected(int column, int sheet = kCurrentSheet) const;
  // The cell's own setting holds over its row's and its column's.
  bool IsCellProtected(int row, int column, int sheet = kCurrentSheet) const;
  // Give the cell objects on screen their settings again. Lines are also invalidated.
  void RefreshCellObject(int row, int column, bool invalidate);
  void RefreshLines(Axis axis, int first, int last);
  void RefreshRows(int first, int last) { RefreshLines(Axis::Row, first, last); }
  void RefreshColumns(int first, int last) { RefreshLines(Axis::Column, first, last); }

  // The settings that describe a whole span (grid_span_settings.cpp): what its cells, rows and
  // columns agree on, over the sheet's defaults. Nothing without a data source.
  std::optional<CQVCellSettings> GetRangeCellSettings(const CellRange& block,
                                                      int sheet = kCurrentSheet) const;
  std::optional<CQVCellSettings> GetLineRangeSettings(Axis axis, int first, int last,
                                                      int sheet = kCurrentSheet) const;
  // A row beats a column here, the opposite of drawing. Any level may be null.
  std::optional<CQVCellSettings> CombineSpanSettings(const CQVCellSettings* cell,
                                                     const CQVCellSettings* row,
                                                     const CQVCellSettings* column,
                                                     int sheet = kCurrentSheet) const;

  // Layout, geometry and invalidation (grid_layout.cpp).

  // The part of the host window that the grid may fill; all zero without a window.
  virtual RECT GetClientRect() const;
  // The host's turn to fit the grid into its window.
  virtual void RecalcGridRect() = 0;
  // First set-up, once the host window exists.
  void InitGrid();
  virtual void OnGridFontCreated() {}
  void OnSize(UINT type, int width, int height);

  // Lays the lines out in the client rectangle. Cell objects follow at the next cache update.
  void RecalcLayout();
  // Whether the layout puts the fixed and locked lines first, as the screen always does. A page
  // that has no room beside them prints them once instead, in their turn.
  virtual bool RepeatsFrozenLines(Axis /*axis*/) const { return true; }
  // Derives missing default sizes from the font, and lays out again.
  void RecalcFixedAreas(HDC dc);
  // Rebuilds layout and cell objects and repaints; does nothing until the grid is ready.
  void RecalcAndRedraw();
  // Repaints the rectangle, or the cells when it is empty.
  void UpdateGrid(const RECT& rect = {});
  // Takes the current sheet's record afresh, making one if there is none, and shows it.
  void ReloadSheet();
  // Takes the show-tabs flag from the data source, rebuilds and repaints.
  void RebuildGrid();

  const AxisLayout& Layout(Axis axis) const { return layout_[axis]; }
  // The area that undocked cells fill.
  RECT GetGridRect() const;
  // The same without the fixed lines and the locked ones.
  RECT GetScrollingRect() const;

  // Lines on screen, hidden ones included and docked ones not.
  int VisibleCount(Axis axis) const { return layout_[axis].VisibleCount(); }
  bool IsLineVisible(Axis axis, int line) const { return layout_[axis].IsVisible(line); }
  bool IsRowVisible(int row) const { return IsLineVisible(Axis::Row, row); }
  bool IsColumnVisible(int column) const { return IsLineVisible(Axis::Column, column); }
  bool IsCellVisible(CellPos cell) const {
    return IsRowVisible(cell.row) && IsColumnVisible(cell.column);
  }
  // From a line to its screen index (kNoIndex when off screen), and back.
  int GetGridRow(int row) const { return layout_.rows.ScreenIndex(row); }
  int GetGridCol(int column) const { return layout_.columns.ScreenIndex(column); }
  int LineAtScreenIndex(Axis axis, int index) const;
  int GetRowNdx(int index) const { return LineAtScreenIndex(Axis::Row, index); }

  // All zero when the cell is off screen. The span is the cell's merged block.
  RECT GetCellRect(int row, int column, bool withSpan = false);
  // The rectangle of a block, measured from one of its cells; all zero when that is off screen.
  RECT GetBlockRect(CellPos cell, const CellRange& block) const;
  RECT GetCellInnerRect(int row, int column);
  // From a cell's rectangle to the one with its closing grid lines, and to the one for its text.
  static RECT GetCellFrameRect(const RECT& cell);
  virtual RECT GetTextRect(const RECT& cell) const;
  RECT GetTextRectForDevice(HDC dc, const RECT& cell) const;
  // Widens `rect` from its top left corner to the popup's columns; returns the rows to show.
  int GetDropDownRect(const CQVGrid& popup, RECT& rect) const;

  void InvalidateLines(Axis axis, int first, int last);
  void InvalidateRows(int first, int last) { InvalidateLines(Axis::Row, first, last); }
  void InvalidateColumns(int first, int last) { InvalidateLines(Axis::Column, first, last); }
  void InvalidateCells(int top, int left, int bottom, int right);
  void InvalidateCell(int row, int column);
  // Invalidates a rectangle of cells, with their closing grid lines and borders.
  void InvalidatePixels(const RECT& rect) const;
  // What a block of cells covers on screen, docked cells included; all zero when nothing.
  RECT GetRangeRect(const CellRange& range) const;

  // Sizing to the contents and to a device (grid_auto_size.cpp).

  // Sizes for the sheet on display only, in pixels; the host is not told.
  void StoreRowHeight(int row, float height);
  void StoreColWidth(int column, float width);
  // Grows lines to what their auto-sized cells need; true when a size changed.
  bool AutoSizeCells(const Canvas& canvas);
  // The host's chance to fit itself to the cells; true when it did, and so repaints.
  virtual bool AutoSizeControl() { return false; }
  void SetAutoSizeRowHeight(bool on, int sheet = kCurrentSheet);
  void SetAutoSizeColumnWidth(bool on, int sheet = kCurrentSheet);
  void SetAutoSizeControlHeight(bool on);
  void SetAutoSizeControlWidth(bool on);
  void SetAutoSizeVisibleOnly(bool on);
  virtual void ScaleToDevice(HDC dc);
  void RestoreScreenScale();

  // Painting and the cell objects on screen (grid_painting.cpp).

  // Paints what the context's clip box shows, with the selection.
  void OnPaint(HDC dc);
  // Paints straight onto a printer or a metafile, without the selection.
  virtual void PaintGridDirect(HDC dc);
  // The grid on screen whose cells a direct paint stands for.
  virtual CQVGrid& PrintedGrid() { return *this; }
  // Whether a printed page is to begin with this row or column.
  virtual bool IsPageBreakRow(int /*row*/) { return false; }
  virtual bool IsPageBreakColumn(int /*column*/) { return false; }
  void FillBackground(const RECT& rect, HDC dc);

  // Takes the sheet's font into use.
  void CreateGdiObjects(const LOGFONT& font);
  // These belong to the grid and stay valid as long as it lives. The grid font is null until
  // CreateGdiObjects; bitmaps and patterns are named by resource id, and null when missing.
  HFONT GetGridFont() const { return gridFont_; }
  HPEN GetGridPen();
  HFONT GetFont(const LOGFONT& font);
  HBRUSH GetBrush(COLORREF color);
  HPEN GetPen(int style, int width, COLORREF color);
  HBITMAP GetBitmap(int id);
  HBRUSH GetPatternBrush(int id);
  // The window's context with the grid font selected, good until the next message is taken from
  // the queue. Without a window it only measures. The host calls DeleteCachedDCs on
  // "ClearCachedDCs" and before its window goes.
  HDC GetGridDC();
  void DeleteCachedDCs();

  // The objects of the cells on screen (grid_cell_objects.cpp).

  // Null when the cell is off screen.
  std::shared_ptr<CQVGridCellObject> GetCellObject(int row, int column);
  CGCOCache& CellCache() { return cellCache_; }
  // The next full update makes every cell object anew.
  void MarkCacheForRebuild() { cacheNeedsRebuild_ = true; }
  // Lays out again, then brings the cell objects and the scroll bars up to date.
  void UpdateCellCache(CacheUpdate update = CacheUpdate::Full);

  // Showing the selection by inverting it (grid_inversion.cpp).

  // Make the screen agree with the selection and the current cell, flipping only what differs.
  // They also take the inversion away when the focus or a setting no longer allows it.
  void RedrawSelection();
  void RedrawCurrentCell();
  // The row headers whose marks show only while the grid or its editor has the focus.
  void InvalidateRowMarks();
  // What is inverted for a selection rectangle; all zero when it is off screen.
  RECT GetSelectionExtent(const CellRange& range) const;
  RECT GetSelectionScreenRect(int index) const { return GetSelectionExtent(selection_.At(index)); }

  // Scrolling and scroll bars (grid_scrolling.cpp).

  // `code` is an SB_ code; `position` is the line for the thumb codes. True when it has asked for
  // the whole window to be repainted.
  bool Scroll(Axis axis, int code, int position = 0);
  void OnVScroll(int code, int position = 0) { Scroll(Axis::Row, code, position); }
  void OnHScroll(int code, int position = 0) { Scroll(Axis::Column, code, position); }
  // WM_VSCROLL and WM_HSCROLL, whose own thumb position has only 16 bits.
  void OnScrollMessage(Axis axis, WPARAM wParam);
  void SetFirstShown(Axis axis, int line, bool redraw, int sheet = kCurrentSheet);
  void SetTopRow(int row, bool redraw, int sheet = kCurrentSheet) {
    SetFirstShown(Axis::Row, row, redraw, sheet);
  }
  void SetLeftColumn(int column, bool redraw, int sheet = kCurrentSheet) {
    SetFirstShown(Axis::Column, column, redraw, sheet);
  }
  // Told once for each move of the top row (Axis::Row) or the left column of the shown sheet,
  // however it was asked for.
  virtual void OnScrolled(Axis /*axis*/) {}

  // The control that scrolls the axis, or null for the window's own bar.
  virtual HWND GetScrollBarCtrl(Axis /*axis*/) const { return nullptr; }
  virtual void ShowScrollBar(Axis axis, bool show, bool enable);
  // A code names bars: SB_HORZ, SB_VERT, SB_BOTH, and any other value neither.
  void SetScrollBarVisible(int code, bool visible, bool apply);
  void SetScrollBars(int code, bool redraw, int sheet = kCurrentSheet);
  void SetDisableNoScroll(int code, bool redraw, int sheet = kCurrentSheet);
  // Gives the bar its range and position, and returns the highest top row or left column.
  int RecalcScrollRange(Axis axis, bool redraw = true);
  // The bar's lowest and highest position.
  std::pair<int, int> GetScrollRange(Axis axis) const;

  // Hit testing, cursors and resizing with the mouse (grid_tracking.cpp).

  // The cell at the point (the anchor, for a merged one); the area is left at None.
  CCellContext HitTest(POINT point);
  // The same with the area. On a sizing edge the cell is one of the line to resize.
  CCellContext HitTestArea(POINT point);
  // The last classification made for the cursor or for a press.
  const CCellContext& HitContext() const { return hitContext_; }
  void SetHitContext(const CCellContext& context) { hitContext_ = context; }
  virtual void SetGridCursor(UINT keys, POINT point);
  // Shown in place of the cursors of the areas; null for none.
  HCURSOR GetOverrideCursor() const { return overrideCursor_; }
  void SetOverrideCursor(HCURSOR cursor) { overrideCursor_ = cursor; }

  // Starts resizing the line of a hit in a sizing area.
  void BeginResize(const CCellContext& hit);
  const std::optional<LineResize>& GetResize() const { return resize_; }
  // Moves the tracking line and tells the host the size so far.
  void TrackResize(POINT point);
  // The pixels that a drag of the edge to `point` gives the line, as the host is told of them
  // and as the release stores them: up to the point, and at most to a pixel short of the end of
  // the grid.
  int ResizedPixels(const LineResize& resize, POINT point) const;
  // Takes the tracking line away and returns what was being resized. Nothing is stored.
  std::optional<LineResize> EndResize();

  // The cell whose own button is held down, until the next cache update. Null ends the tracking.
  void SetTrackingCell(const std::shared_ptr<CQVGridCellObject>& cell, bool relayout = false);
  std::shared_ptr<CQVGridCellObject> GetTrackingCell() const { return trackingCell_.lock(); }

  // The selection (grid_selection.cpp).
  const Selection& GetSelection() const { return selection_; }
  // Stores rectangle `index` (appending past the end) and makes `current` the current cell. With
  // `reset` it repaints, and index 0 replaces the whole selection.
  void SetSelectionRect(CellRange range, CellPos current, int index, bool reset);
  std::optional<CellRange> GetSelectionRect(int index) const;
  void ClearSelectionRects() { selection_.Clear(); }
  void SaveSelectionList() { selection_.Save(); }
  void SortSelectionRects(bool ascending) { selection_.Sort(ascending); }
  int FindSelectionRect(int row, int column) const { return selection_.Find({row, column}); }
  bool IsCellSelected(int row, int column, int sheet = kCurrentSheet) const;
  bool IsLineSelected(Axis axis, int line, int sheet = kCurrentSheet) const;
  bool IsRowSelected(int row, int sheet = kCurrentSheet) const {
    return IsLineSelected(Axis::Row, row, sheet);
  }
  bool IsColumnSelected(int column, int sheet = kCurrentSheet) const {
    return IsLineSelected(Axis::Column, column, sheet);
  }
  // Selects whole lines, one rectangle each from `index` on, and repaints once. Index 0 replaces
  // the selection.
  void SelectLines(Axis axis, LineRun lines, int index, bool redraw = true, bool setCurrent = true);
  void SelectRow(int row, int index, bool redraw = true, bool setCurrentRow = true) {
    SelectLines(Axis::Row, {row, row}, index, redraw, setCurrentRow);
  }
  void SelectColumn(int column, int index) { SelectLines(Axis::Column, {column, column}, index); }
  void DeselectRow(int row, bool setCurrentRow);
  // Runs before a rectangle is stored: fits it to the sheet and to merged cells, and commits a
  // pending new record. When that fails, `next` becomes the failing cell.
  void AdjustSelectionForMergedCells(CellPos& next, CellRange& range, WholeLines kind);
  // Makes the selection and the current cell follow inserted (delta > 0) or deleted lines.
  void ShiftSelection(Axis axis, int first, int delta);
  void SaveSelection(CQVGridSettings& record) const;
  void RestoreSelection(const CQVGridSettings& record);
  void InvalidateSelection();
  // Invalidates the row's header cell when it shows an edit indicator.
  void InvalidateEditIndicator(int row);

  // The current cell (grid_current_cell.cpp).
  // Whole-row selections have no current column, and whole-column selections no current row.
  CellPos CurrentCell() const { return current_.position; }
  int CurrentRow() const { return current_.position.row; }
  int CurrentColumn() const { return current_.position.column; }
  // Moves the current cell as a click with `keys` (MK_SHIFT, MK_CONTROL) would; -1, -1 leaves none.
  // False when an invalid cell refuses to be left, or the cell lies outside the sheet.
  bool SetCurrentCell(int row, int column, UINT keys = 0,
                      ScrollOption rowScroll = ScrollOption::IfOffScreen,
                      ScrollOption columnScroll = ScrollOption::IfOffScreen);
  // Each line is on the sheet or docked, or -1 for none on that axis.
  bool IsCellAddress(CellPos cell) const;
  // Only records the position: no editor, selection or hook is involved.
  void PlaceCurrentCell(CellPos cell) { current_.position = cell; }
  bool ClearCurrentCell();
  // The cell that an override leaves in `row` and `column` becomes current, without another call.
  virtual void OnSelChange(int& row, int& column);
  virtual void OnSetCurrentCell(int /*row*/, int /*column*/) {}

  // Null while the current cell is off screen.
  std::shared_ptr<CQVGridCellObject> GetCurrentCellObject() {
    return GetCellObject(CurrentRow(), CurrentColumn());
  }
  // Activates the current cell's object, unless it is the active one already.
  void ActivateCurrentCell();
  // The cell object that was activated as the current cell.
  std::shared_ptr<CQVGridCellObject> GetActiveCell() const { return current_.activeCell.lock(); }
  void SetActiveCell(CQVGridCellObject* cell);
  // The cell object whose editor is open.
  std::shared_ptr<CQVGridCellObject> GetActiveEditCell() const { return current_.editCell.lock(); }
  void SetActiveEditCell(CQVGridCellObject* cell);
  // Stops treating a cell object that is being disposed of as the active or the edited one.
  void ForgetCurrentCellObject(const CQVGridCellObject& cell);
  bool IsEditMode() const { return current_.editing; }
  void SetEditMode(bool editing);
  // Unlike SetEditMode(false), this leaves the row marked as modified.
  void ClearEditingFlag() { current_.editing = false; }
  bool IsRowModified() const { return current_.rowModified; }
  // Sets the row-modified flag and has the edit indicator drawn.
  void MarkRowModified();
  bool HasFocus() const { return current_.hasFocus; }
  void SetHasFocus(bool hasFocus) { current_.hasFocus = hasFocus; }

  // Keyboard, mouse and timers (grid_keyboard.cpp, grid_mouse.cpp).
  void OnKeyDown(UINT key, UINT repeat = 1, UINT flags = 0);
  void OnChar(UINT /*character*/, UINT /*repeat*/ = 1, UINT /*flags*/ = 0) {}
  void OnLButtonDown(UINT keys, POINT point);
  void OnMouseMove(UINT keys, POINT point);
  void OnLButtonUp(UINT keys, POINT point);
  void OnLButtonDblClk(UINT keys, POINT point);
  void OnRButtonUp(UINT keys, POINT point);
  void OnTimer(UINT_PTR id);
  // The next press of `key` is one that the grid makes itself, so it ignores Shift, Ctrl and Alt.
  void TakeNextKeyPlain(UINT key) { current_.plainKey = key; }
  // Whether a selection is being dragged out with the mouse.
  bool IsSelecting() const { return mouse_.gesture == MouseState::Gesture::Selecting; }
  // Ends a selection drag whose button release the grid will not see.
  void EndSelecting() { mouse_.gesture = MouseState::Gesture::None; }
  PerAxis<int> DragOffset() const { return mouse_.dragOffset; }
  void ResetDragOffset() { mouse_.dragOffset = {}; }
  void SetEnableCellTips(bool enable) { mouse_.tipsEnabled = enable; }
  void SetCellTipDelay(UINT milliseconds) { mouse_.tipDelayMs = milliseconds; }
  // Asked when the button is held on the selection. True when an OLE drag took place.
  virtual bool StartDrag(POINT /*point*/) { return false; }
  // Told of each scroll that the grid makes by itself, with its SB_ code and its target or -1.
  virtual void OnAutoScroll(Axis /*axis*/, int /*code*/, int /*line*/) {}
  virtual void OnCellClick(int /*button*/, int /*heldKeys*/, int /*row*/, int /*column*/,
                           CQVGridCellObject* /*cell*/) {}
  virtual void OnCellDblClick(int /*button*/, int /*heldKeys*/, int /*row*/, int /*column*/,
                              CQVGridCellObject* /*cell*/) {}

  // What cell objects tell the host and ask of it.
  // `control` is the embedded control of an ActiveX cell, and null for any other.
  virtual void OnCellCreateHwnd(int row, int column, CQVGridCellObject* cell, HWND editor,
                                IDispatch* control);
  virtual void OnCellActivate(int row, int column, CQVGridCellObject* cell, HWND editor,
                              IDispatch* control);
  virtual void OnCellDeactivate(int row, int column, CQVGridCellObject* cell, HWND editor,
                                IDispatch* control);
  virtual void OnCellDestroyHwnd(int row, int column, CQVGridCellObject* cell, HWND editor,
                                 IDispatch* control);
  virtual void OnCellChar(int row, int column, CQVGridCellObject* cell, UINT& character,
                          UINT& repeat, UINT& flags);
  virtual void OnCellKeyDown(int row, int column, CQVGridCellObject* cell, UINT& key, UINT& repeat,
                             UINT& flags);
  virtual void OnCellKeyUp(int row, int column, CQVGridCellObject* cell, UINT& key, UINT& repeat,
                           UINT& flags);
  virtual void OnCellNotify(int row, int column, CQVGridCellObject* cell, int code);
  virtual void OnCellError(int row, int column, CQVGridCellObject* cell);
  // True when the host has drawn the content of an ActiveX cell itself.
  virtual bool OnOwnerDrawCell(int /*row*/, int /*column*/, const RECT& /*rect*/, HDC /*dc*/,
                               CQVGridCellObject* /*cell*/, HWND /*control*/) {
    return false;
  }
  // An event of the embedded control of an ActiveX cell.
  virtual void OnEmbeddedControlEvent(IDispatch* /*control*/, DISPID /*event*/,
                                      const EventArguments& /*arguments*/) {}
  virtual bool ValidateCell(int row, int column, const std::string& text);
  // The picture of a cell that has none in its settings. `alignment` holds kBitmap... bits.
  virtual std::shared_ptr<const CellPicture> GetCellBitmap(int row, int column, bool& stretch,
                                                           int& alignment);
  virtual std::string GetCellTipText(int row, int column);

  // Adding, removing, moving, copying, hiding and locking lines (grid_structure.cpp).
  // A refused operation returns false and changes nothing. An empty cell type leaves the new lines
  // without one of their own.
  bool AddLines(Axis axis, std::string_view cellType, int count, bool redraw, int sheet);
  bool AddRows(std::string_view cellType, int count, bool redraw, int sheet) {
    return AddLines(Axis::Row, cellType, count, redraw, sheet);
  }
  bool AddColumns(std::string_view cellType, int count, bool redraw, int sheet) {
    return AddLines(Axis::Column, cellType, count, redraw, sheet);
  }
  bool InsertLines(Axis axis, std::string_view cellType, int before, int count, bool redraw,
                   int sheet);
  bool InsertRows(std::string_view cellType, int before, int count, bool redraw, int sheet) {
    return InsertLines(Axis::Row, cellType, before, count, redraw, sheet);
  }
  bool InsertColumns(std::string_view cellType, int before, int count, bool redraw, int sheet) {
    return InsertLines(Axis::Column, cellType, before, count, redraw, sheet);
  }
  // The range is cut to the lines that exist. Header rows and the add row are never deleted.
  bool DeleteLines(Axis axis, int first, int count, bool redraw, int sheet);
  bool DeleteRows(int first, int count, bool redraw, int sheet) {
    return DeleteLines(Axis::Row, first, count, redraw, sheet);
  }
  bool DeleteColumns(int first, int count, bool redraw, int sheet) {
    return DeleteLines(Axis::Column, first, count, redraw, sheet);
  }
  // The bounds may come in either order. Only a copy may go inside its own block.
  bool MoveLines(Axis axis, int first, int last, int before, bool redraw, int sheet);
  bool MoveRows(int first, int last, int before, bool redraw, int sheet) {
    return MoveLines(Axis::Row, first, last, before, redraw, sheet);
  }
  bool MoveColumns(int first, int last, int before, bool redraw, int sheet) {
    return MoveLines(Axis::Column, first, last, before, redraw, sheet);
  }
  bool CopyLines(Axis axis, int first, int last, int before, bool redraw, int sheet);
  bool CopyRows(int first, int last, int before, bool redraw, int sheet) {
    return CopyLines(Axis::Row, first, last, before, redraw, sheet);
  }
  bool CopyColumns(int first, int last, int before, bool redraw, int sheet) {
    return CopyLines(Axis::Column, first, last, before, redraw, sheet);
  }
  void BindColumn(int firstColumn, int fieldOrdinal, int count, bool redraw, int sheet);
  void ShowLine(Axis axis, int line, bool show, bool redraw, int sheet);
  void ShowRow(int row, bool show, bool redraw, int sheet) {
    ShowLine(Axis::Row, row, show, redraw, sheet);
  }
  void ShowColumn(int column, bool show, bool redraw, int sheet) {
    ShowLine(Axis::Column, column, show, redraw, sheet);
  }
  // Locks every line up to `last`, or unlocks them all.
  void LockLines(Axis axis, int last, bool lock, int sheet);
  void LockRow(int /*first*/, int last, bool lock, int sheet) {
    LockLines(Axis::Row, last, lock, sheet);
  }
  void LockColumn(int /*first*/, int last, bool lock, int sheet) {
    LockLines(Axis::Column, last, lock, sheet);
  }
  // Gives the grid the template's state, with no selection, sizes or cell types of its own.
  void ResetSheet();
  virtual void OnStructureChanged() {}

  // Sorting, seeking and replacing (grid_search.cpp).
  // Each takes the place of the kept request of its kind, for the caller to fill in and run.
  std::shared_ptr<CQVSort> NewSort(bool callBack);
  std::shared_ptr<CQVSeekRequest> NewSeek(bool callBack);
  std::shared_ptr<CQVReplaceRequest> NewReplace(std::shared_ptr<CQVSeekRequest> seek,
                                                ReplaceOptions options);
  // Repeat the kept request, when there is one.
  bool ReSort();
  // While a sort runs, its call-backs may not start another.
  bool IsSorting() const { return sorting_; }
  void SetSorting(bool sorting) { sorting_ = sorting; }
  bool SeekNext();
  int ReplaceNext();

  // The clipboard and text blocks (grid_clipboard.cpp).
  bool Copy();
  void Cut();
  void Paste();
  // Empties the selected cells, except the protected ones.
  void Clear();
  // Clear for cells that were copied or dragged away: passwords, which were not, stay too.
  void ClearCopiedCells();
  void DeleteSelection();
  // The selected cells as the user may take them: passwords give empty fields.
  std::string GetSelectionText();
  // The same with the marks of its fields, for a grid that takes it, and the cell of each field.
  // A cut leaves out what protected cells hold, since they keep it.
  enum class BlockUse { kCopy, kCut, kDrag };
  struct SelectionBlock {
    std::string text;
    FieldMarks marks;
    std::vector<std::vector<CellPos>> cells;
  };
  SelectionBlock GetSelectionBlock(BlockUse use);
  // The current sheet's text in `range`, which may end at the whole-line mark. Text that is
  // copied leaves out what password cells hold, as the keys do.
  enum class Passwords { kIncluded, kLeftOut };
  std::string GetRangeText(CellRange range, const TextDelimiters& delimiters = {},
                           Passwords passwords = Passwords::kIncluded);
  // Whether the cell's mask in force is the password mask.
  bool IsPasswordCell(CellPos cell, int sheet = kCurrentSheet) const;
  // Stores the fields as they are, into protected and header cells too.
  void SetRangeText(std::string_view text, int row, int column, int rows, int columns,
                    int sheet = kCurrentSheet, const TextDelimiters& delimiters = {});
  // What a paste of a block that a grid wrote is to pass over, and afterwards where each field went
  // that a cell kept, line by line and field by field.
  struct PastedFields {
    FieldMarks marks;
    bool moves = false;
    std::vector<std::vector<std::optional<CellPos>>> kept;
  };
  void PasteTextBlock(std::string_view text, int row, int column, int rows, int columns,
                      int sheet = kCurrentSheet, PastedFields* fields = nullptr);
  // Whether the cell's type and the host take a pasted text, which the type may rewrite. A
  // refusal of the type joins `told`, or else the batch's.
  struct Refusal {
    CellPos cell;
    std::string message;
  };
  bool TakesPasted(CellPos cell, std::string& text, int sheet,
                   std::vector<Refusal>* told = nullptr);
  static PerAxis<int> GetTextBlockSize(std::string_view text) { return MeasureTextBlock(text); }
  // Where the text of whole lines begins along the other axis.
  int FirstPastedLine(Axis axis) const { return settings_.clipHeadings ? 0 : FixedCount(axis); }

  // Dragging the selection (grid_drag_drop.cpp). CQVGridDragDrop connects these to OLE.
  // The style, and the part of the grid that takes a drop, for the kind of selection that there is.
  int GetDragStyle() const;
  RECT GetDropArea() const;
  DWORD GetDropEffect(DWORD keys, POINT point) const;
  // Gather the selected lines, or copies of them, before a line, and select them there. `text` is
  // pasted over them on a sheet that asks for that. False when the sheet refused.
  bool OnDropMove(Axis axis, int before, std::string_view text);
  bool OnDropCopy(Axis axis, int before, std::string_view text);
  // Marks a block, or the edge that an empty rectangle lies on, or nothing.
  void DrawDropFeedback(const std::optional<RECT>& rect);

 protected:
  CQVGrid();
  // What a new control and a new popup grid have alike.
  void SetCommonDefaults();
  // The window size that shows every line, when the window follows them; else `present`.
  LONG AutoSizedExtent(Axis axis, LONG present) const;

  // The sheet on display and its data.
  CQVGridSettings settings_;
  DeviceMetrics metrics_ = DeviceMetrics::OfScreen();

  // What is on screen.
  // For printing: selects the sheet's font, pen and colours; draws the outline if there is one.
  void PrepareDevice(HDC dc);
  void PaintOutline(HDC dc, const RECT& cells);
  // After CopyGridState: goes over to the data source that `source` has now.
  void ShareDataSource(const CQVGrid& source);

  PerAxis<AxisLayout> layout_;
  SIZE windowSize_{};
  CGCOCache cellCache_{*this};
  bool cacheNeedsRebuild_ = false;
  GridSurface surface_;
  HFONT gridFont_ = nullptr;
  CCellContext hitContext_;
  HCURSOR overrideCursor_ = nullptr;
  std::optional<LineResize> resize_;
  std::weak_ptr<CQVGridCellObject> trackingCell_;

  // What the user is doing.
  friend class SelectionGestures;
  Selection selection_;
  CurrentCellState current_;
  MouseState mouse_;

 private:
  // SetCurrentCell without telling the host, and the closing of the old cell's editor within it.
  bool MoveCurrentCell(CellPos cell, UINT keys, PerAxis<ScrollOption> scroll);
  bool LeaveCurrentCell();
  void UpdateHostWindow();
  bool FinishLineDrop(Axis axis, const std::vector<LineRun>& runs, std::optional<int> first,
                      std::string_view text, int sheet);

  friend class CurrentSheetOverride;
  friend class SheetMirrorOverride;

  // Takes a record's values without touching the screen or the selection.
  void LoadSettings(const CQVGridSettings& record);
  // Makes the sheet the shown one, with no cell objects and not ready.
  void LeaveSheetFor(int sheet);
  void ShowSheet(int sheet);
  void ShowNewSheet(int sheet);
  // SetColWidth without the screen. True when the sheet is the one on display.
  bool ChangeColWidth(int column, float width, SizeUnits units, int sheet);
  // Marks the cell of the data source's pending error invalid, and returns that error.
  const DataError* NoteStoreError();

  // Each of `cell`, `rowLevel` and `columnLevel` returns that level's settings, or null.
  template <typename Cell, typename Row, typename Column>
  const CellClass& ResolveCellType(int row, int column, int sheet, Cell cell, Row rowLevel,
                                   Column columnLevel) const;
  void UpdateCellObjects(CacheUpdate update);
  void PaintGrid(HDC dc);
  void RepeatInversions(HDC dc);
  void RepaintNow();
  // Moves what is on screen with the lines. False when it has to be repainted instead.
  bool ScrollPixels(Axis axis, int from, int to);
  void ApplyScrollBarFlags();
  void UpdateScrollBars();

  // Watches the view through an operation that may scroll, and through those that it calls, and
  // calls OnScrolled for each axis that moved when the outermost one reports.
  class ViewWatch {
   public:
    explicit ViewWatch(CQVGrid& grid);
    ~ViewWatch() { Release(); }
    ViewWatch(const ViewWatch&) = delete;
    ViewWatch& operator=(const ViewWatch&) = delete;
    // A handler may scroll again, and is told of that in its turn.
    void Report();

   private:
    void Release();

    CQVGrid& grid_;
    bool outermost_;
    bool released_ = false;
    int sheet_;
    PerAxis<int> first_;
  };
  int viewWatches_ = 0;

  // What ScaleToDevice replaced.
  struct ScreenScale {
    PerAxis<CQVMapIntToInt> sizes;
    PerAxis<int> defaultSizes;
    DeviceMetrics metrics;
  };
  std::optional<ScreenScale> screenScale_;

  HWND hostWindow_ = nullptr;
  bool ready_ = false;
  CQVDataSource* dataSource_ = nullptr;
  std::unique_ptr<CQVDataSource> defaultDataSource_;
  int shownSheet_ = 0;
  std::optional<int> sheetOverride_;
  // The working copies that SheetMirrorOverride has put aside, with their sheets.
  std::vector<std::pair<int, CQVGridSettings*>> parkedSheets_;
  bool switchingSheet_ = false;
  bool showTabs_ = false;
  CQVGridSettings template_;
  std::string settingsFileDir_;
  std::string settingsFileName_;
  std::shared_ptr<CQVContextMenu> sheetMenu_;
  mutable PerAxis<LineSizes> lineSizes_{{Axis::Row, settings_}, {Axis::Column, settings_}};
  CellTypeMap cellTypes_;
  CellErrorState cellError_;
  std::optional<std::vector<Refusal>> refusals_;  // While a batch of stores runs.
  int storeBatchDepth_ = 0;
  std::vector<HeldSheet> batchSheets_;  // One for each batch that runs, the innermost last.
  bool sorting_ = false;
  std::uint64_t storesRefused_ = 0;  // Tells a store's caller whether it was refused.
  std::vector<std::uint64_t> removalsAt_;
  AddRowState addRow_;
  bool rowCountHeld_ = false;
  KeptRequests requests_;
};

}  // namespace qv
