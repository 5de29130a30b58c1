// A renumbering of rows or columns, held as runs of lines that move together. Inserting, deleting,
// moving and sorting are all such maps, and none of them costs anything for the lines in a run.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace qv {

class LineMap {
 public:
  // The lines `first` to `last` get the numbers from `to` on.
  struct Run {
    int first = 0;
    int last = 0;
    int to = 0;

    int Map(int line) const { return static_cast<int>(Delta() + line); }
    long long Delta() const { return static_cast<long long>(to) - first; }
  };

  // Leaves every line as it is.
  LineMap();
  // Runs may come in any order and must not overlap. A line outside all of them is dropped.
  explicit LineMap(std::vector<Run> runs);

  // Lines from `limit` on are docked and stay. An insertion drops what it would push up to them.
  static LineMap Insertion(int before, int count, int limit);
  // Drops the lines `first` to `last` of every run, and closes the gaps.
  static LineMap Deletion(std::vector<Run> deleted, int limit);
  // `before` lies outside the block.
  static LineMap Move(int first, int last, int before);

  std::optional<int> Map(int line) const;
  // The runs that reach into `first` to `last`, in order and uncut.
  std::span<const Run> RunsIn(int first, int last) const;
  // The same runs, cut to the interval.
  std::vector<Run> Slice(int first, int last) const;

  LineMap Inverse() const;
  // This map followed by `next`.
  LineMap Then(const LineMap& next) const;

 private:
  std::vector<Run> runs_;  // Ordered by `first`.
};

}  // namespace qv
