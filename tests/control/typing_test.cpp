// What a person types and clicks in the hosted control, in either build: none of it is lost, the
// keys always have a shown cell to go to, and protected lines stay.
#include "editable_control.h"
#include "grid/clipboard.h"

namespace qv {
namespace {

enum CellType { kEditCell = 1, kComboBox = 2, kDropList = 3 };

// Each test runs once for every build in kBothBuilds, with GetParam() naming the build under test.
// The open control is grid; a test that needs a fresh one has to repeat both the Open and the
// MakeEditable of SetUp.
class TypingTest : public EditableControlTest, public testing::WithParamInterface<Build> {
 protected:
  // Calls ControlTest::SetUp instead of that of the direct base, then opens the control for the
  // build in GetParam(). MakeEditable comes last because it works on the open control.
  void SetUp() override {
    ControlTest::SetUp();
    grid.Open({.build = GetParam()});
    MakeEditable(grid);
  }

  // Sheets are numbered from 0. In cells, row 0 and column 0 are the headers, so the first body
  // cell is 1,1.
  Value Sheet() { return grid.Call("Sheet", 0); }
  Value Cell(int row, int column) { return Sheet().Call("Cell", row, column); }
  // The text of the window that has the focus: the open editor, or the control.
  static std::string Focused() { return WindowText(GetFocus()); }

  // "2,2-3,3 5,1-5,1": each selected block by its corners.
  std::string Selected() {
    std::string text;
    // Nothing asks for the number of blocks: the index goes up until GetSelection returns false,
    // which is the one way out of the loop. With nothing selected the first call returns false and
    // the result is empty.
    for (short index = 0;; ++index) {
      int top = 0;
      int left = 0;
      int bottom = 0;
      int right = 0;
      if (!grid.Call("Sheet", 0).Call("GetSelection", &top, &left, &bottom, &right, index).Bool()) {
        return text;
      }
      text += (text.empty() ? "" : " ") + std::to_string(top) + ',' + std::to_string(left) + '-' +
              std::to_string(bottom) + ',' + std::to_string(right);
    }
  }

  // Makes the cell choose from three items. The list object is created from the same build as the
  // control that receives it, and the order of the items matters to the test that steps through
  // them with Down.
  void OfferItems(int row, int column, CellType type) {
    const Value list = CreateObjectOf(GetParam(), "OCXVALIDSTRINGS");
    for (const char* item : {"Light", "Medium", "Dark"}) list.Call("SetValidString", item);
    Cell(row, column).Put("CellType", type);
    Cell(row, column).Call("SetValidStringObject", list);
  }
};

// The prefix is empty, so the build's name is what tells two runs of a test apart. googletest
// wants these names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, TypingTest, testing::ValuesIn(kBothBuilds),
                         [](const auto& info) { return NameOf(info.param); });

// The click on 3,2 leaves cell 1,1 while its editor still holds the text, and the host activates
// the other sheet in the middle of that. The text has to reach sheet 0, where it was typed, and
// the cell at the same place on sheet 1 has to stay empty.
TEST_P(TypingTest, ATextTypedBeforeTheHostSwitchesSheetsOnDeactivationIsStoredOnItsOwnSheet) {
  grid.Call("InsertNewSheet", 1, "Second");
  grid.Call("ActivateSheet", 0);
  grid.Call("SetCellText", 1, 1, 0, "");
  PumpMessages();
  int deactivations = 0;
  grid.On("OnCellDeactivate", [&](Event& /*event*/) {
    // The counter lets the first event alone switch the sheet. If the switch raised the event
    // again, the handler would not activate a second time, but the count below would no longer be
    // 1.
    if (deactivations++ == 0) grid.Call("ActivateSheet", 1);
  });
  Click(grid.Window(), At(1, 1));
  TypeText("hello");
  Click(grid.Window(), At(3, 2));
  PumpMessages();
  // The handler refers to the local counter, so it must be taken off before the test returns.
  grid.On("OnCellDeactivate", nullptr);
  EXPECT_EQ(deactivations, 1);
  EXPECT_EQ(grid.Get("CurrentSheet").Text(), "Second");
  EXPECT_EQ(Text(1, 1, 0), "hello");
  EXPECT_EQ(Text(1, 1, 1), "");
}

TEST_P(TypingTest, AStoredTextOpensInItsMaskWholeAndOneKeyChangesOneCharacter) {
  // Stored text without literals fills the mask from the left. A literal in the text ends its
  // group, so the two digits of (55) move to the right end of a three-digit group, with the gap in
  // front. The gap shows as an underscore and is stored as a space. End and Left put the caret
  // before the last digit, which the 8 replaces: 4567 becomes 4568.
  const struct {
    std::string mask, stored, shown, edited;  // after End, Left, "8" and Enter
  } cases[] = {{"(999) 999-9999", "5551234567", "(555) 123-4567", "(555) 123-4568"},
               {"(999) 999-9999", "555-123-4567", "(555) 123-4567", "(555) 123-4568"},
               {"(999) 999-9999", "(55) 123-4567", "(_55) 123-4567", "( 55) 123-4568"},
               {"99/99/9999", "01022020", "01/02/2020", "01/02/2028"},
               {"99/99/9999", "1/2/2020", "_1/_2/2020", " 1/ 2/2028"}};
  MessageBoxLog boxes;
  for (const auto& [mask, stored, shown, edited] : cases) {
    Cell(2, 2).Call("SetInputMask", mask);
    Cell(2, 2).Put("Text", stored);
    GoTo(2, 2);
    PressKey(VK_F2);
    EXPECT_EQ(Focused(), shown) << stored;
    PressKey(VK_END);
    PressKey(VK_LEFT);
    TypeText("8");
    PressKey(VK_RETURN);
    EXPECT_EQ(Text(2, 2), edited) << stored;
  }
  // None of the stored texts brings up a message, not even those that leave positions of the mask
  // empty.
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{});

