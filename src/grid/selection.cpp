/*
 * Holds an ordered list of rectangles, each with its own kind and saved mark, beside one kind for
 * the whole selection. Put, Append, AppendMissingRows and Assign store rectangles and set the
 * overall kind; the removals by row or cell, Sort and Shift leave it as it was. Save marks the
 * entries present, so that RemoveUnsavedOutside can take back just those added later.
 */
#include "grid/selection.h"

#include <algorithm>
#include <utility>

namespace qv {
namespace {

// Where the two edges of a rectangle go; they cross when all its lines were deleted.
LineRun ShiftEdges(LineRun edges, int first, int delta, int limit) {
  const auto shift = [&](int edge, int whenDeleted) {
    if (edge < first || edge >= limit) return edge;
    // Added in 64 bits, so that an edge near the int limit saturates instead of overflowing.
    const std::int64_t moved = std::int64_t{edge} + delta;
    return moved < first ? whenDeleted : SaturateToInt(moved);
  };
  return {shift(edges.first, first), shift(edges.last, first - 1)};
}

}  // namespace

std::vector<LineRun> MergeRuns(std::vector<LineRun> runs) {
  std::ranges::sort(runs, {}, &LineRun::first);
  std::vector<LineRun> merged;
  for (const LineRun& run : runs) {
    if (run.last < run.first) continue;
    if (!merged.empty() && run.first <= std::int64_t{merged.back().last} + 1) {
      merged.back().last = std::max(merged.back().last, run.last);
    } else {
      merged.push_back(run);
    }
  }
  return merged;
}

CellRange Selection::At(int index) const {
  return HasIndex(index) ? entries_[index].range : kPlaceholder;
}

std::vector<CellRange> Selection::Rects() const {
  std::vector<CellRange> ranges;
  ranges.reserve(entries_.size());
  for (const Entry& entry : entries_) ranges.push_back(entry.range);
  return ranges;
}

CellRange Selection::FirstInUse() const {
  const auto found = std::ranges::find_if(
      entries_, [](const Entry& entry) { return entry.range != kPlaceholder; });
  return found == entries_.end() ? kPlaceholder : found->range;
}

int Selection::Find(CellPos cell) const {
  const auto found = std::ranges::find_if(
      entries_, [cell](const Entry& entry) { return entry.range.Contains(cell); });
  return found == entries_.end() ? kNoIndex : static_cast<int>(found - entries_.begin());
}

bool Selection::Crosses(Axis axis, int line) const {
  return std::ranges::any_of(entries_,
                             [&](const Entry& entry) { return entry.range.Contains(axis, line); });
}

std::vector<LineRun> Selection::WholeRuns(Axis axis) const {
  std::vector<LineRun> runs;
  for (const Entry& entry : entries_) {
    if (entry.kind[axis]) runs.push_back({entry.range.first[axis], entry.range.last[axis]});
  }
  return MergeRuns(std::move(runs));
}

int Selection::Put(int index, const CellRange& range, WholeLines kind) {
  // An index outside the list, negative ones included, appends an unsaved entry; overwriting an
  // entry leaves its saved mark alone.
  if (!HasIndex(index)) {
    index = Count();
    entries_.emplace_back();
  }
  entries_[index].range = range;
  entries_[index].kind = kind;
  kind_ = kind;
  return index;
}

void Selection::AppendMissingRows(int from, int to, int lastColumn) {
  const LineRun wanted = LineRun::Between(from, to);
  std::vector<LineRun> selected;
  for (const Entry& entry : entries_) {
    const LineRun rows{entry.range.first.row, entry.range.last.row};
    if (rows.first <= wanted.last && wanted.first <= rows.last) selected.push_back(rows);
  }
  // Merged runs ascend without overlap, which the binary search by last line below depends on.
  selected = MergeRuns(std::move(selected));

  kind_ = {.rows = true};
  for (int row = from;; row += from < to ? 1 : -1) {
    const auto run = std::ranges::lower_bound(selected, row, {}, &LineRun::last);
    if (run == selected.end() || !run->Contains(row)) Append({{row, 0}, {row, lastColumn}}, kind_);
    // Tested after the row is handled, so that equal ends still yield one row.
    if (row == to) break;
  }
}

void Selection::Assign(const std::vector<CellRange>& ranges) {
  if (ranges == Rects()) return;
  entries_.resize(ranges.size());
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    // Compared by position: a rectangle that moves to another place in the list becomes a cell
    // range and loses its saved mark.
    if (entries_[i].range != ranges[i]) entries_[i] = {ranges[i], {}};
  }
  kind_ = IsEmpty() ? WholeLines{} : entries_.back().kind;
}

void Selection::Clear() {
  entries_.clear();
  kind_ = {};
}

void Selection::RemoveContaining(CellPos cell) {
  std::erase_if(entries_, [cell](const Entry& entry) { return entry.range.Contains(cell); });
}

void Selection::RemoveRows(LineRun rows) {
  std::erase_if(entries_, [rows](const Entry& entry) {
    return entry.range.first.row <= rows.last && rows.first <= entry.range.last.row;
  });
}

void Selection::Save() {
  for (Entry& entry : entries_) entry.saved = true;
}

void Selection::RemoveUnsavedOutside(LineRun rows) {
  std::erase_if(entries_, [rows](const Entry& entry) {
    return !entry.saved && !rows.Contains(entry.range.first.row);
  });
}

void Selection::Sort(bool ascending) {
  // A selection of everything has both kinds and sorts by row. Equal lines are ordered by the
  // other axis, so (2,1) precedes (2,5) when ascending.
  const Axis axis = kind_.columns && !kind_.rows ? Axis::Column : Axis::Row;
  const auto key = [axis](const Entry& entry) {
    return std::pair(entry.range.first[axis], entry.range.first[Across(axis)]);
  };
  std::ranges::stable_sort(entries_, [&](const Entry& a, const Entry& b) {
    return ascending ? key(a) < key(b) : key(b) < key(a);
  });
}

void Selection::Shift(Axis axis, int first, int delta, int limit) {
  std::vector<Entry> kept;
  for (Entry entry : entries_) {
    CellRange& range = entry.range;
    const LineRun edges = ShiftEdges({range.first[axis], range.last[axis]}, first, delta, limit);
    if (edges.last < edges.first) continue;
    range.first[axis] = edges.first;
    range.last[axis] = edges.last;
    kept.push_back(entry);
  }
  entries_ = std::move(kept);
}

}  // namespace qv
