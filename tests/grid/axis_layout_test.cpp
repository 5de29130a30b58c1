/*
 * Checks how lines along one axis are placed in a given number of pixels, using rows of 20 pixels
 * and no window. LayOut builds a layout from the band counts and the fixture's settings, and
 * Describe turns it into text that the cases compare. A separate test covers the order of tab
 * stops, whose positions count from 1.
 */
#include "grid/axis_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "grid/line_sizes.h"
#include "grid/tab_stops.h"

namespace qv {
namespace {

// Rows of 20 pixels.
class AxisLayoutTest : public testing::Test {
 protected:
  AxisLayoutTest() { settings_.defaultSizePixels.rows = 20; }

  AxisLayout LayOut(const AxisBands& bands, int pixels) const {
    return {bands, LineSizes(Axis::Row, settings_), {0, pixels}};
  }

  // "line@top" for each line with pixels; docked lines count from the end as -1, -2, ...
  static std::string Describe(const AxisLayout& layout) {
    std::string text;
    for (const auto& [line, pixels] : layout.Lines()) {
      // The last docked line has index kDockedIndex, one below kWholeLine, so it becomes -1. With
      // two docked lines, the one before it becomes -2.
      const int name = line > kDockedIndex - layout.Bands().docked ? line - kWholeLine : line;
      text += (text.empty() ? "" : " ") + std::to_string(name) + "@" + std::to_string(pixels.begin);
    }
    return text;
  }

  CQVGridSettings settings_;
};

TEST_F(AxisLayoutTest, PlacesFrozenScrollingAndDockedLines) {
  const struct {
    AxisBands bands;  // count, fixed, frozen, docked, first scrolling
    int pixels;
    const char* lines;
    int visible;
    bool allFit;
    int areaEnd;
  } cases[] = {
      {{3, 1, 1, 0, 1}, 100, "0@0 1@20 2@40", 3, true, 60},
      {{3, 1, 1, 0, 1}, 60, "0@0 1@20 2@40", 3, true, 60},
      {{9, 1, 1, 0, 1}, 60, "0@0 1@20 2@40 3@60", 4, false, 60},
      {{9, 1, 2, 0, 7}, 70, "0@0 1@20 7@40 8@60", 4, false, 70},
      {{9, 1, 1, 2, 5}, 90, "0@0 5@20 6@40 -2@50 -1@70", 3, false, 50},
      {{9, 0, 0, 0, 4}, 5, "4@0", 1, false, 5},
      {{9, 1, 1, 1, 1}, 0, "", 0, true, 0},
      {{9, 1, 1, 10, 1}, 50, "0@0 -3@-10 -2@10 -1@30", 1, false, 0},
      {{kDockedIndex, 1, 1, 0, kDockedIndex - 1}, 100, "0@0 2147483645@20", 2, true, 40},
  };
  for (const auto& [bands, pixels, lines, visible, allFit, areaEnd] : cases) {
    SCOPED_TRACE(lines);
    const AxisLayout layout = LayOut(bands, pixels);
    EXPECT_EQ(Describe(layout), lines);
    EXPECT_EQ(layout.VisibleCount(), visible);
    EXPECT_EQ(layout.AllFit(), allFit);
    EXPECT_EQ(layout.Area().end, areaEnd);
  }
}

TEST_F(AxisLayoutTest, FindsTheLineAtAPixelAndTheIndexOfALine) {
  const AxisLayout layout = LayOut({50, 1, 2, 1, 10}, 90);
  const std::pair<int, int> pixels[] = {
      {-1, kNoIndex}, {0, 0}, {39, 1}, {40, 10}, {69, 11}, {70, kDockedIndex}, {90, kNoIndex}};
  for (const auto& [pixel, line] : pixels) EXPECT_EQ(layout.LineAt(pixel), line) << pixel;
  const std::pair<int, int> lines[] = {{-1, kNoIndex}, {1, 1},  {2, kNoIndex}, {9, kNoIndex},
                                       {10, 2},        {11, 3}, {12, kNoIndex}};
  for (const auto& [line, index] : lines) EXPECT_EQ(layout.ScreenIndex(line), index) << line;
  EXPECT_TRUE(layout.IsVisible(kDockedIndex));
  EXPECT_FALSE(layout.IsVisible(kDockedIndex - 1));
}

TEST_F(AxisLayoutTest, LinesWithoutPixelsTakeAnIndexButNoRoom) {
  for (int row = 2; row < 100'002; ++row) settings_.hidden.rows.Set(row, 1);
  const AxisLayout layout = LayOut({200'000, 1, 1, 0, 1}, 70);
  EXPECT_EQ(Describe(layout), "0@0 1@20 100002@40 100003@60");
  EXPECT_EQ(layout.VisibleCount(), 100'004);
  EXPECT_EQ(layout.Pixels(500), (PixelSpan{40, 40}));
  EXPECT_EQ(layout.LineAt(40), 100'002);

  settings_.defaultSizePixels.rows = 0;
  settings_.sizesPixels.rows.Set(2'000'000'000, 7);
  // Every row but one now has no height, so the layout has to reach row 2000000000 without using
  // up any pixels on the way.
  EXPECT_EQ(Describe(LayOut({kDockedIndex, 1, 1, 0, 1}, 70)), "2000000000@0");
}

TEST(TabOrderTest, MovesKnownStopsAndRefusesOthers) {
  const CQVTabStop a{1, 1};
  const CQVTabStop b{2, 1};
  CQVTab tab({a, b});
  EXPECT_EQ(tab.InsertStop(5, a), 1);
  EXPECT_EQ(tab.InsertStop(1, b), 1);
  EXPECT_EQ(tab.GetStopPosition(a), 2);
  // Position 9 lies past both stops; b simply becomes the last one, which puts a back at 1.
  EXPECT_EQ(tab.InsertStop(9, b), 2);
  EXPECT_EQ(tab.GetStopPosition(a), 1);
  // A stop the tab doesn't know is refused with 0 and leaves the order alone, so position 2 is
  // still b in the next call.
  EXPECT_EQ(tab.InsertStop(1, {3, 1}), 0);
  EXPECT_EQ(tab.RemoveAt(2), 1);
  EXPECT_EQ(tab.GetStopPosition(b), 0);
}

}  // namespace
}  // namespace qv