  // A character that fits no position is not shown, and is lost only to an edit.
  Cell(2, 2).Call("SetInputMask", "(999) 999-9999");
  // Eleven digits for ten positions: the final 8 is the one that finds no place. Enter without an
  // edit must leave all eleven stored.
  Cell(2, 2).Put("Text", "55512345678");
  GoTo(2, 2);
  PressKey(VK_F2);
  EXPECT_EQ(Focused(), "(555) 123-4567");
  PressKey(VK_RETURN);
  EXPECT_EQ(Text(2, 2), "55512345678");
}

TEST_P(TypingTest, EveryKeyThatMovesInAMaskedEditorLeavesAPositionToTypeAt) {
  // The cell starts as 12/__/____. Home goes to the first digit, so 9 makes 92. End goes to the
  // first empty position, so 34 fills the second group. Right goes to the second digit, so 7 makes
  // 17. F2 in the open editor goes to the last position. With 0304 the typing runs on across the
  // slash.
  const struct {
    UINT key;
    std::string typed, shown;
  } cases[] = {{VK_HOME, "9", "92/__/____"},  {VK_END, "9", "12/9_/____"},
               {VK_RIGHT, "7", "17/__/____"}, {VK_F2, "7", "12/__/___7"},
               {VK_END, "34", "12/34/____"},  {VK_HOME, "0304", "03/04/____"}};
  Cell(2, 2).Call("SetInputMask", "99/99/9999");
  for (const auto& [key, typed, shown] : cases) {
    Cell(2, 2).Put("Text", "12");
    GoTo(2, 2);
    PressKey(VK_F2);
    // Stops the test if the editor did not open on the text of this case, since the results below
    // all assume that starting point.
    ASSERT_EQ(Focused(), "12/__/____");
    PressKey(key);
    TypeText(typed);
    EXPECT_EQ(Focused(), shown) << key << " then " << typed;
    // Drops the edit, so that the next case can put its own text in a cell without an open editor.
    PressKey(VK_ESCAPE);
  }
  // Once the last position is filled, End goes past it, and Right stays on it.
  Cell(2, 2).Put("Text", "12/34/5678");
  GoTo(2, 2);
  PressKey(VK_F2);
  PressKey(VK_END);
  PressKey(VK_RIGHT);
  // The 9 replaces the 8, which shows that Right came back to the last digit instead of staying
  // behind it, where there is no position left to fill.
  TypeText("9");
  EXPECT_EQ(Focused(), "12/34/5679");
}

// Rows counts the header row and the add row: with Rows at 5 there are rows 0 to 4, and row 4 is
// the add row. A record made there raises Rows by one and leaves a new add row below it.
TEST_P(TypingTest, APasteOntoTheAddRowMakesRecordsFromTheColumnPastedOn) {
  grid.Put("Columns", 4);
  grid.Put("Rows", 5);
  grid.Put("AddRow", true);
  grid.Put("SelectionMode", 3);
  // A cell copied from column 2, onto column 2 of the add row.
  GoTo(2, 2);
  PressKey('C', kCtrl);
  GoTo(4, 2);
  PressKey('V', kCtrl);
  EXPECT_EQ(grid.Get("Rows"), 6);
  EXPECT_EQ(Text(4, 1), "");
  EXPECT_EQ(Text(4, 2), "r2c2");

  // Two lines onto the last record and the add row: the second is a record of its own.
  ASSERT_TRUE(WriteClipboardText(window.Hwnd(), "x1\ty1\r\nx2\ty2"));
  // The first paste turned row 4 into a record, so the add row is now row 5 and the selection from
  // 4,2 to 5,3 covers both. Row 4 is overwritten and row 5 becomes a record, which takes Rows from
  // 6 to 7.
  GoTo(4, 2);
  PressKey(VK_DOWN, kShift);
  PressKey(VK_RIGHT, kShift);
  PressKey('V', kCtrl);
  EXPECT_EQ(grid.Get("Rows"), 7);
  EXPECT_EQ(Text(4, 2) + ' ' + Text(4, 3) + ' ' + Text(5, 2) + ' ' + Text(5, 3), "x1 y1 x2 y2");
  // Column 1 stays empty because the paste began at column 2, and the new add row, row 6, received
  // nothing.
  EXPECT_EQ(Text(5, 1) + Text(6, 2), "");

  // Whole rows still start at the first column.
  ASSERT_TRUE(WriteClipboardText(window.Hwnd(), "a\tb\tc"));
  Click(grid.Window(), At(6, 0));
  PressKey('V', kCtrl);
  EXPECT_EQ(grid.Get("Rows"), 8);
  EXPECT_EQ(Text(6, 1) + Text(6, 2) + Text(6, 3), "abc");
}

