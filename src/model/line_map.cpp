/*
 * Builds, looks up and combines renumberings kept as runs sorted by their first line. The
 * factories, Inverse and Then hand raw runs to one constructor, which puts them into the form that
 * the binary searches in Map and RunsIn rely on. That lets them emit empty or unsorted runs
 * without special cases. A line that no run covers has no new number.
 */
#include "model/line_map.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace qv {

LineMap::LineMap() : runs_{{INT_MIN, INT_MAX, INT_MIN}} {}

LineMap::LineMap(std::vector<Run> runs) : runs_(std::move(runs)) {
  std::erase_if(runs_, [](const Run& run) { return run.last < run.first; });
  if (!std::ranges::is_sorted(runs_, {}, &Run::first)) std::ranges::sort(runs_, {}, &Run::first);

  // Joins neighbours that shift by the same amount, in place: `kept` never gets ahead of the run
  // being read.
  std::size_t kept = 0;
  for (const Run& run : runs_) {
    Run* previous = kept > 0 ? &runs_[kept - 1] : nullptr;
    if (previous && previous->last + 1 == run.first && previous->Delta() == run.Delta()) {
      previous->last = run.last;
    } else {
      runs_[kept++] = run;
    }
  }
  runs_.resize(kept);
}

LineMap LineMap::Insertion(int before, int count, int limit) {
  return LineMap({{INT_MIN, before - 1, INT_MIN},
                  {before, limit - 1 - count, before + count},
                  {limit, INT_MAX, limit}});
}

LineMap LineMap::Deletion(std::vector<Run> deleted, int limit) {
  std::ranges::sort(deleted, {}, &Run::first);
  std::vector<Run> kept;
  int next = INT_MIN;
  int gone = 0;
  // Deleting 3 to 4 and 8 sends 5 to 7 to 3 and 9 to 6: `gone` is 2, then 3.
  for (const Run& run : deleted) {
    kept.push_back({next, run.first - 1, next - gone});
    next = run.last + 1;
    gone += run.last - run.first + 1;
  }
  kept.push_back({next, limit - 1, next - gone});
  kept.push_back({limit, INT_MAX, limit});
  return LineMap(std::move(kept));
}

LineMap LineMap::Move(int first, int last, int before) {
  // Either way, two neighbouring blocks change places.
  const bool down = before > last;
  const int low = down ? first : before;
  const int middle = down ? last + 1 : first;
  const int end = down ? before : last + 1;
  return LineMap({{INT_MIN, low - 1, INT_MIN},
                  {low, middle - 1, low + (end - middle)},
                  {middle, end - 1, low},
                  {end, INT_MAX, end}});
}

std::optional<int> LineMap::Map(int line) const {
  // Finds the first run that ends at or after the line; if it starts later, the line lies in a
  // gap.
  const auto run = std::ranges::lower_bound(runs_, line, {}, &Run::last);
  if (run == runs_.end() || line < run->first) return std::nullopt;
  return run->Map(line);
}

std::span<const LineMap::Run> LineMap::RunsIn(int first, int last) const {
  if (last < first) return {};
  const auto begin = std::ranges::lower_bound(runs_, first, {}, &Run::last);
  return {begin, std::ranges::upper_bound(begin, runs_.end(), last, {}, &Run::first)};
}

std::vector<LineMap::Run> LineMap::Slice(int first, int last) const {
  std::vector<Run> slice;
  for (const Run& run : RunsIn(first, last)) {
    const int from = std::max(first, run.first);
    slice.push_back({from, std::min(last, run.last), run.Map(from)});
  }
  return slice;
}

LineMap LineMap::Inverse() const {
  std::vector<Run> inverse;
  inverse.reserve(runs_.size());
  // Targets need not ascend, so the constructor sorts them anew. They must not overlap.
  for (const Run& run : runs_) inverse.push_back({run.to, run.Map(run.last), run.first});
  return LineMap(std::move(inverse));
}

LineMap LineMap::Then(const LineMap& next) const {
  std::vector<Run> combined;
  combined.reserve(std::max(runs_.size(), next.runs_.size()));
  for (const Run& run : runs_) {
    // Leads from the numbers between the two maps back to the original ones, so that each piece of
    // `next` can be cut to this run.
    const Run back{run.to, run.Map(run.last), run.first};
    for (const Run& step : next.RunsIn(back.first, back.last)) {
      const int from = std::max(back.first, step.first);
      const int to = std::min(back.last, step.last);
      combined.push_back({back.Map(from), back.Map(to), step.Map(from)});
    }
  }
  return LineMap(std::move(combined));
}

}  // namespace qv
