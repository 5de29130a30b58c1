/*
 * Lets a grid work on another sheet for the length of a scope, and finds sheets and cells again
 * after a host's handler has run. CurrentSheetOverride swaps just the override index and puts the
 * outer one back, so nested scopes must end in reverse order. SheetMirrorOverride adds the sheet's
 * settings and selection, parking those on display until it ends.
 */
#include "grid/sheet_override.h"

#include <utility>

#include "grid/grid.h"
#include "model/data_source.h"
#include "model/sheet.h"

namespace qv {

CurrentSheetOverride::CurrentSheetOverride(CQVGrid& grid, int sheet)
    : CurrentSheetOverride(grid, grid.ResolveSheet(sheet), Verbatim{}) {}

CurrentSheetOverride::CurrentSheetOverride(CQVGrid& grid, int sheet, Verbatim)
    : grid_(grid), outer_(std::exchange(grid.sheetOverride_, sheet)) {}

CurrentSheetOverride::CurrentSheetOverride(CQVGrid& grid, std::nullopt_t)
    : grid_(grid), outer_(std::exchange(grid.sheetOverride_, std::nullopt)) {}

CurrentSheetOverride::~CurrentSheetOverride() { grid_.sheetOverride_ = outer_; }

HeldSheet::HeldSheet(const CQVGrid& grid, int sheet)
    : grid_(grid), index_(grid.ResolveSheet(sheet)) {
  if (grid.DataSource() != nullptr) sheet_ = grid.DataSource()->GetSheet(index_);
}

std::optional<int> HeldSheet::Index() const {
  // Without a sheet object there is nothing to search for, so the index resolved at construction
  // stands.
  if (!sheet_) return index_;
  const CQVDataSource* source = grid_.DataSource();
  const int index = source != nullptr ? source->IndexOf(*sheet_) : kNoIndex;
  return index == kNoIndex ? std::nullopt : std::optional(index);
}

HeldCell::HeldCell(const CQVGrid& grid, int sheet, CellPos cell)
    : sheet_(grid, sheet), cell_(cell) {
  if (const auto& held = sheet_.Sheet()) {
    // Anchors are taken now, before a handler can move lines; Cell later turns them back into
    // indexes.
    row_ = held->Anchor(Axis::Row, cell.row);
    column_ = held->Anchor(Axis::Column, cell.column);
  }
}

std::optional<CellPos> HeldCell::Cell() const {
  if (!Sheet()) return std::nullopt;
  // Both anchors are set together, so testing one is enough.
  if (!row_) return cell_;
  const CSheet& held = *sheet_.Sheet();
  const std::optional<int> row = held.AnchoredLine(*row_);
  const std::optional<int> column = held.AnchoredLine(*column_);
  if (!row || !column) return std::nullopt;
  return CellPos{*row, *column};
}

SheetMirrorOverride::SheetMirrorOverride(CQVGrid& grid, int sheet)
    : grid_(grid),
      sheet_(grid.ResolveSheet(sheet)),
      index_(grid, sheet_),
      shownSheet_(grid.shownSheet_),
      wasReady_(grid.ready_) {
  const CQVGridSettings* record = grid.GetGridSettings(sheet_);
  if (sheet_ == shownSheet_ || record == nullptr) return;

  parked_ = std::make_unique<CQVGridSettings>();
  // The state on display must be saved before LoadSettings overwrites it.
  grid.SaveGridSettings(parked_.get());
  grid.ready_ = false;
  grid.shownSheet_ = sheet_;
  grid.LoadSettings(*record);
  grid.RestoreSelection(*record);
  grid.parkedSheets_.emplace_back(shownSheet_, parked_.get());
}

SheetMirrorOverride::~SheetMirrorOverride() {
  if (!parked_) return;
  // A host that has changed sheets meanwhile has had the last word on what is shown.
  if (std::erase(grid_.parkedSheets_, std::pair{shownSheet_, parked_.get()}) == 0) return;
  // The member `index_` is destroyed after this body, so its override still applies while the
  // parked state is loaded.
  grid_.shownSheet_ = shownSheet_;
  grid_.LoadSettings(*parked_);
  grid_.RestoreSelection(*parked_);
  grid_.ready_ = wasReady_;
  grid_.RecalcLayout();
  if (grid_.Hwnd() != nullptr) InvalidateRect(grid_.Hwnd(), nullptr, FALSE);
}

}  // namespace qv
