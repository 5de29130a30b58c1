/*
 * Checks how row heights and column widths are stored, converted between units, summed up to
 * offsets and kept through sorting, hiding and changes of sheet. Tests set sizes through the grid
 * and read them back either from it or from the line sizes it holds for an axis. Some activate the
 * sheet again before reading, so that the values come from the sheet's record and not just from
 * the live state.
 */
#include "grid/line_sizes.h"

#include <limits>
#include <random>

#include "support/test_grid.h"

namespace qv {
namespace {

constexpr SizeUnits kPixels = SizeUnits::Pixels;
constexpr SizeUnits kChars = SizeUnits::Chars;

class SizesTest : public GridTest {
 protected:
  // Fills column 1 from the first data row on, and sorts the sheet by it.
  static void SortBy(TestGrid& sorted, const std::vector<std::string>& keys) {
    // Header rows are not sorted, so the keys start below them, and the row count has to include
    // both.
    int row = sorted.FixedCount(Axis::Row);
    sorted.SetNumRows(row + static_cast<int>(keys.size()), false, 0);
    for (const std::string& key : keys) sorted.StoreCellText(row++, 1, key);
    SortOptions options;
    options.keys[0].column = 1;
    sorted.Source().Sort(options, nullptr, 0);
  }
};

TEST_F(SizesTest, OffsetsAndVisibleLinesAgreeWithAddingUpAfterAnyChange) {
  constexpr int kRows = 150;
  // A fixed seed makes a failing round repeatable.
  std::mt19937 random(7);
  const auto upTo = [&](int limit) { return static_cast<int>(random() % limit); };
  for (int round = 0; round < 400; ++round) {
    // Rounds 99, 199, 299 and 399 sort the sheet. Of the others about a quarter set a height from
    // 0 to 49, and the rest hide a row twice as often as they show one.
    if (round % 100 == 99) {
      std::vector<std::string> keys(kRows - 1);
      for (std::string& key : keys) key = std::to_string(upTo(1000));
      SortBy(grid, keys);
    } else if (upTo(4) == 0) {
      grid.SetRowHeight(upTo(kRows), static_cast<float>(upTo(50)), false, kPixels, 0);
    } else {
      grid.SetLineHidden(Axis::Row, upTo(kRows), upTo(3) != 0, 0);
    }

    const LineSizes& rows = grid.Lines(Axis::Row);
    std::int64_t offset = 0;
    int lastVisible = -1;
    // Goes one past the last row that is ever changed. Row 150 is never hidden, so the search for
    // the next visible row ends there at the latest.
    for (int row = 0; row <= kRows; ++row) {
      if (!grid.IsRowHidden(row)) lastVisible = row;
      int nextVisible = row;
      while (grid.IsRowHidden(nextVisible)) ++nextVisible;
      ASSERT_EQ(rows.NextVisible(row, -1), lastVisible) << round << ", " << row;
      ASSERT_EQ(rows.NextVisible(row, 1), nextVisible) << round << ", " << row;
      ASSERT_EQ(rows.Offset(row), offset) << round << ", " << row;
      // The range includes both ends, so for row 0 it runs from 0 to -1 and must add up to
      // nothing.
      ASSERT_EQ(rows.Extent(0, row - 1), offset) << round << ", " << row;
      // A hidden row adds 0, since its height reads as 0.
      offset += static_cast<int>(grid.GetRowHeight(row, kPixels, 0));
    }
  }
}

TEST_F(SizesTest, ManyHiddenRowsAndHugeIndexesCostNextToNothing) {
  constexpr int kHidden = 100'000;
  for (int row = 1; row <= kHidden; ++row) {
    grid.SetLineHidden(Axis::Row, row, true, 0);
    // Asked after each of 100,000 hidings, this would take some five billion steps if the hidden
    // rows were walked one by one.
    ASSERT_EQ(grid.Lines(Axis::Row).NextVisible(1, 1), row + 1);
  }
  for (int row = 2'000'000'000; row < 2'000'100'000; ++row) {
    // The offsets are near 40 billion, 20 for each visible row, and need 64 bits.
    ASSERT_EQ(grid.Lines(Axis::Row).Offset(row), std::int64_t{20} * (row - kHidden));
  }
}

TEST_F(SizesTest, HeightsAndHidingStayWithTheRowsDataThroughASort) {
  grid.SetRowHeight(1, 33, false, kPixels, 0);
  SortBy(grid, {"c", "a", "b"});
  // The row that was first holds "c" and sorts to the third place, and its height of 33 goes with
  // it.
  EXPECT_EQ(grid.GetRowHeight(3, kPixels, 0), 33);

  grid.SetLineHidden(Axis::Row, 1, true, 0);
  EXPECT_TRUE(grid.IsRowHidden(1));
  EXPECT_EQ(grid.GetRowHeight(1, kPixels, 0), 0);
  EXPECT_EQ(grid.Lines(Axis::Row).Pixels(3), 33);

  TestGrid headless(frame.Hwnd(), {.fixed = {0, 0}});
  SortBy(headless, {"b", "a"});
  headless.SetRowHeight(1, 40, false, kPixels, 0);
  // The host is told the stored row and not the shown one: "b" was stored in row 0 but is shown in
  // row 1. Without header rows, row 0 is ordinary data.
  EXPECT_EQ(headless.TakeLog("OnChangeRowHeight"), "OnChangeRowHeight(0, 40, 0)");
  EXPECT_EQ(headless.GetRowHeight(0, kPixels, 0), 20);
  EXPECT_EQ(headless.GetRowHeight(1, kPixels, 0), 40);
}

TEST_F(SizesTest, ASizeIsStoredInBothUnitsAndNeverBelowZero) {
  const auto average = static_cast<float>(grid.GridFontMetrics().tmAveCharWidth);
  // Row heights convert at 0.75 units a pixel, so 30 pixels read as 22.5; column widths convert by
  // the average character width. Negative sizes and NaN are stored as 0 in both units.
  const struct {
    Axis axis;
    float size;
    SizeUnits units;
    float pixels, chars;
  } cases[] = {{Axis::Row, 14.7F, kChars, 19, 14},
               {Axis::Row, 30, kDefaultUnits, 30, 22.5F},
               {Axis::Row, -500, kPixels, 0, 0},
               {Axis::Row, std::numeric_limits<float>::quiet_NaN(), kChars, 0, 0},
               {Axis::Column, 8, kChars, 8 * average, 8},
               {Axis::Column, 5 * average, kPixels, 5 * average, 5},
               {Axis::Column, -3, kChars, 0, 0}};
  for (const auto& [axis, size, units, pixels, chars] : cases) {
    grid.SetLineSize(axis, 5, size, true, units, kCurrentSheet);
    // Loads the sheet again, so that the checks read what was stored.
    grid.ActivateSheet(0);
    EXPECT_EQ(grid.GetLineSize(axis, 5, kPixels, 0), pixels) << size;
    EXPECT_EQ(grid.GetLineSize(axis, 5, kChars, 0), chars) << size;
  }
  grid.SetNumRows(-4, true, 0);
  EXPECT_EQ(grid.LineCount(Axis::Row), 0);
}

TEST_F(SizesTest, TheHostHasTheLastWordOnASize) {
  // The hooks change the size by reference. The grid has to take the changed value and still apply
  // its lower bound afterwards, as the negated width ends at 0.
  struct Doubling : TestGrid {
    using TestGrid::TestGrid;
    void OnChangeRowHeight(int, float& height, SizeUnits) override { height *= 2; }
    void OnChangeColWidth(int, float& width, SizeUnits) override { width = -width; }
  } host(frame.Hwnd());
  host.SetRowHeight(2, 15, false, kPixels, 0);
  host.SetColWidth(2, 15, false, kPixels, 0);
  EXPECT_EQ(host.GetRowHeight(2, kPixels, 0), 30);
  EXPECT_EQ(host.GetColWidth(2, kPixels, 0), 0);
}

TEST_F(SizesTest, AutoSizedColumnsShareTheWidthAndANeighbourTakesUpAChange) {
  grid.SetNumColumns(3, false, 0);
  grid.FitColumnsToRect({0, 0, 152, 10});
  const auto widths = [&] {
    const LineSizes& columns = grid.Lines(Axis::Column);
    return std::array{columns.Pixels(0), columns.Pixels(1), columns.Pixels(2)};
  };
  // 152 does not divide by three: each column gets 50, and the last takes the remaining 2.
  EXPECT_EQ(widths(), (std::array{50, 50, 52}));
  grid.FitColumnsToRect({0, 0, 8, 10});
  // A width of 8 is too small to share out, and the columns stay as they were.
  EXPECT_EQ(widths(), (std::array{50, 50, 52}));

  grid.SetAutoSizeColumns(true, false, 0);
  grid.SetColWidth(1, 60, false, kPixels, 0);
  // Column 1 gains 10 and its right neighbour gives them up, from 52 to 42.
  EXPECT_EQ(widths(), (std::array{50, 60, 42}));
  grid.SetColWidth(0, 200, false, kPixels, 0);
  // Column 0 gains 150 but its neighbour has only 60 to give. It stops at 0, and the rest is not
  // taken from column 2.
  EXPECT_EQ(widths(), (std::array{200, 0, 42}));
}

TEST_F(SizesTest, AnotherSheetIsReadInItsOwnUnits) {
  grid.AddSheet("Other");
  grid.ActivateSheet(0);
  grid.SetRowColUnits(kChars, false, 1);
  grid.SetRowHeight(2, 30, false, kDefaultUnits, 1);
  EXPECT_EQ(grid.GetRowHeight(2, kDefaultUnits, 1), 30);
  // The 30 was taken in the sheet's own units: 30 / 0.75 gives 40 pixels.
  EXPECT_EQ(grid.GetRowHeight(2, kPixels, 1), 40);
  EXPECT_EQ(grid.GetRowHeight(2, kPixels, 0), 20);
  // There is no sheet 7, and the answer is 0 rather than an error.
  EXPECT_EQ(grid.GetRowHeight(2, kPixels, 7), 0);
}

TEST_F(SizesTest, MissingDefaultSizesComeFromTheFont) {
  grid.SetDefaultColumnWidth(0, true, kPixels, 0);
  grid.ActivateSheet(0);
  // The default is the width of a sample text of 11 characters plus 3 pixels, which is why the
  // next check gives 11.
  EXPECT_EQ(grid.GetColWidth(3, kPixels, 0), TextExtent(grid.GetGridDC(), "Some String").cx + 3);
  EXPECT_EQ(grid.GetColWidth(3, kChars, 0), 11);
  EXPECT_EQ(grid.GetRowHeight(3, kPixels, 0), 20) << "a height that was set is kept";

  grid.SetRowColUnits(kChars, false, 0);
  grid.SetDefaultColumnWidth(7, true, kChars, 0);
  grid.SetSheetFontSize(20, true, 0);
  // Has to be read after the font size was set, since the sizes expected below derive from the new
  // font.
  const TEXTMETRIC font = grid.GridFontMetrics();
  for (const char* when : {"at once", "from the record"}) {
    EXPECT_EQ(grid.GetColWidth(3, kPixels, 0), (font.tmAveCharWidth + 1) * 7 + 3) << when;
    EXPECT_EQ(grid.GetRowHeight(3, kPixels, 0), font.tmHeight + font.tmExternalLeading + 3) << when;
    grid.ActivateSheet(0);
  }
}

TEST_F(SizesTest, LoweringACountBringsTheViewBackIntoTheSheet) {
  grid.SetNumRows(200, true, 0);
  grid.SetNumColumns(50, true, 0);
  grid.SetTopRow(150, true);
  grid.SetLeftColumn(40, true);
  grid.SetNumRows(30, true, 0);
  grid.SetNumColumns(20, true, 0);
  // The old top row, 150, no longer exists, so the view must have moved back far enough to show
  // the last row.
  EXPECT_TRUE(grid.IsRowVisible(29));
  EXPECT_EQ(grid.FirstShown(Axis::Column), 1);
}

}  // namespace
}  // namespace qv
