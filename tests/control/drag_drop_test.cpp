// Drag and drop as a host sees it: the modes, the events and their data object.
#include "control/editable_control.h"
#include "support/dragging.h"

namespace qv {
namespace {

// The values that a host assigns to OLEDragMode and OLEDropMode. Tests that set neither property
// run in the control's default modes, where it carries cells without help from the host.
constexpr int kManualDrag = 0;
constexpr int kNoDrop = 0;
constexpr int kManualDrop = 1;
constexpr int kCopy = DROPEFFECT_COPY;
constexpr int kMove = DROPEFFECT_MOVE;

class DragDropTest : public EditableControlTest {
 protected:
  static Spot On(const HostedControl& control, int row, int column) {
    return {control.Window(), At(row, column)};
  }
  void OfferText(const std::string& text, int allowed) {
    grid.Put("OLEDragMode", kManualDrag);
    // The handler holds copies of both arguments, because it runs during a later drag, after this
    // call has returned. Argument 1 tells the control which effects the host permits; with 0 there
    // no drag follows.
    grid.On("OLEStartDrag", [=](Event& event) {
      event[0].Call("SetData", text, CF_TEXT);
      event.Set(1, allowed);
    });
  }

  const RECT below{0, 300, 500, 600};
};

TEST_F(DragDropTest, HoldingACellPicksItUpToMoveOrCopyIt) {
  HostedControl other(window, {.build = Build::kOdbc, .bounds = below});
  MakeEditable(other);

  DragAndDrop(On(grid, 1, 1), On(grid, 5, 2));
  EXPECT_EQ(Text(1, 1) + "|" + Text(5, 2) + "|" + Current(), "|r1c1|5,2");
  // Ctrl turns the move into a copy, so r2c2 stays in its cell while r3c3, dragged without a
  // modifier, leaves its own.
  DragAndDrop(On(grid, 2, 2), On(other, 6, 1), {.modifiers = kCtrl});
  DragAndDrop(On(grid, 3, 3), On(other, 7, 1));
  EXPECT_EQ(Text(2, 2) + "|" + Text(3, 3), "r2c2|");
  EXPECT_EQ(other.Call("GetCellText", 6, 1, 0), "r2c2");
  EXPECT_EQ(other.Call("GetCellText", 7, 1, 0), "r3c3");
  EXPECT_EQ(GetFocus(), other.Window());
  // The filter names four events but only completions come back: 2 for a move, 1 for a copy.
  // Start, feedback and drop events therefore do not fire in the default modes.
  EXPECT_EQ(grid.TakeEvents("OLEStartDrag OLEGiveFeedback OLECompleteDrag OLEDragDrop"),
            "OLECompleteDrag(2); OLECompleteDrag(1); OLECompleteDrag(2)");
}

TEST_F(DragDropTest, AMovedOrCutBlockLeavesProtectedAndPasswordCellsWhereTheyAre) {
  HostedControl other(window, {.build = Build::kOdbc, .bounds = below});
  MakeEditable(other);
  const auto row = [](const HostedControl& control, int at) {
    std::string text;
    for (int column = 1; column <= 3; ++column) {
      text += (column > 1 ? "|" : "") + control.Call("GetCellText", at, column, 0).Text();
    }
    return text;
  };
  const auto prepare = [&] {
    // Run before each case, since a move empties cell 1,3 and a drop overwrites row 5. It also
    // returns the focus to the grid after a drop on the other control has taken it.
    MakeEditable(grid);
    const Value sheet = grid.Call("Sheet", 0);
    sheet.Call("Cell", 1, 1).Put("Protected", true);
    sheet.Call("Cell", 1, 2).Call("SetInputMask", "Password");
    for (HostedControl* control : {&grid, &other}) {
      for (int column = 1; column <= 3; ++column) {
        control->Call("SetCellText", 5, column, 0, "was" + std::to_string(column));
      }
    }
    sheet.Call("SelectRange", 1, 1, 1, 3, true);
  };
  const struct {
    HostedControl* target;
    UINT modifiers;
    // A move skips both special cells at the source and leaves was1 and was2 at the target. A copy
    // does read the protected cell, so r1c1 lands, but still not the password cell, so was2 stays.
    const char *source, *landed;
  } cases[] = {{&grid, 0, "r1c1|r1c2|", "was1|was2|r1c3"},
               {&other, 0, "r1c1|r1c2|", "was1|was2|r1c3"},
               {&other, kCtrl, "r1c1|r1c2|r1c3", "r1c1|was2|r1c3"}};
  for (const auto& [target, modifiers, source, landed] : cases) {
    SCOPED_TRACE(testing::Message() << (target == &grid ? "own" : "other") << modifiers);
    prepare();
    // Another grid takes a block at the cell that it is dropped on, this one where it was held.
    DragAndDrop(On(grid, 1, 3), On(*target, 5, target == &grid ? 3 : 1), {.modifiers = modifiers});
    EXPECT_EQ(row(grid, 1), source);
    EXPECT_EQ(row(*target, 5), landed);
  }

  // Cut and paste must follow the same rule as a move: only r1c3 leaves row 1, and pasting over
  // row 5 replaces only its third cell.
  prepare();
  PressKey('X', kCtrl);
  EXPECT_EQ(row(grid, 1), "r1c1|r1c2|");
  grid.Call("Sheet", 0).Call("SelectRange", 5, 1, 5, 3, true);
  PressKey('V', kCtrl);
  EXPECT_EQ(row(grid, 5), "was1|was2|r1c3");
}

TEST_F(DragDropTest, ARowIsDraggedByItsHeader) {
  DragAndDrop(On(grid, 1, 0), On(grid, 3, 0), {.modifiers = kShift, .beforeRelease = [&] {
                                                 Picture::OfWindow(grid.Window()).Save("drag_row");
                                               }});
  // The destination 3 counts rows as they stood before the move. Row 1 goes in front of old row 3,
  // and because old row 2 moves up, it ends as row 2.
  EXPECT_EQ(grid.TakeEvents("OnMoveRow"), "OnMoveRow(1, 1, 3)");
  EXPECT_EQ(Text(2, 1), "r1c1");
}

TEST_F(DragDropTest, AHoldThatGoesNowhereIsAClick) {
  DragAndDrop(On(grid, 2, 2), On(grid, 2, 2));
  // Releasing on the starting cell still completes the drag, with effect 0, and the click is
  // reported after it.
  EXPECT_EQ(grid.TakeEvents("OLECompleteDrag OnCellClick"),
            "OLECompleteDrag(0); OnCellClick(1, 0, 2, 2)");
  EXPECT_EQ(Text(2, 2), "r2c2");
}

TEST_F(DragDropTest, AManualDragCarriesTheHostsTextWithTheHostsEffects) {
  HostedControl other(window, {.bounds = below});
  MakeEditable(other);
  for (const int allowed : {kCopy, kMove, 0}) {
    OfferText("host", allowed);
    // The rows are 5 for copy, 6 for move and 4 for no effect, so each pass drops on an empty cell
    // of its own.
    DragAndDrop(On(grid, 1, 1), On(other, 4 + allowed, 1));
    EXPECT_EQ(other.Call("GetCellText", 4 + allowed, 1, 0), allowed ? "host" : "");
    EXPECT_EQ(grid.TakeEvents("OLEStartDrag OLECompleteDrag"),
              "OLEStartDrag(Object, 0)" +
                  (allowed ? "; OLECompleteDrag(" + std::to_string(allowed) + ")" : ""));
    // Even with the move effect the source cell keeps its text, because the data came from the
    // host and not from the cell.
    EXPECT_EQ(Text(1, 1), "r1c1");
  }
}

TEST_F(DragDropTest, AManualDragOverItsOwnControlFiresAllSixEvents) {
  OfferText("host", kCopy | kMove);
  grid.Put("OLEDropMode", kManualDrop);
  Value kept;
  int shownEffect = 0;
  grid.On("OLEDragOver", [](Event& event) { event.Set(1, kCopy); });
  grid.On("OLEGiveFeedback", [&](Event& event) { shownEffect = event[0].Int(); });
  // Asks the data object for the same format from inside the event. OLESetData is still listed
  // only once below, so the nested request does not raise it again.
  grid.On("OLESetData", [](Event& event) { event[0].Call("GetData", event[1].Int()); });
  grid.On("OLEDragDrop", [&](Event& event) {
    kept = event[0];
    EXPECT_EQ(kept.Call("GetData", CF_TEXT), "host");
    EXPECT_EQ(kept.Call("GetData", CF_DIB).Type(), VT_EMPTY);
  });
  DragAndDrop(On(grid, 1, 1), On(grid, 5, 1));

  EXPECT_EQ(grid.TakeEventNames("OLEStartDrag OLESetData OLEDragDrop OLECompleteDrag"),
            "OLEStartDrag OLEDragDrop OLESetData OLECompleteDrag");
  // The host permitted copy and move, and the drag-over answer narrowed that to copy, which is the
  // effect that feedback reports.
  EXPECT_EQ(shownEffect, kCopy);
  EXPECT_EQ(Text(5, 1), "");
  // The kept data object outlives the control here. It must still answer calls, but with an empty
  // value.
  grid.Close();
  EXPECT_EQ(kept.Call("GetData", CF_TEXT).Type(), VT_EMPTY);
}

TEST_F(DragDropTest, AManualDropIsTheHostsAloneAndItsDataIsOnlyLent) {
  grid.Put("OLEDropMode", kManualDrop);
  Value kept;
  grid.On("OLEDragOver", [&](Event& event) {
    kept = event[0];
    // Argument 6 is 0 on entering, 1 on leaving and 2 while moving over the control. On leaving,
    // the text is already withdrawn.
    EXPECT_EQ(kept.Call("GetFormat", CF_TEXT), event[6].Int() != 1);
    EXPECT_EQ(kept.Call("GetFormat", CF_DIB), false);
    if (event[4].Double() > 100) event.Set(1, kCopy);
  });
  ForeignDrag drag(grid.Window(), ForeignData("x"));
  EXPECT_EQ(drag.MoveTo({10, 5}, kShift), DROPEFFECT_NONE);
  EXPECT_EQ(drag.MoveTo({110, 25}, kCtrl), kCopy);
  // The event shows effect 0 and has no handler, yet the drop returns copy, as chosen in the last
  // drag-over.
  EXPECT_EQ(drag.DropAt({110, 25}), kCopy);
  EXPECT_EQ(grid.TakeEvents(),
            "OLEDragOver(Object, 0, 1, 1, 10, 5, 0); OLEDragOver(Object, 0, 1, 2, 110, 25, 2); "
            "OLEDragDrop(Object, 0, 0, 0, 110, 25)");
  EXPECT_EQ(Text(1, 1), "r1c1");
  EXPECT_EQ(kept.Call("GetFormat", CF_TEXT), false);

  drag.MoveTo({10, 5});
  drag.Leave();
  EXPECT_EQ(grid.TakeEventNames(), "OLEDragOver OLEDragOver");
  EXPECT_EQ(kept.Call("GetData", CF_TEXT).Type(), VT_EMPTY);

  grid.Put("OLEDropMode", kNoDrop);
  EXPECT_EQ(drag.DropAt(At(1, 1)), DROPEFFECT_NONE);
  EXPECT_EQ(grid.TakeEvents() + Text(1, 1), "r1c1");
}

TEST_F(DragDropTest, RestingAtAnEdgeScrolls) {
  const struct {
    POINT edge;
    const char* property;
    int position;
  } cases[] = {{{200, 290}, "VScrollPos", 3},
               {{200, 5}, "VScrollPos", 1},
               {{490, 100}, "HScrollPos", 3},
               {{5, 100}, "HScrollPos", 1}};
  ForeignDrag drag(grid.Window(), ForeignData("x"));
  for (const auto& [edge, property, position] : cases) {
    drag.MoveTo(At(2, 2));
    const int before = grid.Get(property).Int();
    // Ten calls at an edge only announce scrolling. The eleventh and twelfth each scroll by one,
    // so the position goes from 1 to 3, and the next case brings it back to 1. The cases therefore
    // depend on their order.
    for (int call = 0; call < 10; ++call) EXPECT_EQ(drag.MoveTo(edge), DROPEFFECT_SCROLL);
    EXPECT_EQ(grid.Get(property), before);
    drag.MoveTo(edge);
    drag.MoveTo(edge);
    EXPECT_EQ(grid.Get(property), position) << property;
  }
  EXPECT_EQ(grid.TakeEvents("OnVScroll"), "OnVScroll(2); OnVScroll(3); OnVScroll(2); OnVScroll(1)");
  drag.Leave();
}

TEST_F(DragDropTest, TheHostMayCloseTheControlInAnyDragEvent) {
  for (const char* name : {"OLEStartDrag", "OLEGiveFeedback", "OLEDragOver", "OLEDragDrop"}) {
    grid.Open();
    MakeEditable(grid);
    OfferText("host", kMove);
    grid.Put("OLEDropMode", kManualDrop);
    grid.On("OLEDragOver", [](Event& event) { event.Set(1, kMove); });
    bool closed = false;
    grid.On(name, [&](Event& /*event*/) {
      closed = true;
      grid.Close();
    });
    DragAndDrop(On(grid, 1, 1), On(grid, 5, 1));
    // The handler refers to this pass's closed flag, so it has to go before the flag does.
    grid.On(name, nullptr);
    EXPECT_TRUE(closed) << name;
    // Closing in the middle of a drag must leave no object alive that would keep the library
    // loaded.
    EXPECT_TRUE(CanUnloadNow(Build::kDao)) << name;
  }
}

}  // namespace
}  // namespace qv
