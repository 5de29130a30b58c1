// The grid engine: a view of one sheet of an attached data source. It stores no cell data. The
// control, the popup grids and the printer grid derive from it and override its host hooks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/platform.h"
#include "grid/input_state.h"
#include "grid/selection.h"
#include "grid/text_block.h"
#include "model/cell_settings.h"
#include "model/indexes.h"

namespace qv {

class CQVGridCellObject;
struct CQVGridSettings;

class CQVGrid {
 public:
  // Construction, the host window and copying state (grid.cpp).

  // Sheets and their records (grid_sheets.cpp).

  // Sheet-level properties (grid_properties.cpp).

  // Counts, sizes and hidden lines (grid_sizes.cpp).

  // Cell types (grid_cell_types.cpp).

  // Cell values and other calls that go to the data source (grid_data.cpp).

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

  // Painting and the cell objects on screen (grid_painting.cpp).

  // Scrolling and scroll bars (grid_scrolling.cpp).

  // Hit testing, cursors and resizing with the mouse (grid_tracking.cpp).

  // The selection and the current cell (grid_selection.cpp).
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

  // Whole-row selections have no current column, and whole-column selections no current row.
  CellPos CurrentCell() const { return current_.position; }
  int CurrentRow() const { return current_.position.row; }
  int CurrentColumn() const { return current_.position.column; }
  // Moves the current cell as a click with `keys` (MK_SHIFT, MK_CONTROL) would; -1, -1 leaves none.
  // False when an invalid cell refuses to be left.
  bool SetCurrentCell(int row, int column, UINT keys = 0,
                      ScrollOption rowScroll = ScrollOption::IfOffScreen,
                      ScrollOption columnScroll = ScrollOption::IfOffScreen);
  // Only records the position: no editor, selection or hook is involved.
  void PlaceCurrentCell(CellPos cell) { current_.position = cell; }
  bool ClearCurrentCell();
  // The cell that an override leaves in `row` and `column` becomes current, without another call.
  virtual void OnSelChange(int& row, int& column);
  virtual void OnSetCurrentCell(int /*row*/, int /*column*/) {}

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
  // Whether a selection is being dragged out with the mouse.
  bool IsSelecting() const { return mouse_.gesture == MouseState::Gesture::Selecting; }
  // Ends a selection drag whose button release the grid will not see.
  void EndSelecting() { mouse_.gesture = MouseState::Gesture::None; }
  PerAxis<int> DragOffset() const { return mouse_.dragOffset; }
  void ResetDragOffset() { mouse_.dragOffset = {}; }
  bool GetEnableCellTips() const { return mouse_.tipsEnabled; }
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

  // Adding, removing, moving, copying, hiding and locking lines (grid_structure.cpp).

  // Sorting, seeking and replacing (grid_search.cpp).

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
  // The current sheet's text in `range`, which may end at the whole-line mark.
  std::string GetRangeText(CellRange range, const TextDelimiters& delimiters = {});
  // Stores the fields as they are, into protected and header cells too.
  void SetRangeText(std::string_view text, int row, int column, int rows, int columns,
                    int sheet = kCurrentSheet, const TextDelimiters& delimiters = {});
  void PasteTextBlock(std::string_view text, int row, int column, int rows, int columns,
                      int sheet = kCurrentSheet);
  static PerAxis<int> GetTextBlockSize(std::string_view text) { return MeasureTextBlock(text); }

 protected:
  // The sheet on display and its data.

  // What is on screen.

  // What the user is doing.
  friend class SelectionGestures;
  Selection selection_;
  CurrentCellState current_;
  MouseState mouse_;

 private:
};

}  // namespace qv
