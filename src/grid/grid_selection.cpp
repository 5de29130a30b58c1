// The selection rectangles: storing them, testing them and keeping them with the sheet.
#include <algorithm>

#include "grid/grid.h"
#include "grid/merged_cells.h"

namespace qv {
namespace {

// Where a line is after `delta` lines were inserted at or deleted from `first`.
int ShiftedLine(int line, int first, int delta, int limit) {
  if (line < first || line >= limit) return line;
  const std::int64_t moved = std::int64_t{line} + delta;
  return moved < first ? kNoIndex : SaturateToInt(moved);
}

}  // namespace

void CQVGrid::SetSelectionRect(CellRange range, CellPos current, int index, bool reset) {
  const bool exclusive = reset && index == 0;
  if (selection_.HasIndex(index) && selection_.At(index) == range && current == CurrentCell() &&
      (!exclusive || selection_.Count() == 1)) {
    return;
  }

  WholeLines kind;
  for (const Axis axis : kAxes) {
    if (range.last[axis] == kWholeLine) range.first[axis] = 0;
    // A rectangle that starts in the header rows stands for whole columns, and the reverse.
    kind[Across(axis)] = range.first[axis] < FixedCount(axis);
  }
  AdjustSelectionForMergedCells(current, range, kind);

  if (exclusive) selection_.Clear();
  selection_.Put(index, range, kind);
  current_.position = current;
  InvalidateEditIndicator(current.row);
  if (reset) {
    RedrawSelection();
    RedrawCurrentCell();
  }
}

std::optional<CellRange> CQVGrid::GetSelectionRect(int index) const {
  if (!selection_.HasIndex(index)) return std::nullopt;
  return selection_.At(index);
}

bool CQVGrid::IsCellSelected(int row, int column, int sheet) const {
  const CellPos cell{row, column};
  if (IsCurrentSheet(sheet)) return selection_.Contains(cell);
  const CQVGridSettings* record = SheetSettings(sheet);
  return record && std::ranges::any_of(record->selection, [cell](const CellRange& range) {
           return range.Contains(cell);
         });
}

bool CQVGrid::IsLineSelected(Axis axis, int line, int sheet) const {
  if (IsCurrentSheet(sheet)) return selection_.Crosses(axis, line);
  const CQVGridSettings* record = SheetSettings(sheet);
  return record && std::ranges::any_of(record->selection, [&](const CellRange& range) {
           return range.Contains(axis, line);
         });
}

void CQVGrid::SelectLines(Axis axis, LineRun lines, int index, bool redraw, bool setCurrent) {
  if (lines.last < lines.first) return;
  WholeLines kind;
  kind[axis] = true;
  CellPos next = CellPos::On(axis, lines.last, kNoIndex);
  CellRange probe = CellRange::Of(next);
  AdjustSelectionForMergedCells(next, probe, kind);
  // A new record that was refused keeps the current cell, and no line is selected around it that
  // a deletion would take.
  if (next[Across(axis)] != kNoIndex) {
    SetSelectionRect(CellRange::Of(next), next, 0, true);
    return;
  }
  if (next[axis] != lines.last) lines = {next[axis], next[axis]};

  if (index == 0) selection_.Clear();
  const int lastAcross = LineCount(Across(axis)) - 1;
  if (axis == Axis::Row && (settings_.selectionMode & kSelectListBox) != 0) {
    selection_.AppendMissingRows(lines.first, lines.last, lastAcross);
    if (setCurrent) current_.position.row = current_.listAnchorRow = lines.last;
    if (!redraw && index != 0) return;
  } else {
    for (std::int64_t next64 = lines.first; next64 <= lines.last; ++next64) {
      const int line = static_cast<int>(next64);
      const CellRange range{CellPos::On(axis, line, 0), CellPos::On(axis, line, lastAcross)};
      index = selection_.Put(index, range, kind) + 1;
    }
    current_.position = CellPos::On(axis, lines.last, kNoIndex);
  }
  RedrawSelection();
  RedrawCurrentCell();
}

void CQVGrid::DeselectRow(int row, bool setCurrentRow) {
  if (setCurrentRow) current_.position.row = row;
  selection_.RemoveContaining({row, FrozenCount(Axis::Column) > 0 ? 0 : FirstShown(Axis::Column)});
  RedrawSelection();
}

void CQVGrid::AdjustSelectionForMergedCells(CellPos& next, CellRange& range, WholeLines kind) {
  if (kind == WholeLines{}) range = WidenOverMergedCells(*this, range);
  // A selection of everything keeps its open ends.
  for (const Axis axis : kAxes) {
    if (kind[Across(axis)] && !kind[axis]) {
      range.last[axis] = std::min(range.last[axis], LineCount(axis) - 1);
    }
  }
  InvalidateEditIndicator(CurrentRow());
  CommitAddRowBeforeMove(next.row, next.column);
}

void CQVGrid::ShiftSelection(Axis axis, int first, int delta) {
  const int limit = kDockedIndex - DockedCount(axis);
  selection_.Shift(axis, first, delta, limit);
  if (axis == Axis::Row) {
    current_.listAnchorRow = ShiftedLine(current_.listAnchorRow, first, delta, limit);
  }
  int& line = current_.position[axis];
  if (line == kNoIndex) return;
  line = ShiftedLine(line, first, delta, limit);
  if (line == kNoIndex) current_.position = {};
}

void CQVGrid::SaveSelection(CQVGridSettings& record) const {
  record.currentCell = current_.position;
  record.selection = selection_.Rects();
}

void CQVGrid::RestoreSelection(const CQVGridSettings& record) {
  if (current_.position != record.currentCell) current_.listAnchorRow = record.currentCell.row;
  current_.position = record.currentCell;
  selection_.Assign(record.selection);
}

void CQVGrid::InvalidateSelection() {
  if (!Hwnd()) return;
  for (int index = 0; index < selection_.Count(); ++index) {
    const RECT rect = GetSelectionExtent(selection_.At(index));
    if (!IsRectEmpty(&rect)) InvalidateRect(Hwnd(), &rect, FALSE);
  }
  InvalidateCell(CurrentRow(), CurrentColumn());
}

void CQVGrid::InvalidateEditIndicator(int row) {
  if (settings_.showEditIndicators && FixedCount(Axis::Column) > 0) InvalidateCell(row, 0);
}

}  // namespace qv
