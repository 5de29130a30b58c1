/*
 * Drives a drop-down grid cell and a free-standing popup grid with simulated keys and clicks, then
 * checks what is stored, shown and focused. In the first group the fixture offers tab-separated
 * items, Start fills the cell, Drop opens its list, and clicks go to whatever popup the cell has
 * at that moment. The second group shows a popup grid over a test frame and works in the popup's
 * own cells.
 */
#include "cells/list_fixture.h"

namespace qv {
namespace {

class DropDownGridTest : public ListFixture {
 protected:
  DropDownGridTest() {
    UseListType(CellClassOf<CQVDropDownGrid>());
    // The "&" makes the first entry the header row and is left out of the shown text; a tab
    // separates the columns. "Nu" fills just the first one.
    Offer({{"&Name\tCode", "H"}, {"Alpha\tA", "a"}, {"Beta\tB", "b"}, {"Nu", "n"}});
  }

  // Null while the list is closed. The cast is unchecked, so the column must hold CQVDropDownGrid
  // cells, as the constructor arranges.
  std::shared_ptr<CQVCellPopupGrid> Popup() {
    return std::static_pointer_cast<CQVDropDownGrid>(Cell(kListCell))->PopupGrid();
  }
  // Row 0 is the header. The list must be open, and the local pointer keeps the popup object alive
  // through a click that may close it.
  void ClickRow(int row) {
    const auto popup = Popup();
    Click(popup->Hwnd(), Center(popup->GetCellRect(row, 1)));
  }
};

TEST_F(DropDownGridTest, ShowsItemsAsRowsUnderAHeaderAndTakesTheFirstColumnOrTheValue) {
  for (const DWORD style : {DWORD{0}, kStoreValues}) {
    Start(style == 0 ? "Alpha" : "a", style);
    Drop();
    SavePicture("drop_grid_header");
    EXPECT_EQ(Shown(), "Alpha");
    EXPECT_EQ(Popup()->Settings().count, (PerAxis<int>{4, 2}));
    EXPECT_EQ(Popup()->FixedCount(Axis::Row), 1);
    EXPECT_EQ(Popup()->FetchCellText(0, 0), "Name");
    EXPECT_EQ(Popup()->CurrentRow(), 1);

    // A click on the header chooses nothing, so the list has to stay open for the next click.
    ClickRow(0);
    ASSERT_NE(Popup(), nullptr);
    PressKey(VK_DELETE);
    ClickRow(2);
    EXPECT_EQ(Popup(), nullptr);
    PressKey(VK_TAB);
    EXPECT_EQ(Stored(), style == 0 ? "Beta" : "b");
  }
}

TEST_F(DropDownGridTest, CompletionUsesTheFirstColumnAndSkipsHeaders) {
  // "&" begins the header's raw text; if headers were searched, "Name" would replace "old".
  const std::pair<std::string, std::string> cases[] = {{"b", "Beta"}, {"n", "Nu"}, {"&", "old"}};
  for (const auto& [typed, stored] : cases) {
    Start("old");
    TypeText(typed);
    PressKey(VK_TAB);
    EXPECT_EQ(Stored(), stored);
  }
}

TEST_F(DropDownGridTest, TheClosedCellDropsItsListAndStoresOnlyARealChoice) {
  Start("unlisted");
  PressKey(VK_F4);
  PressKey(VK_RETURN);
  EXPECT_EQ(Stored(), "unlisted");

  // No editor is open here, so a refused choice is simply dropped: "Alpha" stays and the cell is
  // not left invalid.
  for (const bool accepted : {false, true}) {
    Start("Alpha");
    grid.acceptsText = accepted;
    PressKey(VK_F4);
    ClickRow(2);
    EXPECT_EQ(Stored(), accepted ? "Beta" : "Alpha");
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(GetFocus(), grid.Hwnd());
    EXPECT_FALSE(grid.IsEditMode() || grid.IsCellInvalid());
  }
  PressKey(VK_F4);
  grid.OnVScroll(SB_LINEDOWN);
  EXPECT_EQ(PopupCount(), 0);
}

TEST_F(DropDownGridTest, SeveralRowsAreRunTogetherAndLeaveTheListOpen) {
  Start("");
  Drop();
  Popup()->SetSelectionMode(kSelectListBox | kSelectMultiple, true, kCurrentSheet);
  ClickRow(1);
  ClickRow(2);
  Cell(kListCell)->OnSelChange();
  EXPECT_EQ(Stored(), "AlphaBeta");
  EXPECT_NE(Popup(), nullptr);
}

TEST_F(DropDownGridTest, CanFitItsColumnsToTheirTexts) {
  Entries entries(9, {"x\ty", ""});
  entries[0].first = "&Id\tName";
  entries[1].first = "7\tA name that is much too long";
  Offer(entries);
  Start("", kFitListWidth);
  Drop();
  SavePicture("drop_grid_fitted");
  // Row 1 holds the long text. Its column must be widened, and its right edge must meet the
  // popup's within 8 pixels.
  const RECT wide = Popup()->GetCellRect(1, 1);
  EXPECT_GT(Width(wide), 150);
  EXPECT_NEAR(wide.right, ClientRect(Popup()->Hwnd()).right, 8);
}

class GridPopupTest : public testing::Test {
 protected:
  static constexpr RECT kPlace{100, 100, 400, 200};

