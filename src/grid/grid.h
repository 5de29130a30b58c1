// The grid engine: a view of one sheet of an attached data source. It stores no cell data. The
// control, the popup grids and the printer grid derive from it and override its host hooks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/platform.h"
#include "grid/axis_layout.h"
#include "grid/cell_cache.h"
#include "grid/cell_context.h"
#include "grid/grid_surface.h"
#include "grid/input_state.h"
#include "grid/selection.h"
#include "grid/text_block.h"
#include "model/cell_settings.h"
#include "model/indexes.h"

namespace qv {

class CQVGridCellObject;
class CQVGridSettings;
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
  // The same without the fixed lines, and without the locked ones too.
  RECT GetDataRect() const;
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
  // What a block of cells covers on screen, docked cells included; all zero when nothing.
  RECT GetRangeRect(const CellRange& range) const;

  // Sizing to the contents and to a device (grid_auto_size.cpp).

  // Sizes for the sheet on display only, in pixels; the host is not told.
  void StoreRowHeight(int row, float height);
  void StoreColWidth(int column, float width);
  // Grows lines to what their auto-sized cells need; true when a size changed.
  bool AutoSizeCells(HDC dc);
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
  // True while PaintGridDirect runs.
  bool IsPrinting() const { return printing_; }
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
  // What is inverted for a selection rectangle; all zero when it is off screen.
  RECT GetSelectionExtent(const CellRange& range) const;

  // Scrolling and scroll bars (grid_scrolling.cpp).

  // `code` is an SB_ code; `position` is the line for the thumb codes.
  void Scroll(Axis axis, int code, int position = 0);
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
  // Takes the tracking line away and returns what was being resized. Nothing is stored.
  std::optional<LineResize> EndResize();

  // The cell whose own button is held down, until the next cache update. Null ends the tracking.
  void SetTrackingCell(const std::shared_ptr<CQVGridCellObject>& cell, bool relayout = false);
  std::shared_ptr<CQVGridCellObject> GetTrackingCell() const { return trackingCell_.lock(); }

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
  virtual bool ValidateCell(int row, int column, const std::string& text);
  // The picture of a cell that has none in its settings. `alignment` holds kBitmap... bits.
  virtual std::shared_ptr<const CellPicture> GetCellBitmap(int row, int column, bool& stretch,
                                                           int& alignment);
  virtual std::string GetCellTipText(int row, int column);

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
  PerAxis<AxisLayout> layout_;
  SIZE windowSize_{};
  CGCOCache cellCache_{*this};
  bool cacheNeedsRebuild_ = false;
  GridSurface surface_;
  HFONT gridFont_ = nullptr;
  bool printing_ = false;
  std::unique_ptr<CQVGridSettings> screenScale_;  // the sizes as they were before ScaleToDevice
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
};

}  // namespace qv
