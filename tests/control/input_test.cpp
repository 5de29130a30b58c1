/*
 * Drives a live grid with simulated clicks, keys, focus changes and window messages, then checks
 * the events it logged, the texts it stored and the pixels it shows. Handlers installed with On
 * rewrite the arguments of an event before the grid acts on them, while the log keeps the values
 * first sent. TakeEvents also empties the log, so a test that reads the same events twice sees
 * just what came in between. AddRowInputTest builds on the same fixture for the row that takes new
 * records.
 */
#include "control/editable_control.h"

namespace qv {
namespace {

using InputTest = EditableControlTest;

// Serves both as the filter and as the expected result, so the names have to stand in the order in
// which one edit fires them.
constexpr const char* kEditEvents =
    "OnCellCreateHwnd OnCellActivate OnCellDeactivate OnValidateCell OnSetCellText "
    "OnCellDestroyHwnd SelChange";

TEST_F(InputTest, ClicksFireTheStockAndTheCellEventsInOrder) {
  grid.Put("DefaultCellType", "CQVGridCellObject");
  const POINT point = At(2, 3);
  const std::string where = std::to_string(point.x) + ", " + std::to_string(point.y);
  const char* names = "MouseDown MouseUp Click DblClick SelChange OnCellClick OnCellDblClick";

  Click(grid.Window(), point, kShift);
  EXPECT_EQ(grid.TakeEvents(names), "MouseDown(1, 1, " + where + "); SelChange(2, 3, 0); " +
                                        "MouseUp(1, 1, " + where +
                                        "); Click(); OnCellClick(1, 1, 2, 3)");
  DoubleClick(grid.Window(), At(3, 1));
  // The second press gives the two double-click events in place of MouseDown, and its release
  // gives MouseUp and OnCellClick but no second Click.
  EXPECT_EQ(grid.TakeEventNames(names),
            "MouseDown SelChange MouseUp Click OnCellClick OnCellDblClick DblClick MouseUp "
            "OnCellClick");
  // For the right button OnCellClick comes with the press, ahead of MouseUp, and the current cell
  // stays at 3,1, so no SelChange appears.
  RightClick(grid.Window(), point);
  EXPECT_EQ(grid.TakeEvents(names), "MouseDown(2, 0, " + where + "); OnCellClick(2, 0, 2, 3); " +
                                        "MouseUp(2, 0, " + where + "); Click()");
}

TEST_F(InputTest, KeysMoveTheCurrentCellBeforeTheirStockEvents) {
  grid.Put("DefaultCellType", "CQVGridCellObject");
  GoTo(1, 1);
  PressKey(VK_RIGHT);
  EXPECT_EQ(grid.TakeEvents("SelChange KeyDown KeyPress KeyUp"),
            "SelChange(1, 2, 0); KeyDown(39, 0); KeyUp(39, 0)");
  PressKey('A');
  EXPECT_EQ(grid.TakeEvents("KeyDown KeyPress KeyUp"),
            "KeyDown(65, 0); KeyPress(97); KeyUp(65, 0)");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Current(), "-1,-1");

  // The release of the Tab key that brought the focus here enters the grid.
  SendMessage(grid.Window(), WM_KEYUP, VK_TAB, 1);
  EXPECT_EQ(Current(), "1,1");
}

TEST_F(InputTest, ASelChangeHandlerChoosesTheCurrentCell) {
  // Argument 1 is the column: the call asks for cell 2,1 and the handler turns it into 2,3.
  grid.On("SelChange", [](Event& event) { event.Set(1, 3); });
  grid.Call("SetCurrentCell", 2, 1, false);
  EXPECT_EQ(Current(), "2,3");
  EXPECT_EQ(grid.TakeEvents("SelChange"), "SelChange(2, 1, 0)");
}

TEST_F(InputTest, TypingReplacesACellAndEnterMovesOn) {
  grid.Put("WantOnSetCellText", true);
  grid.On("OnSetCellText", [](Event& event) { event.Set(4, false); });
  GoTo(2, 2);
  TypeText("new");
  Picture::OfWindow(grid.Window()).Save("editing");
  PressKey(VK_RETURN);
  EXPECT_EQ(grid.TakeEventNames(kEditEvents), kEditEvents);
  EXPECT_EQ(Text(2, 2), "new");
  EXPECT_EQ(Current(), "3,2");
  EXPECT_EQ(GetFocus(), grid.Window());
}

TEST_F(InputTest, RefusedTextKeepsItsEditorUntilEscape) {
  grid.On("OnValidateCell", [](Event& event) { event.Set(4, false); });
  Click(grid.Window(), At(1, 1));
  HWND editor = GetFocus();
  ASSERT_EQ(WindowText(editor), "r1c1");
  // Empties the editor first, so that the typed text stands alone instead of joining r1c1.
  SetWindowText(editor, "");
  TypeText("bad");
  PressKey(VK_RETURN);
  EXPECT_EQ(grid.TakeEvents("OnValidateCell"), R"(OnValidateCell(1, 1, 0, "bad", True))");
  Click(grid.Window(), At(3, 3));
  EXPECT_EQ(Current(), "1,1");
  EXPECT_EQ(GetFocus(), editor);

  // Escape discards the text although the handler would still refuse it, and so frees the grid to
  // move.
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Text(1, 1), "r1c1");
  Click(grid.Window(), At(3, 3));
  EXPECT_EQ(Current(), "3,3");
}

