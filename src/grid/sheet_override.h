// Scopes in which a grid works on another sheet than the one on display.
#pragma once

#include <memory>
#include <optional>

#include "model/indexes.h"

namespace qv {

class CQVGrid;
struct CQVGridSettings;
class CSheet;
struct LineAnchor;

// A sheet that an event names. The host's handler may move or remove it; afterwards it is looked
// up again where it is now.
class HeldSheet {
 public:
  HeldSheet(const CQVGrid& grid, int sheet);
  // The sheet's index now; none once it has left the grid's data source.
  std::optional<int> Index() const;
  // Null for a data source without sheets of its own, which has nothing to lose.
  const std::shared_ptr<CSheet>& Sheet() const { return sheet_; }

 private:
  const CQVGrid& grid_;
  int index_;
  std::shared_ptr<CSheet> sheet_;
};

// The same for a cell of a sheet, whose row or column the handler may move or remove too.
class HeldCell {
 public:
  HeldCell(const CQVGrid& grid, int sheet, CellPos cell);
  std::optional<int> Sheet() const { return sheet_.Index(); }
  // None once the sheet, or the cell's row or column, is gone.
  std::optional<CellPos> Cell() const;

 private:
  HeldSheet sheet_;
  CellPos cell_;
  std::shared_ptr<const LineAnchor> row_;
  std::shared_ptr<const LineAnchor> column_;
};

// Cell values, kCurrentSheet and the sheet that events name all mean `sheet` for a while. Counts,
// sizes and everything on screen stay those of the sheet on display. The caller keeps the grid
// alive.
class CurrentSheetOverride {
 public:
  // Takes even kCurrentSheet as an index, which no data source knows.
  struct Verbatim {};

  CurrentSheetOverride(CQVGrid& grid, int sheet);
  CurrentSheetOverride(CQVGrid& grid, int sheet, Verbatim);
  ~CurrentSheetOverride();
  CurrentSheetOverride(const CurrentSheetOverride&) = delete;
  CurrentSheetOverride& operator=(const CurrentSheetOverride&) = delete;

  // A scope in which the sheet on display is the current one, whatever scopes enclose it.
  static CurrentSheetOverride Suspend(CQVGrid& grid) { return {grid, std::nullopt}; }

 private:
  CurrentSheetOverride(CQVGrid& grid, std::nullopt_t);

  CQVGrid& grid_;
  std::optional<int> outer_;
};

// The grid also takes the counts, sizes and other settings of `sheet`, as printing, import and
// export need. It is not ready meanwhile, and no hook is told. Nothing is swapped for the sheet on
// display, nor for one that has no record.
class SheetMirrorOverride {
 public:
  SheetMirrorOverride(CQVGrid& grid, int sheet);
  ~SheetMirrorOverride();
  SheetMirrorOverride(const SheetMirrorOverride&) = delete;
  SheetMirrorOverride& operator=(const SheetMirrorOverride&) = delete;

 private:
  CQVGrid& grid_;
  int sheet_;
  CurrentSheetOverride index_;
  int shownSheet_;
  bool wasReady_;
  std::unique_ptr<CQVGridSettings> parked_;  // The state put aside; null when nothing was swapped.
};

}  // namespace qv
