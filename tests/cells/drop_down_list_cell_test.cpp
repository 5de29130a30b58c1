/*
 * Checks a list cell whose editor answers combo box messages: what opening it, arrow keys,
 * cancelling and typing do to the stored text and the current cell. Tests load the cell with Start
 * or set up its column, act through keys or clicks, and read the outcome back.
 */
#include "cells/list_fixture.h"

namespace qv {
namespace {

class DropDownListCellTest : public ListFixture {
 protected:
  DropDownListCellTest() { UseListType(CellClassOf<CQVDropDownListCell>()); }

  bool IsDropped() { return SendMessage(Editor(), CB_GETDROPPEDSTATE, 0, 0) != 0; }
};

TEST_F(DropDownListCellTest, OpensOnTheExactItemAndAcceptingNoItemStoresNothing) {
  Start("Red");
  PressKey(VK_F2);
  EXPECT_EQ(Shown(), "Red");

  Start("xyz");
  Drop();
  // "xyz" matches no item, so the list opens with nothing selected and neither Return has a choice
  // to store.
  EXPECT_EQ(SendMessage(Editor(), CB_GETCURSEL, 0, 0), CB_ERR);
  PressKey(VK_RETURN);
  PressKey(VK_RETURN);
  EXPECT_EQ(Stored(), "xyz");
}

TEST_F(DropDownListCellTest, ArrowsLeaveTheCellUnlessTheListIsDropped) {
  Start("Red");
  PressKey(VK_F2);
  PressKey(VK_DOWN);
  EXPECT_EQ(grid.CurrentCell(), (CellPos{3, 2}));

  Start("Red", kDropOnOpen);
  PressKey(VK_F2);
  ASSERT_TRUE(IsDropped());
  // With the list dropped, Down changes the choice instead of the cell. CancelEdit must then
  // discard that choice and release the mouse capture.
  PressKey(VK_DOWN);
  EXPECT_EQ(Shown(), "St. Louis");
  Cell(kListCell)->CancelEdit();
  EXPECT_EQ(Stored(), "Red");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DropDownListCellTest, IsNeverAlwaysShown) {
  SetColumn(kEditEvent, EditEvent::Always);
  Repaint();
  EXPECT_EQ(Editor(), nullptr);
  Click(grid.Hwnd(), CenterOf(kListCell));
  EXPECT_NE(Editor(), nullptr);
}

TEST_F(DropDownListCellTest, AComboBoxWithAnEditPartStoresWhatIsTyped) {
  SetColumn(kControlStyles, {WS_BORDER, 0});
  Start("Red");
  PressKey(VK_F2);
  TypeText("plum");
  PressKey(VK_TAB);
  EXPECT_EQ(Stored(), "plum");
  EXPECT_EQ(grid.CurrentCell(), (CellPos{2, 3}));
}

}  // namespace
}  // namespace qv
