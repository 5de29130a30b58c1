// What the typed cells store of what a person types, clicks and pastes, in either build: every
// character that was typed, the value that the cell shows, and nothing that the cell cannot hold.
#include "editable_control.h"
#include "grid/clipboard.h"

namespace qv {
namespace {

enum CellType { kComboBox = 2, kInteger = 10, kFloat = 11, kDateTime = 12 };

class TypedValuesTest : public EditableControlTest, public testing::WithParamInterface<Build> {
 protected:
  void SetUp() override {
    // Calls the setup of ControlTest, not of the direct base, because the control has to be opened
    // in the build under test before it is filled with editable cells.
    ControlTest::SetUp();
    grid.Open({.build = GetParam()});
    MakeEditable(grid);
  }

  Value Cell(int row, int column) { return grid.Call("Sheet", 0).Call("Cell", row, column); }
  // While a cell is edited its editor has the focus, so this reads the text typed so far, before
  // anything is stored.
  static std::string Focused() { return WindowText(GetFocus()); }
  static bool ListHasFocus() {
    char name[16]{};
    GetClassName(GetFocus(), name, sizeof name);
    // A longer class name is cut to fit the buffer, which leaves 15 characters and so cannot be
    // mistaken for this one of seven.
    return std::string_view(name) == "ListBox";
  }
  // Half a column to the right of the cell's own click point, less six pixels, which lands on the
  // button at the right end.
  static POINT DropButton() { return {At(2, 2).x + (kColumnWidth / 2) - 6, At(2, 2).y}; }

  // Cell 2,2 as a combo box of three items, holding the first.
  void MakeCombo() {
    // The list object comes from the same build as the control that is to use it.
    const Value list = CreateObjectOf(GetParam(), "OCXVALIDSTRINGS");
    for (const char* item : {"Red", "Green", "Blue"}) list.Call("SetValidString", item);
    Cell(2, 2).Put("CellType", kComboBox);
    Cell(2, 2).Call("SetValidStringObject", list);
    Cell(2, 2).Put("Text", "Red");
    PumpMessages();
  }