TEST_F(InputTest, AnEditIsKeptWhenTheFocusLeavesOrTheControlIsResized) {
  GoTo(1, 1);
  TypeText("a");
  // The resize falls in the middle of the edit: the editor has to keep its text and caret, or b
  // would not follow a.
  grid.Resize(400, 200);
  TypeText("b");
  SetFocus(window.Hwnd());
  PumpMessages();
  EXPECT_EQ(Text(1, 1), "ab");
  EXPECT_EQ(GetFocus(), window.Hwnd());
}

TEST_F(InputTest, ClipboardKeysWorkOnCellsButBelongToAnOpenEditor) {
  GoTo(1, 1);
  PressKey('X', kCtrl);
  GoTo(2, 1);
  PressKey('V', kCtrl);
  EXPECT_EQ(Text(1, 1), "");
  EXPECT_EQ(Text(2, 1), "r1c1");

  GoTo(3, 1);
  TypeText("x");
  // Handed over directly, as a container does before it dispatches a key. S_FALSE says the grid
  // did not use it, so Ctrl+C is left to the editor. The message does not carry the state of Ctrl,
  // which has to be held beforehand.
  MSG message{GetFocus(), WM_KEYDOWN, 'C', 1, 0, {}};
  HoldKeys(kCtrl);
  EXPECT_EQ(grid.Query<IOleInPlaceActiveObject>()->TranslateAccelerator(&message), S_FALSE);
  HoldKeys(0);
}