TEST_P(TypingTest, APasteIntoTypedCellsMeetsTheChecksOfTypingAndIsRefusedOnce) {
  // These names hide the kDropList of CellType inside this test; the number is the same.
  enum { kDropList = 3, kInteger = 10, kDateTime = 12 };
  grid.Put("SelectionMode", 3);
  Cell(2, 1).Put("CellType", kInteger);
  Cell(2, 2).Put("CellType", kDateTime);
  const Value list = CreateObjectOf(GetParam(), "OCXVALIDSTRINGS");
  for (const char* item : {"Alpha", "Beta"}) list.Call("SetValidString", item);
  Cell(2, 3).Put("CellType", kDropList);
  Cell(2, 3).Call("SetValidStringObject", list);
  // The cells are emptied first, so that "||" proves that nothing was stored.
  for (const int column : {1, 2, 3}) Cell(2, column).Put("Text", "");
  const auto row = [&] { return Text(2, 1) + '|' + Text(2, 2) + '|' + Text(2, 3); };
  // The cases build on each other. The first stores nothing. The second is accepted whole, and
  // 1,234 loses its separator. In the third 7.9 is rounded to 8, while the date with a five-digit
  // year is refused, so the cell still shows the 12/31/2024 of the second case.
  const struct {
    const char* pasted;
    const char* stored;
    std::size_t refused;
  } cases[] = {{"abc\t2/30/2024\tZed", "||", 3},
               {"1,234\t12/31/2024\tBeta", "1234|12/31/2024|Beta", 0},
               {"7.9\t1/1/10000\tAlpha", "8|12/31/2024|Alpha", 1}};
  MessageBoxLog boxes;
  for (const auto& [pasted, stored, refused] : cases) {
    SCOPED_TRACE(pasted);
    ASSERT_TRUE(WriteClipboardText(window.Hwnd(), pasted));
    GoTo(2, 1);
    // Two presses widen the selection to three cells, as many as there are pasted fields. A
    // selection smaller than the pasted text would bring up a question, and boxes would record
    // that as well.
    PressKey(VK_RIGHT, kShift);
    PressKey(VK_RIGHT, kShift);
    PressKey('V', kCtrl);
    EXPECT_EQ(row(), stored);
    const std::vector<std::string> told = boxes.Take();
    // However many cells refuse, there is one message, and an accepted paste has none.
    ASSERT_EQ(told.size(), refused == 0 ? 0U : 1U);
    if (refused > 0) {
      // After the message the keys must be back with the grid itself and not with an editor.
      EXPECT_EQ(GetFocus(), grid.Window());
      // Each refusal takes one line that ends in a line break, so three refused cells give three
      // breaks in the single text.
      EXPECT_EQ(std::ranges::count(told.front(), '\n'), static_cast<long>(refused));
      EXPECT_NE(told.front().find(refused == 1 ? "Invalid Date." : "Please enter a number."),
                std::string::npos);
    }
  }
}

