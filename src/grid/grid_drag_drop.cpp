// What dragging the selection may do, and moving or copying whole rows and columns by it.
#include <algorithm>

#include "grid/drop_plan.h"
#include "grid/grid.h"

namespace qv {
namespace {

// A column stays under its merged heading, and a whole heading is dropped in the top row.
bool RespectsHeadings(const CQVGrid& grid, POINT point) {
  const AxisLayout& columns = grid.Layout(Axis::Column);
  for (const CellRange& range : grid.GetSelection().Rects()) {
    // Starts one above the lowest header row: with 3 header rows, rows 1 and 0 are checked.
    for (int row = grid.FixedCount(Axis::Row) - 2; row >= 0; --row) {
      const auto group = grid.GetCellGroup(row, range.first.column);
      if (!group) continue;
      // A range that spans exactly the heading's columns carries the heading along and needs the
      // pointer in row 0. A narrower one needs the pointer over a column of the same heading.
      if (group->first.column == range.first.column && group->last.column == range.last.column) {
        if (point.y >= grid.Lines(Axis::Row).Pixels(0)) return false;
      } else if (!group->Contains(Axis::Column, columns.LineAt(point.x))) {
        return false;
      }
    }
  }
  return true;
}

// The selected lines, rectangle by rectangle from the first on, each line once. Headers and the add
// row stay where they are.
std::vector<LineRun> DraggedRuns(const CQVGrid& grid, Axis axis) {
  const std::vector<LineRun> whole = grid.GetSelection().WholeRuns(axis);
  std::vector<CellRange> ranges = grid.GetSelection().Rects();
  std::ranges::stable_sort(ranges, {}, [&](const CellRange& range) { return range.first[axis]; });

  const bool hasAddRow = axis == Axis::Row && grid.Settings().showAddRow;
  // With 10 rows and an add row, the last row that can be dragged is 8.
  const int last = grid.LineCount(axis) - (hasAddRow ? 2 : 1);
  int next = grid.FixedCount(axis);
  std::vector<LineRun> runs;
  for (const CellRange& range : ranges) {
    // Starting no earlier than `next` keeps out headers and lines already taken: 3-6 and 5-8
    // become 3-6 and 7-8.
    const LineRun run{std::max(next, range.first[axis]), std::min(last, range.last[axis])};
    // Finds the first wholly selected run ending at or after this one. Unless it also holds the
    // start, some line here is only partly selected, and the range is skipped.
    const auto around = std::ranges::lower_bound(whole, run.last, {}, &LineRun::last);
    if (run.last < run.first || around == whole.end() || !around->Contains(run.first)) continue;
    runs.push_back(run);
    next = run.last + 1;
  }
  return runs;
}

int Length(LineRun run) { return run.last - run.first + 1; }

// These return where the block begins afterwards, or nothing when a step was refused.
std::optional<int> MoveRuns(CQVGrid& grid, Axis axis, const std::vector<LineRun>& runs,
                            int before) {
  // Lines that are dropped among themselves stay, and the others gather around them.
  for (const LineRun run : runs) {
    if (run.Contains(before)) before = run.first;
  }
  const int sheet = grid.ShownSheet();
  // Lines taken from above `before` move up whatever followed them. For runs 2-3 and 6-7 dropped
  // before 5, the first move makes this 2, the second run goes to 5, and the block begins at 5 - 2
  // = 3.
  int fromAbove = 0;
  int target = before;
  for (const LineRun run : runs) {
    if (run.last < before) {
      if (!grid.MoveLines(axis, run.first - fromAbove, run.last - fromAbove, before, false,
                          sheet)) {
        return std::nullopt;
      }
      fromAbove += Length(run);
    } else {
      // A run that already starts at its target needs no move.
      if (run.first != target && !grid.MoveLines(axis, run.first, run.last, target, false, sheet)) {
        return std::nullopt;
      }
      target += Length(run);
    }
  }
  return before - fromAbove;
}

std::optional<int> CopyRuns(CQVGrid& grid, Axis axis, const std::vector<LineRun>& runs,
                            int before) {
  const int sheet = grid.ShownSheet();
  int copied = 0;
  // Each copy pushes on the lines from `before`, so a run across that place is two.
  const auto copy = [&](LineRun part, bool pushed) {
    if (part.last < part.first) return true;
    const int shift = pushed ? copied : 0;
    const int target = before + std::exchange(copied, copied + Length(part));
    return grid.CopyLines(axis, part.first + shift, part.last + shift, target, false, sheet);
  };
  for (const LineRun run : runs) {
    // A run wholly on one side of `before` leaves the other part empty, which counts as success.
    if (!copy({run.first, std::min(run.last, before - 1)}, false) ||
        !copy({std::max(run.first, before), run.last}, true)) {
      return std::nullopt;
    }
  }
  return before;
}

}  // namespace

// If both axes are selected whole, the first one in kAxes decides.
int CQVGrid::GetDragStyle() const {
  for (const Axis axis : kAxes) {
    if (selection_.IsWhole(axis)) return settings_.lineDragStyle[axis];
  }
  return settings_.rangeDragStyle;
}

// Whole columns may be dropped over the header rows and whole rows over the header columns; other
// selections stay within the scrolling cells.
RECT CQVGrid::GetDropArea() const {
  RECT area = GetGridRect();
  if (!selection_.IsWhole(Axis::Column)) area.top = layout_.rows.FixedEdge();
  if (!selection_.IsWhole(Axis::Row)) area.left = layout_.columns.FixedEdge();
  return area;
}

DWORD CQVGrid::GetDropEffect(DWORD keys, POINT point) const {
  const bool draggingColumns = selection_.Kind() == WholeLines{.columns = true};
  if (!Contains(GetDropArea(), point) || (draggingColumns && !RespectsHeadings(*this, point))) {
    return DROPEFFECT_NONE;
  }
  const int style = GetDragStyle();
  if ((style & (kDragOverlay | kDragInsert)) == 0) return DROPEFFECT_NONE;
  // The Ctrl key makes a copy only where the style permits it, while kDragAlwaysCopy needs no key.
  const bool copies = ((keys & MK_CONTROL) && (style & kDragCopy)) || (style & kDragAlwaysCopy);
  return copies ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

bool CQVGrid::OnDropMove(Axis axis, int before, std::string_view text) {
  const auto alive = KeepAlive();
  // The runs and the sheet are noted before anything moves, since FinishLineDrop needs the lengths
  // as dragged and the sheet the drag began on.
  const std::vector<LineRun> runs = DraggedRuns(*this, axis);
  const int sheet = ShownSheet();
  return FinishLineDrop(axis, runs, MoveRuns(*this, axis, runs, before), text, sheet);
}

bool CQVGrid::OnDropCopy(Axis axis, int before, std::string_view text) {
  const auto alive = KeepAlive();
  const std::vector<LineRun> runs = DraggedRuns(*this, axis);
  const int sheet = ShownSheet();
  return FinishLineDrop(axis, runs, CopyRuns(*this, axis, runs, before), text, sheet);
}

bool CQVGrid::FinishLineDrop(Axis axis, const std::vector<LineRun>& runs, std::optional<int> first,
                             std::string_view text, int sheet) {
  const Axis across = Across(axis);
  const bool dropped = first && !runs.empty();
  // If another sheet is shown by now, its selection and current cell are left alone.
  if (dropped && sheet == ShownSheet()) {
    const CellPos current = CellPos::On(axis, *first, CurrentCell()[across]);
    WholeLines kind;
    kind[axis] = true;
    selection_.Clear();
    // The dropped lines now lie together from *first on, so only the lengths of the old runs
    // count: 2-3 and 6-7 with *first at 3 are selected as 3-4 and 5-6.
    int line = *first;
    for (const LineRun run : runs) {
      const CellPos start = CellPos::On(axis, line, 0);
      line += Length(run);
      selection_.Append({start, CellPos::On(axis, line - 1, LineCount(across) - 1)}, kind);
    }
    PlaceCurrentCell(current);
    if (axis == Axis::Row) current_.listAnchorRow = *first;

    if (settings_.pasteOnDrop) {
      PerAxis<int> size = MeasureTextBlock(text);
      // Longer text is cut to the number of dropped lines, so the paste does not run into the
      // lines after them.
      size[axis] = std::min(size[axis], line - *first);
      const CellPos start = CellPos::On(axis, *first, FirstPastedLine(across));
      PasteTextBlock(text, start.row, start.column, size.rows, size.columns);
    }
  }
  // Done after a refusal too, because earlier runs may already have been moved or copied.
  RecalcGridRect();
  RecalcAndRedraw();
  RedrawSelection();
  RedrawCurrentCell();
  return dropped;
}

}  // namespace qv