  // Types into cell 2,2 of the type, after F2 on an emptied cell, and leaves it with Enter.
  void TypeInto(CellType type, const std::string& typed) {
    Cell(2, 2).Put("CellType", type);
    // Emptied first, so that a refused entry shows as an empty cell and not as the text of an
    // earlier case.
    Cell(2, 2).Put("Text", "");
    GoTo(2, 2);
    PressKey(VK_F2);
    TypeText(typed);
    // Stores the text and moves to 3,2 if the cell accepts it. Otherwise the editor stays open on
    // 2,2, which is why callers that expect a refusal press Escape afterwards.
    PressKey(VK_RETURN);
  }
};

INSTANTIATE_TEST_SUITE_P(, TypedValuesTest, testing::ValuesIn(kBothBuilds),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(TypedValuesTest, ADateCellKeepsEveryTypedCharacterWhateverItsWidth) {
  constexpr char kTyped[] = "12/31/1999 11:59 PM";
  MessageBoxLog boxes;
  // The narrowest column cannot show the whole text, so an editor that stops taking characters at
  // its right edge would lose the end of it.
  for (const float width : {40.0F, 80.0F, 200.0F}) {
    grid.Call("Sheet", 0).Call("SetColWidth", 2, width, 0);
    TypeInto(kDateTime, kTyped);
    EXPECT_EQ(Text(2, 2), kTyped) << width;
    EXPECT_EQ(Current(), "3,2") << width;
  }
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
  // The narrow editor shows the end of the text, on one line.
  grid.Call("Sheet", 0).Call("SetColWidth", 2, 80.0F, 0);
  GoTo(2, 2);
  PressKey(VK_F2);
  PressKey(VK_F2);
  EXPECT_EQ(Focused(), kTyped);
  Picture::OfWindow(grid.Window()).Save("date-editor-in-a-narrow-column");
  PressKey(VK_ESCAPE);
}

TEST_P(TypedValuesTest, ADateCellRefusesDaysPastTheirMonthAndYearsPastFourDigits) {
  // 2000 is a leap year because 400 divides it, while 1900 is none, being divisible by 100 but not
  // by 400. The two years 9999 and 10000 lie on either side of the limit of four digits.
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"2/30/2024", false}, {"2/29/2023", false},  {"4/31/2024", false},
               {"1/1/10000", false}, {"13/45/2024", false}, {"2/29/2024", true},
               {"12/31/9999", true}, {"2/29/2000", true},   {"2/29/1900", false}};
  MessageBoxLog boxes;
  for (const auto& [typed, accepted] : cases) {
    TypeInto(kDateTime, typed);
    EXPECT_EQ(boxes.Take(),
              accepted ? std::vector<std::string>{} : std::vector<std::string>{"Invalid Date."})
        << typed;
    // A refusal shows in three places: one message, a cell that is still empty, and a current cell
    // that has not moved.
    EXPECT_EQ(Text(2, 2), accepted ? typed : "") << typed;
    EXPECT_EQ(Current(), accepted ? "3,2" : "2,2") << typed;
    PressKey(VK_ESCAPE);
  }
}

TEST_P(TypedValuesTest, AFloatingPointCellTakesTheExponentItShowsAndRefusesWhatIsNoNumber) {
  // The editor filters characters as they come, and the whole text is judged on leaving. "E5"
  // loses an E that has no digit before it, "1E2E3" its second E, and "2E+2" its plus sign. "1.5E"
  // passes character by character but is no number in the end, so it is refused with a message.
  const struct {
    const char* typed;
    const char* stored;  // empty when refused
  } cases[] = {{"1.5E3", "1.5E3"}, {"1.5e-3", "1.5e-3"}, {"2E+2", "2E2"}, {"E5", "5"},
               {"1E2E3", "1E23"},  {"1.5E", ""},         {"3.25", "3.25"}};
  MessageBoxLog boxes;
  // The format shows 1500 as an exponent, which the cell must read back.
  Cell(2, 2).Put("Format", "0.00E+00");
  for (const auto& [typed, stored] : cases) {
    TypeInto(kFloat, typed);
    const bool refused = *stored == '\0';
    EXPECT_EQ(Text(2, 2), stored) << typed;
    EXPECT_EQ(boxes.Take().size(), refused ? 1U : 0U) << typed;
    PressKey(VK_ESCAPE);
  }
}

TEST_P(TypedValuesTest, AnIntegerCellStoresTheWholeNumberItShows) {
  // Halves round away from zero, so -2.5 becomes -3, and -0.2 becomes 0 without a minus sign.
  // Separators are left out of the stored value: "1,234.5" is stored as 1235, and the reopened
  // editor shows "1,235".
  const struct {
    const char* typed;
    const char* stored;
    const char* reopened;
  } cases[] = {{"7.9", "8", "8"},
               {"7.4", "7", "7"},
               {"-2.5", "-3", "-3"},
               {"-0.2", "0", "0"},
               {"1,234.5", "1235", "1,235"},
               {"42", "42", "42"}};
  MessageBoxLog boxes;
  for (const auto& [typed, stored, reopened] : cases) {
    TypeInto(kInteger, typed);
    EXPECT_EQ(Text(2, 2), stored) << typed;
    // Enter moved the current cell down, so the test has to return before it can open the same
    // cell again.
    GoTo(2, 2);
    PressKey(VK_F2);
    EXPECT_EQ(Focused(), reopened) << typed;
    PressKey(VK_ESCAPE);
  }
  // Rounding is no refusal, so none of the cases may bring up a message.
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
}

TEST_P(TypedValuesTest, TheDropButtonOpensTheListOfAnOpenEditor) {
  enum Activation { kOnFocus = 1, kOnClick = 2 };
  const struct {
    const char* road;
    Activation activation;
    std::function<void()> open;
  } roads[] = {{"F2", kOnFocus, [&] { PressKey(VK_F2); }},
               {"a first click", kOnClick, [&] { Click(grid.Window(), At(2, 2)); }}};
  for (const auto& [road, activation, open] : roads) {
    MakeCombo();
    Cell(2, 2).Put("EditEvent", activation);
    // Leaves the cell and comes back, so that it becomes current anew with the EditEvent just set.
    GoTo(2, 1);
    GoTo(2, 2);
    open();
    // Makes sure that an editor is open before the button is pressed, since the test is about the
    // button of an open one.
    ASSERT_NE(Focused(), "") << road;
    Click(grid.Window(), DropButton());
    EXPECT_TRUE(ListHasFocus()) << road;
    // Moves from Red to Green in the list. The first Enter takes the item over into the editor,
    // the second stores it and leaves the cell.
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    PressKey(VK_RETURN);
    EXPECT_EQ(Text(2, 2), "Green") << road;
    // A second press on the button closes the list again, and keeps the edit.
    GoTo(2, 2);
    open();
    Click(grid.Window(), DropButton());
    Click(grid.Window(), DropButton());
    EXPECT_FALSE(ListHasFocus()) << road;
    EXPECT_EQ(Focused(), "Green") << road;
    PressKey(VK_ESCAPE);
  }
}

TEST_P(TypedValuesTest, KeyboardPicksInAListOfSeveralChoicesAreAllStored) {
  // Space toggles the item under the caret, which starts on Red. The stored text follows the order
  // of the list and not that of the picks: choosing Blue and then Red gives "Red\tBlue". Pressing
  // Space twice on Red leaves it out.
  const struct {
    std::vector<UINT> keys;  // after F2 and F4, before F4 and Enter
    const char* stored;
  } cases[] = {{{VK_SPACE, VK_DOWN, VK_SPACE, VK_DOWN, VK_SPACE}, "Red\tGreen\tBlue"},
               {{VK_DOWN, VK_DOWN, VK_SPACE}, "Blue"},
               {{VK_DOWN, VK_DOWN, VK_SPACE, VK_UP, VK_UP, VK_SPACE}, "Red\tBlue"},
               {{VK_SPACE, VK_SPACE, VK_DOWN, VK_SPACE}, "Green"}};
  for (const auto& [keys, stored] : cases) {
    MakeCombo();
    Cell(2, 2).Put("Text", "");
    // Set before F2, because a list box takes this style when it is created.
    Cell(2, 2).Call("SetControlStyles", 0, LBS_MULTIPLESEL);
    GoTo(2, 2);
    PressKey(VK_F2);
    PressKey(VK_F4);
    ASSERT_TRUE(ListHasFocus());
    for (const UINT key : keys) PressKey(key);
    PressKey(VK_F4);
    PressKey(VK_RETURN);
    EXPECT_EQ(Text(2, 2), stored) << stored;
  }
}

TEST_P(TypedValuesTest, AClickOnAnotherCellThatComesAsADoubleClickStoresAndMoves) {
  GoTo(4, 3);
  TypeText("typed");
  const POINT other = At(5, 3);
  MouseMove(grid.Window(), other);
  // Windows recognizes a double-click by time and distance, not by cell, so the second press can
  // land on a cell that the first did not touch. It then has to work as a first click: store the
  // open edit and move.
  SendMessage(grid.Window(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(other.x, other.y));
  MouseUp(grid.Window(), other);
  EXPECT_EQ(Text(4, 3), "typed");
  EXPECT_EQ(Current(), "5,3");
  // The press reports the double-click and the release reports the click, in that order.
  EXPECT_EQ(grid.TakeEventNames("OnCellClick OnCellDblClick"), "OnCellDblClick OnCellClick");

  // On the cell that the first click pressed, it is a double-click only.
  Cell(6, 3).Put("CellType", 0);
  // Drops what the steps before have raised, so that the list below holds the double-click alone.
  grid.TakeEvents();
  DoubleClick(grid.Window(), At(6, 3));
  EXPECT_EQ(Current(), "6,3");
  // The first press and release give MouseDown and OnCellClick, the second press OnCellDblClick
  // and its release another OnCellClick. The second press raises no MouseDown.
  EXPECT_EQ(grid.TakeEventNames("MouseDown OnCellClick OnCellDblClick"),
            "MouseDown OnCellClick OnCellDblClick OnCellClick");
}

TEST_P(TypedValuesTest, APasteIntoANumberOrMaskedEditorIsTypedThroughItsFilter) {
  // Characters that the editor would refuse from the keyboard drop out one by one and the rest
  // stay: "1a2,3" becomes "12,3". Line ends are dropped too and do not act as Enter. A mask adds
  // its own separators, so "12x345" in "000-00" becomes "123-45".
  const struct {
    CellType type;
    const char* mask;
    const char* pasted;
    const char* shown;
  } cases[] = {{kInteger, "", "1a2,3", "12,3"},
               {kFloat, "", "x1.5E3", "1.5E3"},
               {kFloat, "", "7\r\n", "7"},
               {kDateTime, "99/99/9999", "12312024", "12/31/2024"},
               {kInteger, "000-00", "12x345", "123-45"}};
  const struct {
    const char* name;
    UINT key, modifiers;
  } keys[] = {{"Ctrl+V", 'V', kCtrl}, {"Shift+Insert", VK_INSERT, kShift}};
  MessageBoxLog boxes;
  for (const auto& [type, mask, pasted, shown] : cases) {
    for (const auto& [name, key, modifiers] : keys) {
      SCOPED_TRACE(testing::Message() << pasted << ", " << name);
      // Stops here on failure, because another program can hold the clipboard, and the paste would
      // then bring in some other text.
      ASSERT_TRUE(WriteClipboardText(window.Hwnd(), pasted));
      Cell(2, 2).Put("CellType", type);
      // Set even when empty, because the cell is used again and would keep the mask of an earlier
      // case.
      Cell(2, 2).Call("SetInputMask", mask);
      Cell(2, 2).Put("Text", "");
      GoTo(2, 2);
      PressKey(VK_F2);
      PressKey(key, modifiers);
      EXPECT_EQ(Focused(), shown);
      PressKey(VK_ESCAPE);
      // Escape has to discard the pasted text, since it was typed into the editor and not written
      // to the cell.
      EXPECT_EQ(Text(2, 2), "");
    }
  }
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
}

TEST_P(TypedValuesTest, AListThatRefusesOtherTextsRefusesThemOnLeaving) {
  // Removing the last letter of Red leaves "Re", which is no item. Styles 6 and 4 refuse it and
  // stay on the cell, while 2 stores it and moves on. An emptied text is accepted under 6 although
  // the list has no empty item.
  const struct {
    std::vector<UINT> keys;  // after F2 and End
    int style;
    const char* stored;
    const char* current;
  } cases[] = {{{VK_BACK}, 6, "Red", "2,2"},
               {{VK_HOME, VK_DELETE}, 6, "Red", "2,2"},
               {{VK_BACK, VK_BACK, VK_BACK}, 6, "", "3,2"},
               {{VK_BACK}, 4, "Red", "2,2"},
               {{VK_BACK}, 2, "Re", "3,2"}};
  for (const auto& [keys, style, stored, current] : cases) {
    SCOPED_TRACE(testing::Message() << style << ", " << stored);
    MakeCombo();
    Cell(2, 2).Call("SetExtendedControlStyle", style);
    GoTo(2, 2);
    PressKey(VK_F2);
    PressKey(VK_END);
    for (const UINT key : keys) PressKey(key);
    PressKey(VK_RETURN);
    EXPECT_EQ(Text(2, 2), stored);
    EXPECT_EQ(Current(), current);
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
  }
  // A refused text can be typed on into an item.
  MakeCombo();
  Cell(2, 2).Call("SetExtendedControlStyle", 6);
  GoTo(2, 2);
  PressKey(VK_F2);
  PressKey(VK_END);
  PressKey(VK_BACK);
  // Refused, so the editor stays open and still holds "Re". End puts the caret behind it, and the
  // added d makes it Red again, which is stored.
  PressKey(VK_RETURN);
  PressKey(VK_END);
  TypeText("d");
  PressKey(VK_RETURN);
  EXPECT_EQ(Text(2, 2), "Red");
  EXPECT_EQ(Current(), "3,2");
}

}  // namespace
}  // namespace qv
