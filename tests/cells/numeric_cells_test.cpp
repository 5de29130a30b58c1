/*
 * Types and clicks in number, button and date cells of a test grid and checks what is then stored,
 * shown or refused. The table-driven tests set limits, a format or a mask, start the cell with
 * known text, send the input and compare the outcome. Such settings stay on the cell until they
 * are set again, so later steps of a test run under its earlier ones. A refusal appears as a
 * message in `boxes`, and taking it there is how a test proves that it came once.
 */
#include "cells/numeric_cells.h"

#include "cells/date_time_cell.h"
#include "cells/modify_button_cell.h"
#include "cells/spin_button_cell.h"
#include "model/date_time.h"
#include "support/typed_cell_test.h"

namespace qv {
namespace {

constexpr char kOutOfRange[] = "Numeric value is out of valid range for this cell.";
constexpr char kNotANumber[] = "Please enter a number.";

class NumericCellTest : public TypedCellTest {
 protected:
  // Types over "7". A refusal must show once, store nothing and keep the editor.
  template <typename CellType>
  std::string Enter(const std::string& typed) {
    Start<CellType>("7");
    TypeText(typed);
    PressKey(VK_RETURN);
    const Texts messages = boxes.Take();
    // Without a message the result is the stored text, so one column of a table can hold either a
    // stored value or the refusal that is expected.
    if (messages.empty()) return Stored();
    EXPECT_EQ(messages.size(), 1U);
    EXPECT_EQ(Stored(), "7");
    EXPECT_EQ(GetFocus(), Editor());
    return messages.front();
  }
};

TEST_F(NumericCellTest, IntegersAreStoredBareAndCheckedAsStored) {
  // A limit of 0 is no limit: with 5 and 0, 4 is refused but 900 passes. Text that is typed and
  // erased again stores an empty cell without a complaint. 10.9 is refused rather than cut to 10,
  // and 4294967297, which is 1 in 32 bits, must not slip under the 10.
  const struct {
    double minimum, maximum;
    std::string typed, result;
  } cases[] = {{0, 0, "$1,234", "1234"},
               {0, 0, "1a2", "12"},
               {0, 0, "1/2", kNotANumber},
               {0, 0, "-", kNotANumber},
               {0, 0, "1\b", ""},
               {5, 0, "4", kOutOfRange},
               {5, 0, "900", "900"},
               {0, 10, "10", "10"},
               {0, 10, "10.9", kOutOfRange},
               {0, 10, "4294967297", kOutOfRange}};
  for (const auto& [minimum, maximum, typed, result] : cases) {
    SetRange(minimum, maximum);
    EXPECT_EQ(Enter<CQVIntCell>(typed), result) << typed;
  }
}

TEST_F(NumericCellTest, APercentageIsStoredAndCheckedAsItsFraction) {
  SetRange(0, 1);
  // Without a percent format the sign does not scale the number, so the entry fails against the
  // upper limit of 1.
  EXPECT_EQ(Enter<CQVFloatCell>("12.5%"), kOutOfRange);
  Set(kCell, kFormat, "0.0%");
  // With the format, 12.5% is checked and stored as 0.125. The entry without a sign below is kept
  // just as it was typed, and 101% becomes 1.01, which is over the limit.
  EXPECT_EQ(Enter<CQVFloatCell>("12.5%"), "0.125000");
  EXPECT_EQ(Enter<CQVFloatCell>(".5"), ".5");
  EXPECT_EQ(Enter<CQVFloatCell>("1/2%"), kNotANumber);
  EXPECT_EQ(Enter<CQVFloatCell>("101%"), kOutOfRange);
  EXPECT_EQ(Shown(), "101%");
}

TEST_F(NumericCellTest, OnlyTheRangedCellsAskTheHost) {
  grid.acceptsText = false;
  EXPECT_EQ(Enter<CQVNumEditCell>("1x5"), "15");
  // The host refuses without a message box, so Enter returns the "7" that was there before. The
  // log shows that the host was given the bare digits, without the comma.
  EXPECT_EQ(Enter<CQVIntCell>("1,6"), "7");
  EXPECT_EQ(grid.TakeLog("ValidateCell"), R"(ValidateCell(2, 2, "16"))");
  EXPECT_EQ(grid.CurrentCell(), kCell);
}

TEST_F(NumericCellTest, ANumberTooWideForItsCellIsDrawnAsHashes) {
  Start<CQVIntCell>("123456789012");
  const Picture first = Repaint();
  Store(kCell, "987654321098");
  // Two different numbers that draw the same picture prove that no digit of either is visible.
  // "98" fits, so its picture has to differ.
  EXPECT_EQ(Repaint(), first);
  Store(kCell, "98");
  EXPECT_NE(Repaint(), first);
}

TEST_F(NumericCellTest, EveryEditorHidesAPassword) {
  Set(kCell, kInputMask, kPasswordMask);
  const auto hides = [&] {
    PressKey(VK_F2);
    return SendMessage(Editor(), EM_GETPASSWORDCHAR, 0, 0) != 0;
  };
  Start<CQVIntCell>("1234");
  EXPECT_TRUE(hides());
  Start<CQVModBtnCell>("1234");
  EXPECT_TRUE(hides());
}

class SpinCellTest : public TypedCellTest {
 protected:
  void Open(const std::string& text) {
    // The height leaves room for an arrow on either side of the middle, where Arrow aims two
    // pixels up or down.
    Resize(60, 40);
    Start<CQVSpinBtnCell>(text);
    PressKey(VK_F2);
  }
  // Near the middle of the tall button, on either side of it.
  POINT Arrow(bool up) { return {Rect().right - 5, Center(Rect()).y + (up ? -2 : 2)}; }
};

TEST_F(SpinCellTest, AnArrowStepsWithinTheLimits) {
  // An empty cell counts as 0, so one step down gives -1. A step past a limit leaves the value
  // alone, and at either end of the 32-bit range it stays there instead of wrapping round. The row
  // with 999 shows again that a maximum of 0 does not limit.
  const struct {
    double minimum, maximum;
    std::string text;
    bool up;
    std::string stored;
  } cases[] = {{0, 0, "5", true, "6"},
               {0, 0, "", false, "-1"},
               {0, 10, "10", true, "10"},
               {1, 0, "1", false, "1"},
               {1, 0, "999", true, "1000"},
               {0, 0, "2147483647", true, "2147483647"},
               {0, 0, "-2147483648", false, "-2147483648"}};
  for (const auto& [minimum, maximum, text, up, stored] : cases) {
    SetRange(minimum, maximum);
    Open(text);
    ClickAt(Arrow(up));
    PressKey(VK_RETURN);
    EXPECT_EQ(Stored(), stored) << text;
  }
}

TEST_F(SpinCellTest, HoldingRepeatsUntilTheReleaseAndEscapeDropsIt) {
  Open("0");
  // Both presses of a double click count as steps, so 0 becomes 2.
  DoubleClick(grid.Hwnd(), Arrow(true));
  EXPECT_EQ(Shown(), "2");
  MouseDown(grid.Hwnd(), Arrow(true));
  EXPECT_TRUE(PumpUntil([&] { return LeadingInteger(Shown()) >= 5; }));
  MouseUp(grid.Hwnd(), Arrow(true));
  // KillTimer fails when there is no such timer, which shows that the release has already ended
  // the repeating.
  EXPECT_FALSE(KillTimer(grid.Hwnd(), kCellTickTimer));
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Stored(), "0");

