/*
 * Turns mouse moves with the button down into selection changes and automatic scrolling.
 * DragSelect first resolves the pointer to a cell and scroll codes, then picks a handler by mode.
 * Block drags rewrite the last rectangle from the anchor in the grid's mouse state, and extended
 * list drags add and remove rows around the list anchor. AutoScrollStep keeps a timer running
 * while a scroll code is set and stops it when there is none.
 */
#include <algorithm>

#include "grid/axis_geometry.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "grid/selection_gestures.h"

namespace qv {
namespace {

// Windows raises so short an interval to its own minimum of 10 ms.
constexpr UINT kAutoScrollIntervalMs = 1;

}  // namespace

void SelectionGestures::DragSelect(UINT keys, POINT point) {
  const DragTarget target = GetAutoScrollDirection(point);
  if (!HasMode(kSelectListBox)) {
    if (HasMode(kSelectMultiple | kSelectExtended)) {
      DragBlock(keys, target);
    } else {
      DragSingle(target);
    }
    return;
  }
  // Leaves before any AutoScrollStep, so the scroll timer stays as it is. Past this point, a list
  // with kSelectMultiple alone does not react to drags.
  if (target.cell.row == kNoIndex || grid_.IsDocked(Axis::Row, target.cell.row)) return;
  if (HasMode(kSelectExtended)) {
    DragListExtended(target);
  } else if (!HasMode(kSelectMultiple)) {
    DragListSingle(target);
  }
}

// Scrolls without touching the selection, and not at all while the pointer is over a docked line
// on either axis.
void SelectionGestures::DragSingle(const DragTarget& target) {
  for (const Axis axis : kAxes) {
    if (grid_.IsDocked(axis, target.cell[axis])) return;
  }
  AutoScrollStep(target);
}

void SelectionGestures::DragListSingle(const DragTarget& target) {
  AutoScrollStep(target);
  // The row test comes first, so that moving within the current row does not end an edit.
  if (target.cell.row == current_.position.row || !LeaveRowForDrag()) return;
  // Never, because AutoScrollStep has already dealt with scrolling.
  SelectListRowSingle(Approach(target.cell).row, ScrollOption::Never);
  Redraw();
  if (grid_.Hwnd()) UpdateWindow(grid_.Hwnd());
}

void SelectionGestures::DragListExtended(const DragTarget& target) {
  AutoScrollStep(target);
  const bool moves = target.cell.row != current_.position.row;
  if (moves && !LeaveRowForDrag()) return;
  const int row = moves ? Approach(target.cell).row : target.cell.row;
  const int anchor = ListAnchorFor(row);
  // Lets the drag shrink: with anchor 3, going back from row 7 to row 5 removes rows 6 and 7
  // unless they were saved before the drag.
  selection_.RemoveUnsavedOutside(LineRun::Between(anchor, row));
  if (moves) {
    current_.position = {row, kNoIndex};
    SelectMissingRows(anchor, row);
  }
  Redraw();
}

bool SelectionGestures::LeaveRowForDrag() {
  // The edit must end before the check, since its outcome decides whether the cell is invalid; an
  // invalid one holds the drag in its row.
  if (const auto edited = grid_.GetActiveEditCell()) edited->EndEdit();
  return !grid_.IsCellInvalid();
}

void SelectionGestures::DragBlock(UINT keys, const DragTarget& target) {
  const WholeLines kind = selection_.Kind();
  if (selection_.IsEmpty() || (kind.rows && kind.columns)) return;

  CellRange range = selection_.Last();
  bool startsDocked = false;
  for (const Axis axis : kAxes) {
    // For whole rows the column under the pointer does not matter, and for whole columns the row.
    if (kind[Across(axis)]) continue;
    // A block stays on its side of the docked lines.
    const bool docked = grid_.IsDocked(axis, range.first[axis]);
    if (target.cell[axis] == kNoIndex || docked != grid_.IsDocked(axis, target.cell[axis])) return;
    startsDocked = startsDocked || docked;
  }
  if (!startsDocked) AutoScrollStep(target);

  for (const Axis axis : kAxes) {
    if (kind[Across(axis)]) {
      range.first[axis] = 0;
      continue;
    }
    // A reference into the grid's mouse state: with Shift the anchor moves to the current cell and
    // stays there for later moves.
    int& anchor = grid_.mouse_.anchor[axis];
    if ((keys & MK_SHIFT) != 0 && current_.position[axis] != kNoIndex) {
      anchor = current_.position[axis];
    }
    const LineRun lines = DraggedLines(axis, anchor, target.cell[axis]);
    range.first[axis] = lines.first;
    range.last[axis] = lines.last;
    if (kind[axis]) WidenLines(axis, 0, range);
  }

  CellPos current = current_.position;
  grid_.AdjustSelectionForMergedCells(current, range, kind);
  current_.position = current;
  // Overwrites the block being dragged, so earlier blocks stay.
  selection_.Put(selection_.Count() - 1, range, kind);
  grid_.RedrawSelection();
}

LineRun SelectionGestures::DraggedLines(Axis axis, int anchor, int line) const {
  // Reaching the locked lines must not sweep up everything that is scrolled out behind them.
  const int frozen = grid_.FrozenCount(axis);
  const int firstShown = grid_.FirstShown(axis);
  if (line < frozen && anchor >= frozen && firstShown > frozen) line = firstShown;
  return LineRun::Between(anchor, line);
}

SelectionGestures::DragTarget SelectionGestures::GetAutoScrollDirection(POINT point) const {
  DragTarget target{grid_.HitTest(point).cell, {}};
  for (const Axis axis : kAxes) {
    const AxisLayout& layout = grid_.Layout(axis);
    const int pixel = Along(axis, point);
    int& line = target.cell[axis];
    // Outside the cells the hit test may give no line, so each axis is looked up by its own pixel;
    // beyond the end of the area the last line stands in.
    if (line == kNoIndex) line = layout.LineAt(pixel);
    if (line == kNoIndex && pixel >= layout.Area().end) line = layout.LastLine();

    // Whole rows have no columns to reach for, and whole columns no rows.
    if (selection_.IsWhole(Across(axis))) continue;
    if (pixel < layout.FixedEdge()) {
      target.scroll[axis] = SB_LINEUP;
      line = FirstDataLineShown(axis);
    } else if (pixel >= layout.Window().end) {
      target.scroll[axis] = SB_LINEDOWN;
    }
  }
  return target;
}

void SelectionGestures::AutoScrollStep(const DragTarget& target) {
  const HWND window = grid_.Hwnd();
  if (!window) return;
  // The pointer is back inside, so the timer must stop or scrolling would go on.
  if (!target.scroll.rows && !target.scroll.columns) {
    KillTimer(window, kAutoScrollTimer);
    return;
  }
  for (const Axis axis : kAxes) {
    const std::optional<int> code = target.scroll[axis];
    if (!code) continue;
    grid_.OnAutoScroll(axis, *code, kNoIndex);
    // Through the window, so that the host hears of the scroll.
    PostMessage(window, axis == Axis::Row ? WM_VSCROLL : WM_HSCROLL, *code,
                reinterpret_cast<LPARAM>(grid_.GetScrollBarCtrl(axis)));
  }
  // Setting a timer with the same id replaces the running one, so repeated moves do not pile up
  // timers.
  SetTimer(window, kAutoScrollTimer, kAutoScrollIntervalMs, nullptr);
}

}  // namespace qv
