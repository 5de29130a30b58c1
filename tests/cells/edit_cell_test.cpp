/*
 * Checks the life of a text editor inside a grid cell: when it opens, what its keys do, when its
 * text is validated and stored, and how it copes with a grid that changes underneath it. Start
 * puts a known text into one cell and makes that cell current; the tests then send keys and clicks
 * and compare the stored text, the current cell and the grid's log of calls. The acceptsText flag
 * decides whether validation succeeds, and On hooks a handler into a named grid event. Input
 * masks, automatic moves to the next cell and automatic sizing are covered by the same route.
 */
#include "cells/edit_cell.h"

#include <gtest/gtest.h>

#include "model/grid_messages.h"
#include "support/cell_fixture.h"

namespace qv {
namespace {

using Texts = std::vector<std::string>;
constexpr CellPos kCell{2, 2};

class EditCellTest : public CellFixture {
 protected:
  EditCellTest() {
    UseCellType<CQVEditCell>();
    Start("old");
  }

  // Makes kCell the current cell, closed and holding `text`.
  void Start(const std::string& text) {
    // Cancelling comes first, so that an editor left open by the previous round of a loop cannot
    // store over the new text or hold the grid on a refused cell. The log is emptied last, which
    // leaves only the test's own calls in it.
    Cell(kCell)->CancelEdit();
    Store(kCell, text);
    grid.SetCurrentCell(kCell.row, kCell.column);
    PumpMessages();
    grid.TakeLog();
  }
  void StartMasked(const std::string& mask, const std::string& text) {
    Start(text);
    Set(kCell, kInputMask, mask);
  }
  // Null while the cell is closed. The cell is looked up anew on each call, because a rebuild of
  // the grid replaces the cell objects.
  HWND Editor() { return Cell(kCell)->EditorWindow(); }
  std::string Shown() { return WindowText(Editor()); }
  std::string Stored() { return grid.FetchCellText(kCell.row, kCell.column); }
  // Pumps messages first, so that pending work on the windows is finished before they are counted.
  // Each search starts after the window found last and ends when there is no further direct child
  // of class EDIT.
  int EditorCount() {
    PumpMessages();
    int count = 0;
    for (HWND w = nullptr; (w = FindWindowEx(grid.Hwnd(), w, "EDIT", nullptr)) != nullptr;) ++count;
    return count;
  }

