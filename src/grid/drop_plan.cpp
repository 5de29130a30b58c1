/*
 * Works out what a drop at a point would do. PlanDrop picks an action, an axis and a target cell
 * in steps that build on each other: the hit cell, then insertion or the drag offset, then
 * rearranging, then the limits of the data cells, and last the add row. The other functions take
 * the finished plan and give the rectangle to show, whether protection stands in the way, and
 * whether the block is too large.
 */
#include "grid/drop_plan.h"

#include "grid/axis_geometry.h"
#include "grid/grid.h"

namespace qv {
namespace {

using Action = DropPlan::Action;

// Within this many pixels of a cell's sides, cells are inserted as columns.
constexpr int kSideMargin = 15;

bool IsAddRow(const CQVGrid& grid, int row) {
  return grid.Settings().showAddRow && row == grid.LineCount(Axis::Row) - 1;
}

// Whether the plan makes its own room along the axis.
bool MakesLines(const DropPlan& plan, Axis axis) {
  // An overlay makes no lines. The other actions make them along plan.axis, so the block needs no
  // room there.
  return plan.action != Action::Overlay && plan.axis == axis;
}

CellRange GroupOf(const CQVGrid& grid, CellPos cell) {
  return grid.GetCellGroup(cell.row, cell.column).value_or(CellRange::Of(cell));
}

// Aims before or after the cell that was hit, by the part of it that the point is in.
void AimBetweenCells(const CQVGrid& grid, const CCellContext& hit, POINT point, DropPlan& plan) {
  const CellRange group = GroupOf(grid, hit.cell);
  // A group counts as one large cell, so the margins and halves are measured on all of it.
  const RECT rect = Union(hit.rect, grid.GetBlockRect(hit.cell, group));
  const bool nearRight = rect.right - point.x <= kSideMargin;
  const bool nearLeft = point.x - rect.left <= kSideMargin;
  const bool rightHalf = point.x > Center(rect).x;
  const bool lowerHalf = point.y > Center(rect).y;

  PerAxis<bool> after;
  if (plan.whole.rows) {
    after.rows = lowerHalf;
  } else if (plan.whole.columns) {
    plan.axis = Axis::Column;
    after.columns = rightHalf;
  } else if (nearLeft || nearRight) {
    // For a cell from 100 to 200, x = 190 inserts after it and x = 110 before it. A cell up to 30
    // pixels wide is all margin, so rows can't be aimed at there.
    plan.axis = Axis::Column;
    after.columns = rightHalf;
  } else {
    after = {.rows = lowerHalf, .columns = lowerHalf && rightHalf};
  }
  for (const Axis axis : kAxes) {
    // For a group over columns 3 to 5 the target is 6 or 3, never inside the group.
    plan.target[axis] = after[axis] ? group.last[axis] + 1 : group.first[axis];
  }
}

void KeepOnDataCells(const CQVGrid& grid, DropPlan& plan) {
  for (const Axis axis : kAxes) {
    // With ten rows, an overlay can start at row 9 at most and inserted rows at 10. With an add
    // row the limit is 9 for both, which puts new rows before it.
    const bool mayFollowLast =
        MakesLines(plan, axis) && !(axis == Axis::Row && grid.Settings().showAddRow);
    const int last = grid.LineCount(axis) - (mayFollowLast ? 0 : 1);
    plan.target[axis] = std::max(grid.FixedCount(axis), std::min(plan.target[axis], last));
  }
  // Moves the target to the start of its group. The group may begin in the fixed lines, hence the
  // second limit below.
  const CellPos anchor = GroupOf(grid, plan.target).first;
  for (const Axis axis : kAxes) {
    // Whole rows start at the first pasted column, whichever column was hit, and whole columns
    // likewise at the first pasted row.
    plan.target[axis] = plan.whole[Across(axis)] ? grid.FirstPastedLine(axis)
                                                 : std::max(anchor[axis], grid.FixedCount(axis));
  }
}

}  // namespace

CellRange DropPlan::BlockWithin(const CQVGrid& grid) const {
  // The last line counts itself: three rows from row 4 end at 6. The sum is done in 64 bits
  // because target and size together may exceed an int.
  const CellPos last{SaturateToInt(std::int64_t{target.row} + size.rows - 1),
                     SaturateToInt(std::int64_t{target.column} + size.columns - 1)};
  return WithinSheet({target, last}, grid.Settings().count);
}

std::optional<DropPlan> PlanDrop(CQVGrid& grid, POINT point, DWORD keys, PerAxis<int> size,
                                 bool internal) {
  const CCellContext hit = grid.HitTest(point);
  for (const Axis axis : kAxes) {
    const int count = grid.LineCount(axis);
    // There is no plan when the point is on no cell or when an axis has nothing but fixed lines.
    if (hit.cell[axis] < 0 || hit.cell[axis] >= count || grid.FixedCount(axis) >= count) return {};
  }

  // A drop from elsewhere has nothing to do with the selection, its style or where it was held.
  DropPlan plan{.target = hit.cell, .size = size, .whole = {}};
  const int style = internal ? grid.GetDragStyle() : 0;
  if (internal) plan.whole = grid.GetSelection().Kind();

  const bool alwaysInserts = (style & kDragAlwaysInsert) != 0;
  // Shift inserts whatever the style; without it both style flags are needed.
  if ((keys & MK_SHIFT) || (alwaysInserts && (style & kDragInsert))) {
    plan.action = Action::Insert;
    AimBetweenCells(grid, hit, point, plan);
  } else if (internal) {
    for (const Axis axis : kAxes) {
      // Keeps the part that was grabbed under the pointer: held at its third row and dropped on
      // row 8, the block starts at row 6. A negative result is brought back by KeepOnDataCells.
      plan.target[axis] = SaturateToInt(std::int64_t{hit.cell[axis]} - grid.DragOffset()[axis]);
    }
  }
  // Whole lines are moved as lines rather than inserted as cells.
  if (plan.whole != WholeLines{} && (plan.action == Action::Insert || alwaysInserts)) {
    plan.action = Action::Rearrange;
    plan.axis = plan.whole.rows ? Axis::Row : Axis::Column;
  }
  // Has to follow the choice of action and axis, which decide whether the target may lie after the
  // last line.
  KeepOnDataCells(grid, plan);

  const bool onAddRow = IsAddRow(grid, hit.cell.row) && !grid.Settings().pasteOnDrop;
  // Unless pasteOnDrop is set, a hit on the add row appends. An overlay also appends when its
  // target ends up there after the limits.
  if (onAddRow || (plan.action == Action::Overlay && IsAddRow(grid, plan.target.row))) {
    plan.action = Action::Append;
    plan.axis = Axis::Row;
    plan.target = {grid.LineCount(Axis::Row) - 1, grid.FixedCount(Axis::Column)};
  }
  return plan;
}

RECT CalcFeedbackRect(const CQVGrid& grid, const DropPlan& plan) {
  const CellRange block = plan.BlockWithin(grid);
  PerAxis<PixelSpan> pixels;
  for (const Axis axis : kAxes) {
    const AxisLayout& layout = grid.Layout(axis);
    if (MakesLines(plan, axis) && plan.action != Action::Append) {
      // An insertion shows as a line of no thickness, at the end of the lines before the target or
      // at the start of the area when none of those show.
      const PixelSpan before = layout.UndockedPixels(0, plan.target[axis] - 1);
      const int edge = before.IsEmpty() ? layout.Area().begin : before.end;
      pixels[axis] = {edge, edge};
    } else if (plan.whole[Across(axis)]) {
      // Whole rows are marked across the full width, whole columns down the full height.
      pixels[axis] = layout.Area();
    } else {
      pixels[axis] = layout.UndockedPixels(block.first[axis], block.last[axis]);
      pixels[axis].end = std::min(pixels[axis].end, layout.Area().end);
    }
  }
  return RectOn(Axis::Row, pixels.rows, pixels.columns);
}

bool HitsProtectedCell(const CQVGrid& grid, const DropPlan& plan) {
  const CellRange block = plan.BlockWithin(grid);
  if (plan.action == Action::Insert) {
    // New lines are protected only where they cross a protected one.
    const Axis across = Across(plan.axis);
    // Rows inserted over columns 2 to 4 are checked against those three columns.
    for (int line = block.first[across]; line <= block.last[across]; ++line) {
      if (grid.IsLineProtected(across, line)) return true;
    }
  }
  // Appending and rearranging are not held back by protection here.
  if (plan.action != Action::Overlay) return false;
  for (int row = block.first.row; row <= block.last.row; ++row) {
    for (int column = block.first.column; column <= block.last.column; ++column) {
      if (grid.IsCellProtected(row, column)) return true;
    }
  }
  return false;
}

bool OverhangsSheet(const CQVGrid& grid, const DropPlan& plan) {
  // Rearranging moves lines that the sheet already has.
  if (plan.action == Action::Rearrange) return false;
  return std::ranges::any_of(kAxes, [&](Axis axis) {
    // What runs into the add row from above becomes no record.
    const bool endsInAddRow = axis == Axis::Row && grid.Settings().showAddRow;
    // With ten rows, the last an add row, a target of 7 leaves room for two, so a block of three
    // overhangs.
    const int room = grid.LineCount(axis) - plan.target[axis] - (endsInAddRow ? 1 : 0);
    return !MakesLines(plan, axis) && plan.size[axis] > room;
  });
}

}  // namespace qv
