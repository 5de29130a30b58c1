// Storing the settings of cells, rows and columns, and showing them in the cell objects on screen.
#include <cmath>

#include "grid/cell_object.h"
#include "grid/cell_type_registry.h"
#include "grid/grid.h"
#include "grid/span_walk.h"
#include "model/line_settings.h"
#include "model/list_registration.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

bool HasAny(const CQVCellSettings& settings, auto... setting) {
  return (settings.Has(setting) || ...);
}

// A colour or a font would have no effect while the sheet's own is used in its place.
CQVCellSettings WithAutomaticsOff(const CQVCellSettings& change) {
  CQVCellSettings full;
  if (change.Has(kBackColor)) full.Set(kAutoBackColor, false);
  if (change.Has(kTextColor)) full.Set(kAutoTextColor, false);
  if (HasAny(change, kFontName, kFontSize, kFontBold, kFontItalic, kFontUnderline,
             kFontStrikeThru)) {
    full.Set(kAutoFont, false);
  }
  full.Overlay(change);
  return full;
}

// Takes the outline off those sides of `part` that lie inside `whole`.
CellBorder BorderOfPart(const CellBorder& border, const CellRange& part, const CellRange& whole) {
  const auto side = [](int code, bool outer) { return outer ? code : BorderStyleOf(code); };
  return {side(border.left, part.first.column == whole.first.column),
          side(border.top, part.first.row == whole.first.row),
          side(border.right, part.last.column == whole.last.column),
          side(border.bottom, part.last.row == whole.last.row)};
}

CellRange WholeLinesOf(Axis axis, int first, int last) {
  return {CellPos::On(axis, first, 0), CellPos::On(axis, last, kWholeLine)};
}

// A line's border is given to each of its cells, so the sides between them never get an outline.
CellBorder BorderOfLine(const CellBorder& border, Axis axis, int line, int first, int last) {
  return BorderOfPart(border, CellRange::Of(CellPos::On(axis, line, 1)),
                      WholeLinesOf(axis, first, last));
}

void Merge(const CQVCellSettings& change, CQVCellSettings& settings) {
  settings.Overlay(change);
  if (change.Has(kValidStringObject) && !change.Get(kValidStringObject)) {
    settings.Unset(kValidStringObject);
  }
}

void EditCell(CQVGrid& grid, CellPos cell, int sheet, const auto& edit) {
  if (CQVCellSettings* settings = grid.GetCellSettings(cell.row, cell.column, sheet)) {
    edit(*settings);
    return;
  }
  auto created =
      std::make_unique<CQVCellSettings>(NewCellSettings(grid.GetCellType(cell.row, cell.column)));
  edit(*created);
  grid.SetCellSettings(cell.row, cell.column, std::move(created), sheet);
}

void EditLine(CQVGrid& grid, Axis axis, int line, int sheet, const auto& edit) {
  if (!grid.GetLineSettings(axis, line, sheet)) {
    if (axis == Axis::Row) {
      grid.SetRowSettings(line, std::make_unique<CQVRowSettings>(), sheet);
    } else {
      grid.SetColumnSettings(line, std::make_unique<CQVColumnSettings>(), sheet);
    }
  }
  if (CQVCellSettings* settings = grid.GetLineSettings(axis, line, sheet)) edit(*settings);
}

// On a sheet that is measured in points, rows grow to the size of a font that is set in them.
void GrowRowsToFont(CQVGrid& grid, int first, int last, const CQVCellSettings& change, int sheet) {
  const CQVGridSettings* record = grid.GetGridSettings(sheet);
  if (!change.Has(kFontSize) || !record || record->rowColUnits != SizeUnits::Chars) return;

  const float points = std::abs(static_cast<float>(change.Get(kFontSize)));
  const std::shared_ptr<void> alive = grid.KeepAlive();
  bool grew = false;
  ForEachLineToStore(grid, Axis::Row, first, last, sheet, [&](int row) {
    // A hidden row reads as 0 high, however high it is.
    if (grid.IsRowHidden(row, sheet)) return;
    if (grid.GetRowHeight(row, SizeUnits::Chars, sheet) >= points) return;
    grid.SetRowHeight(row, points, /*redraw=*/false, SizeUnits::Chars, sheet);
    grew = true;
  });
  if (grew && grid.IsCurrentSheet(sheet)) grid.RecalcAndRedraw();
}

void RefreshCellObjects(CQVGrid& grid, const CellRange& block) {
  const auto onShownSheet = CurrentSheetOverride::Suspend(grid);
  for (const CGCOCache::Cell& cell : grid.CellCache().CellsIn(block)) {
    const int row = cell->Row();
    const int column = cell->Column();
    // A list is the one property that a level can give up again.
    cell->Look().validStrings.reset();
    grid.ApplyCellSettings(grid.GetCellSettings(row, column, kCurrentSheet),
                           grid.GetLineSettings(Axis::Row, row, kCurrentSheet),
                           grid.GetLineSettings(Axis::Column, column, kCurrentSheet), *cell);
    cell->ApplySettings();
  }
}

// Editors take their limits when they are made, so these changes need new cell objects.
bool NeedsNewCellObjects(Axis axis, const CQVCellSettings& change) {
  return HasAny(change, kMinValue, kMaxValue, kMaxTextLength) ||
         (axis == Axis::Row && HasAny(change, kAutoSizeRowHeight, kAutoSizeColumnWidth));
}