TEST_P(TypingTest, APasteMeetsTheMaskTheHostAndTheAddRowAsTypingWould) {
  enum { kInteger = 10 };
  grid.Put("SelectionMode", 3);
  Cell(2, 1).Call("SetInputMask", "000-00");
  Cell(2, 1).Put("Text", "");
  // Argument 3 of the event is the text to check, and setting argument 4 to false refuses it. This
  // host refuses just the text "no".
  grid.On("OnValidateCell", [](Event& event) {
    if (event[3].Text() == "no") event.Set(4, false);
  });
  const auto row = [&](int at) { return Text(at, 1) + '|' + Text(at, 2) + '|' + Text(at, 3); };
  // The gaps in the pasted texts are tab characters and must stay so. 12345 fills the mask as
  // 123-45, and the host's refusal of "no" is silent, so r2c2 stays. In the second case 12 leaves
  // positions of the mask unfilled, which gives the one message, and the first and third cells
  // keep what the first case stored.
  const struct {
    const char *pasted, *stored;
    std::size_t told;
  } cases[] = {{"12345	no	ok", "123-45|r2c2|ok", 0}, {"12	yes	no", "123-45|yes|ok", 1}};
  MessageBoxLog boxes;
  for (const auto& [pasted, stored, told] : cases) {
    SCOPED_TRACE(pasted);
    ASSERT_TRUE(WriteClipboardText(window.Hwnd(), pasted));
    GoTo(2, 1);
    PressKey(VK_RIGHT, kShift);
    PressKey(VK_RIGHT, kShift);
    PressKey('V', kCtrl);
    EXPECT_EQ(row(2), stored);
    const std::vector<std::string> texts = boxes.Take();
    ASSERT_EQ(texts.size(), told);
    if (told > 0) {
      EXPECT_NE(texts.front().find("Input Mask Error"), std::string::npos);
    }
  }

  // Each line that reaches the add row becomes a record without what typing refuses, and all the
  // refusals are told together.
  grid.Put("AddRow", true);
  Sheet().Call("Column", 3).Put("CellType", kInteger);
  ASSERT_TRUE(WriteClipboardText(window.Hwnd(), "p\tq\r\nx\tabc"));
  // The selection runs from 38,2 to 39,3, and row 39 is the add row. Column 3 now takes integers,
  // so q and abc are refused while p and x are stored. Only the second line adds a record, and
  // both refusals are in one message.
  GoTo(38, 2);
  PressKey(VK_DOWN, kShift);
  PressKey(VK_RIGHT, kShift);
  PressKey('V', kCtrl);
  EXPECT_EQ(row(38) + " " + row(39), "|p| |x|");
  EXPECT_EQ(grid.Get("Rows"), 41);
  const std::vector<std::string> texts = boxes.Take();
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_NE(texts.front().find("Row 38, column 3"), std::string::npos) << texts.front();
  EXPECT_NE(texts.front().find("Row 39, column 3"), std::string::npos) << texts.front();
}

TEST_P(TypingTest, AMergedBlockTakesOneFieldAtItsAnchorAndCopiesOnlyThat) {
  grid.Put("SelectionMode", 3);
  grid.RunScript("Grid.Sheet(0).GroupCells 5, 2, 6, 3");
  // The host can still give the covered cells a text of their own. These texts are not shown, and
  // h1 to h3 must survive each copy and paste below.
  for (const auto& [row, column, text] : {std::tuple{5, 2, "shown"}, std::tuple{5, 3, "h1"},
                                          std::tuple{6, 2, "h2"}, std::tuple{6, 3, "h3"}}) {
    grid.Call("SetCellText", row, column, 0, text);
  }
  const auto block = [&] {
    return Text(5, 2) + ' ' + Text(5, 3) + ' ' + Text(6, 2) + ' ' + Text(6, 3);
  };
  GoTo(5, 2);
  PressKey('C', kCtrl);
  // The copy keeps the shape of two lines with two fields, but the fields of the covered cells are
  // empty, so no text leaves the grid that the user cannot see.
  EXPECT_EQ(ReadClipboardText(window.Hwnd()), "shown\t\r\n\t");

  ASSERT_TRUE(WriteClipboardText(window.Hwnd(), "1.1\t1.2\r\n2.1\t2.2"));
  GoTo(5, 2);
  PressKey('V', kCtrl);
  // Four fields meet one merged cell: the anchor 5,2 takes the first and the other three are
  // dropped.
  EXPECT_EQ(block(), "1.1 h1 h2 h3");

  // A block that covers more than the merged one fills the cells around it.
  ASSERT_TRUE(WriteClipboardText(window.Hwnd(), "a\tb\tc\r\nd\te\tf"));
  MessageBoxLog boxes;
  boxes.AnswerWith(IDNO);  // Paste it all, if the selection is smaller.
  GoTo(5, 1);
  PressKey(VK_DOWN, kShift);
  PressKey(VK_RIGHT, kShift);
  PressKey('V', kCtrl);
  // Column 1 is outside the merged block, so a and d are stored there. The anchor takes b, and c,
  // e and f fall on covered cells, which keep their texts.
  EXPECT_EQ(Text(5, 1) + Text(6, 1) + ' ' + block(), "ad b h1 h2 h3");
}

