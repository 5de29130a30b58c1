/*
 * Checks which part of the grid lies under a client point, and what a resize reports and draws
 * while the mouse is still moving. The first tests change the sheet and hand a table of probes to
 * a shared helper, which lays the grid out again before it asks. The last one drives a resize by
 * hand and compares pictures of the window.
 */
#include "support/test_grid.h"

namespace qv {
namespace {

struct Probe {
  POINT point;
  HitArea area;
  CellPos cell;
};

class HitTestTest : public GridTest {
 protected:
  void Expect(std::initializer_list<Probe> probes) {
    grid.RecalcAndRedraw();
    for (const auto& [point, area, cell] : probes) {
      const CCellContext hit = grid.HitTestArea(point);
      EXPECT_EQ(hit.area, area) << point.x << ", " << point.y;
      EXPECT_EQ(hit.cell, cell) << point.x << ", " << point.y;
    }
  }
};

using enum HitArea;

// Columns are 60 wide and rows 20 high, so column 1 ends at 120 and row 1 at 40. The column edge
// is grabbed from 116 to 124 and the row edge from 38 to 43, and both halves of a strip name the
// line before the edge.
TEST_F(HitTestTest, TellsHeadersEdgesAndCellsApart) {
  Expect({{{30, 10}, Corner, {0, 0}},
          {{1, 10}, Corner, {0, 0}},
          {{30, 19}, Corner, {0, 0}},
          {{115, 10}, ColumnHeader, {0, 1}},
          {{116, 10}, SizeColumn, {0, 1}},
          {{124, 10}, SizeColumn, {0, 1}},
          {{125, 10}, ColumnHeader, {0, 2}},
          {{30, 37}, RowHeader, {1, 0}},
          {{30, 38}, SizeRow, {1, 0}},
          {{30, 43}, SizeRow, {1, 0}},
          {{30, 44}, RowHeader, {2, 0}},
          {{119, 39}, Cell, {1, 1}},
          {{-1, 39}, None, {}},
          {{900, 39}, None, {}}});
}

TEST_F(HitTestTest, FollowsTheSheetsSwitches) {
  grid.UpdateSheet(0, [](CQVGridSettings& settings) { settings.sizeAcrossCells = {true, true}; });
  // The point 119, 39 lies in both strips, and there the column wins.
  Expect({{{119, 39}, SizeColumn, {1, 1}}, {{90, 39}, SizeRow, {1, 1}}, {{90, 30}, Cell, {1, 1}}});
  grid.SetColResize(false, false, 0);
  grid.SetColSelect(false, false, 0);
  Expect({{{119, 10}, NoSelection, {0, 1}},
          {{30, 10}, NoSelection, {0, 0}},
          {{30, 30}, RowHeader, {1, 0}}});
}

TEST_F(HitTestTest, OffersHiddenLinesUnlessTheyAreProtected) {
  grid.SetNumColumns(6, false, 0);
  for (const int column : {2, 5}) grid.SetLineHidden(Axis::Column, column, true, 0);
  for (const int row : {0, 3}) grid.SetLineHidden(Axis::Row, row, true, 0);
  // Row 2 ends at 40 with row 3 hidden behind it: 41 still sizes row 2, while 42 brings back row
  // 3.
  Expect({{{30, 1}, ShowRow, {0, 0}}, {{30, 42}, ShowRow, {3, 0}}, {{30, 41}, SizeRow, {2, 0}}});
  // With row 0 hidden, y = 10 would fall in row 1 and not in the column headers.
  grid.SetLineHidden(Axis::Row, 0, false, 0);
  Expect({{{121, 10}, SizeColumn, {0, 1}},
          {{122, 10}, ShowColumn, {0, 2}},
          {{241, 10}, ShowColumn, {0, 5}},
          {{242, 10}, None, {}}});
  grid.SetLineSetting(Axis::Column, 2, 2, kProtected, true);
  Expect({{{122, 10}, SizeColumn, {0, 1}}});
}

TEST_F(HitTestTest, FindsAnchorsOfMergedCellsAndDockedCells) {
  grid.GroupCells({{2, 2}, {3, 3}});
  grid.GroupCells({{0, 1}, {0, 2}});
  grid.UpdateSheet(0, [](CQVGridSettings& settings) { settings.docked = {1, 1}; });
  const RECT client = grid.GetClientRect();
  // A cell hit names the anchor of its block, but an edge hit names the column that ends there, so
  // 179 gives column 2 and not the anchor's column 1.
  Expect({{{200, 70}, Cell, {2, 2}},
          {{179, 10}, SizeColumn, {0, 2}},
          {{client.right - 1, 30}, Cell, {1, kDockedIndex}},
          {{client.right - 1, 10}, ColumnHeader, {0, kDockedIndex}},
          {{client.right - 1, client.bottom - 1}, Cell, {kDockedIndex, kDockedIndex}}});
  EXPECT_EQ(grid.GetCellRect(3, 3, true), (RECT{120, 40, 240, 80}));
}

TEST_F(HitTestTest, TrackingReportsTheSizeSoFarAndLeavesNoLineBehind) {
  const Picture before = Picture::OfWindow(grid.Hwnd());
  grid.BeginResize(grid.HitTestArea({30, 39}));
  // The point at 5 lies above the row's top and gives 0 rather than -15; the one at 900 adds no
  // report.
  for (const int y : {50, 5, 900}) grid.TrackResize({30, y});
  // From the row's top at 20 to the point, as a release there would store it.
  EXPECT_EQ(grid.TakeLog(), "OnChangeRowHeight(1, 30, 0); OnChangeRowHeight(1, 0, 0)");
  grid.SetRowColUnits(SizeUnits::Chars, false, 0);
  grid.TrackResize({30, 40});
  EXPECT_EQ(grid.TakeLog(), "OnChangeRowHeight(1, 12.75, 1)");

  InvalidateRect(grid.Hwnd(), nullptr, FALSE);
  PumpMessages();
  // The tracking line must survive a repaint, and it is the only difference because tracking
  // leaves the row's height alone.
  EXPECT_EQ(Picture::OfWindow(grid.Hwnd()).Difference(before),
            (RECT{0, 40, grid.GetGridRect().right, 42}));
  grid.EndResize();
  EXPECT_EQ(Picture::OfWindow(grid.Hwnd()), before);
}

}  // namespace
}  // namespace qv
