#include "cells/list_fixture.h"

namespace qv {
namespace {

class ComboBoxCellTest : public ListFixture {
 protected:
  ComboBoxCellTest() { UseListType(CellClassOf<CQVComboBoxCell>()); }

  HWND ListBox() { return std::static_pointer_cast<CQVComboBoxCell>(Cell(kListCell))->ListBox(); }
  void ClickItem(int position) {
    RECT rect{};
    SendMessage(ListBox(), LB_GETITEMRECT, position, reinterpret_cast<LPARAM>(&rect));
    Click(ListBox(), Center(rect));
  }
};

TEST_F(ComboBoxCellTest, TheListOpensOnTheExactItemBeforeOneThatBeginsSo) {
  const std::pair<std::string, int> cases[] = {
      {"Red", 1}, {"red", 1}, {"Re", 0}, {"x", -1}, {"", 0}};
  for (const auto& [text, selected] : cases) {
    Start(text);
    Drop();
    EXPECT_EQ(SendMessage(ListBox(), LB_GETCURSEL, 0, 0), selected) << text;
  }
}

TEST_F(ComboBoxCellTest, SeveralItemsAreJoinedByTabsAndSelectedAgain) {
  SetColumn(kControlStyles, {0, LBS_MULTIPLESEL});
  const struct {
    DWORD style;
    std::string before, after;
  } cases[] = {{0, "Texas\tRed", "Redwood\tRed\tTexas"}, {kStoreValues, "TX\tR", "RW\tR\tTX"}};
  for (const auto& [style, before, after] : cases) {
    Start(before, style);
    Drop();
    SendMessage(ListBox(), LB_SETTOPINDEX, 0, 0);
    ClickItem(0);
    ASSERT_NE(ListBox(), nullptr);
    SavePicture("combo_multiple");
    PressKey(VK_RETURN);
    PressKey(VK_RETURN);
    EXPECT_EQ(Stored(), after);
  }
}

TEST_F(ComboBoxCellTest, ASortedListGivesTheValueOfTheItemClicked) {
  SetColumn(kControlStyles, {0, LBS_SORT});
  Start("", kStoreValues);
  Drop();
  ClickItem(0);
  PressKey(VK_TAB);
  EXPECT_EQ(Stored(), "1S");
}

TEST_F(ComboBoxCellTest, TheListShowsFourRowsAtMostAndCanFitItsWidestItem) {
  const std::string wide(40, 'W');
  Offer({{"a", ""}, {wide, ""}});
  Start("", kDropOnOpen | kFitListWidth);
  PressKey(VK_F2);
  ASSERT_NE(ListBox(), nullptr);
  const auto itemHeight = SendMessage(ListBox(), LB_GETITEMHEIGHT, 0, 0);
  EXPECT_EQ(Height(ClientRect(ListBox())), 2 * itemHeight);
  EXPECT_GT(Width(ClientRect(ListBox())), 400);

  Offer(Entries(9, {wide, ""}));
  Start("", kDropOnOpen);
  PressKey(VK_F2);
  EXPECT_EQ(Height(ClientRect(ListBox())), 4 * itemHeight);
  EXPECT_LE(Width(WindowRect(ListBox())), 110);
}

TEST_F(ComboBoxCellTest, TheListIsCutAtTheBottomOfTheScreen) {
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  PlaceWindow(frame.Hwnd(), RectAt({40, screenHeight - 90}, {800, 600}));
  Start("");
  Drop();
  EXPECT_EQ(WindowRect(GetParent(ListBox())).bottom, screenHeight);
}

TEST_F(ComboBoxCellTest, ThePressThatTookTheFocusFromTheListDoesNotDropItAgain) {
  Start("");
  PressKey(VK_F2);
  ClickButton();
  SetFocus(frame.Hwnd());
  ASSERT_EQ(PopupCount(), 0);
  ClickButton();
  EXPECT_EQ(PopupCount(), 0);
  ClickButton();
  EXPECT_EQ(PopupCount(), 1);
}

}  // namespace
}  // namespace qv