  EXPECT_EQ(CQVSpinBtnCell::RepeatDelay(0), 400U);
  // The delay changes exactly between 9 and 10, so a threshold that is off by one is noticed.
  EXPECT_EQ(CQVSpinBtnCell::RepeatDelay(9), 150U);
  EXPECT_EQ(CQVSpinBtnCell::RepeatDelay(10), 100U);
}

TEST_F(SpinCellTest, AnAlwaysShownButtonMakesItsCellCurrentSoThatTheStepIsKept) {
  Set(kCell, kEditEvent, EditEvent::Always);
  Open("5");
  grid.SetCurrentCell(1, 1);
  Repaint();
  ClickAt(Arrow(true));
  EXPECT_EQ(grid.CurrentCell(), kCell);
  // No Return is pressed here: leaving the cell is what has to store the step.
  ClickAt(CenterOf({1, 1}));
  EXPECT_EQ(Stored(), "6");
}

TEST_F(SpinCellTest, OnlyAPressOnTheButtonKeepsTheEditorOfACellThatIsLeft) {
  Set(kCell, kEditEvent, EditEvent::Always);
  Open("5");
  for (const bool pressed : {true, false}) {
    SetFocus(Editor());
    // The pointer is over the arrow in both rounds, so the held mouse button is the only
    // difference between them.
    MouseMove(grid.Hwnd(), Arrow(true));
    HoldKeys(pressed ? MK_LBUTTON : 0);
    Cell(kCell)->Deactivate();
    HoldKeys(0);
    EXPECT_EQ(GetFocus() == Editor(), pressed) << pressed;
  }
  grid.SetCurrentCell(kCell.row, kCell.column);
  SetFocus(Editor());
  MouseMove(grid.Hwnd(), Arrow(true));
  // The pointer still rests on the button, but nothing is pressed, so leaving the cell in the
  // ordinary way must take the focus from its editor.
  grid.SetCurrentCell(4, kCell.column);
  PumpMessages();
  EXPECT_NE(GetFocus(), Cell(kCell)->EditorWindow());
}

using DateCellTest = TypedCellTest;

TEST(EditingPictureTest, KeepsOnlyThePartsThatAreDisplayed) {
  DateTimeLocale locale;
  locale.shortDatePicture = "M/d/yyyy";
  locale.timePicture = "h:mm:ss tt";
  // The format decides which parts are kept, while their order and separators come from the
  // locale. So "hh:mm" cuts "h:mm:ss tt" down to "h:mm", and a number format leaves nothing.
  const std::pair<const char*, const char*> cases[] = {{"dd MMM yyyy", "M/d/yyyy"},
                                                       {"d/M", "M/d/yyy"},
                                                       {"hh:mm", "h:mm"},
                                                       {"h:mm AP", "h:mm tt"},
                                                       {"yy h:mm:ss", "M/d/yyyy h:mm:ss"},
                                                       {"0.00", ""}};
  for (const auto& [format, picture] : cases) EXPECT_EQ(EditingPicture(format, locale), picture);
}

TEST_F(DateCellTest, AnUnreadableDateIsRefusedOnceAndTheStoredTextIsEditedAsItIs) {
  Set(kCell, kFormat, "d MMM yyyy");
  Start<CQVDateTimeCell>("01/02/2020");
  PressKey(VK_F2);
  // The editor shows the stored text and not its formatted form, so opening a cell cannot change
  // the date.
  EXPECT_EQ(Shown(), "01/02/2020");
  TypeText("soon");
  PressKey(VK_RETURN);
  EXPECT_EQ(boxes.Take(), Texts{"Invalid Date."});
  EXPECT_EQ(grid.CurrentCell(), kCell);
  // The refused text is replaced, not added to: the stored result is the new date alone.
  TypeText("3/4/2021");
  PressKey(VK_RETURN);
  EXPECT_EQ(Stored(), "3/4/2021");
}

TEST_F(DateCellTest, FillingTheLastPositionMovesOnByExactlyOneCellAndARefusalTabsNowhere) {
  const struct {
    std::string mask;
    int length;
    std::string typed, stored;
  } cases[] = {{"", 8, "1/2/202", "1/2/2024"}, {"99/99/9999", 10, "0102x202x", "01/02/2024"}};
  for (const auto& [mask, length, typed, stored] : cases) {
    SCOPED_TRACE(mask);
    Set(kCell, kMaxTextLength, length);
    Set(kCell, kInputMask, mask);
    Start<CQVDateTimeCell>("");
    TypeText("12");
    PressKey(VK_RETURN);
    // A move to the next cell that was still waiting in the queue would happen here, before the
    // position is checked.
    PumpMessages();
    EXPECT_EQ(boxes.Take(), Texts{"Invalid Date."});
    EXPECT_EQ(grid.CurrentCell(), kCell);

    PressKey(VK_ESCAPE);
    Start<CQVDateTimeCell>("");
    TypeText(typed);
    EXPECT_EQ(grid.CurrentCell(), kCell);
    TypeText("4");
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(grid.CurrentCell(), (CellPos{2, 3}));
    EXPECT_EQ(boxes.Take(), Texts{});
  }
}

TEST_F(DateCellTest, AMaskedValueIsEditedInTheLocalesLayout) {
  const struct {
    std::string format, mask, text, shown, typed;
    bool erase;
    // Typing overwrites from the first position: "12" over "_1" gives 12/2/2020, with the unfilled
    // position dropped on storing. The time is edited in the 24 hours of its format, so 3:04:05 PM
    // opens as 15:04 and the seconds are gone once it is stored.
    std::string stored;
  } cases[] = {{"d MMM yyyy", "99/99/9999", "01/02/2020", "_1/_2/2020", "12", false, "12/2/2020"},
               {"hh:mm", "99:99", "3:04:05 PM", "15:04", "16", false, "16:04"},
               {"M/d/yyyy", "99/99/9999", "1/2/2020", "_1/_2/2020", "", true, ""}};
  for (const auto& [format, mask, text, shown, typed, erase, stored] : cases) {
    Set(kCell, kFormat, format);
    Set(kCell, kInputMask, mask);
    Start<CQVDateTimeCell>(text);
    Cell(kCell)->BeginEdit();
    EXPECT_EQ(Shown(), shown);
    TypeText(typed);
    if (erase) {
      PressKey(VK_F2);
      // Erasing everything leaves only the mask, which has to be stored as an empty cell and not
      // be refused as an invalid date.
      SendMessage(Editor(), EM_SETSEL, 0, -1);
      PressKey(VK_DELETE);
    }
    PressKey(VK_RETURN);
    EXPECT_EQ(Stored(), stored);
  }
  EXPECT_EQ(boxes.Take(), Texts{});
}

}  // namespace
}  // namespace qv
