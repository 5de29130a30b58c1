// Controls that have been created, used and destroyed leave nothing behind.
#include "stress/stress_test.h"
#include "support/handle_counts.h"
#include "support/heap_usage.h"

namespace qv {
namespace {

class LeakTest : public StressTest {
 protected:
  void UseOnce(Build build, Medium medium) {
    watchdog.Step("use a control of " + NameOf(build));
    OpenRichControl(build);
    grid.Focus();
    for (int row = 1; row <= 6; ++row) {
      for (int column = 1; column <= 4; ++column) {
        grid.Call("SetCurrentCell", row, column, true);
        PressKey(VK_F2);
        PressKey('1');
      }
    }
    grid.Call("Sort", 1, true, -1, true, -1, true, -1, true, false);
    grid.Call("CopySheet", 0, 1);
    grid.Call("SaveGridSettings", true, path);
    grid.Call("LoadGridSettings", path);
    grid.Reload(medium);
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
  for (const Build build : kBothBuilds) {
    for (const Medium medium : kAllMedia) UseOnce(build, medium);
  }
  const HeapUsage heap = MeasureHeaps();
  const int gdiObjects = CountGdiObjects();
  const int windows = CountWindows();

  // More rounds than any allowance, so that one thing lost in each of them shows.
  constexpr int kAllowance = 12;
  RunRounds(
      [&](Dice& dice) {
        const Build build = dice.Pick(kBothBuilds);
        UseOnce(build, dice.Pick(kAllMedia));
      },
      kAllowance + 4);
  watchdog.BeginRound(0);
  EXPECT_LE(MeasureHeaps().blocks, heap.blocks + kAllowance);
  EXPECT_LE(MeasureHeaps().bytes, heap.bytes + 64 * 1024);
  EXPECT_LE(CountGdiObjects(), gdiObjects + kAllowance);
  EXPECT_EQ(CountWindows(), windows);
}

}  // namespace
}  // namespace qv