TEST_P(TypingTest, CtrlHomeAndCtrlEndMoveInAnOpenEditorBeforeTheyGoToTheCorners) {
  // The key called away first takes the caret to the far end, so that the typed sign shows whether
  // the Ctrl key really moved it. F2 goes to the end and Ctrl+Home back to the start, which gives
  // <r2c2; the second case is the mirror image.
  const struct {
    UINT away, key;  // the first puts the caret at the other end
    const char* typed;
    const char* shown;
    const char* corner;
  } cases[] = {{VK_F2, VK_HOME, "<", "<r2c2", "1,1"}, {VK_HOME, VK_END, ">", "r2c2>", "39,11"}};
  for (const auto& [away, key, typed, shown, corner] : cases) {
    GoTo(2, 2);
    PressKey(VK_F2);
    PressKey(VK_F2);
    PressKey(away);
    PressKey(key, kCtrl);
    TypeText(typed);
    EXPECT_EQ(Focused(), shown) << key;
    EXPECT_EQ(Current(), "2,2") << key;
    // At that end of the text, the key stores the edit and goes to the corner.
    if (key == VK_HOME) PressKey(VK_HOME);
    // Typing < leaves the caret behind that sign, so a plain Home is needed first to be at the
    // start again. After > the caret is already at the end.
    PressKey(key, kCtrl);
    EXPECT_EQ(Current(), corner) << key;
    EXPECT_EQ(Text(2, 2), shown) << key;
    // Puts the text back for the half without an editor and for the next case.
    Cell(2, 2).Put("Text", "r2c2");
    // Without an editor, the first press goes there.
    GoTo(2, 2);
    PressKey(key, kCtrl);
    EXPECT_EQ(Current(), corner) << key;
  }
}

// Esc leaves no current cell, reported as -1,-1. The next key spends itself on making 1,1 current:
// no editor opens, the text stays r1c1, and Enter just moves on to 2,1.
TEST_P(TypingTest, TheKeyThatMakesACellCurrentAfterEscTypesNothingIntoIt) {
  for (const char* typed : {"a", "7", " "}) {
    SCOPED_TRACE(typed);
    GoTo(5, 3);
    PressKey(VK_ESCAPE);
    ASSERT_EQ(Current(), "-1,-1");
    TypeText(typed);
    EXPECT_EQ(Current(), "1,1");
    EXPECT_EQ(GetFocus(), grid.Window());
    PressKey(VK_RETURN);
    EXPECT_EQ(Text(1, 1), "r1c1");
    EXPECT_EQ(Current(), "2,1");
  }
  // Once it is current, the keys type into it.
  PressKey(VK_ESCAPE);
  TypeText("abc");
  PressKey(VK_RETURN);
  // The a made the cell current and was used up by that; b and c were typed into it.
  EXPECT_EQ(Text(1, 1), "bc");
}

TEST_P(TypingTest, LeftAndBackspaceInAMaskedEditorStepOverItsLiterals) {
  // After 123 the caret is already behind the hyphen, so Left and Backspace have to cross it to
  // reach the 3, which the 9 replaces. After 1234 Backspace removes the 4 and leaves the hyphen
  // alone. In an empty mask neither key can go further back than the first position, so the 7 does
  // not land on the parenthesis.
  const struct {
    std::string mask, typed;
    UINT key;
    std::string then, shown;
  } cases[] = {{"000-00", "123", VK_LEFT, "9", "129-__"},
               {"000-00", "123", VK_BACK, "9", "129-__"},
               {"000-00", "1234", VK_BACK, "9", "123-9_"},
               {"(999) 999", "555", VK_LEFT, "8", "(558) ___"},
               {"(999) 999", "555", VK_BACK, "8", "(558) ___"},
               {"(999) 999", "", VK_LEFT, "7", "(7__) ___"},
               {"(999) 999", "", VK_BACK, "7", "(7__) ___"}};
  for (const auto& [mask, typed, key, then, shown] : cases) {
    SCOPED_TRACE(testing::Message() << mask << ", " << typed << ", key " << key);
    Cell(2, 2).Call("SetInputMask", mask);
    Cell(2, 2).Put("Text", "");
    GoTo(2, 2);
    PressKey(VK_F2);
    TypeText(typed);
    PressKey(key);
    TypeText(then);
    EXPECT_EQ(Focused(), shown);
    PressKey(VK_ESCAPE);
  }
}

// The x typed on the protected cell must go nowhere, the key must still move on, and the y must be
// stored where it arrives.
TEST_P(TypingTest, TheKeysLeaveAProtectedCurrentCellAsAnyOther) {
  const struct {
    const char* protect;
    UINT key;
    const char* reached;
  } cases[] = {{"Sheet.ProtectCell 2, 2, True", VK_RIGHT, "2,3"},
               {"Sheet.ProtectRow 2, True", VK_DOWN, "3,2"},
               {"Sheet.ProtectColumn 2, True", VK_TAB, "2,3"},
               {"Sheet.ProtectColumn 2, True", VK_LEFT, "2,1"}};
  for (const auto& [protect, key, reached] : cases) {
    grid.RunScript(std::string("Set Sheet = Grid.Sheet(0): ") + protect);
    grid.Call("SetCurrentCell", 2, 2, false);
    PumpMessages();
    TypeText("x");
    PressKey(key);
    EXPECT_EQ(Current(), reached) << protect;
    TypeText("y");
    PressKey(VK_RETURN);
    EXPECT_EQ(Text(2, 2), "r2c2") << protect;
    // std::stoi stops at the comma and gives the row, and the third character is the column. This
    // holds just for cells with one-digit rows and columns, so a new case must keep to those.
    EXPECT_EQ(Text(std::stoi(reached), reached[2] - '0'), "y") << protect;
    // A new control, since a cell unprotected again would keep its own setting.
    grid.Open({.build = GetParam()});
    MakeEditable(grid);
  }
}

