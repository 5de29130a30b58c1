// What the combo box, the drop-down list and the drop-down grid have in common.
#include "cells/list_fixture.h"

namespace qv {
namespace {

// Tests compare GetParam() with these pointers to tell the cell types apart.
const CellClass* const kComboBox = &CellClassOf<CQVComboBoxCell>();
const CellClass* const kDropList = &CellClassOf<CQVDropDownListCell>();
const CellClass* const kDropGrid = &CellClassOf<CQVDropDownGrid>();

// Names each instance after its cell class, so that a failure shows the type and not just an
// index. GoogleTest needs these names to be unique and free of punctuation.
std::string TypeName(const testing::TestParamInfo<const CellClass*>& info) {
  return std::string(info.param->name);
}

class ListCellTest : public ListFixture, public testing::WithParamInterface<const CellClass*> {
 protected:
  ListCellTest() { UseListType(*GetParam()); }

  // Moves on by one item in the dropped list, takes it, and leaves the cell.
  void ChooseNextAndLeave() {
    const CellPos cell = grid.CurrentCell();
    PressKey(VK_DOWN);
    // Some types may need one Return to close the list and another to leave the cell. The loop
    // stops as soon as the current cell changes, so it cannot skip a cell, and it gives up after
    // two keys if the choice is refused.
    for (int i = 0; i < 2 && grid.CurrentCell() == cell; ++i) PressKey(VK_RETURN);
  }
};

TEST_P(ListCellTest, AChoiceStoresTheItemOrItsValue) {
  // The "before" text is what the cell holds, so with kStoreValues it is a value: "R" opens on
  // "Red", and the next item stores "SL".
  const struct {
    DWORD style;
    std::string before, after;
  } cases[] = {{0, "Red", "St. Louis"},
               {kStoreValues, "R", "SL"},
               {kStoreValues, "TX", "Apple"},
               {kMapValues, "Red", "St. Louis"}};
  for (const auto& [style, before, after] : cases) {
    Start(before, style);
    Drop();
    ChooseNextAndLeave();
    EXPECT_EQ(Stored(), after) << before;
    EXPECT_EQ(grid.CurrentCell(), (CellPos{3, 2}));
    EXPECT_EQ(PopupCount(), 0);
    EXPECT_FALSE(grid.IsEditMode());
  }
}

TEST_P(ListCellTest, ItemsThatLookAlikeKeepTheirOwnValues) {
  // Only the values differ. Finding the chosen item again by its text would give the first "Salem"
  // and store "MA".
  Offer({{"Salem", "MA"}, {"Salem", "OR"}});
  Start("MA", kStoreValues);
  Drop();
  ChooseNextAndLeave();
  EXPECT_EQ(Stored(), "OR");
}

TEST_P(ListCellTest, OpeningAndLeavingOrEscapingStoresNothing) {
  // Covers unlisted text, an item's text, the beginning of one, a value and an empty cell.
  // Completion must not touch any of them until something is typed.
  for (const std::string text : {"xyz", "Red", "Re", "TX", ""}) {
    Start(text, kStoreValues | kCompleteTyping);
    PressKey(VK_F2);
    PressKey(VK_TAB);
    EXPECT_EQ(grid.TakeLog("ValidateCell StoreCellText"), "") << text;

    Start(text, kStoreValues | kCompleteTyping);
    TypeText("s");
    PressKey(VK_ESCAPE);
    EXPECT_EQ(grid.TakeLog("ValidateCell StoreCellText"), "") << text;
    EXPECT_EQ(Editor(), nullptr);
  }
}

TEST_P(ListCellTest, TypingCompletesFromTheCharactersTyped) {
  const struct {
    // "q" begins no item, so "R" stays. In "tq" the "q" leads nowhere and the completion made for
    // "t" remains. "redw" goes on past "Red" to a longer item.
    std::string typed, stored;
  } cases[] = {{"t", "TX"}, {"st. l", "SL"}, {"redw", "RW"}, {"q", "R"}, {"tq", "TX"}};
  for (const auto& [typed, stored] : cases) {
    Start("R", kStoreValues | kDefaultListStyle);
    TypeText(typed);
    PressKey(VK_TAB);
    EXPECT_EQ(Stored(), stored) << typed;
  }
  // This key's code is that of an "a".
  Start("");
  PressKey(VK_F2);
  // VK_NUMPAD1 is 0x61, which is also the character code of "a". Taking the key code for a
  // character would lead to "Apple" instead of "1st Street".
  SendMessage(GetFocus(), WM_KEYDOWN, VK_NUMPAD1, 1);
  SendMessage(GetFocus(), WM_CHAR, '1', 1);
  EXPECT_EQ(Shown(), "1st Street");
}

TEST_P(ListCellTest, AValueIsPaintedAsItsItemEvenAfterTheListIsEmptied) {
  Start("Texas");
  // The picture of a cell that holds the plain text is the reference; a cell holding "TX" has to
  // match it exactly.
  const Picture plain = Repaint();
  Start("TX", kStoreValues);
  strings->ClearContents();
  EXPECT_EQ(Repaint(), plain);
}

TEST_P(ListCellTest, EachActivationOpensTheEditorAtItsOwnMoment) {
  const struct {
    EditEvent event;
    bool onArrival, onClick, onDoubleClick;
  } cases[] = {{EditEvent::Never, false, false, false},
               {EditEvent::OnSetFocus, true, true, true},
               {EditEvent::OnLButtonUp, false, true, true},
               {EditEvent::OnLButtonDblClk, false, false, true}};
  for (const auto& [event, onArrival, onClick, onDoubleClick] : cases) {
    SCOPED_TRACE(static_cast<int>(event));
    // Leaving the cell before the setting changes makes the following Start a fresh arrival under
    // the new setting.
    grid.SetCurrentCell(1, 1);
    SetColumn(kEditEvent, event);
    Start("Red");
    EXPECT_EQ(Editor() != nullptr, onArrival);
    // Each step is tried only while the editor is still closed, so that a click never lands in an
    // editor that an earlier step has opened.
    if (!Editor()) Click(grid.Hwnd(), CenterOf(kListCell));
    EXPECT_EQ(Editor() != nullptr, onClick);
    if (!Editor()) DoubleClick(grid.Hwnd(), CenterOf(kListCell));
    EXPECT_EQ(Editor() != nullptr, onDoubleClick);
    if (event != EditEvent::Never) continue;
    // With EditEvent::Never, even a direct request for the list must not open a popup.
    Drop();
    EXPECT_EQ(PopupCount(), 0);
  }
}

TEST_P(ListCellTest, ARefusedChoiceKeepsTheCellUntilEscape) {
  Start("Red");
  grid.acceptsText = false;
  Drop();
  ChooseNextAndLeave();
  EXPECT_EQ(grid.CurrentCell(), kListCell);
  EXPECT_TRUE(grid.IsCellInvalid());
  // The first Escape may do no more than close the list, so a second one is allowed while the
  // editor is still there.
  for (int i = 0; i < 2 && Editor(); ++i) PressKey(VK_ESCAPE);
  EXPECT_FALSE(grid.IsCellInvalid());
  EXPECT_EQ(Stored(), "Red");
}

TEST_P(ListCellTest, AChoiceOrTypingInTheAddRowAppendsOneRowAndStoresTheValue) {
  grid.SetNumRows(3, true, kCurrentSheet);
  grid.SetShowAddRow(true, true, kCurrentSheet);
  SetColumn(kExtendedControlStyle, kStoreValues | kDefaultListStyle);
  // A combo box opened on the empty cell starts on its first item, the others on none.
  const std::string next = GetParam() == kComboBox ? "R" : "RW";
  for (const bool typed : {true, false}) {
    // The add row is the last one. The count is read again in each round, because the previous
    // round turned that row into a data row and appended a new one.
    const int rows = grid.LineCount(Axis::Row);
    grid.SetCurrentCell(rows - 1, kListCell.column);
    if (typed) {
      TypeText("redw");
      PressKey(VK_TAB);
    } else {
      Drop();
      ChooseNextAndLeave();
    }
    EXPECT_EQ(grid.FetchCellText(rows - 1, kListCell.column), typed ? "RW" : next) << typed;
    EXPECT_EQ(grid.LineCount(Axis::Row), rows + 1) << typed;
  }
}

TEST_P(ListCellTest, AHandlerMayRebuildTheCellsWhileAChoiceIsStored) {
  // In each of these events the handler replaces the cell objects while one of them is still
  // storing its choice. The choice must be stored all the same, and neither a popup nor edit mode
  // may remain.
  for (const std::string during : {"OnCellDeactivate", "ValidateCell", "StoreCellText"}) {
    Start("Red");
    Drop();
    grid.On(during, [&] { grid.RecalcAndRedraw(); });
    ChooseNextAndLeave();
    grid.On(during, nullptr);
    EXPECT_EQ(Stored(), "St. Louis") << during;
    EXPECT_EQ(PopupCount(), 0) << during;
    EXPECT_FALSE(grid.IsEditMode()) << during;
  }
}

TEST_P(ListCellTest, TheLastOfTenThousandItemsIsMappedAndChosen) {
  Entries entries;
  for (int i = 0; i < 10'000; ++i) {
    entries.emplace_back("item " + std::to_string(i), std::to_string(i));
  }
  Offer(entries);
  // Each item's value is its index, so "9998" opens on the last but one and a single Down reaches
  // the last, "9999".
  Start("9998", kStoreValues | kFitListWidth);
  Drop();
  ChooseNextAndLeave();
  EXPECT_EQ(Stored(), "9999");
}

TEST_P(ListCellTest, TheButtonDropsTheListAndAClickChooses) {
  const std::string name(GetParam()->name);
  Start("Red");
  SavePicture(name + "_closed");
  Click(grid.Hwnd(), CenterOf(kListCell));
  SavePicture(name + "_editing");
  ClickButton();
  SavePicture(name + "_dropped");

  const RECT cell = MapRect(Cell(kListCell)->GetCellRect(true), grid.Hwnd(), nullptr);
  // In screen coordinates, 26 pixels below the cell and so inside the dropped list. Looking up the
  // window by point works for each type, whatever kind of window its list is.
  const POINT secondRow{cell.left + 10, cell.bottom + 26};
  const HWND list = WindowFromPoint(secondRow);
  ASSERT_NE(list, grid.Hwnd());
  EXPECT_NEAR(WindowRect(list).left, cell.left, 2);
  EXPECT_NEAR(WindowRect(list).top, cell.bottom, 4);
  // The click goes 16 pixels lower still and is converted to the list's own coordinates.
  Click(list, MapPoint({secondRow.x, secondRow.y + 16}, nullptr, list));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(GetFocus(), Editor());
  // Which item was hit depends on the height of the rows, so the test asks only that it is not
  // "Red" and that the shown text is the one stored.
  const std::string chosen = Shown();
  EXPECT_NE(chosen, "Red");
  Click(grid.Hwnd(), CenterOf({1, 1}));
  EXPECT_EQ(Stored(), chosen);
}

INSTANTIATE_TEST_SUITE_P(Each, ListCellTest, testing::Values(kComboBox, kDropList, kDropGrid),
                         TypeName);

// A suite of its own, since GoogleTest instantiates parameters per suite: these tests run for the
// combo box and the drop-down grid alone. The tests of the base class are not repeated here.
class PopupListTest : public ListCellTest {};

TEST_P(PopupListTest, ThePopupTakesTheFocusAndLeavesNoWindowBehind) {
  Window other;
  other.CreateHwnd({.style = WS_CHILD | WS_VISIBLE, .parent = frame.Hwnd()});
  // Each case is one way to close the popup. Closing it by key or button, or giving the focus to
  // the form itself, keeps the editor; going to another control or cell, rebuilding or scrolling
  // ends the edit.
  const struct {
    const char* how;
    std::function<void()> close;
    bool stillEditing;
  } cases[] = {
      {"F4", [] { PressKey(VK_F4); }, true},
      {"Esc", [] { PressKey(VK_ESCAPE); }, true},
      {"button", [&] { ClickButton(); }, true},
      {"form", [&] { SetFocus(frame.Hwnd()); }, true},
      {"other control", [&] { SetFocus(other.Hwnd()); }, false},
      {"other cell",
       [&] {
         Click(grid.Hwnd(), CenterOf({1, 1}));
       },
       false},
      {"rebuild", [&] { grid.RecalcAndRedraw(); }, false},
      {"scroll", [&] { grid.OnVScroll(SB_LINEDOWN); }, false},
  };
  for (const auto& [how, close, stillEditing] : cases) {
    SCOPED_TRACE(how);
    Start("xyz");
    PressKey(VK_F2);
    PressKey(VK_DOWN, kAlt);
    ASSERT_EQ(PopupCount(), 1);
    // The popup is a top-level window of its own, so the root of the focused window is no longer
    // the frame.
    EXPECT_NE(GetAncestor(GetFocus(), GA_ROOT), frame.Hwnd());
    MouseMove(grid.Hwnd(), CenterOf({1, 1}));
    close();
    EXPECT_EQ(PopupCount(), 0);
    EXPECT_EQ(Editor() != nullptr, stillEditing);
    // Compares two truth values: the focus must be in the editor exactly when the editor is
    // expected to stay.
    EXPECT_EQ(GetFocus() == Editor(), stillEditing);
    EXPECT_EQ(GetAncestor(GetFocus(), GA_ROOT), frame.Hwnd());
    EXPECT_EQ(Stored(), "xyz");
  }
}

TEST_P(PopupListTest, LeavingKeepsTheEditorWhileTheFocusIsInTheListOrTheButtonIsPressed) {
  const RECT cell = Cell(kListCell)->GetCellRect(true);
  const POINT onButton{cell.right - 8, Center(cell).y};
  const POINT onText{cell.left + 8, Center(cell).y};
  const POINT elsewhere = CenterOf({1, 1});
  const bool combo = GetParam() == kComboBox;
  // Each case sets the mouse position, the focus and the mouse button, then calls Deactivate
  // directly; "stays" tells whether the editor must outlive that call. Resting the mouse on the
  // button is not enough, as the button has to be pressed.
  const struct {
    const char* how;
    POINT mouse;
    bool dropped, gridFocused, pressed, stays;
  } cases[] = {
      {"list focused", elsewhere, true, false, false, true},
      {"pressed on the button", onButton, false, false, true, true},
      {"pressed on the button, grid focused", onButton, false, true, true, true},
      // Only the combo box's text part keeps it.
      {"pressed on the text, grid focused", onText, false, true, true, combo},
      {"pressed on the text", onText, false, false, true, false},
      {"pressed elsewhere, grid focused", elsewhere, false, true, true, false},
      {"resting on the button", onButton, false, false, false, false},
      {"resting on the text, grid focused", onText, false, true, false, false},
  };
  for (const auto& [how, mouse, dropped, gridFocused, pressed, stays] : cases) {
    SCOPED_TRACE(how);
    Start("Red");
    PressKey(VK_F2);
    if (dropped) PressKey(VK_DOWN, kAlt);
    MouseMove(grid.Hwnd(), mouse);
    if (gridFocused) SetFocus(grid.Hwnd());
    // The mouse button counts as held only during Deactivate and is released before the messages
    // are pumped.
    HoldKeys(pressed ? MK_LBUTTON : 0);
    Cell(kListCell)->Deactivate();
    HoldKeys(0);
    PumpMessages();
    EXPECT_EQ(Editor() != nullptr, stays);
    EXPECT_EQ(PopupCount(), stays && dropped ? 1 : 0);
    // Even when the editor stays, the cell must no longer be the grid's active one.
    EXPECT_EQ(grid.GetActiveCell(), nullptr);
    if (stays && mouse == onButton) {
      EXPECT_EQ(GetFocus(), Editor());
    }
    EXPECT_EQ(Stored(), "Red");
  }
  Cell(kListCell)->CancelEdit();
}

TEST_P(PopupListTest, AnAlwaysShownCellGivesUpTheFocusThoughTheMouseRestsOnIt) {
  Start("Red");
  SetColumn(kEditEvent, EditEvent::Always);
  Repaint();
  SetFocus(Editor());
  const RECT cell = Cell(kListCell)->GetCellRect(true);
  // Tries the button and the middle of the cell, with no mouse button pressed. Neither position
  // may keep the focus from moving on.
  for (const POINT mouse : {POINT{cell.right - 8, Center(cell).y}, Center(cell)}) {
    grid.SetCurrentCell(kListCell.row, kListCell.column);
    SetFocus(Editor());
    MouseMove(grid.Hwnd(), mouse);
    grid.SetCurrentCell(4, kListCell.column);
    PumpMessages();
    EXPECT_EQ(grid.CurrentCell(), (CellPos{4, kListCell.column}));
    EXPECT_NE(GetFocus(), Cell(kListCell)->EditorWindow());
  }
}

TEST_P(PopupListTest, UnlistedTextIsTypedUnlessTheStyleRefusesIt) {
  for (const DWORD style : {DWORD{0}, kCompleteTyping}) {
    Start("Red", style);
    TypeText("tea");
    PressKey(VK_TAB);
    // Without the style "tea" is stored as typed. With kCompleteTyping it becomes "Tea", so the
    // capital letter shows which path was taken.
    EXPECT_EQ(Stored(), style == 0 ? "tea" : "Tea");
  }
}

TEST_P(PopupListTest, APasswordIsHidden) {
  SetColumn(kInputMask, "Password");
  Start("secret");
  PressKey(VK_F2);
  EXPECT_NE(SendMessage(Editor(), EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST_P(PopupListTest, AlwaysShownCellsEachDropTheirOwnListAndAReadOnlyOneStoresAtOnce) {
  Start("Red");
  grid.SetCurrentCell(1, 1);
  SetColumn(kEditEvent, EditEvent::Always);
  SetColumn(kControlStyles, {ES_READONLY, 0});
  Repaint();
  // The current cell is (1, 1) at this point, so the click must both make the list cell current
  // and drop that cell's own list.
  ClickButton();
  SavePicture(std::string(GetParam()->name) + "_always");
  EXPECT_EQ(grid.CurrentCell(), kListCell);
  PressKey(VK_DOWN);
  // F4 is pressed only if a popup is still open, because it would otherwise drop the list again.
  if (PopupCount() != 0) PressKey(VK_F4);
  EXPECT_EQ(Stored(), "St. Louis");
  EXPECT_EQ(PopupCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Each, PopupListTest, testing::Values(kComboBox, kDropGrid), TypeName);

TEST(ListItemsTest, LookUpsFollowInsertionsAndDeletions) {
  ListItems items;
  items.SetItemData(items.AddString("One"), "1");
  EXPECT_EQ(items.FindValue("1"), 0);
  // Inserting in front moves the item with value "1" from index 0 to 1, so a look-up that
  // remembered the old index would be wrong.
  items.InsertString(0, "Zero");
  EXPECT_EQ(items.FindValue("1"), 1);
  // "Zero" was given no value, and an empty value must not find it.
  EXPECT_EQ(items.FindValue(""), std::nullopt);
  items.DeleteString(1);
  // Index 7 is out of range and must be ignored. The deletion before it removed "One", and its
  // value went with it.
  items.DeleteString(7);
  EXPECT_EQ(items.FindValue("1"), std::nullopt);
  // The look-up ignores case and needs only the beginning: "zE" finds "Zero".
  EXPECT_EQ(items.FindClosest("zE"), 0);
}

}  // namespace
}  // namespace qv
