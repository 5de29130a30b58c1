// Controls that have been created, used and destroyed leave nothing behind.
#include "stress/stress_test.h"
#include "support/handle_counts.h"
#include "support/heap_usage.h"

namespace qv {
namespace {

class LeakTest : public StressTest {
 protected:
  void UseOnce(Build build) {
    watchdog.Step("use a control of " + NameOf(build));
    OpenRichControl(build);
    grid.Focus();
    for (int row = 1; row <= 5; ++row) {
      for (int column = 1; column <= 4; ++column) {
        grid.Call("SetCurrentCell", row, column, true);
        PressKey('1');
      }
    }
    grid.Call("Sort", 1, true, -1, true, -1, true, -1, true, false);
    grid.Call("CopySheet", 0, 1);
    grid.Call("SaveGridSettings", true, path);
    grid.Call("LoadGridSettings", path);
    for (const Medium medium : kAllMedia) grid.Load(grid.Save(medium));
    Click(grid.Window(), {70, 30});
    grid.Close();
    grid.TakeEvents();
    PumpMessages();
    messages.Take();
    EXPECT_TRUE(CanUnloadNow(build));
  }

  const std::string path = folder.Path("grid.qvs");
};

TEST_F(LeakTest, HeapAndHandlesStayLevel) {
  // What the system keeps for itself once it has needed it: fonts, glyphs, device contexts.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Build build : kBothBuilds) UseOnce(build);
  }
  const HeapUsage heap = MeasureHeaps();
  const int gdiObjects = CountGdiObjects();
  const int windows = CountWindows();

  // More rounds than any allowance, so that one thing lost in each of them shows.
  constexpr int kAllowance = 8;
  RunRounds([&](Dice& dice) { UseOnce(dice.Pick(kBothBuilds)); }, kAllowance + 2);
  watchdog.BeginRound(0);
  EXPECT_LE(MeasureHeaps().blocks, heap.blocks + kAllowance);
  EXPECT_LE(MeasureHeaps().bytes, heap.bytes + 64 * 1024);
  EXPECT_LE(CountGdiObjects(), gdiObjects + kAllowance);
  EXPECT_EQ(CountWindows(), windows);
}

}  // namespace
}  // namespace qv
