/*
 * Checks which cells and whole lines count as selected after calls, clicks and drags, and where
 * the current cell goes with them. Many tests write the selection as text, first and last corner
 * for each block in stored order, and compare it after an operation. The sheet starts with 20 rows
 * and 8 columns, so whole lines end at 19 or 7. Two tests let the host interfere while the current
 * cell moves.
 */
#include "grid/cell_walk.h"
#include "support/input_test.h"

namespace qv {
namespace {

using SelectionTest = InputTest;

TEST(CellWalk, VisitsOverlappingBlocksInReadingOrderOnce) {
  // Each cell is written as row * 10 + column. Cell (3, 2) lies in two blocks and appears once;
  // the last block ends a row before it starts and yields nothing.
  std::string visited;
  ForEachCell(
      {{{7, 1}, {7, 1}}, {{2, 2}, {3, 3}}, {{1, 5}, {2, 5}}, {{3, 1}, {3, 2}}, {{5, 2}, {4, 2}}},
      [&](CellPos cell) { visited += std::to_string(cell.row * 10 + cell.column) + ' '; });
  EXPECT_EQ(visited, "15 22 23 25 31 32 33 71 ");
}

TEST_F(SelectionTest, TheTopLeftCornerDecidesWhetherLinesAreWhole) {
  // A first corner in column 0 means whole rows, one in row 0 whole columns, and (0, 0) both, even
  // when the block ends at (2, 2); kWholeLine and the docked index are stored as the last line.
  const struct {
    CellRange given;
    const char* stored;
    WholeLines kind;
  } cases[] = {
      {{{5, 2}, {5, kWholeLine}}, "5,0-5,7", {true, false}},
      {{{0, 3}, {kWholeLine, 3}}, "0,3-19,3", {false, true}},
      {{{0, 3}, {kDockedIndex, 4}}, "0,3-19,4", {false, true}},
      {{{0, 0}, {2, 2}}, "0,0-2,2", {true, true}},
      {{{2, 2}, {3, 4}}, "2,2-3,4", {false, false}},
  };
  for (const auto& [given, stored, kind] : cases) {
    Select(given);
    EXPECT_EQ(Selected(), stored);
    EXPECT_EQ(grid.GetSelection().Kind(), kind) << stored;
  }
  EXPECT_TRUE(grid.IsCellSelected(3, 4));
  EXPECT_FALSE(grid.IsCellSelected(3, 5));
  EXPECT_TRUE(grid.IsRowSelected(2));
  EXPECT_FALSE(grid.IsColumnSelected(1));
  EXPECT_FALSE(grid.GetSelectionRect(1));
}

TEST_F(SelectionTest, SelectingTheFirstBlockAgainExclusivelyDropsTheOthers) {
  const CellRange first{{1, 1}, {2, 2}};
  Select(first);
  grid.SetSelectionRect({{5, 5}, {6, 6}}, first.first, 1, true);
  // This block equals the stored first one, so a shortcut for an unchanged block would leave the
  // second in place.
  Select(first);
  EXPECT_EQ(Selected(), "1,1-2,2");
}

TEST_F(SelectionTest, AnotherSheetAnswersFromItsRecord) {
  Select({{2, 2}, {3, 3}});
  ASSERT_EQ(grid.AddSheet("Second"), 1);
  grid.ActivateSheet(1);
  Select({{9, 1}, {9, 1}});
  EXPECT_TRUE(grid.IsCellSelected(3, 3, 0));
  EXPECT_FALSE(grid.IsRowSelected(9, 0));
  EXPECT_FALSE(grid.IsColumnSelected(1, 5));
}

TEST_F(SelectionTest, WholeLinesSortByTheirOwnAxisAlone) {
  grid.SetFixedColumns(2, true, kCurrentSheet);
  // The clicks fall on both header columns, 1, 0 and 1, which must not influence the order of the
  // rows.
  ClickCell(2, 1);
  ClickCell(5, 0, kCtrl);
  ClickCell(3, 1, kCtrl);
  grid.SortSelectionRects(false);
  EXPECT_EQ(SelectedRows(), "5 3 2");

  grid.SetSelectionRect({{0, 5}, {kWholeLine, 5}}, {1, 5}, 0, true);
  grid.SelectColumn(3, 1);
  grid.SortSelectionRects(true);
  EXPECT_EQ(Selected(), "0,3-19,3 0,5-19,5");
}

TEST_F(SelectionTest, ABlockTakesInChainsOfMergedCellsExceptInDesignMode) {
  grid.GroupCells({{2, 2}, {3, 3}});
  grid.GroupCells({{1, 3}, {1, 4}});
  // Touches the merged block at (2, 2) and grows to (3, 3); only then does it meet the one at (1,
  // 3), which widens it to column 4.
  Select({{1, 1}, {2, 2}});
  EXPECT_EQ(Selected(), "1,1-3,4");
  grid.SetDesignMode(true);
  Select({{1, 1}, {2, 2}});
  EXPECT_EQ(Selected(), "1,1-2,2");
}

TEST_F(SelectionTest, SelectsWholeLinesOneRectangleEach) {
  grid.SelectLines(Axis::Row, {2, 3}, 0);
  EXPECT_EQ(Selected(), "2,0-2,7 3,0-3,7");
  EXPECT_EQ(grid.CurrentCell(), (CellPos{3, kNoIndex}));
  grid.DeselectRow(2, false);
  EXPECT_EQ(SelectedRows(), "3");
  grid.SelectColumn(4, 0);
  EXPECT_EQ(grid.CurrentCell(), (CellPos{kNoIndex, 4}));

  SetMode(kSelectListBox | kSelectMultiple);
  grid.SelectRow(3, 0);
  grid.SelectLines(Axis::Row, {2, 4}, 1);
  EXPECT_EQ(SelectedRows(), "3 2 4");

  grid.SetNumRows(200'000, true, kCurrentSheet);
  // Comparing each new row with all before it would take about five billion steps here.
  grid.SelectLines(Axis::Row, {1, 100'000}, 0);
  EXPECT_EQ(grid.GetSelection().Count(), 100'000);
}

TEST_F(SelectionTest, FollowsInsertedAndDeletedLines) {
  const struct {
    int first, delta;
    const char* selected;
    CellPos current;
  } cases[] = {
      {3, 2, "1,6-1,8", {1, 6}}, {5, 1, "1,4-1,7", {1, 4}},  {1, -2, "1,2-1,4", {1, 2}},
      {2, -3, "1,2-1,3", {}},    {6, -2, "1,4-1,5", {1, 4}}, {4, -3, "", {}},
  };
  // Starts each time with columns 4 to 6. Deleting 2 to 4 leaves the former 5 and 6 as 2 and 3,
  // and the current cell is gone with column 4.
  for (const auto& [first, delta, selected, current] : cases) {
    Select({{1, 4}, {1, 6}});
    grid.ShiftSelection(Axis::Column, first, delta);
    EXPECT_EQ(Selected(), selected) << first << ", " << delta;
    EXPECT_EQ(grid.CurrentCell(), current) << first << ", " << delta;
  }
}

TEST_F(SelectionTest, AnInvalidCellCannotBeLeft) {
  grid.SetCurrentCell(2, 2);
  grid.TakeLog();
  grid.MarkCellInvalid(2, 2);
  EXPECT_FALSE(grid.SetCurrentCell(3, 3));
  EXPECT_FALSE(grid.ClearCurrentCell());
  DragCells({4, 1}, {6, 3});
  EXPECT_EQ(Selected(), "2,2");
  EXPECT_EQ(grid.TakeLog(), "");

  grid.SetCellInvalid(false);
  EXPECT_TRUE(grid.ClearCurrentCell());
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(grid.CurrentCell(), CellPos{});
}

TEST_F(SelectionTest, ScrollsToTheCurrentCellAsAsked) {
  grid.SetNumRows(100, true, kCurrentSheet);
  const struct {
    int row;
    ScrollOption option;
    int top;
  } cases[] = {{5, ScrollOption::IfOffScreen, 1},
               {50, ScrollOption::Never, 1},
               {40, ScrollOption::IfOffScreen, 40},
               {42, ScrollOption::Always, 42}};
  // Row 5 is on screen, so the top stays at 1, while 40 is not and becomes the top; 42 is then
  // visible but still moves up because of Always.
  for (const auto& [row, option, top] : cases) {
    grid.SetCurrentCell(row, 1, 0, option);
    EXPECT_EQ(grid.FirstShown(Axis::Row), top) << row;
  }
}

TEST(CurrentCell, GoesWhereTheHostSendsItWithoutASecondEvent) {
  struct Redirecting : TestGrid {
    using TestGrid::TestGrid;
    void OnSelChange(int& row, int& column) override {
      // The base class logs the event with the cell asked for, before the row is changed; the log
      // must show no second event for (4, 3).
      TestGrid::OnSelChange(row, column);
      row += 2;
    }
  };
  const TestFrame frame;
  Redirecting grid(frame.Hwnd());
  grid.SetCurrentCell(2, 3);
  EXPECT_EQ(grid.CurrentCell(), (CellPos{4, 3}));
  EXPECT_EQ(grid.GetSelection().At(0), CellRange::Of({4, 3}));
  EXPECT_EQ(grid.TakeLog(), "OnSelChange(2, 3)");
}

TEST_F(SelectionTest, ARefusedNewRecordPullsTheCurrentCellBack) {
  grid.SetNumRows(5, true, kCurrentSheet);
  grid.SetShowAddRow(true, true, kCurrentSheet);
  for (const int mode : {kSingleMode, kExtendedMode, kSelectListBox}) {
    grid.On("StoreCellText", nullptr);
    SetMode(mode);
    const int row = grid.LineCount(Axis::Row) - 1;
    grid.SetCurrentCell(row, 1);
    grid.OnCellTextChanged(row, 1, "new");
    grid.On("StoreCellText", [&] { grid.Source().SetLastDataError({{row, 3}, 1, "", true}); });
    // Leaving the new row stores it; the error names column 3, so the current cell goes there
    // instead of (2, 2), and the row stays pending.
    grid.SetCurrentCell(2, 2);
    EXPECT_EQ(grid.CurrentCell(), (CellPos{row, 3})) << mode;
    EXPECT_TRUE(grid.GetAddRowState().IsPending()) << mode;
  }
}

}  // namespace
}  // namespace qv
