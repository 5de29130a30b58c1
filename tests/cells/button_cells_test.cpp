#include "cells/button_cells.h"

#include "cells/modify_button_cell.h"
#include "support/typed_cell_test.h"

namespace qv {
namespace {

using ButtonCellTest = TypedCellTest;

TEST_F(ButtonCellTest, ClicksAndEnterNotifyAndNothingIsEverStored) {
  Set(kCell, kFormat, "#,##0.00");
  Start<CQVButtonCell>("1234.5");
  ClickAt(CenterOf(kCell));
  EXPECT_EQ(Shown(), "1,234.50");
  EXPECT_EQ(grid.TakeLog("OnCellNotify"), "");

  // The pointer rests on another cell.
  MouseMove(grid.Hwnd(), CenterOf({5, 4}));
  PressKey(VK_RETURN);
  EXPECT_EQ(grid.TakeLog(), "OnCellClick(1, 0, 2, 2); OnCellNotify(2, 2, 0)");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(ChildCount(), 0);
  EXPECT_EQ(Stored(), "1234.5");

  ClickAt(CenterOf(kCell));
  DoubleClick(grid.Hwnd(), CenterOf(kCell));
  EXPECT_EQ(grid.TakeLog("OnCellNotify"), "OnCellNotify(2, 2, 0); OnCellNotify(2, 2, 5)");
}

TEST_F(ButtonCellTest, ANavigationKeyClosesTheButtonAndMovesOn) {
  Start<CQVDialogPromptCell>("text");
  ClickAt(CenterOf(kCell));
  EXPECT_EQ(Shown(), " ... ");
  EXPECT_EQ(Width(WindowRect(Editor())), 15);
  PressKey(VK_DOWN);
  EXPECT_EQ(grid.CurrentCell(), (CellPos{3, 2}));
  EXPECT_EQ(ChildCount(), 0);
  EXPECT_FALSE(grid.IsEditMode());
}

TEST_F(ButtonCellTest, AnAlwaysShownButtonStaysTakesTheCurrentCellAndFollowsItsText) {
  Set(kCell, kEditEvent, EditEvent::Always);
  Start<CQVButtonCell>("Go");
  const HWND button = Editor();
  ClickAt(CenterOf({1, 1}));
  EXPECT_EQ(Editor(), button);
  grid.TakeLog();
  ClickAt(CenterOf(kCell));
  EXPECT_EQ(grid.TakeLog(), "OnSelChange(2, 2); OnCellClick(1, 0, 2, 2); OnCellNotify(2, 2, 0)");
  Store(kCell, "Stop");
  Repaint();
  EXPECT_EQ(WindowText(button), "Stop");
}

TEST_F(ButtonCellTest, AClickStopsWhenAHandlerReplacesTheCell) {
  Start<CQVDialogPromptCell>("text");
  ClickAt(CenterOf(kCell));
  grid.On("OnCellClick", [&] { grid.RecalcAndRedraw(); });
  ClickAt({Rect().right - 5, CenterOf(kCell).y});
  EXPECT_EQ(grid.TakeLog("OnCellNotify"), "");
  EXPECT_EQ(ChildCount(), 0);
}

class ModifyButtonCellTest : public TypedCellTest {
 protected:
  ModifyButtonCellTest() {
    Resize(120, 24);
    Start<CQVModBtnCell>("old");
  }
  HWND Button(int id) { return GetDlgItem(grid.Hwnd(), id); }
  void Press(int id) { ClickAt(Center(MapRect(WindowRect(Button(id)), nullptr, grid.Hwnd()))); }
};

TEST_F(ModifyButtonCellTest, AcceptCommitsTheTextAndDeleteAnEmptyOne) {
  TypeText("new");
  Repaint().Save("modify_button_cell");
  Press(kAcceptButtonId);
  EXPECT_EQ(Stored(), "new");
  EXPECT_EQ(ChildCount(), 0);
  EXPECT_EQ(GetFocus(), grid.Hwnd());

  PressKey(VK_F2);
  Press(kDeleteButtonId);
  EXPECT_EQ(Stored(), "");
  EXPECT_EQ(ChildCount(), 0);
}

TEST_F(ModifyButtonCellTest, EscapeOnAButtonNeitherValidatesNorStores) {
  TypeText("new");
  SetFocus(Button(kAcceptButtonId));
  PressKey(VK_ESCAPE);
  EXPECT_EQ(grid.TakeLog("ValidateCell StoreCellText"), "");
  EXPECT_EQ(ChildCount(), 0);
}

TEST_F(ModifyButtonCellTest, ARefusedTextKeepsAllThreeWindowsUntilTheCellIsReplaced) {
  grid.acceptsText = false;
  TypeText("bad");
  Press(kAcceptButtonId);
  EXPECT_EQ(ChildCount(), 3);
  EXPECT_EQ(GetFocus(), Editor());
  grid.RecalcAndRedraw();
  EXPECT_EQ(ChildCount(), 0);
  EXPECT_EQ(grid.GetActiveEditCell(), nullptr);
  EXPECT_FALSE(grid.IsEditMode());
  // A key that the old editor would have had goes to the new cell.
  grid.acceptsText = true;
  TypeText("k");
  PressKey(VK_RETURN);
  EXPECT_EQ(Stored(), "k");
}

TEST_F(ModifyButtonCellTest, AlwaysShownButtonsActOnTheirOwnCell) {
  constexpr CellPos kBelow{3, 2};
  grid.SetCellType(kBelow.row, kBelow.column, CQVModBtnCell::kClassName, kCurrentSheet);
  Store(kBelow, "other");
  for (const CellPos cell : {kCell, kBelow}) Set(cell, kEditEvent, EditEvent::Always);
  grid.SetCurrentCell(1, 1);
  Repaint();
  ClickAt({Rect().right - 8, CenterOf(kCell).y});
  EXPECT_EQ(grid.TakeLog("StoreCellText"), R"(StoreCellText(2, 2, ""))");
}

}  // namespace
}  // namespace qv
