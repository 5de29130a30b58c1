/*
 * Tests the strip of sheet tabs, its split handle and the scroll bars beside it, by calling the
 * bar directly on a test grid. ShowSheets gives the grid and the bar the same names and then lays
 * the bar out, which has to happen before any rectangle is read. The tests then hit-test points,
 * pass in mouse and scroll calls, or paint the bar into a picture and look for colours.
 */
#include "control/sheet_tab_bar.h"

#include <gtest/gtest.h>

#include "support/test_grid.h"

namespace qv {
namespace {

class SheetTabBarTest : public GridTest {
 protected:
  SheetTabBarTest() {
    grid.SetScrollBars(kNoScrollBars, true, kCurrentSheet);
    bar.Create(true, true);
  }

  // The count includes the sheet that the grid already has, so 2 adds just "Sheet2".
  void ShowSheets(int count) {
    std::vector<std::string> names{grid.GetSheetName(0)};
    for (int sheet = 1; sheet < count; ++sheet) {
      names.push_back("Sheet" + std::to_string(sheet + 1));
      grid.Source().AddSheet(names.back());
    }
    grid.InitSheetSettings();
    bar.SetTabs(names);
    bar.Layout();
  }

  RECT BarRect(int which) const {
    return MapRect(WindowRect(bar.GetScrollBarCtrl(which)), nullptr, grid.Hwnd());
  }
  // Takes a point relative to the tab area. The default height is one pixel below its top, where
  // the tabs are widest.
  int TabAt(int x, int y = 1) const {
    const RECT area = bar.GetTabAreaRect();
    return bar.HitTestTab({area.left + x, area.top + y});
  }
  void DragHandleTo(int x) {
    const RECT area = bar.GetTabAreaRect();
    // Grabs the handle three pixels inside the right end of the tabs. That distance is kept during
    // the drag, so dragging to 250 puts the end, and the scroll bar's left side, at 253.
    bar.OnLButtonDown({area.right - 3, area.top + 5});
    bar.OnMouseMove({x, area.top + 5});
    bar.OnLButtonUp();
  }
  Picture Painted() const {
    return Picture::Drawn(SizeOf(ClientRect(grid.Hwnd())), [&](HDC dc) { bar.Paint(dc); });
  }

  static constexpr int kNoScrollBars = 2;
  const int thumb = GetSystemMetrics(SM_CXHTHUMB);
  // Refers to the grid of the base class, which is constructed before this member and destroyed
  // after it.
  CQVSheetTabBar bar{grid};
};

TEST_F(SheetTabBarTest, AClickActivatesTheFirstTabWhoseOutlineItHits) {
  ShowSheets(2);
  const RECT first = bar.Tabs()[0].rect;
  EXPECT_EQ(TabAt(first.right - 3), 0);
  EXPECT_EQ(TabAt(first.right + 3), 1);
  // The same x hits the first tab at the top. Further down the edges lean inwards, and the point
  // falls into the gap.
  EXPECT_EQ(TabAt(first.right - 3, first.bottom - 1), -1) << "between the two slanted edges";

  const RECT area = bar.GetTabAreaRect();
  bar.OnLButtonDown({area.left + first.right + 20, area.top + 5});
  EXPECT_EQ(grid.CurrentSheet(), 1);
}

TEST_F(SheetTabBarTest, TheActiveTabHasItsSheetsColourAndTheOthersADimmedOne) {
  ShowSheets(2);
  grid.SetSheetBackColor(RGB(255, 255, 0), false, 0);
  grid.SetSheetBackColor(RGB(0, 255, 255), false, 1);
  bar.SelectTab(1);

  const Picture painted = Painted();
  painted.Save("sheet_tabs");
  EXPECT_EQ(painted.BoundsOf(RGB(0, 255, 255)).top, bar.GetTabAreaRect().top) << "open at the top";
  // Dimming takes each 255 of the yellow down to 192, and the colour starts one pixel lower than
  // that of the active tab.
  EXPECT_EQ(painted.BoundsOf(RGB(192, 192, 0)).top, bar.GetTabAreaRect().top + 1);
  EXPECT_EQ(painted.Count(RGB(255, 255, 0)), 0);
}

TEST_F(SheetTabBarTest, TheStripScrollsTabByTabAndToTheSelectedTab) {
  ShowSheets(12);
  const struct {
    int code, firstTab;
  } steps[] = {
      {SB_LINEUP, 0}, {SB_LINEDOWN, 1}, {SB_LINEDOWN, 2}, {SB_PAGEDOWN, 2}, {SB_LINEUP, 1}};
  // The steps build on each other. A line up at the first tab stays there, and a page down leaves
  // the strip where it was.
  for (const auto& [code, firstTab] : steps) {
    bar.OnTabScroll(code, 0);
    EXPECT_EQ(TabAt(9), firstTab) << code;
  }

  bar.SelectTab(11);
  const int width = Width(bar.GetTabAreaRect());
  EXPECT_EQ(TabAt(width - 12), 11);
  EXPECT_EQ(TabAt(width - 2), -1) << "the last tab is shown to its end";
  bar.SelectTab(0);
  EXPECT_EQ(TabAt(9), 0);
}

TEST_F(SheetTabBarTest, TheSplitHandleLeavesBothSidesTheirMinimum) {
  ShowSheets(12);
  DragHandleTo(250);
  EXPECT_EQ(BarRect(SB_HORZ).left, 253);
  DragHandleTo(-50);
  // Far drags stop at fixed limits. With a thumb of 17 pixels the tabs keep 34 + 4 = 38, and the
  // scroll bar side keeps 51 + 4 = 55.
  EXPECT_EQ(BarRect(SB_HORZ).left, 2 * thumb + thumb / 4);
  DragHandleTo(2000);
  EXPECT_EQ(bar.GetGridRect().right - BarRect(SB_HORZ).left, 3 * thumb + thumb / 4);
}

TEST_F(SheetTabBarTest, WithoutTabsTheHorizontalBarTakesTheWholeEdge) {
  ShowSheets(2);
  bar.SetShowTabs(false);
  bar.Layout();

  const RECT inner = bar.GetGridRect();
  EXPECT_EQ(BarRect(SB_HORZ), (RECT{0, inner.bottom, inner.right, 300}));
  EXPECT_EQ(BarRect(SB_VERT), (RECT{inner.right, 0, 400, inner.bottom + 1}));
  // The whole picture stays white: the scroll bars are windows of their own, and no tab is
  // painted.
  EXPECT_EQ(Painted().Count(RGB(255, 255, 255)), 400 * 300);
}

TEST_F(SheetTabBarTest, DesignModeShowsTheTabsButNoScrollBar) {
  // Set before ShowSheets, whose layout decides which scroll bars to show.
  bar.SetUserMode(false);
  ShowSheets(2);

  for (HWND child = GetWindow(grid.Hwnd(), GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    EXPECT_FALSE(IsWindowVisible(child)) << GetDlgCtrlID(child);
  }
  EXPECT_EQ(bar.HitTestTab({10, bar.GetTabAreaRect().top + 1}), 0);
}

}  // namespace
}  // namespace qv
