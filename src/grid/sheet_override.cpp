#include "grid/sheet_override.h"

#include <utility>

#include "grid/grid.h"

namespace qv {

CurrentSheetOverride::CurrentSheetOverride(CQVGrid& grid, int sheet)
    : CurrentSheetOverride(grid, grid.ResolveSheet(sheet), Verbatim{}) {}

CurrentSheetOverride::CurrentSheetOverride(CQVGrid& grid, int sheet, Verbatim)
    : grid_(grid), outer_(std::exchange(grid.sheetOverride_, sheet)) {}

CurrentSheetOverride::CurrentSheetOverride(CQVGrid& grid, std::nullopt_t)
    : grid_(grid), outer_(std::exchange(grid.sheetOverride_, std::nullopt)) {}

CurrentSheetOverride::~CurrentSheetOverride() { grid_.sheetOverride_ = outer_; }

SheetMirrorOverride::SheetMirrorOverride(CQVGrid& grid, int sheet)
    : grid_(grid),
      sheet_(grid.ResolveSheet(sheet)),
      index_(grid, sheet_),
      shownSheet_(grid.shownSheet_),
      wasReady_(grid.ready_) {
  const CQVGridSettings* record = grid.GetGridSettings(sheet_);
  if (sheet_ == shownSheet_ || record == nullptr) return;

  parked_ = std::make_unique<CQVGridSettings>();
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
  grid_.shownSheet_ = shownSheet_;
  grid_.LoadSettings(*parked_);
  grid_.RestoreSelection(*parked_);
  grid_.ready_ = wasReady_;
  grid_.RecalcLayout();
  if (grid_.Hwnd() != nullptr) InvalidateRect(grid_.Hwnd(), nullptr, FALSE);
}

}  // namespace qv
