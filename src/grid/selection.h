// The selected rectangles of the sheet on display, and what kind of selection they make up. It
// knows nothing of the screen.
#pragma once

#include <vector>

#include "model/indexes.h"

namespace qv {

// Whether a rectangle stands for whole rows, whole columns, both (everything) or neither.
using WholeLines = PerAxis<bool>;

// A run of rows or columns, both ends included.
struct LineRun {
  int first = 0;
  int last = 0;

  static constexpr LineRun Between(int a, int b) { return {std::min(a, b), std::max(a, b)}; }
  constexpr bool Contains(int line) const { return first <= line && line <= last; }
  bool operator==(const LineRun&) const = default;
};

// The same lines in ascending runs that neither overlap nor touch.
std::vector<LineRun> MergeRuns(std::vector<LineRun> runs);

// The part of a selection rectangle that lies on a sheet of that size.
constexpr CellRange WithinSheet(const CellRange& range, PerAxis<int> count) {
  return range.Intersection({{0, 0}, {count.rows - 1, count.columns - 1}});
}

class Selection {
 public:
  // An entry that selects nothing.
  static constexpr CellRange kPlaceholder{};

  int Count() const { return static_cast<int>(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }
  bool HasIndex(int index) const { return 0 <= index && index < Count(); }
  // The placeholder for an index outside the list. A rectangle may end beyond the sheet.
  CellRange At(int index) const;
  CellRange Last() const { return At(Count() - 1); }
  std::vector<CellRange> Rects() const;
  // The first rectangle that is no placeholder, if there is one.
  CellRange FirstInUse() const;

  // The index of the first rectangle that contains the cell, or kNoIndex.
  int Find(CellPos cell) const;
  bool Contains(CellPos cell) const { return Find(cell) != kNoIndex; }
  // Whether any rectangle touches the line.
  bool Crosses(Axis axis, int line) const;

  // The kind of the selection is that of the rectangle stored last.
  WholeLines Kind() const { return kind_; }
  bool IsWhole(Axis axis) const { return kind_[axis]; }
  bool IsCellRange() const { return !IsEmpty() && kind_ == WholeLines{}; }
  // The lines of the rectangles that were selected as whole lines, each once.
  std::vector<LineRun> WholeRuns(Axis axis) const;

  // Overwrites the rectangle at `index`, or appends when there is none. Returns its index.
  int Put(int index, const CellRange& range, WholeLines kind);
  void Append(const CellRange& range, WholeLines kind) { Put(Count(), range, kind); }
  // Appends one whole-row rectangle for each row from `from` to `to`, in that order, that is not
  // selected yet.
  void AppendMissingRows(int from, int to, int lastColumn);
  // Replaces the list. A rectangle that stays as it was keeps its kind; others are cell ranges.
  void Assign(const std::vector<CellRange>& ranges);
  void Clear();
  void RemoveContaining(CellPos cell);
  // Removes the rectangles that touch any of the rows.
  void RemoveRows(LineRun rows);

  // Marks the present rectangles as older than the drag that is about to start.
  void Save();
  // Removes the rectangles added since Save whose top row is not in `rows`.
  void RemoveUnsavedOutside(LineRun rows);

  // Orders whole columns by their left edge and anything else by its top edge.
  void Sort(bool ascending);

  // Follows `delta` lines inserted before `first`, or -delta lines deleted from it. Rectangles are
  // trimmed by a deletion and dropped when emptied. Edges from `limit` on (docked lines) stay.
  void Shift(Axis axis, int first, int delta, int limit);

 private:
  struct Entry {
    CellRange range;
    WholeLines kind;
    bool saved = false;
  };

  std::vector<Entry> entries_;
  WholeLines kind_;
};

}  // namespace qv
