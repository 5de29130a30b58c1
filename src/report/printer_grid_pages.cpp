// Cutting a sheet into pages, from the sizes of its lines alone.
#include <algorithm>
#include <utility>

#include "framework/ui/geometry.h"
#include "report/printer_grid.h"

namespace qv {

// Hidden lines have size 0 and are stepped over. The result never exceeds the line count, so a
// start of 12 among 10 lines gives 10, which callers read as nothing left.
int CQVGridRpt::NextPrinted(Axis axis, int line) const {
  const LineSizes& sizes = Lines(axis);
  while (line < LineCount(axis) && sizes.Pixels(line) == 0) line = sizes.NextVisible(line + 1, 1);
  return std::min(line, LineCount(axis));
}

std::int64_t CQVGridRpt::FrozenPixels(Axis axis) const {
  const int repeated = RepeatsFrozenLines(axis) ? FrozenCount(axis) : 0;
  // The frozen count may exceed the lines there are, so it is capped before the offset is asked
  // for.
  return Lines(axis).Offset(std::min(repeated, LineCount(axis)));
}

std::int64_t CQVGridRpt::DockedPixels(Axis axis) const {
  const int docked = DockedCount(axis);
  // Docked lines are numbered backwards from kDockedIndex: two of them span kDockedIndex - 1 to
  // kDockedIndex.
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
  // Room for docked lines is held back in every run, because only the finished cut shows whether
  // it is the last. With room 100, frozen 20, docked 10 and lines of 30, two lines fit (80 + 10)
  // and a third does not (110 + 10).
  const std::int64_t docked = dockedApart_[axis] ? 0 : DockedPixels(axis);
  std::int64_t used = FrozenPixels(axis);
  int end = first;
  if (end < count) used += Lines(axis).Pixels(end++);
  for (; end < count; ++end) {
    const bool isBreak = axis == Axis::Row ? IsPageBreakRow(end) : IsPageBreakColumn(end);
    const int size = Lines(axis).Pixels(end);
    if (isBreak || used + size + docked > room) break;
    used += size;
  }
  // Hidden lines after the cut are passed over here, so that a run ending in them still counts as
  // the last and no empty page follows.
  end = NextPrinted(axis, end);
  if (axis == Axis::Column || end == count) used += docked;
  // A first line larger than the page is cut to the room. The inner max keeps the upper bound from
  // falling below 0, which clamp requires.
  return {first, end, static_cast<int>(std::clamp<std::int64_t>(used, 0, std::max(room, 0)))};
}

std::optional<CQVGridRpt::Run> CQVGridRpt::NextRun(Axis axis, const Run& previous, int room) {
  const int count = LineCount(axis);
  if (previous.end < count) return CutRun(axis, previous.end, room);
  // Docked lines that would leave the others no room come once, on a page after them.
  if (!dockedApart_[axis] || previous.first >= count) return std::nullopt;
  const std::int64_t used = FrozenPixels(axis) + DockedPixels(axis);
  // Both ends equal to the count mark the page of docked lines: ShowsDocked recognises it by its
  // first line, and the check above ends the sequence after it.
  return Run{count, count, static_cast<int>(std::clamp<std::int64_t>(used, 0, std::max(room, 0)))};
}

int CQVGridRpt::LargestOtherLine(Axis axis, int room) const {
  // A line larger than the room counts as 0, since giving up repeated lines would not make it fit.
  const auto fits = [&](int size) { return size <= room ? size : 0; };
  int largest = fits(settings_.defaultSizePixels[axis]);
  const CQVMapIntToInt& sizes = settings_.sizesPixels[axis];
  for (auto entry = sizes.LowerBound(FrozenCount(axis));
       entry != sizes.end() && entry->first < LineCount(axis); ++entry) {
    largest = std::max(largest, fits(entry->second));
  }
  return largest;
}

void CQVGridRpt::MakeRoom(const PerAxis<int>& room) {
  // An earlier call may have set locked counts to 0; they are restored first, so that each call
  // decides from the original settings.
  if (lockedLines_) settings_.locked = *std::exchange(lockedLines_, std::nullopt);
  repeatsFixed_ = {true, true};
  dockedApart_ = {false, false};
  for (const Axis axis : kAxes) {
    const auto leavesNoRoom = [&](std::int64_t repeated) {
      return repeated >= room[axis] || repeated + LargestOtherLine(axis, room[axis]) > room[axis];
    };
    // Lines are given up in steps: locked ones first, then the repeating of frozen ones, then
    // docked ones on each page. With room 100, frozen 30, docked 40 and a largest other line of
    // 40, frozen lines still repeat (70) but docked ones go apart (110).
    const auto full = [&] { return leavesNoRoom(FrozenPixels(axis) + DockedPixels(axis)); };
    if (!full()) continue;
    if (LockedCount(axis) > 0) {
      if (!lockedLines_) lockedLines_ = settings_.locked;
      settings_.locked[axis] = 0;
      if (!full()) continue;
    }
    if (leavesNoRoom(FrozenPixels(axis))) repeatsFixed_[axis] = false;
    dockedApart_[axis] = full();
  }
}

bool CQVGridRpt::ShowsDocked(Axis axis, const CQVGridRptPage& page) const {
  const int count = LineCount(axis);
  if (dockedApart_[axis]) return page.first[axis] >= count;
  // Docked columns stand on every page across, docked rows only where the rows end.
  return axis == Axis::Column || page.end[axis] >= count;
}

void CQVGridRpt::Paginate(const RECT& bounds, POINT offset, int pageLimit) {
  FollowSource();
  pages_.clear();
  RECT room = Inset(bounds, offset.x, offset.y, 0, 0);
  if (settings_.autoSizeColumns) {
    const ScopedValue rect(pageRect_, room);
    FitColumnsToRect(Inset(room, 0, 0, ClampPixel(DockedPixels(Axis::Column)), 0));
  }
  MakeRoom({Height(room), Width(room)});

  const auto firstLine = [&](Axis axis) {
    return NextPrinted(axis, RepeatsFrozenLines(axis) ? FrozenCount(axis) : 0);
  };
  // Cut once for all the pages across, so that no answer of the host's can lose a row.
  std::optional<Run> rows = CutRun(Axis::Row, firstLine(Axis::Row), Height(room));
  while (rows && std::ssize(pages_) < pageLimit) {
    // Columns are cut anew for each run of rows, as the first run may be narrowed by the offset.
    std::optional<Run> columns = CutRun(Axis::Column, firstLine(Axis::Column), Width(room));
    while (columns && std::ssize(pages_) < pageLimit) {
      pages_.push_back({.number = static_cast<int>(pages_.size()) + 1,
                        .first = {rows->first, columns->first},
                        .end = {rows->end, columns->end},
                        .rect = RectAt(TopLeft(room), {columns->pixels, rows->pixels})});
      columns = NextRun(Axis::Column, *columns, Width(room));
    }
    // The offset applies only to the first run of rows. This must precede NextRun, which cuts the
    // next rows to the full height.
    room = bounds;
    rows = NextRun(Axis::Row, *rows, Height(room));
  }
}

}  // namespace qv
