// The grid-level state of a sheet: counts, sizes, font, colours, behaviour and scroll position.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/platform.h"
#include "model/cell_properties.h"
#include "model/indexes.h"
#include "model/int_map.h"

namespace qv {

// Chars means points for row heights and average characters for column widths.
enum class SizeUnits { Pixels, Chars };

// Bits of the selection mode.
inline constexpr int kSelectNormal = 0x1;
inline constexpr int kSelectListBox = 0x2;
inline constexpr int kSelectMultiple = 0x4;
inline constexpr int kSelectExtended = 0x8;

// A new record is all zero but for its context menu; the grid has defaults of its own.
struct CQVGridSettings {
  PerAxis<int> count;            // NumRows, NumColumns.
  PerAxis<int> fixed;            // Header lines at the start.
  PerAxis<int> locked;           // Lines after the fixed ones that do not scroll.
  PerAxis<int> docked;           // Lines from kDockedIndex downwards.
  PerAxis<int> firstScrollable;  // Fixed + locked: the lowest scroll position.
  PerAxis<int> scrollPos;        // TopRow, LeftColumn. An archive does not restore it.
  bool showAddRow = false;

  // Not archived.
  CellPos currentCell{0, 0};
  CellRange anchor{{0, 0}, {0, 0}};
  std::vector<CellRange> selection;

  SizeUnits rowColUnits = SizeUnits::Pixels;
  PerAxis<int> defaultSizePixels;
  PerAxis<float> defaultSizeChars;  // Points and characters.
  // Rows are keyed by stored row.
  PerAxis<CQVMapIntToInt> hidden;
  PerAxis<CQVMapIntToInt> sizesPixels;
  PerAxis<CQVMapIntToInt> sizesChars;  // Hundredths of a point and of a character.
  CQVMapIntToInt columnWidthsScreen;

  bool autoSizeColumns = false;   // The columns share the window's width.
  PerAxis<bool> autoSizeLines;    // AutoSizeRowHeight, AutoSizeColumnWidth.
  PerAxis<bool> autoSizeControl;  // AutoSizeControlHeight, AutoSizeControlWidth.
  bool autoSizeVisibleOnly = false;

  PerAxis<bool> resizable;        // RowResize, ColResize.
  PerAxis<bool> sizeAcrossCells;  // SizeRowLeftToRight, SizeColumnTopToBottom.
  int sizingRegionWidth = 0;
  PerAxis<bool> selectable;  // RowSelect, ColSelect.
  int selectionMode = 0;
  bool showSelection = false;
  bool showCurrentCell = false;
  bool hiliteNoFocus = false;
  bool showEditIndicators = false;
  bool clipHeadings = false;

  PerAxis<bool> scrollBar;  // The vertical bar scrolls rows, the horizontal one columns.
  int disableNoScroll = 0;
  bool thumbScroll = false;
  int tabControlStyle = 0;

  bool oleDragAndDrop = false;
  int rangeDragStyle = 0;
  PerAxis<int> lineDragStyle;  // RowDragStyle, ColumnDragStyle.
  bool pasteOnDrop = false;

  LOGFONT font{};
  int fontSize = 0;  // Points.
  COLORREF backColor = 0;
  COLORREF textColor = 0;
  COLORREF fixedCellColor = 0;
  COLORREF hwndBackColor = 0;
  COLORREF gridLineColor = 0;
  bool gridLines = false;
  bool gridOutline = false;
  PerAxis<int> gridLineWidth;

  // What a cell has unless its row, its column or the cell itself says otherwise.
  std::string defaultCellType;
  EditEvent defaultEditEvent = EditEvent::Never;
  CellAlignment defaultAlignment;
  CellBorder defaultBorder;
  FillPattern defaultFillPattern;
  ControlStyles controlStyles;
  DWORD extendedControlStyle = 0;
  int dropDownRows = 0;

  std::string contextMenu = "Default";  // The name of the sheet's menu.
  std::string fallbackContextMenu;      // The name of the menu of cells that name none.
  std::string printCaption;

  // Stored with the sheet and read by nothing. The grid has setters for the three spare values.
  std::array<int, 3> spareValues{};
  COLORREF reservedColor = 0;
  std::array<int, 2> reservedFlags{};
  std::array<std::string, 2> reservedStrings;

  // Assignment that also raises the scroll position to the first scrollable row and column.
  void Copy(const CQVGridSettings& other);

  void Serialize(ArchiveWriter& archive) const;
  // A loaded sheet starts at its first scrollable row and column, with no current cell.
  void Deserialize(ArchiveReader& archive);
};

}  // namespace qv
