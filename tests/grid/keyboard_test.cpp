/*
 * Presses keys in a grid that has the focus and checks where the current cell, the selection, the
 * view and the focus end up. Most tests change the sheet first and then run a table of moves, each
 * of which sets its own starting cell. Where the steps of a table build on each other, as with
 * Shift, the test has its own loop and the order of the rows matters.
 */
#include <initializer_list>
#include <limits>

#include "support/input_test.h"

namespace qv {
namespace {

class KeyboardTest : public InputTest {
 protected:
  // An empty position stands for no current cell, both as a start and as a result.
  struct Move {
    CellPos from;
    UINT key;
    UINT modifiers;
    CellPos to;
  };

  void ExpectMoves(std::initializer_list<Move> moves) {
    for (const auto& [from, key, modifiers, to] : moves) {
      // A move before this one may have sent the focus elsewhere, as Tab does when it leaves the
      // grid.
      SetFocus(grid.Hwnd());
      grid.SetCurrentCell(from.row, from.column);
      PressKey(key, modifiers);
      EXPECT_EQ(grid.CurrentCell(), to)
          << "key " << key << " from " << testing::PrintToString(from);
      // The key must also have scrolled its target into view; without a current cell there is
      // nothing to look for.
      EXPECT_TRUE(to == CellPos{} || grid.IsCellVisible(to)) << "key " << key;
    }
  }
  void SetTabStyle(int style) {
    grid.SetSheetValue(&CQVGridSettings::tabControlStyle, style, false, kCurrentSheet);
  }
};

TEST_F(KeyboardTest, KeysMoveTheCurrentCell) {
  // Data cells run from 1, 1 to 19, 7, with row 0 and column 0 as headers. Moves stop at these
  // bounds, and a letter typed without a current cell starts at 1, 1, while Shift alone does not.
  ExpectMoves({{{3, 3}, VK_DOWN, 0, {4, 3}},
               {{3, 3}, VK_RETURN, 0, {4, 3}},
               {{3, 3}, VK_UP, 0, {2, 3}},
               {{3, 3}, VK_LEFT, 0, {3, 2}},
               {{3, 3}, VK_RIGHT, 0, {3, 4}},
               {{1, 1}, VK_UP, 0, {1, 1}},
               {{1, 1}, VK_LEFT, 0, {1, 1}},
               {{19, 7}, VK_RIGHT, 0, {19, 7}},
               {{19, 7}, VK_DOWN, 0, {19, 7}},
               {{3, 3}, VK_DOWN, kCtrl, {19, 3}},
               {{3, 3}, VK_LEFT, kCtrl, {3, 1}},
               {{3, 3}, VK_END, 0, {3, 7}},
               {{3, 3}, VK_HOME, 0, {3, 1}},
               {{3, 3}, VK_END, kCtrl, {19, 7}},
               {{9, 3}, VK_HOME, kCtrl, {1, 1}},
               {{3, 3}, 'A', 0, {3, 3}},
               {{3, 3}, VK_ESCAPE, 0, {}},
               {{}, VK_SHIFT, 0, {}},
               {{}, 'A', 0, {1, 1}}});
}

TEST_F(KeyboardTest, PagingAndArrowsScrollEvenAtTheEndOfTheIndexRange) {
  grid.SetNumRows(2'000'000'000, true, kCurrentSheet);
  grid.SetCurrentCell(1, 1);
  // A page is two lines shorter than the visible count, which includes the header row.
  const int page = grid.VisibleCount(Axis::Row) - 2;
  PressKey(VK_NEXT);
  EXPECT_EQ(grid.CurrentRow(), 1 + page);
  EXPECT_EQ(grid.FirstShown(Axis::Row), 1 + page);
  PressKey(VK_UP);
  EXPECT_EQ(grid.FirstShown(Axis::Row), page);
  // The current row is now equal to the page, so a full page up would land on row 0, a header; the
  // move stops at row 1.
  PressKey(VK_PRIOR);
  EXPECT_EQ(grid.CurrentRow(), 1);

  for (int i = 0; i < page; ++i) PressKey(VK_DOWN);
  // Rows 1 to page fit on the screen, so only the last of the presses, onto row 1 + page, scrolls,
  // and by a single line.
  EXPECT_EQ(grid.FirstShown(Axis::Row), 2);
  ExpectMoves({{{5, 1}, VK_END, kCtrl, {1'999'999'999, 7}},
               {{1'999'999'999, 7}, VK_NEXT, 0, {1'999'999'999, 7}}});

  // Column 2 is closed except in row 1. Down then has no cell to go to among nearly two billion
  // rows, and the key must come back with the current cell unmoved.
  grid.SetLineSetting(Axis::Column, 2, 2, kProtected, true);
  grid.SetCellSetting(1, 2, kProtected, false);
  ExpectMoves({{{1, 2}, VK_DOWN, 0, {1, 2}}});
}

TEST_F(KeyboardTest, HiddenAndProtectedCellsArePassedOver) {
  for (const int column : {2, 7}) grid.ShowColumn(column, false, true, kCurrentSheet);
  grid.ShowRow(4, false, true, kCurrentSheet);
  grid.SetRangeSetting({{6, 1}, {7, 6}}, kProtected, true);
  grid.SetRangeSetting({{1, 1}, {1, 3}}, kProtected, true);
  // What is left open are columns 1 and 3 to 6, without rows 4, 6 and 7 and without the start of
  // row 1. Tab from 3, 6 therefore skips column 7 and row 4 and lands on 5, 1, and a key without a
  // current cell starts at 1, 4.
  ExpectMoves({{{2, 1}, VK_RIGHT, 0, {2, 3}},
               {{2, 6}, VK_RIGHT, 0, {2, 6}},
               {{5, 3}, VK_UP, 0, {3, 3}},
               {{5, 3}, VK_DOWN, 0, {8, 3}},
               {{2, 3}, VK_UP, 0, {2, 3}},
               {{3, 6}, VK_TAB, 0, {5, 1}},
               {{8, 1}, VK_TAB, kShift, {5, 6}},
               {{}, VK_DOWN, 0, {1, 4}},
               // A protected current cell is kept from the key, but not the grid.
               {{7, 3}, VK_DOWN, 0, {8, 3}},
               {{1, 3}, VK_RIGHT, 0, {1, 4}}});
}

TEST_F(KeyboardTest, JumpsAndHeaderClicksNeverEndInAHiddenLine) {
  for (const int column : {1, 7}) grid.ShowColumn(column, false, true, kCurrentSheet);
  for (const int row : {1, 19}) grid.ShowRow(row, false, true, kCurrentSheet);
  ClickCell(0, 0);
  EXPECT_EQ(grid.CurrentCell(), (CellPos{2, 2}));
  ClickCell(4, 0);
  EXPECT_EQ(grid.CurrentCell(), (CellPos{4, 2}));
  ExpectMoves({{{3, 3}, VK_HOME, 0, {3, 2}},
               {{3, 3}, VK_PRIOR, 0, {2, 3}},
               {{3, 3}, VK_UP, MK_CONTROL, {2, 3}},
               {{3, 3}, VK_END, MK_CONTROL, {18, 6}}});
}

TEST_F(KeyboardTest, MergedBlocksAreEnteredAtTheirAnchorAndLeftAtTheirFarEdge) {
  grid.GroupCells({{2, 2}, {3, 3}});
  grid.GroupCells({{5, 6}, {5, 7}});
  grid.GroupCells({{8, 2}, {9, 3}});
  grid.SetRangeSetting({{8, 2}, {9, 3}}, kProtected, true);
  // Left from 3, 4 enters the first block at 2, 2, but Tab from 3, 1 goes past it to 3, 4, because
  // its anchor is not in row 3. The block at 5, 6 ends in the last column, so Right has nowhere to
  // go and Tab wraps to the next row. The third block is protected and passed over whole.
  ExpectMoves({{{3, 4}, VK_LEFT, 0, {2, 2}},
               {{2, 2}, VK_RIGHT, 0, {2, 4}},
               {{2, 2}, VK_DOWN, 0, {4, 2}},
               {{5, 6}, VK_RIGHT, 0, {5, 6}},
               {{5, 6}, VK_TAB, 0, {6, 1}},
               {{2, 1}, VK_TAB, 0, {2, 2}},
               {{3, 1}, VK_TAB, 0, {3, 4}},
               {{9, 1}, VK_RIGHT, 0, {9, 4}},
               {{10, 3}, VK_UP, 0, {7, 3}}});
}

TEST_F(KeyboardTest, TabWrapsAndLeavesByItsStyle) {
  const auto addButton = [&](int x) {
    return CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, 400, 40, 20,
                        frame.Hwnd(), nullptr, nullptr, nullptr);
  };
  const HWND next = addButton(0);
  // New child windows go to the end of the tab order, so Shift+Tab from the grid wraps round to
  // this later button.
  const HWND previous = addButton(50);

  ExpectMoves({{{2, 7}, VK_TAB, 0, {3, 1}}, {{19, 7}, VK_TAB, 0, {}}});
  EXPECT_EQ(GetFocus(), next);
  ExpectMoves({{{1, 1}, VK_TAB, kShift, {}}});
  EXPECT_EQ(GetFocus(), previous);

  SetTabStyle(0);
  // Style 0 leaves at once and keeps the current cell; the moves that leave from the sheet's ends
  // above clear it.
  ExpectMoves({{{2, 2}, VK_TAB, 0, {2, 2}}});
  EXPECT_EQ(GetFocus(), next);
  SetTabStyle(2);
  ExpectMoves({{{19, 7}, VK_TAB, 0, {1, 1}}, {{2, 2}, VK_TAB, kShift, {2, 2}}});
  SetTabStyle(4);
  ExpectMoves({{{2, 7}, VK_TAB, 0, {}}});
}

TEST_F(KeyboardTest, ShiftGrowsAndShrinksTheSelection) {
  SetMode(kExtendedMode);
  grid.SetCurrentCell(3, 3);
  const struct {
    UINT key;
    const char* selected;
  } steps[] = {{VK_DOWN, "3,3-4,3"}, {VK_RIGHT, "3,3-4,4"}, {VK_UP, "3,3-3,4"},
               {VK_LEFT, "3,3"},     {VK_LEFT, "3,2-3,3"},  {VK_UP, "2,2-3,3"}};
  for (const auto& [key, selected] : steps) {
    PressKey(key, kShift);
    EXPECT_EQ(Selected(), selected);
    // The current cell is the fixed corner and only the opposite one moves. The second Left
    // therefore crosses it, and 3,3 becomes 3,2-3,3.
    EXPECT_EQ(grid.CurrentCell(), (CellPos{3, 3}));
  }

  SetMode(kSelectListBox | kSelectExtended);
  grid.SetCurrentCell(3, 1);
  // Three presses reach row 6, and Up gives that row back.
  for (const UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) PressKey(key, kShift);
  EXPECT_EQ(SelectedRows(), "3 4 5");
}

// A host may select, and so make current, a cell at the far end of the index range. Shift and an
// arrow away from the sheet then reach the sheet's edge on that side, not the one across it. (The
// checked build also traps the overflow that one more line past either end would be.)
TEST_F(KeyboardTest, ShiftAndAnArrowFromTheEndsOfTheIndexRangeReachTheNearEdge) {
  SetMode(kExtendedMode);
  constexpr int kLeast = std::numeric_limits<int>::min();
  constexpr int kMost = std::numeric_limits<int>::max();
  const struct {
    CellPos current;
    UINT key;
    Axis axis;
    int step;
  } cases[] = {{{1, kLeast}, VK_LEFT, Axis::Column, -1},
               {{kLeast, 1}, VK_UP, Axis::Row, -1},
               {{1, kMost}, VK_RIGHT, Axis::Column, 1},
               {{kMost, 1}, VK_DOWN, Axis::Row, 1}};
  for (const auto& [current, key, axis, step] : cases) {
    // Sets the selection directly, so that the current cell can lie at an index the sheet does not
    // have.
    grid.SetSelectionRect(CellRange::Of(current), current, 0, true);
    PressKey(key, kShift);
    const CellRange selected = grid.GetSelection().Last().Normalized();
    // Jumping to the edge across would show here: for Left the block would end at column 7, beyond
    // the fixed count.
    if (step < 0) {
      EXPECT_LE(selected.last[axis], grid.FixedCount(axis)) << key;
    } else {
      EXPECT_GE(selected.last[axis], grid.LineCount(axis) - 1) << key;
    }
  }
}

TEST_F(KeyboardTest, EscapeDropsAPendingRecordBeforeTheCurrentCell) {
  grid.SetNumRows(5, true, kCurrentSheet);
  grid.SetShowAddRow(true, true, kCurrentSheet);
  const int rows = grid.LineCount(Axis::Row);
  grid.SetCurrentCell(rows - 1, 1);
  grid.OnCellTextChanged(rows - 1, 1, "new");
  // Without this growth the count after Escape would match even if Escape did nothing.
  ASSERT_EQ(grid.LineCount(Axis::Row), rows + 1);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(grid.LineCount(Axis::Row), rows);
  EXPECT_EQ(grid.FetchCellText(rows - 1, 1), "");
}

}  // namespace
}  // namespace qv
