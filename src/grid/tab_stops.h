// Tab stops of cells, and the order in which they are visited.
#pragma once

#include <vector>

namespace qv {

struct CQVTabStop {
  int column = 0;
  int value = 0;

  bool operator==(const CQVTabStop&) const = default;
};

// Positions in the order count from 1; 0 means that a stop is not in the order.
class CQVTab {
 public:
  CQVTab() = default;
  explicit CQVTab(std::vector<CQVTabStop> stops) : stops_(std::move(stops)) {}

  // The index of the first equal stop, or -1.
  int FindStop(const CQVTabStop& stop) const;
  int FindOrderPosition(int index) const;
  int GetStopPosition(const CQVTabStop& stop) const { return FindOrderPosition(FindStop(stop)); }
  int OrderSize() const { return static_cast<int>(order_.size()); }

  // Moves a known stop to the position, or to the end, and returns where it went; 0 if unknown.
  int InsertStop(int position, const CQVTabStop& stop);
  // Returns the position that now stands for the removed one.
  int RemoveAt(int position);
  void RemoveAll();

 private:
  std::vector<CQVTabStop> stops_;
  std::vector<int> order_;
};

}  // namespace qv
