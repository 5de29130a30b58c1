/*
 * Compares the pixels that incremental painting leaves in the grid's window with those of a full
 * repaint. Shown drains the message queue before it takes a picture, and StalePixels takes one,
 * invalidates the whole window, takes another and returns the bounds of the difference, so an
 * empty RECT means nothing was stale. PaintingTest works on a sheet crowded with locked, docked,
 * hidden, patterned and bordered lines, while the GridTest cases look at single colors, fetch
 * counts and fonts.
 */
#include <random>

#include "framework/ui/gdi.h"
#include "resources/resource.h"
#include "support/test_grid.h"

namespace qv {
namespace {

constexpr COLORREF kYellow = RGB(255, 240, 160);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// What the window shows once it has handled what is waiting.
Picture Shown(TestGrid& grid) {
  PumpMessages();
  return Picture::OfWindow(grid.Hwnd());
}

// Where the window differs from a full repaint.
RECT StalePixels(TestGrid& grid) {
  const Picture before = Shown(grid);
  InvalidateRect(grid.Hwnd(), nullptr, FALSE);
  return before.Difference(Shown(grid));
}

// A sheet with everything that makes painting hard.
class PaintingTest : public testing::Test {
 protected:
  PaintingTest() {
    grid.FillWithAddresses();
    grid.UpdateSheet(0, [](CQVGridSettings& settings) {
      // The record is written directly, so the scroll start has to be made to agree by hand: one
      // header line plus one locked line puts the first scrollable line at 2 on both axes.
      settings.locked = settings.docked = {1, 1};
      settings.firstScrollable = settings.scrollPos = {2, 2};
    });
    grid.StoreCellText(kDockedIndex, 3, "total");
    grid.StoreCellText(3, kDockedIndex, "sum");
    for (int line = 1; line < 14; ++line) {
      // Uneven sizes make a wrong offset show: rows get 17 to 27 pixels, with row 1 at 17 + 5 = 22
      // and row 3 at 17 + 15 % 11 = 21, and columns 46 to 67.
      grid.SetRowHeight(line, static_cast<float>(17 + line * 5 % 11), false, SizeUnits::Pixels, 0);
      grid.SetColWidth(line, static_cast<float>(45 + line * 7 % 23), false, SizeUnits::Pixels, 0);
    }
    grid.SetLineHidden(Axis::Row, 4, true, 0);
    grid.SetLineHidden(Axis::Column, 5, true, 0);
    const FillPattern pattern{IDB_FIRST_FILL_PATTERN + 9, RGB(120, 160, 255)};
    grid.SetLineSetting(Axis::Column, 3, 3, kFillPattern, pattern);
    grid.SetLineSetting(Axis::Row, 7, 7, kFillPattern, pattern);
    for (int style = 1; style <= 8; ++style) {
      // Each border style goes to a cell in the scrolling part and to one in the locked row 1:
      // style 3 lands on (6, 2) and (1, 3).
      for (const CellPos cell : {CellPos{style * 2, 2 + style % 3 * 2}, CellPos{1, style}}) {
        grid.SetCellSetting(cell.row, cell.column, kBorder, {style, style, style, style});
      }
    }
    grid.RecalcAndRedraw();
    grid.SetCurrentCell(5, 3);
    grid.SetSelectionRect({{1, 2}, {8, 4}}, {5, 3}, 0, true);
  }

  void Merge(const CellRange& block) {
    grid.GroupCells(block);
    grid.SetRangeSetting(block, kBackColor, kYellow);
    grid.RecalcAndRedraw();
  }

  void ExpectCleanScrolling() {
    std::mt19937 random(7);
    const int codes[] = {SB_LINEUP, SB_LINEDOWN, SB_LINEUP, SB_LINEDOWN, SB_LINEDOWN, SB_PAGEUP};
    for (int step = 0; step < 80; ++step) {
      // Sometimes twice, before the first has been painted.
      for (unsigned times = 1 + random() % 2; times > 0; --times) {
        const Axis axis = kAxes[random() % 2];
        grid.Scroll(axis, codes[random() % std::size(codes)]);
      }
      ASSERT_EQ(StalePixels(grid), RECT{})
          << "step " << step << " at " << grid.FirstShown(Axis::Row) << ", "
          << grid.FirstShown(Axis::Column);
    }
  }

