/*
 * Drives the grid with clicks, drags and double clicks and checks the selection, the current cell,
 * the sizes, the hooks called and the pixels on screen. Expected selections are texts, with blocks
 * in the order they were added. Many tables are sequences in which a step starts from the
 * selection the step before it left, so rows cannot be reordered or removed freely. The last test
 * uses a grid of its own, as it overrides a hook.
 */
#include "grid/cell_tip.h"
#include "model/context_menu.h"
#include "support/input_test.h"

namespace qv {
namespace {

class MouseTest : public InputTest {
 protected:
  int Size(Axis axis, int line) const { return grid.Lines(axis).Pixels(line); }
  // What is on screen now is what a full repaint gives.
  void ExpectCleanScreen(const std::string& name) {
    const Picture shown = Picture::OfWindow(grid.Hwnd());
    shown.Save(name);
    // Paints before it returns, so the picture below shows a full repaint. Any pixel that an
    // earlier partial update missed then appears as a difference.
    RedrawWindow(grid.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(shown, Picture::OfWindow(grid.Hwnd())) << name;
  }
};

TEST_F(MouseTest, SingleSelectionKeepsOneDataCell) {
  SetMode(kSingleMode);
  const struct {
    CellPos click;
    // Shift and Ctrl do not extend anything in this mode, and a click on a header selects the
    // first data cell of its line.
    UINT keys;
    const char* selected;
  } cases[] = {{{2, 3}, 0, "2,3"}, {{4, 4}, kShift, "4,4"}, {{5, 2}, kCtrl, "5,2"},
               {{6, 0}, 0, "6,1"}, {{0, 3}, 0, "1,3"},      {{0, 0}, 0, "1,1"}};
  for (const auto& [click, keys, selected] : cases) {
    ClickCell(click.row, click.column, keys);
    EXPECT_EQ(Selected(), selected);
  }
  DragCells({2, 2}, {4, 4});
  EXPECT_EQ(Selected(), "2,2");
}

TEST_F(MouseTest, ExtendedSelectionFollowsShiftAndCtrl) {
  SetMode(kExtendedMode);
  // Shift grows the block from the current cell, which stays put. Ctrl inside a selected block
  // changes nothing, outside it adds a block and moves the current cell, and Ctrl with Shift
  // starts over. A header selects its whole line, but the current cell is the line's first data
  // cell.
  const struct {
    CellPos click;
    UINT keys;
    const char* selected;
    CellPos current;
  } steps[] = {
      {{3, 3}, 0, "3,3", {3, 3}},
      {{5, 1}, kShift, "3,1-5,3", {3, 3}},
      {{4, 2}, kCtrl, "3,1-5,3", {3, 3}},
      {{7, 4}, kCtrl, "3,1-5,3 7,4", {7, 4}},
      {{2, 2}, kCtrl | kShift, "2,2", {2, 2}},
      {{4, 0}, 0, "4,0-4,7", {4, 1}},
      {{6, 0}, kShift, "4,0-6,7", {4, 1}},
      {{0, 2}, kCtrl, "4,0-6,7 0,2-19,2", {1, 2}},
      {{0, 0}, 0, "0,0-2147483646,2147483646", {1, 1}},
  };
  for (const auto& [click, keys, selected, current] : steps) {
    ClickCell(click.row, click.column, keys);
    EXPECT_EQ(Selected(), selected);
    EXPECT_EQ(grid.CurrentCell(), current) << selected;
    ExpectCleanScreen("click_" + std::to_string(click.row) + std::to_string(click.column));
  }
}

TEST_F(MouseTest, DraggingGrowsTheLastBlock) {
  grid.FillWithAddresses();
  // Blocks that touch a merged cell grow to hold all of it: a drag from 7, 1 to 8, 2 ends at 9, 3.
  grid.GroupCells({{8, 2}, {9, 3}});
  grid.GroupCells({{11, 0}, {12, 0}});
  // Where the drag starts decides its kind. From a row header it takes whole rows, here 9 to 12
  // because header 11 is merged with 12, and from a column header whole columns. From a data cell
  // it stops at 1, 1 even if the mouse goes on to the corner. With Shift it starts from the
  // current cell, 7, 1, and not from the cell pressed.
  const struct {
    CellPos from, to;
    UINT keys;
    const char* selected;
  } steps[] = {
      {{4, 4}, {2, 2}, 0, "2,2-4,4"},      {{7, 1}, {8, 2}, kCtrl, "2,2-4,4 7,1-9,3"},
      {{5, 3}, {4, 4}, kShift, "4,1-7,4"}, {{9, 0}, {11, 3}, 0, "9,0-12,7"},
      {{0, 4}, {5, 2}, 0, "0,2-19,4"},     {{3, 3}, {0, 0}, 0, "1,1-3,3"},
  };
  for (const auto& [from, to, keys, selected] : steps) {
    DragCells(from, to, keys);
    EXPECT_EQ(Selected(), selected);
    ExpectCleanScreen("drag_" + std::to_string(from.row) + std::to_string(from.column));
  }
}

TEST_F(MouseTest, ABlockStaysOnItsSideOfTheDockedRows) {
  grid.SetSheetValue(&CQVGridSettings::docked, {1, 0}, true, kCurrentSheet);
  MouseDown(grid.Hwnd(), grid.CenterOf(2, 2));
  MouseMove(grid.Hwnd(), grid.CenterOf(4, 3));
  MouseMove(grid.Hwnd(), grid.CenterOf(kDockedIndex, 4));
  MouseUp(grid.Hwnd(), grid.CenterOf(kDockedIndex, 4));
  // The block keeps the last size it had before the mouse entered the docked row.
  EXPECT_EQ(Selected(), "2,2-4,3");
  DragCells({kDockedIndex, 1}, {kDockedIndex, 3});
  EXPECT_EQ(Selected(), "2147483646,1-2147483646,3");
}

TEST_F(MouseTest, DraggingBeyondTheEdgeScrollsUntilTheButtonIsReleased) {
  grid.SetNumRows(5000, true, kCurrentSheet);
  for (const int mode : {kExtendedMode, kSelectListBox | kSelectExtended}) {
    SetMode(mode);
    grid.SetTopRow(1, true);
    const POINT below{grid.CenterOf(2, 2).x, 350};
    MouseDown(grid.Hwnd(), grid.CenterOf(2, 2));
    MouseMove(grid.Hwnd(), below);
    // The repeats are mouse moves, which PumpMessages would drop.
    for (MSG message; grid.FirstShown(Axis::Row) < 30 && GetMessage(&message, nullptr, 0, 0);) {
      DispatchMessage(&message);
    }
    MouseUp(grid.Hwnd(), below);
    EXPECT_FALSE(grid.IsRowSelected(1));
    EXPECT_TRUE(grid.IsRowSelected(2));
    EXPECT_TRUE(grid.IsRowSelected(40));
    // KillTimer fails for a timer that does not exist, so this shows that releasing the button had
    // already stopped it.
    EXPECT_FALSE(KillTimer(grid.Hwnd(), kAutoScrollTimer));
    ExpectCleanScreen("auto_scroll_" + std::to_string(mode));
  }
}

TEST_F(MouseTest, ListBoxesSelectRows) {
  // Rows are listed in the order they were selected, so Shift upwards from 4 gives "4 3 2".
  // Multiple selection toggles the clicked row without any key. In extended mode Ctrl toggles, and
  // Ctrl with Shift adds the rows from the last one clicked, so 8 to 10 join 4 and 2.
  const struct {
    int mode, row;
    UINT keys;
    const char* rows;
  } steps[] = {
      {0, 3, 0, "3"},
      {0, 5, kCtrl, "5"},
      {kSelectMultiple, 3, 0, "3"},
      {kSelectMultiple, 5, 0, "3 5"},
      {kSelectMultiple, 3, 0, "5"},
      {kSelectExtended, 4, 0, "4"},
      {kSelectExtended, 6, kShift, "4 5 6"},
      {kSelectExtended, 2, kShift, "4 3 2"},
      {kSelectExtended, 3, kCtrl, "4 2"},
      {kSelectExtended, 8, kCtrl, "4 2 8"},
      {kSelectExtended, 10, kCtrl | kShift, "4 2 8 9 10"},
      {kSelectExtended, 9, 0, "9"},
  };
  for (const auto& [mode, row, keys, rows] : steps) {
    // Sets the mode only when it changes, because the steps within a mode build on each other's
    // selection, which a new mode clears.
    if (grid.Settings().selectionMode != (kSelectListBox | mode)) SetMode(kSelectListBox | mode);
    ClickCell(row, 2, keys);
    EXPECT_EQ(SelectedRows(), rows) << mode << ", " << row;
    ExpectCleanScreen("list_" + std::to_string(mode) + "_" + std::to_string(row));
  }
  EXPECT_EQ(Selected(), "9,0-9,7");
}

TEST_F(MouseTest, DraggingInAListBoxDependsOnItsMode) {
  const struct {
    int mode;
    const char* rows;
  } cases[] = {{0, "5"}, {kSelectMultiple, "3"}, {kSelectExtended, "3 4 5"}};
  // A single selection follows the mouse to row 5, a multiple one keeps just the row pressed, and
  // an extended one takes all rows in between.
  for (const auto& [mode, rows] : cases) {
    SetMode(kSelectListBox | mode);
    DragCells({3, 1}, {5, 2});
    EXPECT_EQ(SelectedRows(), rows);
  }
  // Dragging back gives up what this drag added, and nothing older.
  MouseDown(grid.Hwnd(), grid.CenterOf(8, 1), kCtrl);
  // The way up to row 2 crosses rows 3 to 5, which were selected before. Turning back to 7 drops 6
  // and 2 but must leave those three.
  for (const int row : {11, 2, 7}) MouseMove(grid.Hwnd(), grid.CenterOf(row, 1), kCtrl);
  MouseUp(grid.Hwnd(), grid.CenterOf(7, 1), kCtrl);
  EXPECT_EQ(SelectedRows(), "3 4 5 8 7");
}

TEST_F(MouseTest, APlainClickInAListBoxAlsoDeselectsRowsScrolledAway) {
  grid.SetNumRows(60, true, kCurrentSheet);
  SetMode(kSelectListBox | kSelectExtended);
  grid.SelectLines(Axis::Row, {1, 40}, 0);
  grid.SetTopRow(30, true);
  ClickCell(35, 1);
  EXPECT_EQ(SelectedRows(), "35");
}

TEST_F(MouseTest, ClicksReachTheHostWithButtonAndKeys) {
  grid.GroupCells({{5, 1}, {6, 2}});
  ClickCell(2, 3, kCtrl | kAlt);
  // The first two numbers are the button, 1 for left and 2 for right, and the sum of the keys:
  // Shift 1, Ctrl 2, Alt 4. The right button does not change the selection.
  EXPECT_EQ(grid.TakeLog(), "OnSelChange(2, 3); OnCellClick(1, 6, 2, 3)");
  RightClick(grid.Hwnd(), grid.CenterOf(4, 1), kShift);
  EXPECT_EQ(grid.TakeLog(), "OnCellClick(2, 1, 4, 1)");
  // The cell at 6, 2 belongs to the block at 5, 1, and the hooks get that anchor. The second
  // release is reported as one more click after the double click.
  DoubleClick(grid.Hwnd(), grid.CenterOf(6, 2));
  EXPECT_EQ(grid.TakeLog(),
            "OnSelChange(5, 1); OnCellClick(1, 0, 5, 1); OnCellDblClick(1, 0, 5, 1); "
            "OnCellClick(1, 0, 5, 1)");
}

TEST_F(MouseTest, ClickingACutCellScrollsItIntoViewAndKeepsOtherBlocks) {
  ClickCell(2, 2);
  // Column 6 begins at 360 and is cut off by the window's edge, so the view moves one column on.
  Click(grid.Hwnd(), {370, grid.CenterOf(4, 1).y}, kCtrl);
  EXPECT_EQ(grid.FirstShown(Axis::Column), 2);
  EXPECT_EQ(Selected(), "2,2 4,6");
  ExpectCleanScreen("cut_cell");
}

TEST_F(MouseTest, DraggingAnEdgeResizesHidesAndShows) {
  Drag(grid.Hwnd(), {119, 10}, {150, 10});
  // The new width runs from the column's left edge at 60 to the release at 150; the pixel by which
  // the press missed the edge does not count.
  EXPECT_EQ(Size(Axis::Column, 1), 90);
  Drag(grid.Hwnd(), {30, 59}, {30, 75});
  EXPECT_EQ(Size(Axis::Row, 2), 35);
  ExpectCleanScreen("resized");

  // Released above the row's top at 40, which leaves no height, so the row is hidden.
  Drag(grid.Hwnd(), {30, 74}, {30, 35});
  EXPECT_TRUE(grid.IsRowHidden(2));
  // The press at 43 lies just past the edge at 40, where hidden row 2 is offered again, and the
  // release at 68 makes it 28 high.
  Drag(grid.Hwnd(), {30, 43}, {30, 68});
  EXPECT_FALSE(grid.IsRowHidden(2));
  EXPECT_EQ(Size(Axis::Row, 2), 28);
  // None of the drags on an edge may have selected a cell.
  EXPECT_EQ(Selected(), "");
  ExpectCleanScreen("shown_again");
}

TEST_F(MouseTest, TheHostMayShrinkTheSheetInsideAnyHook) {
  for (const char* hook : {"OnSelChange", "OnCellClick", "OnCellDblClick", "OnChangeRowHeight"}) {
    grid.SetNumRows(20, true, kCurrentSheet);
    grid.On(hook, [&] { grid.SetNumRows(2, true, kCurrentSheet); });
    // Computed anew for each hook, since an earlier round may have changed the height of a row.
    const int edge = grid.GetCellRect(2, 0).bottom - 1;
    Drag(grid.Hwnd(), {30, edge}, {30, edge + 2});
    DoubleClick(grid.Hwnd(), {370, 110});
    Drag(grid.Hwnd(), {100, 110}, {200, 200});
    PressKey(VK_DOWN);
    // Removed before the next round, so that a round tests one hook alone.
    grid.On(hook, nullptr);
    // Holds only if the hook was called and the grid got through the rest of its handling with
    // rows gone that it was working on.
    EXPECT_EQ(grid.LineCount(Axis::Row), 2) << hook;
  }
}

TEST_F(MouseTest, TheRightButtonOpensTheCellsMenuBeforeTheClickIsReported) {
  const auto menu = std::make_shared<CQVContextMenu>("Cell");
  AppendMenu(menu->Handle(), MF_STRING, 1, "Item");
  grid.RegisterContextMenu(menu);
  grid.SetCellSetting(2, 2, kContextMenu, "Cell");

  // Static because the timer's callback is a plain function pointer and its lambda can capture
  // nothing. It is set apart from the declaration, so that a repeated run also starts with false.
  static bool menuWasOpen;
  menuWasOpen = false;
  // An open menu runs its own message loop inside the right click. The timer still fires there,
  // notes that the menu is visible and closes it; otherwise the click would not return.
  const UINT_PTR timer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK {
    const HWND popup = FindWindow("#32768", nullptr);
    menuWasOpen = menuWasOpen || (popup && IsWindowVisible(popup));
    EndMenu();
  });
  grid.On("OnCellClick", [] { EXPECT_TRUE(menuWasOpen); });
  RightClick(grid.Hwnd(), grid.CenterOf(2, 2));
  KillTimer(nullptr, timer);
  EXPECT_EQ(grid.TakeLog(), "OnCellClick(2, 0, 2, 2)");
}

TEST_F(MouseTest, RestingOnACellThatIsTooNarrowShowsItsTip) {
  // The tip depends on the text not fitting into its cell.
  grid.StoreCellText(2, 2, "A text that is far wider than its cell");
  grid.SetEnableCellTips(true);
  grid.SetCellTipDelay(1);
  grid.SetGridCursor(0, grid.CenterOf(2, 2));
  MouseMove(grid.Hwnd(), grid.CenterOf(2, 2));
  EXPECT_TRUE(PumpUntil(CQVCellTip::IsShowing));
}

TEST(MouseDrag, StartsOnlyWhenTheButtonRestsOnTheSelection) {
  struct Dragging : TestGrid {
    using TestGrid::TestGrid;
    bool StartDrag(POINT /*point*/) override {
      // The offset tells which cell of the block was grabbed, counted from the block's first cell.
      Log("StartDrag", DragOffset().rows, DragOffset().columns);
      return true;
    }
  };
  // Declared before the grid, so that the parent window is destroyed after it.
  const TestFrame frame;
  Dragging grid(frame.Hwnd());
  // Moving at once selects a block and starts no drag; the block is then what the second part
  // grabs.
  Drag(grid.Hwnd(), grid.CenterOf(2, 2), grid.CenterOf(5, 4));
  EXPECT_EQ(grid.TakeLog("StartDrag"), "");

  MouseDownAndRest(grid.Hwnd(), grid.CenterOf(4, 3));
  // Pressed at 4, 3 in a block that starts at 2, 2, which gives 2 rows and 1 column. The log holds
  // nothing else, so the press neither changed the selection nor reported a click.
  EXPECT_EQ(grid.TakeLog(), "StartDrag(2, 1)");
  EXPECT_EQ(grid.GetSelection().At(0), (CellRange{{2, 2}, {5, 4}}));
  MouseUp(grid.Hwnd(), grid.CenterOf(4, 3));
}

}  // namespace
}  // namespace qv
