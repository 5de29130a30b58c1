// What a host sees of the cells that are edited without a list.
#include "editable_control.h"

namespace qv {
namespace {

// The numbers are put into the CellType property as they are, so they have to keep the values that
// the control knows.
enum CellType {
  kCheckBox = 5,
  kRadio = 6,
  kInteger = 10,
  kFloat = 11,
  kDateTime = 12,
  kPrompt = 14,
  kButton = 15,
  kSpin = 16,
  kProgress = 17,
  kTrackBar = 18
};
// These go into EditEvent by position, from 0 to 4, so their order matters.
enum Activation { kNever, kOnFocus, kOnClick, kOnDoubleClick, kAlways };

constexpr char kCellEvents[] =
    "OnCellCreateHwnd OnCellActivate OnCellDeactivate OnCellDestroyHwnd OnValidateCell "
    "OnCellNotify";

class HostedCellTypeTest : public EditableControlTest {
 protected:
  void Prepare(CellType type, Activation activation, const std::string& text) {
    // Moves away first, so that the cell is not being edited while its type, activation and text
    // change.
    GoTo(1, 1);
    const Value cell = grid.Call("Sheet", 0).Call("Cell", 2, 2);
    cell.Put("CellType", type);
    cell.Put("EditEvent", activation);
    cell.Put("Text", text);
    grid.Call("Refresh");
    PumpMessages();
  }
  // Does nothing for kNever and kAlways, so a test that needs input under those has to send it
  // itself.
  void Open(Activation activation) {
    if (activation == kOnFocus) grid.Call("SetCurrentCell", 2, 2, false);
    if (activation == kOnClick) Click(grid.Window(), At(2, 2));
    if (activation == kOnDoubleClick) DoubleClick(grid.Window(), At(2, 2));
  }
  // Six pixels inside the right edge and slightly above the middle, which hits the button of a
  // prompt and the upper arrow of a spinner.
  static POINT RightEnd() { return {At(2, 2).x + (kColumnWidth / 2) - 6, At(2, 2).y - 3}; }
};

TEST_F(HostedCellTypeTest, OpeningAndLeavingFiresTheEditorsEventsAndStoresNothing) {
  for (const CellType type : {kInteger, kFloat, kDateTime, kSpin, kButton, kPrompt}) {
    for (const Activation activation : {kNever, kOnFocus, kOnClick, kOnDoubleClick}) {
      SCOPED_TRACE(testing::Message() << type << ", " << activation);
      Prepare(type, activation, "01234.50");
      // Under kNever the cell is clicked all the same; otherwise the missing events would prove
      // nothing.
      Open(activation == kNever ? kOnClick : activation);
      Click(grid.Window(), At(0, 0));
      const std::string expected =
          "OnCellCreateHwnd OnCellActivate OnCellDeactivate OnCellDestroyHwnd";
      EXPECT_EQ(grid.TakeEventNames(kCellEvents), activation == kNever ? "" : expected);
      // The leading and trailing zeros would be lost if closing an unchanged editor wrote the
      // number back.
      EXPECT_EQ(Text(2, 2), "01234.50");
    }
  }
}

TEST_F(HostedCellTypeTest, TypingIsValidatedAndStoredUnderEveryActivation) {
  for (const CellType type : {kInteger, kFloat, kDateTime, kSpin}) {
    for (const Activation activation : {kOnFocus, kOnClick, kOnDoubleClick, kAlways}) {
      SCOPED_TRACE(testing::Message() << type << ", " << activation);
      const std::string typed = type == kDateTime ? "1/2/2020" : "42";
      Prepare(type, activation, "");
      // A single click is enough even for kOnDoubleClick: it makes the cell current, and the first
      // typed character then opens the editor.
      Click(grid.Window(), At(2, 2));
      TypeText(typed);
      PressKey(VK_RETURN);
      EXPECT_EQ(grid.TakeEvents("OnValidateCell"),
                "OnValidateCell(2, 2, 0, \"" + typed + "\", True)");
      EXPECT_EQ(Text(2, 2), typed);
      EXPECT_EQ(Current(), "3,2");
    }
  }
}

TEST_F(HostedCellTypeTest, AButtonNotifiesOncePerClick) {
  for (const CellType type : {kButton, kPrompt}) {
    for (const Activation activation : {kOnFocus, kOnClick, kOnDoubleClick, kAlways}) {
      SCOPED_TRACE(testing::Message() << type << ", " << activation);
      Prepare(type, activation, "Go");
      Open(activation);
      Click(grid.Window(), RightEnd());
      // For kOnClick and kOnDoubleClick, Open has already used the mouse on this cell, yet only
      // the click on the button may notify.
      EXPECT_EQ(grid.TakeEvents("OnCellNotify"), "OnCellNotify(2, 2, 0)");
      EXPECT_EQ(Current(), "2,2");
    }
  }
}

TEST_F(HostedCellTypeTest, TheMouseChangesBoxesSpinnersAndTrackbarsButNoProgressMeter) {
  const std::pair<CellType, const char*> cases[] = {
      {kCheckBox, "1"}, {kRadio, "1"}, {kSpin, "1"}, {kProgress, "0"}, {kTrackBar, "100"}};
  for (const auto& [type, stored] : cases) {
    Prepare(type, kAlways, "0");
    if (type == kTrackBar) {
      // Grabs the thumb near the left end, where a value of 0 puts it, and lets go well past the
      // right end, which has to stop at 100.
      Drag(grid.Window(), {At(2, 2).x - (kColumnWidth / 2) + 7, At(2, 2).y}, At(3, 4));
    } else {
      Click(grid.Window(), RightEnd());
    }
    // Leaving the cell stores a value that is still in an editor, as with the spinner.
    Click(grid.Window(), At(1, 1));
    EXPECT_EQ(Text(2, 2), stored) << type;
  }
}

TEST_F(HostedCellTypeTest, ABoxASpinnerOrATrackbarInTheAddRowBeginsOneRecord) {
  for (const CellType type : {kCheckBox, kSpin, kTrackBar}) {
    grid.Open();
    MakeEditable(grid);
    grid.Put("Rows", 2);
    grid.Call("SetCellText", 1, 2, 0, "");
    grid.Call("Sheet", 0).Call("Column", 2).Put("CellType", type);
    grid.Put("AddRow", true);
    // Read with the add row switched on, so rows - 1 is the add row, and a record begun there must
    // raise the count by exactly one.
    const int rows = grid.Get("Rows").Int();
    PumpMessages();
    const POINT cell = At(rows - 1, 2);
    if (type == kTrackBar) {
      Drag(grid.Window(), {cell.x - (kColumnWidth / 2) + 7, cell.y}, At(rows - 1, 4));
    } else {
      Click(grid.Window(), cell);
    }
    // The first click only enters the spinner's cell; this one steps it. RightEnd belongs to row
    // 2, so just its x is used.
    if (type == kSpin) Click(grid.Window(), {RightEnd().x, cell.y - 3});
    EXPECT_EQ(grid.Get("Rows"), rows + 1) << type;
    EXPECT_EQ(Text(rows - 1, 2), type == kTrackBar ? "100" : "1") << type;
  }
}

TEST_F(HostedCellTypeTest, AHandlerMayCloseTheControlInsideAClick) {
  const std::pair<CellType, const char*> cases[] = {{kButton, "OnCellNotify"},
                                                    {kPrompt, "OnCellClick"},
                                                    {kCheckBox, "OnValidateCell"},
                                                    {kSpin, "SelChange"}};
  for (const auto& [type, event] : cases) {
    grid.Open();
    MakeEditable(grid);
    Prepare(type, kAlways, "0");
    grid.On(event, [&](Event&) { grid.Close(); });
    // Sent to the frame and not to the control's window, because the handler closes the control
    // before the click is over.
    Click(window.Hwnd(), RightEnd());
    grid.On(event, nullptr);
    // Holds only if the closed control has let go of everything, even though it was closed in the
    // middle of its own event.
    EXPECT_TRUE(CanUnloadNow(Build::kDao)) << type;
  }
}

}  // namespace
}  // namespace qv
