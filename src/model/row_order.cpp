/*
 * Translates between displayed and stored rows through a LineMap, and leaves rows at or beyond the
 * sorted size as they are.
 */
#include "model/row_order.h"

#include <atomic>
#include <climits>
#include <utility>

namespace qv {
namespace {

std::uint64_t NextRevision() {
  static std::atomic<std::uint64_t> last = 0;
  return ++last;
}

}  // namespace

RowOrder::RowOrder(std::vector<LineMap::Run> runs, int size) {
  if (size <= 0) return;
  // The added runs map the rows outside 0 to size - 1 to themselves, so that the map and its
  // inverse cover all numbers.
  runs.insert(runs.begin(), {INT_MIN, -1, INT_MIN});
  runs.push_back({size, INT_MAX, size});
  toStored_ = LineMap(std::move(runs));
  size_ = size;
  revision_ = NextRevision();
}

int RowOrder::Stored(int displayed) const {
  return displayed < size_ ? toStored_.Map(displayed).value_or(displayed) : displayed;
}

int RowOrder::Displayed(int stored) const {
  return stored < size_ ? ToDisplayed().Map(stored).value_or(stored) : stored;
}

const LineMap& RowOrder::ToDisplayed() const {
  // Nothing here changes toStored_ after construction, so the inverse stays valid once made.
  if (!toDisplayed_) toDisplayed_ = toStored_.Inverse();
  return *toDisplayed_;
}

}  // namespace qv