TEST_P(TypingTest, AClickAwayFromTheEditorStoresWhatWasTyped) {
  grid.Put("Rows", 5);
  grid.Put("Columns", 3);
  grid.Put("ShowTabs", true);
  PumpMessages();
  const POINT rightOfColumns{HeaderWidth() + 3 * kColumnWidth + 40, At(2, 2).y};
  const POINT belowRows{At(2, 2).x, 8 * kRowHeight};
  const POINT besideTabs{HeaderWidth() + 130, 292};
  const struct {
    const char* type;
    const char* typed;
    const char* stored;
  } types[] = {{"CQVEditCell", "hello", "hello"},
               {"CQVIntCell", "42", "42"},
               {"CQVFloatCell", "45", "45"},
               {"CQVSpinBtnCell", "7", "7"}};
  // A row header that does not select the row only moves the current cell.
  const struct {
    const char* where;
    std::function<void()> click;
    const char* current;
  } clicks[] = {
      {"right of the columns", [&] { Click(grid.Window(), rightOfColumns); }, "2,2"},
      {"below the rows", [&] { Click(grid.Window(), belowRows); }, "2,2"},
      {"beside the tabs", [&] { Click(grid.Window(), besideTabs); }, "2,2"},
      {"another cell's right button", [&] { RightClick(grid.Window(), At(3, 3)); }, "2,2"},
      {"a row header", [&] { Click(grid.Window(), At(3, 0)); }, "3,1"}};
  for (const auto& [type, typed, stored] : types) {
    grid.Put("DefaultCellType", type);
    for (const auto& [where, click, current] : clicks) {
      // The cell starts from 1 each time, so an edit that is not stored shows up as that 1.
      Cell(2, 2).Put("Text", "1");
      GoTo(2, 2);
      TypeText(typed);
      click();
      EXPECT_EQ(Text(2, 2), stored) << type << ", " << where;
      EXPECT_EQ(Current(), current) << type << ", " << where;
      // The keys after the click start from the stored text.
      GoTo(2, 2);
      PressKey(VK_F2);
      EXPECT_EQ(Focused(), stored) << type << ", " << where;
      PressKey(VK_ESCAPE);
    }
  }

  // Text that is refused keeps its editor and the keys, as on leaving the cell.
  grid.Put("DefaultCellType", "CQVEditCell");
  grid.On("OnValidateCell", [](Event& event) { event.Set(4, false); });
  Cell(2, 2).Put("Text", "1");
  GoTo(2, 2);
  TypeText("bad");
  Click(grid.Window(), rightOfColumns);
  EXPECT_EQ(Focused(), "bad");
  EXPECT_EQ(Text(2, 2), "1");
}

TEST_P(TypingTest, TheDeleteKeyKeepsProtectedRowsAndColumns) {
  // Three lines are dragged over and the third of the columns, or the middle one of the rows, is
  // protected, so two go and the count drops by two. Row 3 moves up to row 2, and column 3 becomes
  // column 1.
  const struct {
    const char* setup;
    POINT from, to;  // the headers dragged over
    bool rows;       // the first three cells down the first column, or along the first row
    const char* count;
    const char* left;
  } cases[] = {{"Sheet.RowSelect = True: Sheet.ProtectRow 3, True", At(2, 0), At(4, 0), true,
                "Rows", "r1c1 r3c1  "},
               {"Sheet.ColSelect = True: Sheet.ProtectColumn 3, True", At(0, 1), At(0, 3), false,
                "Columns", "r1c3   "}};
  for (const auto& [setup, from, to, rows, count, left] : cases) {
    grid.RunScript(std::string("Set Sheet = Grid.Sheet(0): ") + setup);
    const int before = grid.Get(count).Int();
    Drag(grid.Window(), from, to);
    PressKey(VK_DELETE);
    std::string texts;
    // A space follows each text, so an empty cell leaves a bare space. That is why the expected
    // strings end in two and three spaces.
    for (int line = 1; line <= 3; ++line) texts += (rows ? Text(line, 1) : Text(1, line)) + ' ';
    EXPECT_EQ(texts, left) << setup;
    EXPECT_EQ(grid.Get(count).Int(), before - 2) << setup;
    grid.Open({.build = GetParam()});
    MakeEditable(grid);
  }
}