TEST_F(InputTest, ScrollBarsReportTheNewPosition) {
  SendMessage(grid.Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
  SendMessage(grid.Window(), WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(grid.TakeEvents("OnVScroll OnHScroll"), "OnVScroll(7); OnHScroll(2)");
  // At gives places in the unscrolled view, so the first place now shows row 7 and column 2.
  Click(grid.Window(), At(1, 1));
  EXPECT_EQ(Current(), "7,2");
}

TEST_F(InputTest, EveryMoveOfTheViewIsReportedOnceAndNoneWhereNothingMoved) {
  const Value sheet = grid.Call("Sheet", 0);
  // The steps run in order on one grid, and each starts from the view the last one left. That is
  // why setting VScrollPos to 10 a second time moves nothing.
  const struct {
    const char* step;
    std::function<void()> run;
    bool movesRows, movesColumns;
  } cases[] = {
      {"Page Down",
       [&] {
         GoTo(1, 1);
         PressKey(VK_NEXT);
       },
       true, false},
      {"Ctrl+End", [&] { PressKey(VK_END, kCtrl); }, true, true},
      {"Ctrl+Home", [&] { PressKey(VK_HOME, kCtrl); }, true, true},
      {"a click on a cut cell", [&] { Click(grid.Window(), At(15, 1)); }, true, false},
      {"VScrollPos", [&] { grid.Put("VScrollPos", 10); }, true, false},
      {"VScrollPos again", [&] { grid.Put("VScrollPos", 10); }, false, false},
      {"HScrollPos", [&] { grid.Put("HScrollPos", 3); }, false, true},
      {"LockRow", [&] { sheet.Call("LockRow", 2, true); }, true, false},
      {"the end of a scroll", [&] { SendMessage(grid.Window(), WM_VSCROLL, SB_ENDSCROLL, 0); },
       false, false},
      {"a line up at the top", [&] { SendMessage(grid.Window(), WM_VSCROLL, SB_LINEUP, 0); }, false,
       false},
  };
  for (const auto& [step, run, movesRows, movesColumns] : cases) {
    const int top = grid.Get("VScrollPos").Int();
    const int left = grid.Get("HScrollPos").Int();
    run();
    PumpMessages();
    const int newTop = grid.Get("VScrollPos").Int();
    const int newLeft = grid.Get("HScrollPos").Int();
    // Checks the step itself first: one that failed to move the view would otherwise pass with no
    // events at all.
    EXPECT_EQ(newTop != top, movesRows) << step;
    EXPECT_EQ(newLeft != left, movesColumns) << step;
    std::string expected;
    if (newLeft != left) expected = "OnHScroll(" + std::to_string(newLeft) + ")";
    if (newTop != top) {
      expected += (expected.empty() ? "" : "; ") + ("OnVScroll(" + std::to_string(newTop) + ")");
    }
    EXPECT_EQ(grid.TakeEvents("OnVScroll OnHScroll"), expected) << step;
  }
}

TEST_F(InputTest, FewerColumnsBringTheViewBackWithoutAHorizontalBar) {
  constexpr int kOnlyVertical = 2;
  grid.Put("Columns", 40);
  GoTo(1, 1);
  PressKey(VK_END, kCtrl);
  grid.Put("ScrollBars", kOnlyVertical);
  ASSERT_GT(grid.Get("HScrollPos").Int(), 30);
  grid.TakeEvents();

  grid.Put("Columns", 10);
  PumpMessages();
  EXPECT_EQ(grid.Get("HScrollPos"), 1);
  EXPECT_EQ(grid.TakeEvents("OnHScroll"), "OnHScroll(1)");
  Picture::OfWindow(grid.Window()).Save("fewer-columns");
  // A click on a row header makes a column of the sheet current.
  Click(grid.Window(), At(2, 0));
  int row = 0;
  int column = 0;
  grid.Call("GetCurrentCell", &row, &column);
  EXPECT_LT(column, 10);
}

TEST_F(InputTest, TheHeightToldWhileDraggingBelowTheLastRowIsTheOneStored) {
  constexpr int kPixels = 0;
  grid.Put("Rows", 3);
  grid.Put("RowColUnits", kPixels);
  PumpMessages();
  // The bottom edge of the last row, dragged 40 pixels down into the empty part of the grid.
  const POINT edge{5, 3 * kRowHeight - 1};
  const POINT below{5, edge.y + 40};
  // The height is the release point less the top of row 2. With a row height of 20, the drag goes
  // from y 59 to 99 and the row starts at 40, which gives 59, or 20 + 40 - 1.
  const std::string size = std::to_string(kRowHeight + 40 - 1);
  MouseDown(grid.Window(), edge);
  MouseMove(grid.Window(), below, MK_LBUTTON);
  MouseUp(grid.Window(), below);
  EXPECT_EQ(grid.TakeEvents("OnChangeRowHeight"),
            "OnChangeRowHeight(2, " + size + ", 0); OnChangeRowHeight(2, " + size + ", 0)");
  EXPECT_EQ(grid.Call("Sheet", 0).Call("GetRowHeight", 2, kPixels).Describe(), size);
}

TEST_F(InputTest, DraggingAnEdgeResizesTheRowAsTheHostAllows) {
  grid.On("OnChangeRowHeight", [](Event& event) {
    if (event[2] == 0) event.Set(1, 3.0F * kRowHeight);
  });
  // The button is released outside every cell.
  Drag(grid.Window(), {5, 2 * kRowHeight - 1}, {-20, 2 * kRowHeight + 9});
  // Row 1 now reaches from 1 to 4 times kRowHeight, so the place where row 3 used to be lies
  // inside it.
  Click(grid.Window(), At(3, 1));
  EXPECT_EQ(Current(), "1,1");
}

TEST_F(InputTest, ADragEndsWhenTheMouseIsTakenAway) {
  GoTo(1, 1);
  MouseDown(grid.Window(), At(2, 2));
  MouseMove(grid.Window(), At(3, 2));
  // The grid gets WM_CAPTURECHANGED here and no button release, and has to end the drag on that
  // alone.
  ReleaseCapture();
  HoldKeys(0);
  PressKey(VK_END, kCtrl);
  EXPECT_EQ(Current(), "39,11");
}

TEST_F(InputTest, ATabSwitchesTheSheetUnlessTheHostCancels) {
  grid.Put("ShowTabs", true);
  grid.Call("InsertNewSheet", 1, "Second");
  PumpMessages();
  grid.TakeEvents();
  const Picture second = Picture::OfWindow(grid.Window());
  second.Save("tabs");
  const POINT firstTab{HeaderWidth() + 20, 292};

  grid.On("OnActivateSheet", [](Event& event) { event.Set(1, true); });
  Click(grid.Window(), firstTab);
  EXPECT_EQ(grid.TakeEvents("OnActivateSheet"), "OnActivateSheet(0, False)");
  EXPECT_EQ(Picture::OfWindow(grid.Window()), second);

  grid.On("OnActivateSheet", nullptr);
  Click(grid.Window(), firstTab);
  EXPECT_EQ(grid.Call("ActivateSheet", -1), 0);
}

TEST_F(InputTest, TheWindowAfterAnyChangeEqualsAFullRepaint) {
  const std::function<void()> steps[] = {
      [&] { Drag(grid.Window(), At(1, 1), At(3, 2)); },
      [&] { SendMessage(grid.Window(), WM_VSCROLL, SB_LINEDOWN, 0); },
      [&] { grid.Put("ShowTabs", true); },
      [&] { grid.Resize(620, 380); },
      [&] { SetFocus(window.Hwnd()); },
      [&] { grid.Focus(); },
      [&] { grid.Put("ScrollBars", 2); },
      [&] { grid.Put("ScrollBars", 0); },
      [&] { grid.Put("ShowTabs", false); },
      [&] { grid.Put("ScrollBars", 3); },
      [&] { TypeText("typed\r"); },
      [&] { grid.Resize(300, 150); },
  };
  for (int number = 0; const auto& step : steps) {
    step();
    PumpMessages();
    const Picture shown = Picture::OfWindow(grid.Window());
    // Paints over the window, so that a spot the full repaint leaves out shows up as a difference.
    // RedrawWindow only marks the window and its children; the painting happens in PumpMessages.
    FillSolid(ClientDc(grid.Window()).Get(), ClientRect(grid.Window()), RGB(255, 0, 255));
    RedrawWindow(grid.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    PumpMessages();
    EXPECT_EQ(shown.Difference(Picture::OfWindow(grid.Window())), RECT{}) << "step " << number;
    ++number;
  }
}

class AddRowInputTest : public EditableControlTest {
 protected:
  // The base goes first, and these settings change the grid it leaves. Row 4, the last of five
  // counted from 0, is the empty one that starts a new record.
  void SetUp() override {
    EditableControlTest::SetUp();
    grid.Put("Columns", 4);
    grid.Put("Rows", 5);
    grid.Put("AddRow", true);
    grid.On("OnGetDefaultCellText", [](Event& event) { event.Set(2, "default"); });
    GoTo(4, 1);
  }
};

TEST_F(AddRowInputTest, TypingStartsARecordAndGoesOnInIt) {
  TypeText("abc");
  // The first character already asks for the default text of columns 1 to 3 and then announces the
  // row.
  EXPECT_EQ(grid.TakeEvents("OnGetDefaultCellText OnAddRow"),
            R"(OnGetDefaultCellText(4, 1, ""); OnGetDefaultCellText(4, 2, ""); )"
            R"(OnGetDefaultCellText(4, 3, ""); OnAddRow(1))");
  PressKey(VK_TAB);
  EXPECT_EQ(grid.Get("Rows"), 6);
  EXPECT_EQ(Text(4, 1), "abc");
  EXPECT_EQ(Text(4, 2), "default");

  // Escape takes back the whole record, not just the open cell: the row count falls from 6 to 5
  // and row 4 is empty again.
  PressKey(VK_ESCAPE);
  EXPECT_EQ(grid.Get("Rows"), 5);
  EXPECT_EQ(Text(4, 1), "");
}

TEST_F(AddRowInputTest, LosingTheFocusCompletesTheRecord) {
  // The tab stores the first cell but leaves the record open, so that the loss of focus is what
  // completes it.
  TypeText("abc\t");
  SetFocus(window.Hwnd());
  grid.Focus();

  // Escape has no record left to take back, here or in any other row.
  PressKey(VK_ESCAPE);
  GoTo(2, 1);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(grid.Get("Rows"), 6);
  EXPECT_EQ(Text(2, 1), "r2c1");

  GoTo(5, 1);
  TypeText("d");
  EXPECT_EQ(grid.Get("Rows"), 7);
}

}  // namespace
}  // namespace qv