void SetGroup(CQVGrid& grid, const CellRange& block, const CellRange& group, int sheet) {
  if (block.IsEmpty() || !grid.HasSheet(sheet)) return;
  ForEachCellToStore(grid, block, sheet, [&](CellPos cell) {
    EditCell(grid, cell, sheet, [&](CQVCellSettings& settings) { settings.SetGroup(group); });
  });
  if (!grid.IsCurrentSheet(sheet)) return;
  RefreshCellObjects(grid, block);
  grid.InvalidateCells(block.first.row, block.first.column, block.last.row, block.last.column);
}

}  // namespace

void CQVGrid::FormatCells(const CellRange& block, const CQVCellSettings& change, int sheet) {
  sheet = ResolveSheet(sheet);
  if (block.IsEmpty() || !HasSheet(sheet)) return;

  const CQVCellSettings full = WithAutomaticsOff(change);
  const CellBorder& border = change.Get(kBorder);
  // Rows that grow to a font are part of the change, and are undone with it.
  ForEachCellToStore(
      *this, block, sheet,
      [&](CellPos cell) {
        EditCell(*this, cell, sheet, [&](CQVCellSettings& settings) {
          Merge(full, settings);
          if (change.Has(kBorder) && border != kMixedBorder) {
            settings.Set(kBorder, BorderOfPart(border, CellRange::Of(cell), block));
          }
        });
      },
      [&] {
        RegisterListOfCells(DataSource(), change.Get(kValidStringObject));
        if (IsCurrentSheet(sheet)) RefreshCellObjects(*this, block);
        GrowRowsToFont(*this, block.first.row, block.last.row, change, sheet);
      });
}

void CQVGrid::FormatLines(Axis axis, int first, int last, const CQVCellSettings& change,
                          int sheet) {
  sheet = ResolveSheet(sheet);
  if (!HasSheet(sheet)) return;

  const CQVCellSettings full = WithAutomaticsOff(change);
  // Making cell objects and sizing rows both reach the host.
  const std::shared_ptr<void> alive = KeepAlive();
  // Rows that grow to a font are part of the change, and are undone with it.
  ForEachLineToStore(
      *this, axis, first, last, sheet,
      [&](int line) {
        EditLine(*this, axis, line, sheet, [&](CQVCellSettings& settings) {
          Merge(full, settings);
          if (change.Has(kBorder)) {
            settings.Set(kBorder, BorderOfLine(change.Get(kBorder), axis, line, first, last));
          }
        });
      },
      [&] {
        if (first <= last) RegisterListOfCells(DataSource(), change.Get(kValidStringObject));
        if (axis == Axis::Row) GrowRowsToFont(*this, first, last, change, sheet);
      });
  if (!IsCurrentSheet(sheet)) return;
  if (NeedsNewCellObjects(axis, change)) {
    MarkCacheForRebuild();
    if (!IsReady()) return;
    UpdateCellCache();
    InvalidateLines(axis, first, last);
  } else {
    if (axis == Axis::Column && change.Has(kBorderColor)) MarkCacheForRebuild();
    RefreshLines(axis, first, last);
  }
}

void CQVGrid::GroupCells(const CellRange& block, int sheet) {
  const CellRange group = CutToSheet(*this, block, sheet);
  SetGroup(*this, group, group, sheet);
}

void CQVGrid::UnGroupCells(const CellRange& block, int sheet) {
  SetGroup(*this, block, kNoGroup, sheet);
}

std::optional<CellRange> CQVGrid::GetCellGroup(int row, int column, int sheet) const {
  if (row < 0 || column < 0) return std::nullopt;
  const CQVCellSettings* settings = GetCellSettings(row, column, sheet);
  if (!settings || !settings->IsGrouped()) return std::nullopt;
  return settings->Group();
}

bool CQVGrid::IsLineProtected(Axis axis, int line, int sheet) const {
  const CQVCellSettings* settings = GetLineSettings(axis, line, sheet);
  return settings && settings->Has(kProtected) && settings->Get(kProtected);
}

bool CQVGrid::IsRowProtected(int row, int sheet) const {
  return IsLineProtected(Axis::Row, row, sheet);
}

bool CQVGrid::IsColumnProtected(int column, int sheet) const {
  return IsLineProtected(Axis::Column, column, sheet);
}

bool CQVGrid::IsCellProtected(int row, int column, int sheet) const {
  const CQVCellSettings* settings = GetCellSettings(row, column, sheet);
  if (settings && settings->Has(kProtected)) return settings->Get(kProtected);
  return IsRowProtected(row, sheet) || IsColumnProtected(column, sheet);
}

void CQVGrid::RefreshCellObject(int row, int column, bool invalidate) {
  RefreshCellObjects(*this, CellRange::Of({row, column}));
  if (invalidate && cellCache_.Find({row, column})) InvalidateCells(row, column, row, column);
}

void CQVGrid::RefreshLines(Axis axis, int first, int last) {
  RefreshCellObjects(*this, WholeLinesOf(axis, first, last));
  InvalidateLines(axis, first, last);
}

}  // namespace qv
