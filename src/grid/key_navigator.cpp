#include "grid/key_navigator.h"

#include <algorithm>
#include <cstdint>

#include "grid/grid.h"

namespace qv {
namespace {

// Masks of TabControlStyle. They share a bit, so every style that wants Tab wraps and leaves.
constexpr int kWantTab = 1;
constexpr int kTabWrap = 3;
constexpr int kTabOut = 5;

// A protected column can run through two billion rows: the search for a free cell gives up here.
constexpr int kMaxCellsPassedOver = 1 << 20;

// The last data line when `step` is 1, the first when it is -1.
int OuterLine(const CQVGrid& grid, Axis axis, int step) {
  return step > 0 ? grid.LineCount(axis) - 1 : grid.FixedCount(axis);
}

// The docked lines follow the last line of the body, at the end of the index range.
int FirstDockedLine(const CQVGrid& grid, Axis axis) {
  return kDockedIndex - grid.DockedCount(axis) + 1;
}

// The last line that the keys reach going forwards: the last docked one, when there are any.
int LastLine(const CQVGrid& grid, Axis axis) {
  return grid.DockedCount(axis) > 0 ? kDockedIndex : grid.LineCount(axis) - 1;
}

// The nearest data line beyond `line` that is not hidden. Past the body the keys walk on into the
// docked lines, and back out of them into the body.
std::optional<int> NextLine(const CQVGrid& grid, Axis axis, int line, int step) {
  const int first = grid.FixedCount(axis);
  const int last = grid.LineCount(axis) - 1;
  if (grid.IsDocked(axis, line) && grid.IsDocked(axis, line + step)) return line + step;
  const auto docked = [&]() -> std::optional<int> {
    if (step < 0 || grid.DockedCount(axis) == 0 || grid.IsDocked(axis, line)) return std::nullopt;
    return FirstDockedLine(grid, axis);
  };
  if (step > 0 ? line >= last : line <= first) return docked();
  if (last < first) return docked();
  const int next = grid.Lines(axis).NextVisible(std::clamp(line + step, first, last), step);
  if (next < first || next > last) return docked();
  return next;
}

// The first data line that is not hidden, for someone who arrives moving by `step`: going
// backwards, the last docked line.
std::optional<int> EntryLine(const CQVGrid& grid, Axis axis, int step) {
  if (step < 0 && grid.DockedCount(axis) > 0) return kDockedIndex;
  return NextLine(grid, axis, OuterLine(grid, axis, -step) - step, step);
}

// Where a jump to `line` ends. Typing would go unseen into a hidden line, so that gives way to the
// next one in the direction of the jump, or else to the one before.
int LandingLine(const CQVGrid& grid, Axis axis, int line, int step) {
  if (!grid.Lines(axis).IsHidden(line)) return line;
  if (const auto beyond = NextLine(grid, axis, line, step)) return *beyond;
  return NextLine(grid, axis, line, -step).value_or(line);
}

// The line from which a step leaves the cell, and with it the cell's merged block.
int ExitLine(const CQVGrid& grid, CellPos cell, Axis axis, int step) {
  const auto group = grid.GetCellGroup(cell.row, cell.column);
  if (!group || !group->Contains(cell)) return cell[axis];
  return step > 0 ? group->last[axis] : group->first[axis];
}

CellPos AnchorOf(const CQVGrid& grid, CellPos cell) {
  const auto group = grid.GetCellGroup(cell.row, cell.column);
  return group ? group->first : cell;
}

KeyMove MoveTo(CellPos target) {
  KeyMove move;
  move.target = target;
  return move;
}

}  // namespace

KeyNavigator::KeyNavigator(const CQVGrid& grid, UINT key, int heldKeys)
    : grid_(grid),
      key_(key),
      shift_((heldKeys & kShiftHeld) != 0),
      ctrl_((heldKeys & kCtrlHeld) != 0) {}

std::optional<KeyMove> KeyNavigator::Move() const {
  const CellPos current = grid_.CurrentCell();
  CellPos from = current;
  for (int passed = 0;; ++passed) {
    std::optional<KeyMove> move = Step(from);
    if (!move || move->leavesGrid) return move;

    const CellPos reached = move->target;
    const CellPos anchor = AnchorOf(grid_, reached);
    // Going back up to the anchor would make Tab go round the block's rows for ever.
    const bool tabbedPast = key_ == VK_TAB && !shift_ && anchor.row < reached.row;
    if (anchor != current && !tabbedPast && !grid_.IsCellProtected(anchor.row, anchor.column)) {
      move->target = anchor;
      return move;
    }
    if (reached == from || passed == kMaxCellsPassedOver) {
      move->target = current;
      move->blocked = anchor != current;
      return move;
    }
    from = reached;
  }
}

std::optional<CellPos> KeyNavigator::FirstUnprotectedCell(const CQVGrid& grid) {
  const auto firstColumn = EntryLine(grid, Axis::Column, 1);
  if (!firstColumn) return std::nullopt;
  int passed = 0;
  for (auto row = EntryLine(grid, Axis::Row, 1); row && passed < kMaxCellsPassedOver;
       row = NextLine(grid, Axis::Row, *row, 1)) {
    for (auto column = firstColumn; column && passed < kMaxCellsPassedOver;
         column = NextLine(grid, Axis::Column, *column, 1), ++passed) {
      if (!grid.IsCellProtected(*row, *column)) return CellPos{*row, *column};
    }
  }
  return std::nullopt;
}

std::optional<KeyMove> KeyNavigator::Step(CellPos from) const {
  std::optional<KeyMove> move = LineStep(from);
  if (!move || move->leavesGrid || shift_) return move;
  // A step keeps the line that it does not cross, which in a merged block can be a hidden one.
  for (const Axis axis : kAxes) {
    const int line = move->target[axis];
    if (line >= grid_.FixedCount(axis) && line < grid_.LineCount(axis)) {
      move->target[axis] = LandingLine(grid_, axis, line, 1);
    }
  }
  return move;
}

std::optional<KeyMove> KeyNavigator::LineStep(CellPos from) const {
  if (key_ == VK_TAB) return Tab(from);
  for (const Axis axis : kAxes) {
    if (grid_.LineCount(axis) <= grid_.FixedCount(axis)) return std::nullopt;
  }
  switch (key_) {
    case VK_RETURN:
    case VK_DOWN:
      return Arrow(from, Axis::Row, 1);
    case VK_UP:
      return Arrow(from, Axis::Row, -1);
    case VK_RIGHT:
      return Arrow(from, Axis::Column, 1);
    case VK_LEFT:
      return Arrow(from, Axis::Column, -1);
    case VK_NEXT:
      return Page(from, 1);
    case VK_PRIOR:
      return Page(from, -1);
    case VK_END:
      return HomeOrEnd(from, 1);
    case VK_HOME:
      return HomeOrEnd(from, -1);
    default:
      return std::nullopt;
  }
}

KeyMove KeyNavigator::Arrow(CellPos from, Axis axis, int step) const {
  KeyMove move = MoveTo(from);
  if (ctrl_) {
    const int line = step > 0 ? LastLine(grid_, axis) : OuterLine(grid_, axis, step);
    move.target[axis] = LandingLine(grid_, axis, line, step);
    return move;
  }
  if (shift_) {
    move = Extend(axis, step);
  } else if (const auto next = NextLine(grid_, axis, ExitLine(grid_, from, axis, step), step)) {
    move.target[axis] = *next;
  } else if (from[axis] == kNoIndex) {
    move.target[axis] = grid_.FixedCount(axis);
  }
  move.push[axis] = step;
  return move;
}

KeyMove KeyNavigator::Extend(Axis axis, int step) const {
  const Selection& selection = grid_.GetSelection();
  const CellPos current = grid_.CurrentCell();
  const bool useLast = (grid_.Settings().selectionMode & (kSelectListBox | kSelectExtended)) != 0;
  CellRange range =
      WithinSheet(useLast ? selection.Last() : selection.FirstInUse(), grid_.Settings().count);
  if (range.IsEmpty()) range = CellRange::Of(current);

  // The edge away from the current cell moves: it shrinks the block first, then grows it. A host
  // may have put the current cell at either end of the index range, one short of overflowing.
  std::int64_t edge = 0;
  if (step > 0) {
    const int moving = range.first[axis] < current[axis] ? range.first[axis] : range.last[axis];
    edge = std::int64_t{moving} + 1;
  } else if (current[axis] < range.last[axis]) {
    edge = std::int64_t{range.last[axis]} - 1;
  } else {
    edge = std::max(std::int64_t{range.first[axis]} - 1,
                    std::int64_t{std::min(range.first[axis], grid_.FrozenCount(axis))});
  }
  const int line = static_cast<int>(
      std::clamp<std::int64_t>(edge, OuterLine(grid_, axis, -1), OuterLine(grid_, axis, 1)));

  const Axis across = Across(axis);
  const bool atStart = current[across] == range.first[across];
  return MoveTo(CellPos::On(axis, line, atStart ? range.last[across] : range.first[across]));
}

KeyMove KeyNavigator::Page(CellPos from, int step) const {
  const Axis axis = ctrl_ ? Axis::Column : Axis::Row;
  const std::int64_t page =
      std::max<std::int64_t>(1, std::int64_t{grid_.VisibleCount(axis)} - grid_.DockedCount(axis) -
                                    grid_.FrozenCount(axis) - 1);
  KeyMove move = MoveTo(from);
  const int last = OuterLine(grid_, axis, 1);
  move.scrollTo[axis] = std::clamp(SaturateToInt(grid_.FirstShown(axis) + step * page),
                                   OuterLine(grid_, axis, -1), last);
  move.target[axis] = LandingLine(grid_, axis, *move.scrollTo[axis], step);
  // Once the end of the body is on screen the view goes no further: the keys go on to the body's
  // last line, and from there to the last docked one.
  if (step > 0 && grid_.IsLineVisible(axis, last)) {
    const bool atEnd = from[axis] >= last || grid_.IsDocked(axis, from[axis]);
    move.target[axis] = LandingLine(grid_, axis, atEnd ? LastLine(grid_, axis) : last, -1);
  }
  return move;
}

KeyMove KeyNavigator::HomeOrEnd(CellPos from, int step) const {
  KeyMove move = MoveTo(from);
  for (const Axis axis : kAxes) {
    if (axis == Axis::Row && !ctrl_) continue;
    move.scrollTo[axis] = OuterLine(grid_, axis, step);
    const int line = step > 0 ? LastLine(grid_, axis) : *move.scrollTo[axis];
    move.target[axis] = LandingLine(grid_, axis, line, step);
  }
  return move;
}

std::optional<KeyMove> KeyNavigator::Tab(CellPos from) const {
  const int style = grid_.Settings().tabControlStyle;
  const int step = shift_ ? -1 : 1;
  KeyMove move = MoveTo(from);
  if (style == 0) {
    move.leavesGrid = true;
    return move;
  }
  if (shift_ && (style & kWantTab) == 0) return std::nullopt;

  const int exit = ExitLine(grid_, from, Axis::Column, step);
  if (const auto column = NextLine(grid_, Axis::Column, exit, step)) {
    move.target.column = *column;
    return move;
  }

  const bool wraps = (style & kTabWrap) != 0;
  auto row = wraps ? NextLine(grid_, Axis::Row, from.row, step) : std::nullopt;
  if (!row && (style & kTabOut) != 0) {
    move.leavesGrid = true;
    return move;
  }
  if (!row && wraps) row = EntryLine(grid_, Axis::Row, step);
  const auto column = EntryLine(grid_, Axis::Column, step);
  if (row && column) move.target = {*row, *column};
  return move;
}

}  // namespace qv