TEST_P(TypingTest, AnArrowOutOfAMergedBlockNeverStopsInAHiddenLine) {
  // Column 4 is hidden, so an arrow up or down leaves the block in column 5, its first shown
  // column. With row 13 hidden, an arrow to the side leaves in row 14. In both, the block's anchor
  // lies in the hidden line and cannot serve as the way out.
  const struct {
    const char* setup;
    POINT block;
    UINT key;
    const char* reached;
  } cases[] = {
      {"Sheet.GroupCells 10, 4, 11, 6: Sheet.ShowColumn 4, False", At(10, 5), VK_DOWN, "12,5"},
      {"Sheet.GroupCells 10, 4, 11, 6: Sheet.ShowColumn 4, False", At(10, 5), VK_UP, "9,5"},
      {"Sheet.GroupCells 13, 2, 14, 3: Sheet.ShowRow 13, False", At(13, 2), VK_RIGHT, "14,4"},
      {"Sheet.GroupCells 13, 2, 14, 3: Sheet.ShowRow 13, False", At(13, 2), VK_LEFT, "14,1"}};
  for (const auto& [setup, block, key, reached] : cases) {
    grid.RunScript(std::string("Set Sheet = Grid.Sheet(0): ") + setup);
    PumpMessages();
    Click(grid.Window(), block);
    PressKey(key);
    EXPECT_EQ(Current(), reached) << setup << ", key " << key;
    Picture::OfWindow(grid.Window()).Save("arrow-out-of-merged-block-" + std::to_string(key));
    // What is typed goes to the cell that shows the frame.
    TypeText("seen\r");
    // The rows here can have two digits, so the column is read from behind the comma instead of
    // from a fixed place.
    EXPECT_EQ(Text(std::stoi(reached), std::stoi(std::strchr(reached, ',') + 1)), "seen") << setup;
    grid.Open({.build = GetParam()});
    MakeEditable(grid);
  }
}

TEST_P(TypingTest, EveryKeyThatWalksTheBodyWalksOnIntoTheDockedLinesAndBack) {
  // Docked lines are addressed from the top of the number range downwards: with two of them,
  // 2147483646 is the last and 2147483645 the one before it.
  constexpr int kLast = 2147483646;
  constexpr int kAbove = kLast - 1;
  const std::string last = std::to_string(kLast);
  const std::string above = std::to_string(kAbove);
  // The body ends at row 39 and column 11. From there an arrow goes on to the first docked line,
  // and back again. Tab runs through the docked columns before it wraps to column 1 of the next
  // row, and Shift+Tab wraps the other way.
  const struct {
    int row, column;
    UINT key, modifiers;
    std::string reached;
  } cases[] = {{kAbove, 2, VK_DOWN, 0, last + ",2"},
               {kLast, 2, VK_UP, 0, above + ",2"},
               {2, kAbove, VK_RIGHT, 0, "2," + last},
               {2, kLast, VK_LEFT, 0, "2," + above},
               {kAbove, kLast, VK_TAB, 0, last + ",1"},
               {39, 2, VK_DOWN, 0, above + ",2"},
               {kAbove, 2, VK_UP, 0, "39,2"},
               {2, 11, VK_RIGHT, 0, "2," + above},
               {2, 11, VK_TAB, 0, "2," + above},
               {2, kLast, VK_TAB, 0, "3,1"},
               {3, 1, VK_TAB, kShift, "2," + last},
               {2, 2, VK_END, 0, "2," + last},
               {2, 2, VK_END, kCtrl, last + "," + last},
               {2, 2, VK_DOWN, kCtrl, last + ",2"},
               {39, 2, VK_NEXT, 0, last + ",2"}};
  // Both in a form, which hands the keys to the control's TranslateAccelerator first, and in a
  // plain message loop.
  for (const bool translates : {true, false}) {
    SCOPED_TRACE(translates ? "translated" : "dispatched");
    grid.Open({.build = GetParam(), .translatesKeys = translates});
    MakeEditable(grid);
    grid.Put("DockedRows", 2);
    grid.Put("DockedColumns", 2);
    for (const auto& [row, column, key, modifiers, reached] : cases) {
      GoTo(row, column);
      PressKey(key, modifiers);
      EXPECT_EQ(Current(), reached) << row << ',' << column << ", key " << key;
    }
    // Page Down goes on to the body's last row, which is on screen above the docked ones.
    GoTo(1, 2);
    std::string rows;
    // Notes each stop of Page Down until the last docked row is reached. A press that does not
    // move ends the loop as well, so a stuck key fails the check below instead of running forever.
    for (std::string now = Current(); rows.find(last) == std::string::npos; now = Current()) {
      PressKey(VK_NEXT);
      if (Current() == now) break;
      rows += Current() + " ";
    }
    EXPECT_TRUE(rows.ends_with("39,2 " + last + ",2 ")) << rows;
  }
}

