// Which class a cell has, and what its object is told about its settings.
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "grid/span_walk.h"
#include "model/gco_mappings.h"
#include "model/grid_messages.h"
#include "model/line_settings.h"

namespace qv {
namespace {

// Finds the class of a cell and fills in the look of its object, and writes class names back for
// cells, lines and whole sheets. With a data source the class comes from stored settings, and
// cellTypes_ supplies only the final default; without one, cellTypes_ decides alone. Setters
// therefore update both for the shown sheet, then mark the cache for rebuild or post a message for
// a single visible cell. Other sheets get only their stored settings changed.
constexpr std::string_view kActiveXCellClass = "CQVOCXCell";

// The registered class that a level names, or null.
const CellClass* ClassNamedBy(const CQVCellSettings* level) {
  return level != nullptr && level->Has(kCellType) ? LookupCellClass(level->Get(kCellType))
                                                   : nullptr;
}

// A sheet default of 0 leaves the value that the cell's class chose.
template <typename T>
void TakeUnlessZero(T& value, T sheetDefault) {
  if (sheetDefault != T{}) value = sheetDefault;
}

void StoreLineType(CQVGrid& grid, Axis axis, int line, const std::string& name, int sheet) {
  // Settings that the line already has are edited in place, so its other values survive. Otherwise
  // the line gets a new record that holds just the type.
  if (CQVCellSettings* existing = grid.GetLineSettings(axis, line, sheet)) {
    existing->Set(kCellType, name);
    return;
  }
  const CQVCellSettings typed = CQVCellSettings::Of(kCellType, name);
  if (axis == Axis::Row) {
    grid.SetRowSettings(line, std::make_unique<CQVRowSettings>(CQVRowSettings{typed}), sheet);
  } else {
    grid.SetColumnSettings(line, std::make_unique<CQVColumnSettings>(CQVColumnSettings{typed}),
                           sheet);
  }
}

}  // namespace

const CellClass& CQVGrid::GetCellType(int row, int column, int sheet) const {
  return ResolveCellType(
      row, column, sheet, [&] { return GetCellSettings(row, column, sheet); },
      [&] { return GetLineSettings(Axis::Row, row, sheet); },
      [&] { return GetLineSettings(Axis::Column, column, sheet); });
}

const CellClass& CQVGrid::GetCellType(int row, int column, int sheet, const CQVCellSettings* cell,
                                      const CQVCellSettings* rowLevel,
                                      const CQVCellSettings* columnLevel) const {
  return ResolveCellType(
      row, column, sheet, [=] { return cell; }, [=] { return rowLevel; },
      [=] { return columnLevel; });
}

// The levels come as callables, so a line's settings are looked up only when the levels before it
// named no registered class. The overload that already has the pointers wraps them to share this
// order.
template <typename Cell, typename Row, typename Column>
const CellClass& CQVGrid::ResolveCellType(int row, int column, int sheet, Cell cell, Row rowLevel,
                                          Column columnLevel) const {
  if (dataSource_ == nullptr) return cellTypes_.Resolve({row, column}, settings_.fixed);

  const CQVGridSettings* addressed = SheetSettings(sheet);
  // Header lines are judged by the addressed sheet's own fixed counts, and by the grid's where
  // that sheet has no settings.
  const PerAxis<int> fixed = addressed != nullptr ? addressed->fixed : settings_.fixed;
  const bool headerRow = row < fixed.rows;
  const bool headerColumn = column < fixed.columns;
  const auto ofRow = [&] { return ClassNamedBy(rowLevel()); };
  const auto ofColumn = [&] { return ClassNamedBy(columnLevel()); };

  const CellClass* found = ClassNamedBy(cell());
  // Column beats row, except in header rows. With one fixed row and one fixed column, cell (3,3)
  // asks its column and then its row, (0,3] only its row, (3,0) only its column, and the corner
  // (0,0) its row and then its column. An unregistered name counts as none, so the search goes on.
  if (found == nullptr && !headerRow) found = ofColumn();
  if (found == nullptr && (headerRow || !headerColumn)) found = ofRow();
  if (found == nullptr && headerRow && headerColumn) found = ofColumn();
  if (found == nullptr && !IsCurrentSheet(sheet)) {
    const CQVGCOMappings* mappings = GetGCOMappings(sheet);
    if (mappings != nullptr) found = FindCellType(mappings->defaultClass);
  }
  return found != nullptr ? *found : cellTypes_.Default();
}

// The object is replaced by a posted message, since its own handler may be what changed the type.
void CQVGrid::RenewCellObject(CellPos cell, int sheet) {
  if (!IsCurrentSheet(sheet)) return;
  // Without a window no message can be posted, so the whole cache is marked instead.
  if (!IsReady() || Hwnd() == nullptr) {
    MarkCacheForRebuild();
  } else if (IsCellVisible(cell)) {
    PostMessage(Hwnd(), Messages().zapCell, static_cast<WPARAM>(cell.row), cell.column);
    InvalidateCells(cell.row, cell.column, cell.row, cell.column);
  }
}

void CQVGrid::ApplySheetDefaults(CellProperties& look, int sheet) const {
  const CQVGridSettings* addressed = SheetSettings(sheet);
  const CQVGridSettings& defaults = addressed != nullptr ? *addressed : settings_;
  // These grid-wide values go in first; the sheet's own record, where there is one, then replaces
  // the edit event and the text colour outright, but an alignment only where it is not zero.
  look.editEvent = defaults.defaultEditEvent;
  TakeUnlessZero(look.controlStyles.primary, defaults.controlStyles.primary);
  TakeUnlessZero(look.controlStyles.secondary, defaults.controlStyles.secondary);
  look.extendedControlStyle = defaults.extendedControlStyle;
  look.autoSizeRowHeight = defaults.autoSizeLines.rows;
  look.autoSizeColumnWidth = defaults.autoSizeLines.columns;
  if (const CQVGridSettings* record = GetGridSettings(sheet)) {
    look.editEvent = record->defaultEditEvent;
    look.textColor = record->textColor;
    TakeUnlessZero(look.alignment.vertical, record->defaultAlignment.vertical);
    TakeUnlessZero(look.alignment.horizontal, record->defaultAlignment.horizontal);
    TakeUnlessZero(look.alignment.wordWrap, record->defaultAlignment.wordWrap);
  }
}

void CQVGrid::ApplyCellSettings(const CQVCellSettings* cell, const CQVCellSettings* row,
                                const CQVCellSettings* column, CQVGridCellObject& object) const {
  CellProperties& look = object.Look();
  ApplySheetDefaults(look, shownSheet_);
  // Later levels overwrite earlier ones, so column beats row and the cell beats both. Row settings
  // skip the fixed columns and column settings the fixed rows: with one of each, neither reaches
  // the corner (0,0), although the class lookup asks both there.
  if (row != nullptr && object.Column() >= FixedCount(Axis::Column)) row->ApplyTo(look);
  if (column != nullptr && object.Row() >= FixedCount(Axis::Row)) column->ApplyTo(look);
  if (cell != nullptr) {
    cell->ApplyTo(look);
    look.group = cell->Group();
  }
}

bool CQVGrid::SetDefaultCellType(std::string_view name, int sheet) {
  if (CQVGridSettings* record = GetGridSettings(sheet)) record->defaultCellType = name;
  if (CQVGCOMappings* mappings = GetGCOMappings(sheet)) {
    if (std::ranges::count(mappings->classNames, name) == 0) return false;
    mappings->defaultClass = name;
    // For a sheet that is not current the mappings are all there is to change. The current one
    // goes on to replace the grid's own default class.
    if (!IsCurrentSheet(sheet)) return true;
  }
  const CellClass* cellClass = LookupCellClass(name);
  if (cellClass == nullptr || !IsCurrentSheet(sheet)) return false;
  SetGridDefaultCellType(*cellClass, false);
  return true;
}

std::string CQVGrid::GetDefaultCellType(int sheet) const {
  // The sheet's mappings win over the grid's default. A sheet that has no mappings and is not
  // current gives an empty name.
  if (const CQVGCOMappings* mappings = GetGCOMappings(sheet)) return mappings->defaultClass;
  return IsCurrentSheet(sheet) ? std::string(cellTypes_.Default().name) : std::string();
}

const CellClass* CQVGrid::GetDefaultCellClass(int sheet) const {
  return LookupCellClass(GetDefaultCellType(sheet));
}

bool CQVGrid::SetCellType(int row, int column, std::string_view name, int sheet) {
  return SetRangeCellType(CellRange::Of({row, column}), name, sheet);
}

bool CQVGrid::SetRangeCellType(const CellRange& block, std::string_view name, int sheet) {
  const CellClass* cellClass = LookupCellClass(name);
  if (cellClass == nullptr) return false;
  CQVCellSettings typed = NewCellSettings(*cellClass);
  typed.SetCellClass(std::string(name));

  ForEachCellToStore(*this, block, sheet, [&](CellPos cell) {
    // Existing settings take just the type and keep the rest; a cell without any gets its own copy
    // of the prepared ones.
    if (CQVCellSettings* existing = GetCellSettings(cell.row, cell.column, sheet)) {
      existing->Set(kCellType, typed.Get(kCellType));
    } else {
      SetCellSettings(cell.row, cell.column, std::make_unique<CQVCellSettings>(typed), sheet);
    }
    if (!IsCurrentSheet(sheet)) return;
    // Recorded as a block of one cell, since cellTypes_ is what the class lookup reads when there
    // is no data source.
    cellTypes_.AddBlock(CellRange::Of(cell), *cellClass);
    if (dataSource_ == nullptr) MarkCacheForRebuild();
    RenewCellObject(cell, sheet);
  });
  return true;
}

bool CQVGrid::SetLineCellType(Axis axis, int first, int last, std::string_view name, int sheet) {
  const CellClass* cellClass = LookupCellClass(name);
  if (cellClass == nullptr) return false;
  const bool shown = IsCurrentSheet(sheet);
  const std::string className(name);
  ForEachLineToStore(*this, axis, first, last, sheet, [&](int line) {
    if (shown) cellTypes_.SetLine(axis, line, *cellClass);
    StoreLineType(*this, axis, line, className, sheet);
  });
  if (!shown) return true;

  // The mark must come before the update: the lines on screen may be unchanged, and then only the
  // flag makes UpdateCellObjects build new objects.
  MarkCacheForRebuild();
  if (ready_) {
    const auto keepAlive = KeepAlive();
    UpdateCellCache();
    InvalidateLines(axis, first, last);
  }
  return true;
}

void CQVGrid::SetCellOCXClassName(int row, int column, const std::string& className, int sheet) {
  SetRangeOCXClassName(CellRange::Of({row, column}), className, sheet);
}

void CQVGrid::SetRangeOCXClassName(const CellRange& block, const std::string& className,
                                   int sheet) {
  // An empty class name leaves the cell type alone and only stores the empty setting.
  if (!className.empty()) SetRangeCellType(block, kActiveXCellClass, sheet);
  SetRangeSetting(block, kOCXClassName, className, sheet);
}

void CQVGrid::SetLineOCXClassName(Axis axis, int first, int last, const std::string& className,
                                  int sheet) {
  // Held over both calls, as the first may rebuild the cell objects before the second uses the
  // grid.
  const auto keepAlive = KeepAlive();
  if (!className.empty()) SetLineCellType(axis, first, last, kActiveXCellClass, sheet);
  SetLineSetting(axis, first, last, kOCXClassName, className, sheet);
}

void CQVGrid::SetLinesCellClass(Axis axis, int first, int last, const CellClass& cellClass,
                                bool redraw) {
  RegisterCellClass(cellClass);
  // Only cellTypes_ changes here, not the stored settings, so a class named in those still wins
  // while there is a data source.
  ForEachLineToStore(*this, axis, first, last, shownSheet_,
                     [&](int line) { cellTypes_.SetLine(axis, line, cellClass); });
  MarkCacheForRebuild();
  if (redraw) UpdateGrid();
}

void CQVGrid::AddBlockCellClass(const CellRange& block, const CellClass& cellClass, bool redraw) {
  cellTypes_.AddBlock(block, cellClass);
  MarkCacheForRebuild();
  if (redraw) UpdateGrid();
}

void CQVGrid::SetGridDefaultCellType(const CellClass& cellClass, bool redraw) {
  cellTypes_.SetDefault(cellClass);
  // The name in the settings is kept in step with the class, because the two are read separately.
  settings_.defaultCellType = cellClass.name;
  MarkCacheForRebuild();
  if (redraw) UpdateGrid();
}

void CQVGrid::ShiftCellTypes(Axis axis, int first, int delta) {
  // The limit is kDockedIndex less the docked lines, so 2 docked lines give kDockedIndex - 2. A
  // negative count is taken as 0.
  cellTypes_.Shift(axis, first, delta, kDockedIndex - std::max(0, DockedCount(axis)));
}

void CQVGrid::ClearCellTypeMappings() {
  // The objects go before the mappings that their classes were chosen from, and the mark has the
  // next update of the cell objects build them anew.
  cellCache_.Clear();
  cellTypes_.Clear();
  MarkCacheForRebuild();
}

}  // namespace qv
