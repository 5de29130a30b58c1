// What the tests that go on for a time have in common. Each is made of rounds, and a round depends
// on nothing but its seed:
//
//   stress_tests --seconds=600 --seed=1000 --steps=100
//
// runs each test for ten minutes, from the round with seed 1000 on, and shows the last hundred
// steps of a round that fails.
#pragma once

#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "stress/watchdog.h"
#include "support/container.h"
#include "support/temp_folder.h"

namespace qv {

class Dice {
 public:
  explicit Dice(unsigned seed) : engine_(seed) {}

  int Below(std::size_t limit) { return static_cast<int>(engine_() % limit); }
  bool OneIn(int times) { return Below(times) == 0; }
  template <class Choices>
  auto Pick(const Choices& choices) {
    return choices[Below(std::size(choices))];
  }

 private:
  std::mt19937 engine_;
};

class StressTest : public testing::Test {
 protected:
  // Until the time is up or a round fails, but at least `fewest` times.
  void RunRounds(const std::function<void(Dice&)>& round, int fewest = 1);
  // Opens a control with two sheets, every cell type, and most of what a sheet can store.
  void OpenRichControl(Build build);
  void Repaint();

  Watchdog watchdog;
  test::TempFolder folder;
  MessageBoxLog messages;
  TestFrame window;
  HostedControl grid{window};
};

}  // namespace qv
