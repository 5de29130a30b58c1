/*
 * Attacks an open control from inside its own event handlers, then checks two controls sharing a
 * window, current cells outside the sheet, and handle counts over many openings. The parameterized
 * test runs once for each event name. Prepare rebuilds the grid, a handler for that event counts
 * its firings and performs one attack, and UseEverything drives mouse and keyboard until the event
 * has come. Since an attack can shrink, reset or close the grid, nothing in it carries over from
 * one attack to the next.
 */
#include <climits>

#include "control/editable_control.h"
#include "support/handle_counts.h"

namespace qv {
namespace {

// Causes every event that the mouse and the keyboard can, for as long as the control is open.
class HostileHandlerTest : public EditableControlTest,
                           public testing::WithParamInterface<const char*> {
 protected:
  // Runs before every attack and turn, because the one before may have left no control at all. The
  // second sheet gives "switch" a target and lets "remove" take away the sheet on display.
  void Prepare() {
    grid.Open();
    MakeEditable(grid);
    grid.Call("InsertNewSheet", 1, "Second");
    grid.Call("ActivateSheet", 0);
    grid.Put("Rows", 6);
    grid.Put("AddRow", true);
    grid.Put("ShowTabs", true);
    grid.Put("WantOnGetCellText", true);
    grid.Put("WantOnSetCellText", true);
    PumpMessages();
  }

  // Stops a few steps after `done` has become true.
  void UseEverything(const std::function<bool()>& done) {
    // Kept in a local, so that the loop can still ask whether this window exists after a handler
    // has closed the control.
    HWND hwnd = grid.Window();
    const std::function<void()> steps[] = {
        [&] { Click(hwnd, At(1, 1)); },
        [&] { TypeText("a\r"); },
        [&] { TypeText("b"); },
        [&] { DoubleClick(hwnd, At(3, 0)); },
        [&] { RightClick(hwnd, At(2, 2)); },
        [&] { Drag(hwnd, At(1, 2), At(3, 3)); },
        [&] { PressKey('X', kCtrl); },
        [&] {
          // Grabs the line between two rows on its last pixel and moves it down by one, a change
          // of height as small as it can be.
          Drag(hwnd, {5, 2 * kRowHeight - 1}, {5, 2 * kRowHeight});
        },
        [&] {
          Drag(hwnd, {HeaderWidth() + kColumnWidth - 1, 5}, {HeaderWidth() + kColumnWidth + 3, 5});
        },
        [&] { Click(hwnd, At(5, 1)); },
        [&] { TypeText("c\t"); },
        [&] { PressKey(VK_ESCAPE); },
        [&] { SendMessage(hwnd, WM_HSCROLL, SB_LINERIGHT, 0); },
        [&] {
          // The rows fit the window until one of them is as high as it.
          constexpr short kPixels = 0;
          grid.Call("Sheet", 0).Call("SetRowHeight", 1, 300.0F, kPixels);
          SendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
        },
        [&] {
          Click(hwnd, {HeaderWidth() + 90, 292});
        },
    };
    // The && leaves this count alone until done() holds. The checks then see 3, 2, 1 and 0, so
    // three more steps meet the grid in its attacked state.
    int stepsLeft = 3;
    for (const auto& step : steps) {
      if (!IsWindow(hwnd) || (done() && stepsLeft-- == 0)) break;
      step();
    }
    PumpMessages();
  }
};

TEST_P(HostileHandlerTest, CrashesNothing) {
  const std::pair<const char*, std::function<void()>> attacks[] = {
      {"shrink", [&] { grid.Put("Rows", 1); }},
      {"grow", [&] { grid.Put("Rows", 500); }},
      {"switch", [&] { grid.Call("ActivateSheet", 1); }},
      {"remove", [&] { grid.Call("RemoveSheet", 0); }},
      {"reset", [&] { grid.Site().InitNew(); }},
      {"release", [&] { grid.Close(); }},
  };
  for (const auto& [name, attack] : attacks) {
    // The first time an event fires it is often not where it is most exposed.
    for (const int turn : {1, 2}) {
      SCOPED_TRACE(testing::Message() << name << " at turn " << turn);
      Prepare();
      int fired = 0;
      // The count rises before the attack runs, so an attack that raises the same event again does
      // not start a second one: at turn 1 the nested call sees 2.
      grid.On(GetParam(), [&, &attack = attack](Event& /*event*/) {
        if (++fired == turn) attack();
      });
      UseEverything([&] { return fired >= turn; });
      // The handler refers to fired and turn, so it goes before they do, and the closing below is
      // not counted.
      grid.On(GetParam(), nullptr);
      EXPECT_GT(fired, 0);
      grid.Close();
      PumpMessages();
      // Holds only when the module has no live object left, so a reference that an interrupted
      // event failed to give back shows here.
      EXPECT_TRUE(CanUnloadNow(Build::kDao));
      if (fired < 2) break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Events, HostileHandlerTest,
                         testing::Values("OnGetCellText", "OnSetCellText", "SelChange",
                                         "OnActivateSheet", "OnValidateCell", "OnChangeRowHeight",
                                         "OnChangeColWidth", "OnCellClick", "OnCellDblClick",
                                         "OnGetDefaultCellText", "OnAddRow", "OnDeleteRow",
                                         "OnCellActivate", "OnCellDeactivate", "OnCellCreateHwnd",
                                         "OnCellDestroyHwnd", "OnGetCellBitmap", "OnHScroll",
                                         "OnVScroll", "MouseDown", "MouseMove", "MouseUp", "Click",
                                         "DblClick", "KeyDown", "KeyUp", "KeyPress"),
                         [](const auto& info) { return info.param; });

using RobustnessTest = EditableControlTest;

TEST_F(RobustnessTest, TwoControlsInOneWindowKeepToThemselves) {
  HostedControl other(window, {.bounds = {0, 300, 500, 600}});
  MakeEditable(other);
  // Taken before the first control is used, so that any stray repaint of the second shows as a
  // difference.
  const Picture untouched = Picture::OfWindow(other.Window());

  Click(grid.Window(), At(1, 1));
  TypeText("x");
  EXPECT_EQ(other.TakeEvents("SelChange OnCellActivate KeyDown"), "");
  EXPECT_EQ(Picture::OfWindow(other.Window()), untouched);

  // The first control's editor is still open.
  Click(other.Window(), At(1, 1));
  TypeText("y\r");
  // The click on the other control ended this edit and stored it, with x in front of the old text
  // r1c1.
  EXPECT_EQ(Text(1, 1), "xr1c1");
  EXPECT_EQ(other.Call("GetCellText", 1, 1, 0), "yr1c1");
  // Enter moves the current cell down, but only in the control that received it.
  EXPECT_EQ(Current(), "1,1");

  other.Close();
  Click(grid.Window(), At(2, 2));
  TypeText("z\r");
  EXPECT_EQ(Text(2, 2), "zr2c2");
}

TEST_F(RobustnessTest, ACurrentCellOutsideTheSheetIsRefusedAndLeavesTheCurrentOne) {
  // With 12 rows and 12 columns the indexes end at 11, so 12 is the first value past either limit.
  // The extremes would overflow if the control added to them or negated them before comparing.
  const struct {
    int row, column;
  } outside[] = {{2147483647, 3}, {-5, 3}, {12, 1}, {2, 12}, {2, -7}, {INT_MIN, 1}};
  for (const Build build : kBothBuilds) {
    SCOPED_TRACE(NameOf(build));
    grid.Open({.build = build});
    MakeEditable(grid);
    grid.Put("Rows", 12);
    GoTo(2, 2);
    for (const auto& [row, column] : outside) {
      EXPECT_EQ(grid.Call("SetCurrentCell", row, column, false), false) << row << ", " << column;
      EXPECT_EQ(Current(), "2,2") << row << ", " << column;
    }

    // A handler's choice of a row past the sheet is ignored, and the cell asked for stays current.
    grid.On("SelChange", [](Event& event) { event.Set(0, 2147483647); });
    EXPECT_EQ(grid.Call("SetCurrentCell", 3, 3, false), true);
    grid.On("SelChange", nullptr);
    EXPECT_EQ(Current(), "3,3");
    // Both inputs act on the current cell. Had the handler's row been taken over, they would reach
    // outside the sheet, so the column count and the neighbouring cells are compared afterwards.
    PressKey(VK_DELETE);
    TypeText("x\r");
    PumpMessages();
    EXPECT_EQ(grid.Get("Columns"), 12);
    EXPECT_EQ(Text(1, 3), "r1c3");
    EXPECT_EQ(Text(2, 3), "r2c3");
    EXPECT_EQ(Text(2147483647, 3), "");
  }
}

TEST_F(RobustnessTest, HandleCountsStayLevel) {
  const auto useOnce = [&] {
    grid.Open();
    grid.Put("DefaultCellType", "CQVEditCell");
    grid.Put("ShowTabs", true);
    Click(grid.Window(), At(1, 1));
    PumpMessages();
  };
  // One full use comes before the baseline, so that whatever is created once and kept is already
  // counted.
  useOnce();
  const auto counts = [] { return std::pair(CountGdiObjects(), CountWindows()); };
  const auto before = counts();
  // Proves that the counter notices a single brush. A counter stuck at one value would let every
  // later comparison pass.
  if (const Brush probe(CreateSolidBrush(1)); probe) {
    ASSERT_EQ(CountGdiObjects(), before.first + 1);
  }

  const auto expectLevel = [&] {
    // The system keeps a few device contexts and regions of its own once it has needed them.
    constexpr int kSystemCaches = 16;
    EXPECT_LE(counts().first, before.first + kSystemCaches);
    EXPECT_EQ(counts().second, before.second);
  };
  // One object lost at each refresh would add 1000, far more than the 16 allowed.
  for (int i = 0; i < 1000; ++i) grid.Call("Refresh");
  PumpMessages();
  expectLevel();
  for (int i = 0; i < 100; ++i) useOnce();
  expectLevel();
}

}  // namespace
}  // namespace qv
