/*
 * Keeps a list of stops and, apart from it, a visiting order made of indexes into that list, so
 * that moving or removing a position leaves the stops and their indexes as they are.
 */
#include "grid/tab_stops.h"

#include <algorithm>

namespace qv {

int CQVTab::FindStop(const CQVTabStop& stop) const {
  const auto found = std::ranges::find(stops_, stop);
  return found == stops_.end() ? -1 : static_cast<int>(found - stops_.begin());
}

int CQVTab::FindOrderPosition(int index) const {
  const auto found = std::ranges::find(order_, index);
  return found == order_.end() ? 0 : static_cast<int>(found - order_.begin()) + 1;
}

int CQVTab::InsertStop(int position, const CQVTabStop& stop) {
  const int index = FindStop(stop);
  if (index < 0) return 0;
  RemoveAt(FindOrderPosition(index));
  // Clamped after the removal, against the shortened order: with three stops in it, moving the
  // first to position 9 leaves two and puts it at 3.
  position = std::clamp(position, 1, OrderSize() + 1);
  order_.insert(order_.begin() + position - 1, index);
  return position;
}

int CQVTab::RemoveAt(int position) {
  if (1 <= position && position <= OrderSize()) order_.erase(order_.begin() + position - 1);
  return std::min(position, OrderSize());
}

void CQVTab::RemoveAll() {
  stops_.clear();
  order_.clear();
}

}  // namespace qv