  TestFrame frame;
  TestGrid grid{frame.Hwnd(), {.count = {30, 14}, .bounds = {0, 0, 520, 320}}};
};

TEST_F(PaintingTest, ScrollingLeavesThePixelsOfAFullRepaint) {
  ExpectCleanScrolling();
  grid.SetGridLines(false, true, 0);
  ExpectCleanScrolling();
}

TEST_F(PaintingTest, MergedBlocksScrollUnderTheFrozenLines) {
  Merge({{2, 6}, {5, 7}});
  Merge({{9, 1}, {10, 2}});
  Shown(grid).Save("painting");
  // With row 3 and column 7 first, the block's own first row 2 and column 6 are scrolled out, and
  // only rows 3 to 5 of column 7 remain in view.
  grid.SetTopRow(3, false);
  grid.SetLeftColumn(7, false);
  const Picture scrolled = Shown(grid);
  scrolled.Save("painting_scrolled");
  // Cropping above row 8 keeps the second yellow block, in rows 9 and 10, out of the measured
  // bounds.
  const RECT top{0, 0, 520, grid.GetCellRect(8, 1).top};
  const RECT block = Union(grid.GetCellRect(3, 7), grid.GetCellRect(5, 7));
  // The intersection equals the block only if the yellow bounds contain all of it, less one pixel
  // at the left and top; the check after it makes sure no yellow reaches up over the locked rows.
  EXPECT_EQ(Intersect(scrolled.Crop(top).BoundsOf(kYellow), Inset(block, 1, 1, 0, 0)),
            Inset(block, 1, 1, 0, 0));
  EXPECT_GE(scrolled.Crop(top).BoundsOf(kYellow).top, block.top);
  // A block that starts in a locked column does not cover the columns scrolled up to it.
  EXPECT_EQ(grid.GetCellRect(9, 1, true).right, grid.GetCellRect(9, 7).left);
  ExpectCleanScrolling();
}

TEST_F(PaintingTest, PartialRepaintsChangeNothing) {
  Merge({{2, 6}, {5, 7}});
  grid.OnVScroll(SB_LINEDOWN);
  // Taken once and never refreshed, so a pixel damaged in one round is still noticed in a later
  // one.
  const Picture full = Shown(grid);
  std::mt19937 random(3);
  const auto upTo = [&](int limit) { return static_cast<LONG>(random() % limit); };
  for (int i = 0; i < 150; ++i) {
    const RECT part = RectAt({upTo(500), upTo(300)}, {1 + upTo(60), 1 + upTo(30)});
    InvalidateRect(grid.Hwnd(), &part, FALSE);
    ASSERT_EQ(Shown(grid).Difference(full), RECT{}) << testing::PrintToString(part);
  }
}

TEST_F(PaintingTest, ResizingLeavesThePixelsOfAFullRepaint) {
  for (const SIZE size : {SIZE{200, 120}, SIZE{790, 590}, SIZE{60, 40}, SIZE{400, 300}}) {
    PlaceWindow(grid.Hwnd(), RectAt({}, size));
    EXPECT_EQ(StalePixels(grid), RECT{}) << size.cx;
  }
  Drag(grid.Hwnd(), {grid.GetCellRect(0, 2).right - 1, 5}, {grid.GetCellRect(0, 2).right + 30, 5});
  EXPECT_EQ(StalePixels(grid), RECT{});
}

TEST_F(PaintingTest, InvalidatingCellsCoversWhatTheyDraw) {
  Merge({{2, 6}, {5, 7}});
  // Empties the update region first, so that only the invalidations below can bring the new
  // content to the screen.
  Shown(grid);
  grid.StoreCellText(2, 6, "a new text across the block");
  grid.InvalidateCell(2, 6);
  grid.SetCellSetting(9, 4, kBorder, {5, 5, 5, 5});
  grid.InvalidateCells(9, 4, 9, 4);
  grid.StoreCellText(11, kDockedIndex, "docked");
  grid.InvalidateRows(11, 11);
  EXPECT_EQ(StalePixels(grid), RECT{});
}

TEST_F(PaintingTest, InvalidatingScrolledOutRowsReachesOnlyTheLockedOnes) {
  grid.SetTopRow(10, false);
  Shown(grid);
  // Rows 3 to 8 lie above the top row 10 and are not locked, so no update region may arise; of
  // rows 1 to 5 below, only the locked row 1 is on screen.
  grid.InvalidateRows(3, 8);
  EXPECT_FALSE(GetUpdateRect(grid.Hwnd(), nullptr, FALSE));
  grid.InvalidateRows(1, 5);
  RECT update{};
  GetUpdateRect(grid.Hwnd(), &update, FALSE);
  EXPECT_LE(update.top, grid.GetCellRect(1, 1).top);
  EXPECT_GE(update.bottom, grid.GetCellRect(1, 1).bottom);
  EXPECT_LT(update.bottom, grid.GetCellRect(10, 1).bottom);
}

TEST_F(PaintingTest, AHandlerMayChangeTheSheetInTheMiddleOfAPaint) {
  const std::function<void()> handlers[] = {
      [&] { grid.SetNumRows(6, true, 0); },
      [&] { grid.SetNumColumns(4, true, 0), UpdateWindow(grid.Hwnd()); },
      [&] { grid.CellCache().Clear(), grid.RecalcAndRedraw(); },
      [&] { grid.AddSheet("other"); },
  };
  for (const auto& handler : handlers) {
    int fetches = 0;
    grid.On("FetchCellText", [&] {
      // Fires once, on the third fetch, when the paint is already under way over the cells that
      // the handler changes or clears.
      if (++fetches == 3) handler();
    });
    InvalidateRect(grid.Hwnd(), nullptr, FALSE);
    EXPECT_EQ(StalePixels(grid), RECT{});
    EXPECT_GE(fetches, 3);
    // The callback holds a reference to fetches, which ends with this round.
    grid.On("FetchCellText", nullptr);
  }
}

TEST_F(PaintingTest, DrawsTheSameIntoAnotherContextAtAnyOrigin) {
  grid.SetLineSetting(Axis::Column, 3, 3, kFillPattern, FillPattern{IDB_FIRST_FILL_PATTERN, 0});
  const Picture onScreen = Shown(grid);
  const Picture drawn = Picture::Drawn({600, 400}, [&](HDC dc) {
    SetViewportOrgEx(dc, 13, 27, nullptr);
    grid.OnPaint(dc);
  });
  EXPECT_EQ(drawn.Crop(RectAt({13, 27}, onScreen.Size())).Difference(onScreen), RECT{});
}

TEST_F(GridTest, TheSelectionIsInvertedWhileTheGridMayShowIt) {
  grid.SetSelectionRect({{2, 2}, {3, 3}}, {2, 2}, 0, true);
  const auto colorOf = [&](int row, int column) {
    return Shown(grid).At(grid.CenterOf(row, column));
  };
  EXPECT_EQ(colorOf(3, 3), kBlack);
  EXPECT_EQ(colorOf(2, 2), kWhite) << "the current cell is inverted twice";
  EXPECT_EQ(colorOf(4, 3), kWhite);
  EXPECT_EQ(grid.GetSelectionScreenRect(0), (RECT{120, 40, 242, 82}));

  // Losing the focus ends the inversion; hiliteNoFocus brings it back, but without the second
  // inversion of the current cell, which then turns black as well.
  SetFocus(frame.Hwnd());
  EXPECT_EQ(colorOf(3, 3), kWhite);
  EXPECT_EQ(StalePixels(grid), RECT{});
  grid.SetSheetValue(&CQVGridSettings::hiliteNoFocus, true, true, 0);
  EXPECT_EQ(colorOf(3, 3), kBlack);
  EXPECT_EQ(colorOf(2, 2), kBlack) << "the current cell is marked only with the focus";
  grid.SetShowSelection(false, true, 0);
  EXPECT_EQ(colorOf(3, 3), kWhite);
}

TEST_F(GridTest, ALineScrollDrawsOnlyNearTheEdges) {
  int fetches = 0;
  grid.On("FetchCellText", [&] { ++fetches; });
  InvalidateRect(grid.Hwnd(), nullptr, FALSE);
  PumpMessages();
  const int full = std::exchange(fetches, 0);
  grid.OnVScroll(SB_LINEDOWN);
  PumpMessages();
  EXPECT_LT(fetches, full / 2);
}

TEST_F(GridTest, FontsAreSharedOnlyWhenTheyAreAlike) {
  LOGFONT font = grid.Settings().font;
  const HFONT plain = grid.GetFont(font);
  // Characters behind the terminating zero are no part of the face name, so they must not lead to
  // a second font.
  font.lfFaceName[LF_FACESIZE - 1] = 'x';
  EXPECT_EQ(grid.GetFont(font), plain);
  font.lfStrikeOut = TRUE;
  EXPECT_NE(grid.GetFont(font), plain);
}

TEST_F(GridTest, DirectPaintingHasAnOutlineAndNoSelection) {
  grid.SetNumRows(4, false, 0);
  grid.SetNumColumns(3, true, 0);
  grid.FillWithAddresses();
  grid.SetSelectionRect({{1, 1}, {3, 2}}, {1, 1}, 0, true);
  const Picture page = Picture::Drawn({200, 100}, [&](HDC dc) {
    SetViewportOrgEx(dc, 5, 5, nullptr);
    grid.PaintGridDirect(dc);
  });
  page.Save("painting_direct");
  // The origin is at 5, so the outline starts one pixel outside it, at 4; the point (180, 80)
  // checked next lies in the last cell, which belongs to the selection and yet is white.
  EXPECT_EQ(page.BoundsOf(kBlack), (RECT{4, 4, 186, 86}));
  EXPECT_EQ(page.At({180, 80}), kWhite);
}

}  // namespace
}  // namespace qv
