/*
 * Turns an area given by optional row and column bounds into a block of cells, and reads, writes
 * or copies the text of that block. Each call gets the grid anew through the weak link in the
 * address, so an object can outlive its control. Reading and copying first fetch the records that
 * the area covers, and only then work out the block.
 */
#include "control/automation/area_object.h"

#include <algorithm>

#include "framework/com/com_error.h"
#include "grid/clipboard.h"
#include "grid/grid.h"
#include "grid/span_walk.h"

namespace qv {
namespace {

// Stands in for the grid of a control that has been destroyed.
class EmptyGrid final : public CQVGrid {
 public:
  EmptyGrid() { settings_ = {}; }
  void RecalcGridRect() override {}
};

}  // namespace

std::shared_ptr<CQVGrid> AreaObject::Grid() const {
  if (const std::shared_ptr<CQVGrid> grid = address_.grid.lock()) {
    // The pointer leads to the grid but shares the ownership of what KeepAlive() returns.
    return {grid->KeepAlive(), grid.get()};
  }
  return std::make_shared<EmptyGrid>();
}

void AreaObject::CheckUsable() const {
  const std::shared_ptr<CQVGrid> grid = address_.grid.lock();
  // An address made at a count of 3 is refused once a removal makes it 4. When the control is gone
  // nothing is thrown, and Grid() supplies an empty grid.
  if (grid && grid->RemovalsAt(address_.index) != address_.removals) {
    throw ComError(RPC_E_DISCONNECTED, "The sheet of this object has been removed.");
  }
}

CellRange AreaObject::BlockOn(const CQVGrid& grid, int sheet) const {
  const CQVGridSettings* settings = grid.SheetSettings(sheet);
  CellRange block;
  for (const Axis axis : kAxes) {
    // A sheet without settings gives 0 to -1, which is an empty run.
    const LineRun all{0, (settings ? settings->count[axis] : 0) - 1};
    const LineRun lines = bounds_[axis].value_or(all);
    block.first[axis] = lines.first;
    block.last[axis] = lines.last;
  }
  // Only the end is cut. Rows 20 to 30 on a sheet of ten rows keep their start at 20 and end at 9,
  // so the block is empty.
  block.last = CutToSheet(grid, block, sheet).last;
  return block;
}

CellRange AreaObject::BlockAcrossCurrentSheet(const CQVGrid& grid, int sheet,
                                              bool withHeadings) const {
  CellRange block = BlockOn(grid, sheet);
  for (const Axis axis : kAxes) {
    if (bounds_[axis]) continue;
    block.first[axis] = withHeadings ? 0 : grid.FixedCount(axis);
    block.last[axis] = grid.LineCount(axis) - 1;
  }
  return block;
}

CellRange AreaObject::TextBlock(const CQVGrid& grid, int sheet, bool includeHeadings) const {
  CellRange block = BlockAcrossCurrentSheet(grid, sheet, includeHeadings);
  if (includeHeadings) return block;
  // Only the start moves, so that a block that lies wholly in the headings is empty.
  for (const Axis axis : kAxes) {
    // With one fixed row, an area of row 0 alone becomes 1 to 0.
    block.first[axis] = std::max(block.first[axis], grid.FixedCount(axis));
  }
  return block;
}

void AreaObject::ReadRecordsFirst(CQVGrid& grid, int sheet) const {
  grid.ReadRecordsThrough(bounds_.rows ? bounds_.rows->last : kWholeLine, sheet);
}

std::string AreaObject::GetBlockText(bool includeHeadings) const {
  if (!HasControl()) return {};
  const auto grid = Grid();
  // Reading can add rows, so it must come before TextBlock takes the line counts.
  ReadRecordsFirst(*grid, kCurrentSheet);
  return grid->GetRangeText(TextBlock(*grid, kCurrentSheet, includeHeadings));
}

void AreaObject::SetBlockText(const std::string& text, bool includeHeadings) {
  const auto grid = Grid();
  const CellRange block = TextBlock(*grid, SheetIndex(), includeHeadings);
  if (block.IsEmpty()) return;
  grid->SetRangeText(text, block.first.row, block.first.column,
                     SaturateToInt(block.Count(Axis::Row)),
                     SaturateToInt(block.Count(Axis::Column)), SheetIndex());
}

void AreaObject::CopyToClipboard() const {
  if (!HasControl()) return;
  const auto grid = Grid();
  ReadRecordsFirst(*grid, kCurrentSheet);
  // A copy takes the headings along and leaves passwords out.
  CopyText(*grid, grid->GetRangeText(TextBlock(*grid, kCurrentSheet, true), {},
                                     CQVGrid::Passwords::kLeftOut));
}

void AreaObject::CopyText(const CQVGrid& grid, const std::string& text) {
  if (grid.Hwnd()) WriteClipboardText(grid.Hwnd(), text);
}

}  // namespace qv