TEST_P(TypingTest, ACtrlClickOnAnEmptySelectionMakesTheFirstBlock) {
  grid.Put("SelectionMode", 3);
  grid.Put("DefaultCellType", "CQVGridCellObject");
  Click(grid.Window(), At(2, 2));
  PressKey(VK_ESCAPE);
  ASSERT_EQ(Selected(), "");
  Click(grid.Window(), At(3, 3), kCtrl);
  EXPECT_EQ(Selected(), "3,3-3,3");
  Click(grid.Window(), At(5, 1), kCtrl);
  EXPECT_EQ(Selected(), "3,3-3,3 5,1-5,1");
}

// Compares what is on screen after each change of focus with the same window painted afresh. A
// mark that was not erased or not drawn makes the two pictures differ.
TEST_P(TypingTest, TheRowMarksComeAndGoWithTheFocus) {
  grid.Put("Rows", 6);
  grid.Put("AddRow", true);
  grid.Put("ShowEditIndicators", true);
  GoTo(2, 2);
  // The steps share one control and run in this order: the second loss of focus starts from the
  // state that the click left behind.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"focus-gone", [&] { SetFocus(window.Hwnd()); }},
      {"first-click", [&] { Click(grid.Window(), At(2, 2)); }},
      {"focus-gone-from-editor", [&] { SetFocus(window.Hwnd()); }},
      {"focus-back", [&] { grid.Focus(); }}};
  for (const auto& [name, step] : steps) {
    step();
    PumpMessages();
    const Picture shown = Picture::OfWindow(grid.Window());
    shown.Save(std::string("row-marks-") + name);
    // Forces a full repaint, children included, to get the picture that the window should already
    // have shown.
    RedrawWindow(grid.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    PumpMessages();
    EXPECT_EQ(shown.Difference(Picture::OfWindow(grid.Window())), RECT{}) << name;
  }
}

TEST_P(TypingTest, DeletingRowsAroundAPendingRecordLeavesTheCurrentCellInTheSheet) {
  grid.Put("Rows", 6);
  grid.Put("AddRow", true);
  GoTo(5, 1);
  TypeText("new\t");
  ASSERT_EQ(grid.Get("Rows"), 7);
  ASSERT_EQ(Current(), "5,2");

  // Takes away rows 4 and 5, the second of which is the record still being typed. Rows goes from 7
  // to 5, and as the current cell was in a deleted row, there is none afterwards.
  Sheet().Call("DeleteRow", 4, 2);
  PumpMessages();
  EXPECT_EQ(grid.Get("Rows"), 5);
  EXPECT_EQ(Current(), "-1,-1");

  // The next keys reach a cell that is there, and start a new record in the add row.
  GoTo(4, 1);
  TypeText("next\t");
  EXPECT_EQ(Text(4, 1), "next");
  EXPECT_EQ(grid.Get("Rows"), 6);
}

// Here the pending record alone is deleted. The add row takes its place at row 5, so the current
// cell 5,2 is still valid and typing there starts another record.
TEST_P(TypingTest, TheRecordGivenUpFromItsOwnRowLeavesTheCurrentCellOnTheAddRow) {
  grid.Put("Rows", 6);
  grid.Put("AddRow", true);
  GoTo(5, 1);
  TypeText("new\t");
  Sheet().Call("DeleteRow", 5, 1);
  PumpMessages();
  EXPECT_EQ(grid.Get("Rows"), 6);
  EXPECT_EQ(Current(), "5,2");
  TypeText("again");
  PressKey(VK_TAB);
  EXPECT_EQ(grid.Get("Rows"), 7);
  EXPECT_EQ(Text(5, 2), "again");
}

// The list opens with Light marked, so one Down reaches Medium. If it opened with nothing marked,
// the same key would stop at Light.
TEST_P(TypingTest, AComboOpenedOnAnEmptyCellStartsAtItsFirstItem) {
  OfferItems(2, 2, kComboBox);
  Cell(2, 2).Put("Text", "");
  GoTo(2, 2);
  Click(grid.Window(), At(2, 2));
  PressKey(VK_F4);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  PressKey(VK_RETURN);
  EXPECT_EQ(Text(2, 2), "Medium");
}

// The typed letter acts on the current cell alone, so the block of four shrinks to that cell
// without the current cell moving.
TEST_P(TypingTest, TypingOnADropDownListInsideABlockMakesItTheOnlyCellSelected) {
  grid.Put("SelectionMode", 3);
  OfferItems(2, 2, kDropList);
  GoTo(2, 2);
  PressKey(VK_DOWN, kShift);
  PressKey(VK_RIGHT, kShift);
  ASSERT_EQ(Selected(), "2,2-3,3");
  ASSERT_EQ(Current(), "2,2");

  TypeText("D");
  EXPECT_EQ(Current(), "2,2");
  EXPECT_EQ(Selected(), "2,2-2,2");
}

}  // namespace
}  // namespace qv
