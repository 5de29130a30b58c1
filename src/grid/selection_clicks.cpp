/*
 * Turns a click into a new selection and current cell, by routes that depend on the selection
 * mode. Cell clicks hand a finished rectangle to the grid's SetSelectionRect, while list clicks
 * edit the selection and current position directly through references into the grid. List ranges
 * reach out from listAnchorRow, which plain and toggling clicks set to the clicked row. Save
 * separates the rows that a following drag must keep from those it may take back.
 */
#include <algorithm>

#include "grid/grid.h"
#include "grid/merged_cells.h"
#include "grid/selection_gestures.h"

namespace qv {
namespace {

// The first line from `line` on that is not hidden; `line` itself when there is none.
int UnhiddenFrom(const CQVGrid& grid, Axis axis, int line) {
  const int shown = grid.Lines(axis).NextVisible(line, 1);
  return shown < grid.LineCount(axis) ? shown : line;
}

}  // namespace

SelectionGestures::SelectionGestures(CQVGrid& grid)
    : grid_(grid), selection_(grid.selection_), current_(grid.current_) {}

void SelectionGestures::Click(CellPos cell, UINT keys, PerAxis<ScrollOption> scroll) {
  if (HasMode(kSelectListBox)) {
    ClickList(cell, keys, scroll.rows);
    return;
  }
  if (selection_.IsEmpty()) selection_.Append(Selection::kPlaceholder, {});
  if (HasMode(kSelectMultiple | kSelectExtended)) {
    SelectCellExtended(cell, keys, scroll);
  } else {
    SelectCellSingle(cell, scroll);
  }
}

void SelectionGestures::SelectCellSingle(CellPos cell, PerAxis<ScrollOption> scroll) {
  // A click inside the selection changes nothing, not even the current cell. The test uses the
  // cell as clicked, before Approach may replace it.
  if (selection_.Contains(cell)) return;
  cell = Approach(cell);
  for (const Axis axis : kAxes) {
    // A click on a header selects the first data cell shown on that row or column, as this mode
    // has no whole lines.
    if (IsHeader(axis, cell[axis])) cell[axis] = FirstDataLineShown(axis);
  }
  grid_.SetSelectionRect(CellRange::Of(cell), cell, 0, false);
  Redraw();
  for (const Axis axis : kAxes) BringIntoView(axis, cell[axis], scroll[axis]);
}

void SelectionGestures::SelectCellExtended(CellPos cell, UINT keys, PerAxis<ScrollOption> scroll) {
  // Ctrl together with Shift counts as no key.
  const UINT modifier = keys & (MK_SHIFT | MK_CONTROL);
  if (modifier == MK_CONTROL && selection_.Contains(cell)) return;
  const CellPos clicked = Approach(cell);

  cell = clicked;
  // The rectangle starts at 0 at the least, even where the cell has a negative index.
  CellRange range = CellRange::Of({std::max(cell.row, 0), std::max(cell.column, 0)});
  if (IsHeader(Axis::Row, cell.row) && IsHeader(Axis::Column, cell.column)) {
    // Ending at kDockedIndex, and not at the present last line, keeps the rectangle independent of
    // the line count.
    range = {{0, 0}, {kDockedIndex, kDockedIndex}};
    cell = {FirstDataLineShown(Axis::Row),
            UnhiddenFrom(grid_, Axis::Column, grid_.FirstShown(Axis::Column))};
  } else {
    for (const Axis axis : kAxes) {
      const Axis across = Across(axis);
      // Here `axis` is the direction of the selected lines and `across` the one in which the
      // header was hit. With one header column, a click on row 5, column 0 gives row 5 from column
      // 0 to kDockedIndex, and the current cell goes to the first data column shown.
      if (!IsHeader(across, clicked[across])) continue;
      WidenLines(axis, range.first[across], range);
      range.last[across] = kDockedIndex;
      cell[across] = FirstDataLineShown(across);
    }
  }

  // The block is stretched to the current cell, which stays current: from (5,4), Shift+click on
  // (2,6) gives rows 2 to 5 and columns 4 to 6. If the current position is still the default one,
  // Shift acts as a plain click.
  if (modifier == MK_SHIFT && current_.position != CellPos{}) {
    for (const Axis axis : kAxes) {
      const int from = current_.position[axis];
      if (from == kNoIndex) continue;
      range.first[axis] = std::min(range.first[axis], from);
      range.last[axis] = std::max(range.last[axis], from);
    }
    grid_.SetSelectionRect(range, current_.position, 0, true);
    return;
  }

  // A host walking the blocks from the first must meet only real ones, so a Ctrl+click on an
  // empty selection replaces its placeholder.
  if (modifier != MK_CONTROL || selection_.FirstInUse() == Selection::kPlaceholder) {
    selection_.Clear();
  }
  // The count as index appends the block, behind the others after Ctrl and as the sole one after
  // the Clear above.
  grid_.SetSelectionRect(range, cell, selection_.Count(), false);
  Redraw();
  for (const Axis axis : kAxes) BringIntoView(axis, cell[axis], scroll[axis]);
}

void SelectionGestures::ClickList(CellPos cell, UINT keys, ScrollOption scroll) {
  // Taken before the list changes: when Ctrl+click reduces two selected rows to one, the column
  // must still stay unset.
  const bool hadSeveral = selection_.Count() > 1;
  const bool single = !HasMode(kSelectMultiple | kSelectExtended);
  // Single mode accepts any row from 0 on, header rows included; the other modes need a row below
  // the headers.
  const bool selectable = single ? cell.row >= 0 : !IsHeader(Axis::Row, cell.row);
  if (selectable) cell = Approach(cell);
  // ToggleRow and SelectRowRange set just the row, so the column is cleared here and restored at
  // the end if a current cell is due.
  current_.position.column = kNoIndex;

  if (selectable && single) {
    SelectListRowSingle(cell.row, scroll);
  } else if (selectable && HasMode(kSelectExtended)) {
    SelectListRowExtended(cell.row, keys, scroll);
  } else if (selectable) {
    ToggleRow(cell.row);
    BringIntoView(Axis::Row, cell.row, scroll);
  }

  // Only a lone selected row has a current cell.
  if (!IsHeader(Axis::Column, cell.column) &&
      (single || (!hadSeveral && selection_.Count() == 1))) {
    current_.position.column = cell.column;
  }
  grid_.RedrawSelection();
}

void SelectionGestures::SelectListRowSingle(int row, ScrollOption scroll) {
  selection_.Clear();
  SelectMissingRows(row, row);
  current_.position = {row, kNoIndex};
  BringIntoView(Axis::Row, row, scroll);
}

void SelectionGestures::SelectListRowExtended(int row, UINT keys, ScrollOption scroll) {
  switch (keys & (MK_SHIFT | MK_CONTROL)) {
    case MK_SHIFT | MK_CONTROL: {
      const int anchor = ListAnchorFor(row);
      const int from = current_.position.row == kNoIndex ? anchor : current_.position.row;
      // Replaces the stretch between current row and anchor. With anchor 3 and current row 6, a
      // click on row 4 drops the rectangles touching rows 3 to 6 and then selects 3 and 4; rows
      // elsewhere are saved and survive a following drag.
      selection_.RemoveRows(LineRun::Between(from, anchor));
      selection_.Save();
      SelectRowRange(row);
      break;
    }
    case MK_CONTROL:
      // Saving comes before the toggle, so that a row added by it still counts as part of the
      // coming drag.
      selection_.Save();
      ToggleRow(row);
      break;
    case MK_SHIFT:
      selection_.Clear();
      SelectRowRange(row);
      break;
    default:
      // A row that was already selected is not scrolled to. Crosses is evaluated before the call
      // clears the selection.
      SelectListRowSingle(row, selection_.Crosses(Axis::Row, row) ? ScrollOption::Never : scroll);
      current_.listAnchorRow = row;
  }
}

void SelectionGestures::ToggleRow(int row) {
  if (selection_.Crosses(Axis::Row, row)) {
    selection_.RemoveRows({row, row});
  } else {
    SelectMissingRows(row, row);
  }
  // The row becomes current row and anchor even when the click has just deselected it.
  current_.position.row = row;
  current_.listAnchorRow = row;
}

// Rows are added from the anchor outwards, and the current row returns to the anchor, not to the
// clicked row: anchor 2 and row 5 append 2, 3, 4, 5 and leave row 2 current.
void SelectionGestures::SelectRowRange(int row) {
  const int anchor = ListAnchorFor(row);
  SelectMissingRows(anchor, row);
  current_.position.row = anchor;
  current_.listAnchorRow = anchor;
}

bool SelectionGestures::HasMode(int bits) const {
  return (grid_.Settings().selectionMode & bits) != 0;
}

bool SelectionGestures::IsHeader(Axis axis, int line) const {
  return line < grid_.FixedCount(axis);
}

int SelectionGestures::FirstDataLineShown(Axis axis) const {
  // With locked lines the first one follows the headers directly; without them the scroll position
  // decides.
  const int first = grid_.LockedCount(axis) > 0 ? grid_.FixedCount(axis) : grid_.FirstShown(axis);
  return UnhiddenFrom(grid_, axis, first);
}

int SelectionGestures::ListAnchorFor(int row) const {
  // The indexes between the sheet's last row and the docked rows are no rows at all.
  const auto isOnSheet = [this](int line) {
    return !IsHeader(Axis::Row, line) && line < grid_.LineCount(Axis::Row);
  };
  const int anchor = current_.listAnchorRow;
  const bool bothDocked = grid_.IsDocked(Axis::Row, anchor) && grid_.IsDocked(Axis::Row, row);
  // An anchor among the docked rows cannot reach a sheet row, nor the reverse; the range then
  // starts at `row` itself.
  return bothDocked || (isOnSheet(anchor) && isOnSheet(row)) ? anchor : row;
}

void SelectionGestures::SelectMissingRows(int from, int to) {
  selection_.AppendMissingRows(from, to, grid_.LineCount(Axis::Column) - 1);
}

CellPos SelectionGestures::Approach(CellPos cell) {
  // The range is a throwaway; the call is made for what it does to `cell`, which it takes by
  // reference.
  CellRange range = CellRange::Of(cell);
  grid_.AdjustSelectionForMergedCells(cell, range, {});
  return cell;
}

// Measures a strip one line wide on `across` and takes back just the edges along `axis`, so a cell
// merged over rows 4 to 6 there widens row 5 to 4..6.
void SelectionGestures::WidenLines(Axis axis, int across, CellRange& range) const {
  const CellRange widened = WidenOverMergedCells(
      grid_,
      {CellPos::On(axis, range.first[axis], across), CellPos::On(axis, range.last[axis], across)});
  range.first[axis] = widened.first[axis];
  range.last[axis] = widened.last[axis];
}

void SelectionGestures::BringIntoView(Axis axis, int line, ScrollOption option) {
  // Docked lines do not scroll, so not even Always applies to them.
  if (option == ScrollOption::Never || grid_.IsDocked(axis, line)) return;
  if (option == ScrollOption::Always || !grid_.IsLineVisible(axis, line)) {
    grid_.Scroll(axis, SB_THUMBPOSITION, line);
  }
}

void SelectionGestures::Redraw() {
  grid_.RedrawSelection();
  grid_.RedrawCurrentCell();
}

}  // namespace qv