  MessageBoxLog boxes;
};

TEST_F(EditCellTest, TypingReplacesTheTextAndEnterStoresItAndMovesOn) {
  TypeText("new");
  EXPECT_EQ(GetFocus(), Editor());
  EXPECT_EQ(GetDlgCtrlID(Editor()), kFirstEditorId);
  EXPECT_EQ(CQVGridCellObject::FromEditorWindow(Editor()), Cell(kCell));
  // Typing changes the editor alone; the grid keeps "old" until the edit is committed.
  EXPECT_EQ(Stored(), "old");
  Picture::OfWindow(grid.Hwnd()).Save("edit_cell");

  PressKey(VK_RETURN);
  EXPECT_EQ(Stored(), "new");
  // The order matters: the text is validated and stored while the editor window still exists, and
  // the selection moves only after that window is gone.
  EXPECT_EQ(grid.TakeLog(),
            "OnCellCreateHwnd(2, 2); OnCellActivate(2, 2); OnCellDeactivate(2, 2); "
            R"(ValidateCell(2, 2, "new"); StoreCellText(2, 2, "new"); )"
            "OnCellDestroyHwnd(2, 2); OnSelChange(3, 2)");
  EXPECT_EQ(grid.CurrentCell(), (CellPos{3, 2}));
  EXPECT_EQ(GetFocus(), grid.Hwnd());
  EXPECT_FALSE(grid.IsEditMode());
  EXPECT_EQ(EditorCount(), 0);
}

TEST_F(EditCellTest, EscapeAndAnUntouchedEditorStoreNothing) {
  // The editor shows the formatted "1,234.50" while the grid holds "1234.5". Leaving without a
  // change must not write the formatted text back.
  Set(kCell, kFormat, "#,##0.00");
  Start("1234.5");
  PressKey(VK_F2);
  EXPECT_EQ(Shown(), "1,234.50");
  PressKey(VK_TAB);
  EXPECT_EQ(Stored(), "1234.5");

  Start("1234.5");
  TypeText("7");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Stored(), "1234.5");
  EXPECT_EQ(grid.CurrentCell(), kCell);
  EXPECT_EQ(EditorCount(), 0);
}

TEST_F(EditCellTest, EachActivationOpensTheEditorAtItsOwnMoment) {
  // Each flag tells whether the editor is open after that step. The steps build on each other, so
  // once a flag in a row is true the later ones are too.
  const struct {
    EditEvent event;
    bool onArrival, onClick, onDoubleClick, onTyping;
  } cases[] = {{EditEvent::Never, false, false, false, false},
               {EditEvent::OnSetFocus, true, true, true, true},
               {EditEvent::OnLButtonUp, false, true, true, true},
               {EditEvent::OnLButtonDblClk, false, false, true, true}};
  for (const auto& [event, onArrival, onClick, onDoubleClick, onTyping] : cases) {
    SCOPED_TRACE(static_cast<int>(event));
    // Leaving the cell first makes the later SetCurrentCell a real arrival and ends the edit of
    // the previous case.
    grid.SetCurrentCell(1, 1);
    Set(kCell, kEditEvent, event);
    grid.SetCurrentCell(kCell.row, kCell.column);
    EXPECT_EQ(Editor() != nullptr, onArrival);
    Click(grid.Hwnd(), CenterOf(kCell));
    EXPECT_EQ(Editor() != nullptr, onClick);
    DoubleClick(grid.Hwnd(), CenterOf(kCell));
    EXPECT_EQ(Editor() != nullptr, onDoubleClick);
    TypeText("x");
    EXPECT_EQ(Editor() != nullptr, onTyping);
  }
}

TEST_F(EditCellTest, AlwaysShownEditorsEachEditTheirOwnCellAndDoNotWidenIt) {
  grid.SetCurrentCell(1, 1);
  for (const CellPos cell : {kCell, CellPos{3, 2}, CellPos{4, 2}}) {
    Set(cell, kEditEvent, EditEvent::Always);
    Set(cell, kAutoSizeColumnWidth, true);
  }
  // A protected cell gets no editor, hence two editors for three cells. Painting more than once
  // must neither add windows nor widen the column.
  Set({4, 2}, kProtected, true);
  const RECT before = Cell(kCell)->GetCellRect(true);
  for (int paint = 0; paint < 3; ++paint) Repaint();
  EXPECT_EQ(Cell(kCell)->GetCellRect(true), before);
  EXPECT_EQ(EditorCount(), 2);

  // A click near the right edge puts the caret behind "old", so "er" is appended rather than
  // replacing the text.
  Click(grid.Hwnd(), {before.right - 4, Center(before).y});
  EXPECT_EQ(grid.CurrentCell(), kCell);
  TypeText("er");
  Click(grid.Hwnd(), CenterOf({3, 2}));
  EXPECT_EQ(Stored(), "older");
  EXPECT_EQ(GetFocus(), Cell({3, 2})->EditorWindow());
  EXPECT_EQ(EditorCount(), 2);
}

TEST_F(EditCellTest, ArrowsMoveInsideTheTextBeforeTheyLeaveTheCell) {
  PressKey(VK_F2);
  PressKey(VK_LEFT);
  EXPECT_EQ(grid.CurrentCell(), kCell);
  // With the caret at the very start there is nothing left to cross, so the next Left leaves the
  // cell.
  SendMessage(Editor(), EM_SETSEL, 0, 0);
  PressKey(VK_LEFT);
  EXPECT_EQ(grid.CurrentCell(), (CellPos{2, 1}));

  Start("ab");
  PressKey(VK_F2);
  PressKey(VK_F2);
  // Left puts the caret between "a" and "b", where Ctrl+Enter breaks the line. The first Right
  // then crosses "b", and the second, at the end of the text, leaves the cell and stores it.
  PressKey(VK_LEFT);
  PressKey(VK_RETURN, kCtrl);
  EXPECT_EQ(Shown(), "a\r\nb");
  PressKey(VK_RIGHT);
  EXPECT_EQ(grid.CurrentCell(), kCell);
  PressKey(VK_RIGHT);
  EXPECT_EQ(grid.CurrentCell(), (CellPos{2, 3}));
  EXPECT_EQ(Stored(), "a\r\nb");
}

TEST_F(EditCellTest, ARefusedTextIsAskedAboutOnceAndKeepsTheCell) {
  grid.acceptsText = false;
  TypeText("bad");
  grid.TakeLog();
  PressKey(VK_RETURN);
  // One question and no StoreCellText: the refusal stops the commit, and the later click elsewhere
  // cannot move the current cell.
  EXPECT_EQ(grid.TakeLog(), R"(OnCellDeactivate(2, 2); ValidateCell(2, 2, "bad"))");
  EXPECT_EQ(GetFocus(), Editor());
  Click(grid.Hwnd(), CenterOf({1, 1}));
  EXPECT_EQ(grid.CurrentCell(), kCell);
  EXPECT_EQ(Stored(), "old");

  grid.acceptsText = true;
  TypeText("good");
  PressKey(VK_TAB);
  EXPECT_EQ(Stored(), "good");
  EXPECT_EQ(grid.CurrentCell(), (CellPos{2, 3}));

  // Reading and checking a masked text short of its limit is no reason to move on and ask again.
  StartMasked("999", "");
  Set(kCell, kMaxTextLength, 3);
  int asked = 0;
  // Accepting from the fourth question on puts an end to a cycle of repeated questions, so that a
  // failure shows up as a wrong count and not as a hang.
  grid.On("ValidateCell", [&] { grid.acceptsText = ++asked > 3; });
  TypeText("12");
  PressKey(VK_RETURN);
  grid.On("ValidateCell", nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(grid.CurrentCell(), kCell);
}

TEST_F(EditCellTest, LosingTheFocusToAnotherControlCommitsOrKeepsARefusedTextToCorrect) {
  Window other;
  other.CreateHwnd({.style = WS_CHILD | WS_VISIBLE, .parent = GetParent(grid.Hwnd())});
  // The refused round has to come last, since the check after the loop reads the editor that it
  // leaves open.
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    Start("old");
    SetFocus(grid.Hwnd());
    grid.acceptsText = accepted;
    TypeText("new");
    SetFocus(other.Hwnd());
    MSG posted{};
    const UINT lostFocus = Messages().gcoLostFocus;
    // The notice is posted, not sent, so it is taken from the queue here. It is expected only
    // after a successful commit, and its lParam carries the window that received the focus.
    const bool told = PeekMessage(&posted, grid.Hwnd(), lostFocus, lostFocus, PM_REMOVE) != 0;
    EXPECT_EQ(told, accepted);
    if (told) {
      EXPECT_EQ(reinterpret_cast<HWND>(posted.lParam), other.Hwnd());
    }
    EXPECT_EQ(Stored(), accepted ? "new" : "old");
    EXPECT_EQ(GetFocus(), accepted ? other.Hwnd() : Editor());
    EXPECT_FALSE(grid.IsCellInvalid());
  }
  EXPECT_EQ(Shown(), "new");
}

TEST_F(EditCellTest, AMergedGroupIsEditedAsItsFirstCell) {
  grid.GroupCells({kCell, {3, 3}});
  Click(grid.Hwnd(), CenterOf({3, 3}));
  // The editor covers both merged cells, less a small border. Although the click landed on (3, 3),
  // the text is read from and stored in (2, 2).
  EXPECT_EQ(MapRect(WindowRect(Editor()), nullptr, grid.Hwnd()),
            Inset(Union(grid.GetCellRect(2, 2), grid.GetCellRect(3, 3)), 2, 2, 1, 1));
  TypeText("g");
  PressKey(VK_RETURN);
  EXPECT_EQ(Stored(), "gold");
}

TEST_F(EditCellTest, AHandlerMayRebuildTheCellsInsideAnyEvent) {
  const struct {
    // A rebuild during creation or activation loses the typed "x", so "old" stays. From
    // OnCellDeactivate on, the text must still reach the grid.
    std::string during, stored;
  } cases[] = {{"OnCellCreateHwnd", "old"}, {"OnCellActivate", "old"}, {"OnCellDeactivate", "x"},
               {"ValidateCell", "x"},       {"StoreCellText", "x"},    {"OnCellDestroyHwnd", "x"}};
  for (const auto& [during, stored] : cases) {
    Start("old");
    grid.On(during, [&] { grid.RecalcAndRedraw(); });
    TypeText("x");
    PressKey(VK_RETURN);
    grid.On(during, nullptr);
    EXPECT_EQ(Stored(), stored) << during;
    EXPECT_EQ(EditorCount(), 0) << during;
    EXPECT_FALSE(grid.IsEditMode()) << during;
    EXPECT_EQ(grid.GetActiveEditCell(), nullptr) << during;
    EXPECT_EQ(grid.CurrentCell(), (CellPos{3, 2})) << during;
  }
}

TEST_F(EditCellTest, TextIsNotStoredOverARowThatAHandlerMovedIntoItsPlace) {
  Store({1, 2}, "neighbour");
  // Inserting a row at 1 pushes "neighbour" from (1, 2) down to (2, 2), the very position being
  // edited. Storing by position alone would overwrite it.
  grid.On("ValidateCell", [&] { grid.InsertRows({}, 1, 1, true, kCurrentSheet); });
  TypeText("x");
  PressKey(VK_RETURN);
  EXPECT_EQ(Stored(), "neighbour");
}

TEST_F(EditCellTest, ReplacingAnInvalidCellTakesItsEditorAndFreesTheGrid) {
  grid.acceptsText = false;
  TypeText("bad");
  PressKey(VK_RETURN);
  // The rebuild replaces the refused cell, so nothing may hold the grid in place afterwards.
  grid.RecalcAndRedraw();
  EXPECT_EQ(EditorCount(), 0);
  PressKey(VK_DOWN);
  EXPECT_EQ(grid.CurrentCell(), (CellPos{3, 2}));
}

TEST_F(EditCellTest, MaskedTypingEditsByPosition) {
  // A thenKey of 0 means no key. In "99/99", typing "1/x23" gives "12/3_": the slash and the "x"
  // are refused on a digit position, and the 3 goes past the separator.
  const struct {
    std::string mask, text, typed;
    UINT thenKey;
    std::string thenTyped, shown;
  } cases[] = {{"(999) 999-9999", "", "5551234567", 0, "", "(555) 123-4567"},
               {"99/99", "", "1/x23", 0, "", "12/3_"},
               {">LL<L", "", "abCd", 0, "", "ABc"},
               {"LLL", "", "ab", VK_BACK, "", "ab_"},
               {"00 00", "12 34", "", VK_DELETE, "", "_2 34"},
               {"00-00", "12-34", "9", VK_BACK, "", "9_-34"},
               // Left and Backspace step back over a separator.
               {"99/99-99", "", "12", VK_LEFT, "9", "19/__-__"},
               {"99/99-99", "", "123", VK_BACK, "4", "12/4_-__"}};
  for (const auto& [mask, text, typed, thenKey, thenTyped, shown] : cases) {
    StartMasked(mask, text);
    // Opened by a call and not by typing, so that the existing text stays in place for the cases
    // that edit it.
    Cell(kCell)->BeginEdit();
    TypeText(typed);
    if (thenKey != 0) PressKey(thenKey);
    TypeText(thenTyped);
    EXPECT_EQ(Shown(), shown) << mask << " then " << thenTyped;
  }
}

TEST_F(EditCellTest, AClickInAMaskedEditorSelectsTheEditablePositionAtOrAfterIt) {
  StartMasked("(999) 999", "");
  Cell(kCell)->BeginEdit();
  PressKey(VK_RIGHT);
  // The click hits the "(" at position 0, which cannot be edited, so the selection goes to
  // position 1. Right had moved it away beforehand.
  Click(Editor(), {1, Height(ClientRect(Editor())) / 2});
  TypeText("5");
  EXPECT_EQ(Shown(), "(5__) ___");
}

TEST_F(EditCellTest, AMaskRefusesARequiredBlankOnceAndStoresOptionalOnesAsSpaces) {
  StartMasked("000", "");
  Set(kCell, kMaxTextLength, 3);
  TypeText("12");
  PressKey(VK_RETURN);
  EXPECT_EQ(boxes.Take(), Texts{"Input Mask Error"});
  EXPECT_EQ(grid.CurrentCell(), kCell);

  StartMasked("(099)", "");
  // Takes back the limit of 3 from the first half, since "(12 )" is five characters long.
  Set(kCell, kMaxTextLength, 0);
  TypeText("12");
  PressKey(VK_RETURN);
  EXPECT_EQ(boxes.Take(), Texts{});
  EXPECT_EQ(Stored(), "(12 )");
}

TEST_F(EditCellTest, FillingTheLastPositionMovesOnByExactlyOneCell) {
  Set(kCell, kMaxTextLength, 3);
  for (const std::string mask : {"", "000", "Password"}) {
    StartMasked(mask, "");
    // The mask refuses the "x", so it must not count as the third character and trigger the move.
    TypeText(mask == "000" ? "12x" : "12");
    EXPECT_EQ(grid.CurrentCell(), kCell) << mask;
    TypeText("3");
    EXPECT_EQ(Stored(), "123") << mask;
    EXPECT_EQ(grid.CurrentCell(), (CellPos{2, 3})) << mask;
  }
}

// The Tab is the cell's own, so the keys held to type the last character do not turn it into
// Shift+Tab, or into the Ctrl+Tab that AltGr would make of it.
TEST_F(EditCellTest, TheAutomaticTabMovesOnWhicheverKeysTypedTheLastCharacter) {
  Set(kCell, kMaxTextLength, 3);
  for (const UINT held : {kShift, kCtrl | kAlt}) {
    StartMasked("", "");
    TypeText("ab");
    HoldKeys(held);
    // The character is posted directly while the modifier keys are held. They are released only
    // after the queue has been pumped, so the automatic move happens with them still down.
    PostMessage(Editor(), WM_CHAR, held == kShift ? 'C' : '@', 1);
    PumpMessages();
    HoldKeys(0);
    EXPECT_EQ(Stored(), held == kShift ? "abC" : "ab@") << held;
    EXPECT_EQ(grid.CurrentCell(), (CellPos{2, 3})) << held;
  }
}

TEST_F(EditCellTest, APasswordIsHiddenButNotMasked) {
  // The text contains "_", the sign that masks show for a blank, and here it must survive as an
  // ordinary character.
  StartMasked("Password", "secret_1234");
  PressKey(VK_F2);
  EXPECT_NE(SendMessage(Editor(), EM_GETPASSWORDCHAR, 0, 0), 0);
  PressKey(VK_END);
  TypeText("!");
  PressKey(VK_RETURN);
  EXPECT_EQ(Stored(), "secret_1234!");
}

TEST_F(EditCellTest, AnAutoSizedEditorGrowsWithItsTextAndTheCellFollows) {
  for (const Axis axis : kAxes) {
    Start("");
    Set(kCell, kAlignment, {.wordWrap = axis == Axis::Row});
    Set(kCell, kAutoSizeRowHeight, axis == Axis::Row);
    Set(kCell, kAutoSizeColumnWidth, axis == Axis::Column);
    const int before = grid.Lines(axis).Pixels(2);
    TypeText("a text far too long for one cell");
    EXPECT_GT(grid.Lines(axis).Pixels(2), before * 3 / 2);
    Picture::OfWindow(grid.Hwnd()).Save(axis == Axis::Row ? "edit_taller" : "edit_wider");
  }
}

TEST_F(EditCellTest, TypedTextNeverLandsInACellThatTookTheEditedOnesPlace) {
  // Each change is meant to bring another cell to (2, 2) while the editor is open: by a new
  // column, a deleted row, a moved row or a sort.
  const std::function<void()> changes[] = {
      [&] { grid.InsertColumns({}, 1, 1, false, kCurrentSheet); },
      [&] { grid.DeleteRows(1, 1, false, kCurrentSheet); },
      [&] { grid.MoveRows(5, 5, 1, false, kCurrentSheet); },
      [&] {
        const auto sort = grid.NewSort(false);
        sort->SetMajorKey(kCell.column, false);
        sort->DoSort();
      }};
  for (const auto& change : changes) {
    Start("old");
    TypeText("new");
    change();
    // Leaving the cell is the moment at which the typed text would be stored; the log must show no
    // such call.
    grid.ClearCurrentCell();
    PumpMessages();
    EXPECT_EQ(grid.TakeLog("StoreCellText"), "");
  }
}

}  // namespace
}  // namespace qv
