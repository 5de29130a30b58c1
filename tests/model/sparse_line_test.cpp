/*
 * Makes the same random writes, erases and renumberings on a SparseLine and on a std::map, then
 * compares a full walk and single lookups after each round.
 */
#include "model/sparse_line.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace qv {
namespace {

// Enough entries to split, cut and join many chunks.
TEST(SparseLine, AgreesWithAnOrderedMapThroughChangesAndRenumbering) {
  constexpr int kLines = 4000;
  std::mt19937 random(7);
  const auto pick = [&](int below) { return static_cast<int>(random() % below); };
  SparseLine<int> line;
  std::map<int, int> expected;

  for (int round = 0; round < 150; ++round) {
    for (int change = 0; change < 200; ++change) {
      // Keys run from -5 to 3994, so negative ones are covered, and some erases hit keys that are
      // not there.
      const int key = pick(kLines) - 5;
      if (pick(3) == 0) {
        line.Erase(key);
        expected.erase(key);
      } else {
        line[key] = expected[key] = pick(1000);
      }
    }
    const int first = pick(kLines);
    const int last = first + pick(600);
    // The target lies behind the block or in front of it, down to -1, but never inside.
    const int before = pick(2) == 0 ? last + 1 + pick(900) : first - 1 - pick(first + 1);
    const LineMap maps[] = {LineMap::Insertion(first, last - first + 1, 2 * kLines),
                            LineMap::Deletion({{first, last}}, 2 * kLines),
                            LineMap::Move(first, last, before)};
    const LineMap& map = maps[round % 3];
    line.Renumber(map);
    // Emptied before it is refilled, because a new key may equal an old one not yet moved.
    for (const auto& [key, value] : std::exchange(expected, {})) {
      if (const auto moved = map.Map(key)) expected[*moved] = value;
    }

    std::vector<std::pair<int, int>> walked;
    line.ForEach([&](int key, int value) { walked.emplace_back(key, value); });
    ASSERT_EQ(walked, decltype(walked)(expected.begin(), expected.end())) << round;
    for (int probe = -10; probe < 2 * kLines; probe += 13) {
      const auto after = expected.lower_bound(probe);
      const auto beyond = expected.upper_bound(probe);
      ASSERT_EQ(line.Find(probe) != nullptr, expected.contains(probe));
      // INT_MAX and INT_MIN stand for no key found; the keys here never reach either.
      ASSERT_EQ(line.AtOrAfter(probe).value_or(INT_MAX),
                after == expected.end() ? INT_MAX : after->first);
      ASSERT_EQ(line.AtOrBefore(probe).value_or(INT_MIN),
                beyond == expected.begin() ? INT_MIN : std::prev(beyond)->first);
    }
  }
}

}  // namespace
}  // namespace qv