  GridPopupTest() {
    popup->Create(frame.Hwnd());
    popup->CreateDefaultDataSource();
    RegisterCellClass(CellClassOf<CQVEditCell>());
    popup->ShowPopup(kPlace);
    popup->SetNumRows(2, true, kCurrentSheet);
    popup->SetNumColumns(2, true, kCurrentSheet);
    popup->SetColumnCellType(0, 1, CQVEditCell::kClassName, kCurrentSheet);
  }
  void ClickCell(int row, int column) {
    Click(popup->Hwnd(), Center(popup->GetCellRect(row, column)));
  }

  TestFrame frame;
  std::shared_ptr<CQVGridPopup> popup = std::make_shared<CQVGridPopup>();
};

TEST_F(GridPopupTest, OutlivesItsOwnEditorsAndEndsWhenTheFocusLeaves) {
  popup->SetCellSetting(1, 1, kProtected, true);
  popup->SetCellSetting(0, 0, kBackColor, RGB(255, 255, 0));
  ClickCell(1, 1);
  EXPECT_EQ(popup->CurrentCell(), CellPos{});
  ClickCell(0, 0);
  TypeText("one");
  EXPECT_GT(Picture::OfWindow(GetFocus()).Count(RGB(255, 255, 0)), 100);
  Picture::OfScreen(kPlace).Save("grid_popup");
  PressKey(VK_RETURN);
  EXPECT_EQ(popup->FetchCellText(0, 0), "one");

  TypeText("two");
  // The editor still holds "two", so the popup has to commit it before it closes. The final count
  // shows that nothing else still owns the popup.
  SetFocus(frame.Hwnd());
  PumpMessages();
  EXPECT_EQ(popup->FetchCellText(1, 0), "two");
  EXPECT_EQ(popup->Hwnd(), nullptr);
  EXPECT_EQ(popup.use_count(), 1);
}

TEST_F(GridPopupTest, EditCommandsGoToWhateverHasTheFocus) {
  popup->StoreCellText(0, 0, "abc");
  ClickCell(0, 0);
  // Selecting from 1 to 2 marks only the "b" of "abc"; a copy of the whole cell would paste "abc"
  // below.
  SendMessage(GetFocus(), EM_SETSEL, 1, 2);
  SendMessage(popup->Hwnd(), WM_COMMAND, static_cast<WPARAM>(CQVGridPopup::EditCommand::Copy), 0);
  PressKey(VK_DOWN);
  PressKey('V', kCtrl);
  EXPECT_EQ(popup->FetchCellText(1, 0), "b");
}

TEST_F(GridPopupTest, AutoSizeFitsOnlyTheAxesThatAskForIt) {
  EXPECT_EQ(popup->AutoSize(true), kPlace);
  popup->SetAutoSizeControlHeight(true);
  popup->AutoSize(true);
  // Two rows plus 6 pixels. The width stays at 300, because only the height was asked to follow
  // the contents.
  const int height = 2 * popup->Lines(Axis::Row).Pixels(0) + 6;
  EXPECT_EQ(WindowRect(popup->Hwnd()), RectAt(TopLeft(kPlace), {Width(kPlace), height}));
}

}  // namespace
}  // namespace qv
