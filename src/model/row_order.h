// Which stored row each displayed row of a sheet shows. Sorting changes this and moves no cell.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/line_map.h"

namespace qv {

// A permutation of the first Size() rows. Every other row is stored under its own number.
class RowOrder {
 public:
  RowOrder() = default;
  // The runs lead from displayed to stored rows, and cover 0 to size - 1 on both sides.
  RowOrder(std::vector<LineMap::Run> runs, int size);

  bool IsSorted() const { return size_ > 0; }
  int Size() const { return size_; }
  // 0 while unsorted, and otherwise a value that no other order has had.
  std::uint64_t Revision() const { return revision_; }

  int Stored(int displayed) const;
  int Displayed(int stored) const;
  const LineMap& ToStored() const { return toStored_; }
  const LineMap& ToDisplayed() const;

 private:
  LineMap toStored_;
  mutable std::optional<LineMap> toDisplayed_;  // Made on first use.
  int size_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace qv
