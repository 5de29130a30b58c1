// Cutting a sheet into pages, from the sizes of its lines alone.
#include <algorithm>
#include <utility>

#include "framework/ui/geometry.h"
#include "report/printer_grid.h"

namespace qv {

int CQVGridRpt::NextPrinted(Axis axis, int line) const {
  const LineSizes& sizes = Lines(axis);
  while (line < LineCount(axis) && sizes.Pixels(line) == 0) line = sizes.NextVisible(line + 1, 1);
  return std::min(line, LineCount(axis));
}

std::int64_t CQVGridRpt::FrozenPixels(Axis axis) const {
  return Lines(axis).Offset(std::min(FrozenCount(axis), LineCount(axis)));
}

std::int64_t CQVGridRpt::DockedPixels(Axis axis) const {
  const int docked = DockedCount(axis);
  return docked > 0 ? Lines(axis).Extent(kDockedIndex - docked + 1, kDockedIndex) : 0;
}

int CQVGridRpt::FirstPageMinimumHeight() const {
  const int first = NextPrinted(Axis::Row, FrozenCount(Axis::Row));
  const int row = first < LineCount(Axis::Row) ? Lines(Axis::Row).Pixels(first) : 0;
  return SaturateToInt(FrozenPixels(Axis::Row) + row + DockedPixels(Axis::Row));
}

// The first line is taken whether it fits or not, and is never asked about: every page advances.
CQVGridRpt::Run CQVGridRpt::CutRun(Axis axis, int first, int room) {
  const int count = LineCount(axis);
  const std::int64_t docked = DockedPixels(axis);
  std::int64_t used = FrozenPixels(axis);
  int end = first;
  if (end < count) used += Lines(axis).Pixels(end++);
  for (; end < count; ++end) {
    const bool isBreak = axis == Axis::Row ? IsPageBreakRow(end) : IsPageBreakColumn(end);
    const int size = Lines(axis).Pixels(end);
    if (isBreak || used + size + docked > room) break;
    used += size;
  }
  end = NextPrinted(axis, end);
  if (axis == Axis::Column || end == count) used += docked;
  return {first, end, static_cast<int>(std::clamp<std::int64_t>(used, 0, std::max(room, 0)))};
}

void CQVGridRpt::Paginate(const RECT& bounds, POINT offset, int pageLimit) {
  FollowSource();
  pages_.clear();
  RECT room = Inset(bounds, offset.x, offset.y, 0, 0);
  if (settings_.autoSizeColumns) {
    const ScopedValue rect(pageRect_, room);
    FitColumnsToRect(Inset(room, 0, 0, ClampPixel(DockedPixels(Axis::Column)), 0));
  }
  if (lockedLines_) settings_.locked = *std::exchange(lockedLines_, std::nullopt);
  for (const Axis axis : kAxes) {
    const int length = axis == Axis::Row ? Height(room) : Width(room);
    if (LockedCount(axis) == 0 || FrozenPixels(axis) + DockedPixels(axis) < length) continue;
    if (!lockedLines_) lockedLines_ = settings_.locked;
    settings_.locked[axis] = 0;
  }

  const int firstColumn = NextPrinted(Axis::Column, FrozenCount(Axis::Column));
  CellPos next{NextPrinted(Axis::Row, FrozenCount(Axis::Row)), firstColumn};
  // Cut once for all the pages across, so that no answer of the host's can lose a row.
  std::optional<Run> rows;
  while (std::ssize(pages_) < pageLimit) {
    const Run columns = CutRun(Axis::Column, next.column, Width(room));
    if (!rows) rows = CutRun(Axis::Row, next.row, Height(room));
    pages_.push_back({.number = static_cast<int>(pages_.size()) + 1,
                      .first = {rows->first, columns.first},
                      .end = {rows->end, columns.end},
                      .rect = RectAt(TopLeft(room), {columns.pixels, rows->pixels})});
    next.column = columns.end;
    if (next.column < LineCount(Axis::Column)) continue;
    if (rows->end >= LineCount(Axis::Row)) break;
    next = {rows->end, firstColumn};
    rows.reset();
    room = bounds;
  }
}

}  // namespace qv
