/*
 * Checks where the first shown line ends up after scroll codes, program calls and changes of the
 * sheet's size, and whether the window's scroll bar and the sheet's record agree with it. The
 * fixture's sheet is larger than its window; the last test brings a data source of its own that
 * counts requests for more rows.
 */
#include "support/test_grid.h"

namespace qv {
namespace {

// 100 rows, of which the header and 14 others are on screen, the last of them cut.
class ScrollingTest : public testing::Test {
 protected:
  int Top() const { return grid.FirstShown(Axis::Row); }
  bool HasBar(DWORD style) const { return (GetWindowLong(grid.Hwnd(), GWL_STYLE) & style) != 0; }

  TestFrame frame;
  TestGrid grid{frame.Hwnd(), {.count = {100, 30}}};
};

TEST_F(ScrollingTest, CodesMoveWithinTheRange) {
  ASSERT_EQ(grid.VisibleCount(Axis::Row), 15);
  // The header takes one of the 15 visible lines and the last is cut, so 13 rows fit whole and the
  // highest top row is 100 - 13 = 87; a page is 13 rows too, from 2 to 15 and from 40 back to 27.
  EXPECT_EQ(grid.GetScrollRange(Axis::Row), std::pair(1, 87));
  const struct {
    int code, position, top;
  } steps[] = {{SB_LINEUP, 0, 1},          {SB_LINEDOWN, 0, 2},      {SB_PAGEDOWN, 0, 15},
               {SB_THUMBTRACK, 40, 15},    {SB_TOP, 0, 15},          {SB_ENDSCROLL, 0, 15},
               {SB_THUMBPOSITION, 40, 40}, {SB_PAGEUP, 0, 27},       {SB_THUMBPOSITION, 500, 87},
               {SB_LINEDOWN, 0, 87},       {SB_THUMBPOSITION, -5, 1}};
  for (const auto& [code, position, top] : steps) {
    grid.OnVScroll(code, position);
    EXPECT_EQ(Top(), top) << code << ", " << position;
    EXPECT_EQ(GetScrollPos(grid.Hwnd(), SB_VERT), top);
    EXPECT_EQ(grid.GetGridSettings(0)->scrollPos.rows, top);
  }
  grid.SetThumbScroll(true, false, 0);
  grid.OnVScroll(SB_THUMBTRACK, 40);
  EXPECT_EQ(Top(), 40);
}

TEST_F(ScrollingTest, ALineScrollSkipsHiddenLinesAndKeepsTheOtherCellObjects) {
  for (const Axis axis : kAxes) {
    grid.SetLineHidden(axis, 2, true, 0);
    grid.RecalcAndRedraw();
    const auto kept = grid.GetCellObject(4, 4);
    const CellPos leaves = CellPos::On(axis, 1, 4);
    const auto leaving = grid.GetCellObject(leaves.row, leaves.column);
    grid.Scroll(axis, SB_LINEDOWN);
    EXPECT_EQ(grid.FirstShown(axis), 3);
    EXPECT_EQ(grid.GetCellObject(4, 4), kept);
    EXPECT_TRUE(leaving->IsDisposed());
    EXPECT_EQ(grid.GetCellObject(3, 3)->Position(), (CellPos{3, 3}));
    grid.Scroll(axis, SB_LINEUP);
    EXPECT_EQ(grid.FirstShown(axis), 1);
  }
}

TEST_F(ScrollingTest, ReachesTheEndOfAHugeSheetAndPassesALongHiddenRun) {
  grid.SetNumRows(2'000'000'100, false, 0);
  grid.UpdateSheet(0, [](CQVGridSettings& settings) {
    for (int row = 2; row < 100'002; ++row) settings.hidden.rows.Set(row, 1);
  });
  // The hidden flags were written straight into the record, so what was derived from them has to
  // be dropped before the recalculation.
  grid.ForgetLineIndex();
  grid.RecalcAndRedraw();
  EXPECT_LT(grid.CellCache().Cells().size(), 200U);
  grid.OnVScroll(SB_LINEDOWN);
  EXPECT_EQ(Top(), 100'002);

  SetScrollPos(grid.Hwnd(), SB_VERT, 2'000'000'000, FALSE);
  // The message carries only the low 16 bits of a position, so the grid must take the full
  // 2,000,000,000 from the bar, which is why the bar is set first.
  SendMessage(grid.Hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2'000'000'000 & 0xFFFF), 0);
  EXPECT_EQ(grid.HitTest({70, 45}).cell, (CellPos{2'000'000'001, 1}));

  grid.SetTopRow(1, false);
  grid.SetNumRows(100'100, true, 0);
  grid.SetTopRow(100'099, false);
  EXPECT_TRUE(grid.IsRowVisible(100'099));
}

TEST_F(ScrollingTest, WithoutTheBarOnlyAProgramScrollsAndOnlyWithinTheSheet) {
  grid.SetScrollBars(2, true, 0);
  EXPECT_FALSE(HasBar(WS_VSCROLL | WS_HSCROLL));
  grid.OnVScroll(SB_LINEDOWN);
  EXPECT_EQ(Top(), 1);
  // A program may go past the bar's limit of 87: 1000 is cut to the last row, 99, and -5 to 1.
  for (const auto& [asked, top] : {std::pair{50, 50}, {-5, 1}, {1000, 99}}) {
    grid.SetTopRow(asked, true);
    EXPECT_EQ(Top(), top);
    EXPECT_EQ(grid.GetGridRow(top), 1);
  }
}

TEST_F(ScrollingTest, SettersForAnotherSheetLeaveThisOneAlone) {
  const int other = grid.AddSheet("other");
  grid.ActivateSheet(0);
  grid.SetTopRow(30, true, other);
  grid.SetScrollBars(SB_HORZ, true, other);
  grid.SetDisableNoScroll(4, true, other);
  EXPECT_EQ(Top(), 1);
  EXPECT_TRUE(HasBar(WS_VSCROLL));
  EXPECT_EQ(grid.Settings().disableNoScroll, SB_BOTH);
  grid.ActivateSheet(other);
  EXPECT_EQ(Top(), 30);
  EXPECT_FALSE(HasBar(WS_VSCROLL));
}

TEST_F(ScrollingTest, ABarThatIsNotNeededIsDisabledOrHidden) {
  grid.SetNumRows(3, true, 0);
  EXPECT_TRUE(HasBar(WS_VSCROLL));
  EXPECT_EQ(grid.GetScrollRange(Axis::Row), std::pair(1, 1));
  // With only SB_HORZ left here, a vertical bar that has nothing to scroll is hidden instead of
  // disabled.
  grid.SetDisableNoScroll(SB_HORZ, true, 0);
  EXPECT_FALSE(HasBar(WS_VSCROLL));
  grid.SetNumRows(50, true, 0);
  EXPECT_TRUE(HasBar(WS_VSCROLL));
}

TEST(FetchOnScrollTest, TheEndOfTheRangeAsksForMoreRows) {
  struct Source : CCellDataMap {
    // The comma counts the call first and then returns hasMore.
    bool FillCache(int) override { return ++fills, hasMore; }
    int fills = 0;
    bool hasMore = true;
  };
  const auto source = std::make_shared<Source>();
  TestFrame frame;
  TestGrid grid(frame.Hwnd(), {.count = {100, 3}, .source = source});
  grid.OnVScroll(SB_THUMBPOSITION, 50);
  EXPECT_EQ(source->fills, 0);
  // 87 is the end of the range, so the source is asked; as it reports more rows, the position
  // stays at 50, and only when it has none does the next try reach 87.
  grid.OnVScroll(SB_THUMBPOSITION, 87);
  EXPECT_EQ(grid.FirstShown(Axis::Row), 50);
  source->hasMore = false;
  grid.OnVScroll(SB_THUMBPOSITION, 87);
  EXPECT_EQ(grid.FirstShown(Axis::Row), 87);
  EXPECT_EQ(source->fills, 2);
}

}  // namespace
}  // namespace qv
