// The grid engine: a view of one sheet of an attached data source. It stores no cell data. The
// control, the popup grids and the printer grid derive from it and override its host hooks.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/platform.h"
#include "model/cell_settings.h"
#include "model/indexes.h"

namespace qv {

class CQVGridCellObject;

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

  // Keyboard, mouse and timers (grid_keyboard.cpp, grid_mouse.cpp).

  // What cell objects tell the host and ask of it.

  // Adding, removing, moving, copying, hiding and locking lines (grid_structure.cpp).

  // Sorting, seeking and replacing (grid_search.cpp).

  // The clipboard and text blocks (grid_clipboard.cpp).

  // Delimited text files (grid_text_files.cpp).

 protected:
  // The sheet on display and its data.

  // What is on screen.

  // What the user is doing.

 private:
};

}  // namespace qv
