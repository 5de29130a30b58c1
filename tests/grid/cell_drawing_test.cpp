/*
 * Checks how cells look by comparing pixels. The tests change a cell's settings, repaint the grid
 * and crop, count or bound colours in the resulting picture; where the system has its own way of
 * drawing, the expected picture is drawn with it. Printing is compared with the screen, and a
 * final drawing test repaints cells one by one to show that the order of painting doesn't matter.
 * The tip tests then put the cursor over a cell whose text is too long and check where the tip
 * appears, what it does with clicks and what closes it.
 */
#include "grid/cell_drawing.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/ui/gdi.h"
#include "grid/cell_tip.h"
#include "resources/resource.h"
#include "support/cell_fixture.h"

namespace qv {
namespace {

constexpr CellPos kCell{2, 2};
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 160);

// A plain red bitmap, so that the picture's place in a painted cell can be found by looking for
// that one colour.
class RedPicture : public CellPicture {
 public:
  explicit RedPicture(SIZE size) {
    OffscreenDc dc(ClientDc(nullptr).Get(), size);
    FillSolid(dc.Get(), RectAt({}, size), kRed);
    bitmap_ = dc.TakeBitmap();
  }
  HBITMAP Bitmap() const override { return bitmap_.Get(); }

 private:
  // Needs the namespace, because inside this class the plain name Bitmap means the method.
  qv::Bitmap bitmap_;
};

class CellDrawingTest : public CellFixture {
 protected:
  RECT Rect(CellPos cell = kCell) { return Cell(cell)->GetCellRect(true); }
  // Repaints the whole grid and cuts out one cell, so coordinates in the result count from that
  // cell's top left corner.
  Picture Painted(CellPos cell = kCell) { return Repaint().Crop(Rect(cell)); }
  std::optional<SIZE> Extent() { return Cell(kCell)->CalcExtent({grid.GetGridDC()}); }
};

TEST_F(CellDrawingTest, TheFormatChoosesTheFormatter) {
  const struct {
    // "00" cuts 1.5 down to 01 where rounding would give 02. Date letters win over a 0 in the same
    // format, and a text that is no date, such as 99/99/99, comes back unchanged.
    std::string format, text, shown;
  } cases[] = {{"", "1.5", "1.5"},
               {"text", "1.5", "1.5"},
               {"00", "1.5", "01"},
               {"0.00", "1.5", "1.50"},
               {"d.m.y 0", "12/25/98", "25.12.98 "},
               {"d.m.y", "99/99/99", "99/99/99"}};
  for (const auto& [format, text, shown] : cases) {
    Set(kCell, kFormat, format);
    EXPECT_EQ(Cell(kCell)->FormatValue(text), shown) << format;
  }
}

TEST_F(CellDrawingTest, TextLandsWhereTheSystemWouldAlignIt) {
  // A taller row makes top, centre and bottom alignment give different pictures.
  grid.SetLineSize(Axis::Row, 2, 40, true, SizeUnits::Pixels, kCurrentSheet);
  const RECT area = grid.GetTextRect(Rect());
  for (const std::string text : {"a&b", "odd", "a text that needs an ellipsis"}) {
    Store(kCell, text);
    for (int code = 0; code < 9; ++code) {
      // Code runs through all nine pairs: 5, for example, gives 5 / 3 = 1 for vertical centre and
      // 5 % 3 = 2 for right. The enum values must keep the order of the two arrays below.
      Set(kCell, kAlignment, {static_cast<VertAlign>(code / 3), static_cast<HorzAlign>(code % 3)});
      constexpr UINT kVertical[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
      constexpr UINT kHorizontal[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
      const Picture expected = Picture::Drawn({area.right, area.bottom}, [&](HDC dc) {
        const ScopedSelect font(dc, grid.GetGridFont());
        RECT rect = area;
        // Without DT_NOPREFIX the system would take the & in "a&b" as a mark for underlining the
        // next letter.
        DrawText(dc, text.c_str(), -1, &rect,
                 DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | kVertical[code / 3] |
                     kHorizontal[code % 3]);
      });
      EXPECT_EQ(Repaint().Crop(area), expected.Crop(area)) << text << ' ' << code;
    }
  }
}

TEST_F(CellDrawingTest, APasswordIsDrawnAsStars) {
  // Six stars for the six letters of "secret". The comparison before the mask is set shows that
  // the two pictures really differ without it.
  Store(kCell, "******");
  const Picture stars = Painted();
  Store(kCell, "secret");
  EXPECT_NE(Painted(), stars);
  Set(kCell, kInputMask, "Password");
  EXPECT_EQ(Painted(), stars);
}

TEST_F(CellDrawingTest, ACellThatAsksForItShowsTooWideATextAsHashes) {
  struct HashedCell : CQVGridCellObject {
    HashedCell() { overflowAsHashes_ = true; }
  };
  const auto drawn = [&](const std::string& text) {
    Store(kCell, text);
    // This cell is not in the grid's cache, so it has to be placed and given its settings by hand
    // before it can draw.
    HashedCell cell;
    cell.Place(grid, kCell);
    cell.ApplySettings();
    return Picture::Drawn({40, 20}, [&](HDC dc) {
      cell.DrawContent({dc}, {0, 0, 40, 20}, {2, 2, 38, 19});
    });
  };
  EXPECT_NE(drawn("12"), drawn("##"));
  // Ten digits are too wide for the 36 pixels of the text rectangle and come out just like ten
  // hashes, while "12" fits and stays as it is.
  EXPECT_EQ(drawn("1234567890"), drawn("##########"));
}

TEST_F(CellDrawingTest, PrintingGivesHeadersABlackShadowAndKeepsPicturesAndText) {
  Store(kCell, "text");
  Store({0, 2}, "Header");
  Set(kCell, kBitmap, std::make_shared<RedPicture>(SIZE{8, 6}));
  Set(kCell, kFontBold, true);
  const Picture printed = Picture::Drawn({400, 300}, [&](HDC dc) { grid.PaintGridDirect(dc); });
  printed.Save("cells_printed");
  // The cell must look the same on paper and on screen; only the header's shadow, checked next,
  // turns black.
  EXPECT_EQ(printed.Crop(Rect()), Painted());
  EXPECT_EQ(printed.At({CenterOf({0, 1}).x, Rect({0, 1}).bottom - 1}), kBlack);
}

TEST_F(CellDrawingTest, TallWrappedTextStaysInsideItsCell) {
  const Picture before = Repaint();
  Store(kCell, "many words that take up a good number of lines");
  Set(kCell, kAlignment, {VertAlign::Center, HorzAlign::Left, true});
  const RECT changed = Repaint().Difference(before);
  EXPECT_FALSE(IsEmpty(changed));
  // The intersection equals the changed area only if nothing outside the cell changed. The check
  // before it makes sure that something was drawn at all.
  EXPECT_EQ(Intersect(changed, Rect()), changed);
}

TEST_F(CellDrawingTest, BorderlessAndPatternedCellsHaveNoGridLine) {
  const COLORREF line = grid.Settings().gridLineColor;
  EXPECT_GT(Painted().Count(line), 0);
  Set(kCell, kBorder, kBorderless);
  EXPECT_EQ(Painted().Count(line), 0);
  Set(kCell, kBorder, {});
  Set(kCell, kFillPattern, {IDB_FIRST_FILL_PATTERN + 2, kRed});
  Set(kCell, kBackColor, kYellow);
  const Picture patterned = Painted();
  EXPECT_GT(patterned.Count(kRed), 0);
  // The pattern's two colours together cover every pixel of the cell, which leaves none for a grid
  // line.
  EXPECT_EQ(patterned.Count(kRed) + patterned.Count(kYellow), Width(Rect()) * Height(Rect()));
}

TEST_F(CellDrawingTest, BorderStylesHaveTheirThicknessAndStayWithinTheOverhang) {
  Set(kCell, kBorderColor, kRed);
  const RECT frame = CQVGrid::GetCellFrameRect(Rect());
  // Each border code with the number of coloured pixels met when crossing the top border. Code 9
  // draws nothing.
  const struct { int code, lines; } cases[] = {{3, 1}, {4, 2}, {5, 3}, {6, 2}, {0x0503, 3}, {9, 0}};
  for (const auto& [code, lines] : cases) {
    Set(kCell, kBorder, {code, code, code, code});
    const Picture picture = Repaint();
    const POINT middle = Center(frame);
    // A strip one pixel wide, from the top of the picture to the middle of the cell, crosses the
    // top border but not the bottom one.
    EXPECT_EQ(picture.Crop({middle.x, 0, middle.x + 1, middle.y}).Count(kRed), lines) << code;
    // Equal counts mean that no border pixel lies further out than the overhang.
    EXPECT_EQ(picture.Crop(Inflate(frame, kBorderOverhang, kBorderOverhang)).Count(kRed),
              picture.Count(kRed))
        << code;
  }
  // This style brings its own light and shadow, so the red border colour set above doesn't appear
  // in these two edges.
  Set(kCell, kBorder, {7, 7, 7, 7});
  const Picture raised = Repaint();
  EXPECT_EQ(raised.At({Center(frame).x, frame.top}), kWhite);
  EXPECT_EQ(raised.At({Center(frame).x, frame.bottom}), kShadowColor);
}

TEST_F(CellDrawingTest, APictureIsAlignedCutOrStretched) {
  const RECT area = grid.GetTextRect(Rect());
  const struct {
    SIZE size;
    int alignment;
    // The picture's place and what it leaves for the text. At the left or right it takes its 8
    // pixels of width from that side; centred, it takes its 6 pixels of height from the top. A
    // picture of 500 by 500 is cut to the text area and leaves a width of 0. A stretched one fills
    // the cell but for its first row and column, and the text still gives way by the original 8
    // pixels.
    RECT drawn, leftForText;
  } cases[] = {{{8, 6}, 0, RectAt(TopLeft(area), {8, 6}), Inset(area, 8, 0, 0, 0)},
               {{8, 6},
                kBitmapRight | kBitmapBottom,
                {area.right - 8, area.bottom - 6, area.right, area.bottom},
                Inset(area, 0, 0, 8, 0)},
               {{8, 6},
                kBitmapCenter,
                RectAt({Center(area).x - 4, area.top}, {8, 6}),
                Inset(area, 0, 6, 0, 0)},
               {{500, 500}, 0, area, {area.right, area.top, area.right, area.bottom}},
               {{8, 6}, kBitmapStretch, Inset(Rect(), 1, 1, 0, 0), Inset(area, 8, 0, 0, 0)}};
  for (const auto& [size, alignment, drawn, leftForText] : cases) {
    Set(kCell, kBitmap, std::make_shared<RedPicture>(size));
    Set(kCell, kBitmapAlignment, alignment);
    EXPECT_EQ(Repaint().BoundsOf(kRed), drawn) << alignment;
    EXPECT_EQ(Cell(kCell)->DrawPicture({grid.GetGridDC()}, area), leftForText) << alignment;
  }
}

TEST_F(CellDrawingTest, AGroupScrolledUnderTheHeadersDoesNotPaintOverThem) {
  grid.SetTopRow(2, true);
  grid.SetLeftColumn(2, true);
  const Picture before = Repaint();
  // The group starts at row 1 and column 1, both scrolled away, so its text and picture begin
  // beneath the headers. Any change outside the scrolling area would mean that they had been
  // painted over.
  grid.GroupCells({{1, 1}, {3, 3}});
  grid.SetRangeSetting({{1, 1}, {3, 3}}, kBackColor, kYellow);
  Store({1, 1}, "a long text that starts beneath the header");
  Set({1, 1}, kBitmap, std::make_shared<RedPicture>(SIZE{8, 6}));
  const RECT changed = Repaint().Difference(before);
  EXPECT_FALSE(IsEmpty(changed));
  EXPECT_EQ(Intersect(changed, grid.GetScrollingRect()), changed);
}

TEST_F(CellDrawingTest, TheExtentCoversTextPictureAndMargins) {
  const SIZE text = TextExtent(grid.GetGridDC(), "1,234.50");
  Store(kCell, "1234.5");
  Set(kCell, kFormat, "#,##0.00");
  // The formatted text is what counts, so "1234.5" is measured as "1,234.50", with 5 pixels added
  // to the width and 3 to the height.
  EXPECT_EQ(Extent(), (SIZE{text.cx + 5, text.cy + 3}));
  Set(kCell, kBitmap, std::make_shared<RedPicture>(SIZE{8, 6}));
  // The picture adds its 8 pixels to the width. Its height of 6 is less than the text's and adds
  // nothing.
  EXPECT_EQ(Extent(), (SIZE{text.cx + 8 + 5, text.cy + 3}));
  Store(kCell, "");
  // Without text the margins fall away: the width is the picture's alone and the height that of a
  // default row.
  EXPECT_EQ(Extent(), (SIZE{8, grid.Settings().defaultSizePixels.rows}));
}

TEST_F(CellDrawingTest, AHeaderIsRaisedAndHasAnInnerShadowOnlyWithoutGridLines) {
  constexpr CellPos kHeader{0, 2};
  // A point in the header's bottom row of pixels, counted within the cropped cell.
  const POINT shadow{10, Height(Rect(kHeader)) - 1};
  EXPECT_EQ(Painted(kHeader).At({10, 1}), kWhite);
  EXPECT_EQ(Painted(kHeader).At(shadow), grid.Settings().fixedCellColor);
  grid.SetGridLines(false, true, kCurrentSheet);
  EXPECT_EQ(Painted(kHeader).At(shadow), kShadowColor);
  Set(kHeader, kBorder, kBorderless);
  EXPECT_EQ(Painted(kHeader).Count(kShadowColor), 0);
}

TEST_F(CellDrawingTest, AnEmptyRowHeaderMarksTheCurrentEditedAndNewRows) {
  // Tells the marks apart by their number of black pixels, so two marks of equal count would pass
  // for the same one.
  const auto mark = [&](int row) { return Painted({row, 0}).Count(kBlack); };
  grid.SetNumRows(5, true, kCurrentSheet);
  grid.SetShowAddRow(true, true, kCurrentSheet);
  grid.SetCurrentCell(2, 2);
  const int current = mark(2);
  const int added = mark(grid.LineCount(Axis::Row) - 1);
  EXPECT_EQ(mark(1), 0);
  Repaint().Save("row_marks");
  // A selection of more than one cell takes the current mark away.
  grid.SetSelectionRect({{2, 2}, {2, 3}}, kCell, 0, true);
  EXPECT_EQ(mark(2), 0);
  grid.MarkRowModified();
  Repaint().Save("row_edited");
  // No mark, current, new and edited must give four different counts, or the set would be smaller.
  EXPECT_EQ((std::set{0, current, added, mark(2)}).size(), 4U);
}

TEST_F(CellDrawingTest, NoCellDependsOnWhatWasPaintedBeforeIt) {
  grid.SetLineSize(Axis::Row, 7, 44, true, SizeUnits::Pixels, kCurrentSheet);
  for (int style = 1; style <= 8; ++style) {
    // Styles 1 to 4 go into row 1 and 5 to 8 into row 3, so style 6 lands in row 3, column 2.
    const CellPos cell{style <= 4 ? 1 : 3, ((style - 1) % 4) + 1};
    Set(cell, kBorder, {style, style, style, style});
    Set(cell, kBorderColor, RGB(0, 0, 160));
    Store(cell, "style " + std::to_string(style));
  }
  for (int column = 1; column <= 4; ++column) {
    Store({0, column}, "Header");
    Set({5, column}, kFillPattern, {IDB_FIRST_FILL_PATTERN + column, RGB(0, 128, 0)});
    Store({7, column}, column < 3 ? "words that wrap round" : "text");
  }
  Set({7, 1}, kAlignment, {VertAlign::Center, HorzAlign::Center, true});
  Set({7, 2}, kFontItalic, true);
  Set({7, 2}, kFontSize, 14);
  Set({7, 3}, kBitmap, std::make_shared<RedPicture>(SIZE{12, 12}));
  Set({7, 4}, kBitmap, std::make_shared<RedPicture>(SIZE{2, 2}));
  Set({7, 4}, kBitmapAlignment, kBitmapStretch);
  const Picture first = Repaint();
  first.Save("cell_looks");

  for (int row = 0; row <= 7; ++row) {
    for (int column = 0; column <= 4; ++column) {
      const RECT rect = Rect({row, column});
      // FALSE leaves the old pixels in place, so whatever a cell fails to cover, or paints over a
      // neighbour, stays in the final picture.
      InvalidateRect(grid.Hwnd(), &rect, FALSE);
      // Paints at once; otherwise the rectangles would gather into a single paint of the whole
      // area.
      UpdateWindow(grid.Hwnd());
    }
  }
  EXPECT_EQ(Picture::OfWindow(grid.Hwnd()).Difference(first), RECT{});
}

class CellTipTest : public CellDrawingTest {
 protected:
  HWND ShowTip() {
    Store(kCell, "a text far too long for one cell");
    const POINT over = MapPoint(CenterOf(kCell), grid.Hwnd(), nullptr);
    // The cursor has to rest on the cell before the tip opens, because a tip closes when the mouse
    // is elsewhere.
    SetCursorPos(over.x, over.y);
    CQVCellTip::ShowTip(Cell(kCell), {});
    PumpMessages();
    return CQVCellTip::Showing();
  }
};

TEST_F(CellTipTest, ShowsOnlyWhatDoesNotFitAndStaysOnTheScreen) {
  Store(kCell, "ok");
  EXPECT_FALSE(CQVCellTip::ShowTip(Cell(kCell), {}));

  const HWND tip = ShowTip();
  const SIZE extent = Extent().value();
  EXPECT_EQ(MapRect(WindowRect(tip), nullptr, grid.Hwnd()),
            RectAt(TopLeft(Rect()), {extent.cx, extent.cy + 1}));
  // A tip already open for this cell is not opened again.
  EXPECT_FALSE(CQVCellTip::ShowTip(Cell(kCell), {}));
  Picture::OfScreen(WindowRect(grid.Hwnd())).Save("cell_tip");
  CQVCellTip::Close();

  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const HWND top = GetAncestor(grid.Hwnd(), GA_ROOT);
  // Moves the window so that the cell ends near the right edge of the screen. The tip is too wide
  // for what remains and is pushed left until it ends 6 pixels short of the edge.
  PlaceWindow(top, RectAt({screenWidth - Rect().right - 20, 0}, SizeOf(WindowRect(top))));
  EXPECT_EQ(WindowRect(ShowTip()).right, screenWidth - 6);
}

TEST_F(CellTipTest, PassesClicksOnAndTakesAQuickSecondOneForADoubleClick) {
  grid.SetOleDragAndDrop(false, false, kCurrentSheet);
  const HWND tip = ShowTip();
  SendMessage(tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessage(tip, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(grid.CurrentCell(), kCell);
  EXPECT_EQ(GetCapture(), tip);
  grid.TakeLog();
  // A plain second press, not WM_LBUTTONDBLCLK, so the double click has to be recognised from the
  // two presses.
  SendMessage(tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(grid.TakeLog(), "OnCellDblClick(1, 0, 2, 2)");
}

TEST_F(CellTipTest, ClosesOnAKeyOnLeavingAndWithItsCell) {
  grid.SetCurrentCell(1, 1);
  const std::function<void(HWND)> endings[] = {
      [](HWND) { PressKey(VK_DOWN); }, [](HWND tip) { SendMessage(tip, WM_KEYDOWN, VK_DOWN, 1); },
      [](HWND tip) {
        MouseMove(tip, {5, 100});
      },
      [](HWND tip) {
        SetCursorPos(0, 0);
        PumpUntil([tip] { return !IsWindow(tip); });
      },
      [this](HWND) { grid.SetTopRow(5, true); }};
  for (const auto& end : endings) {
    const HWND tip = ShowTip();
    ASSERT_TRUE(IsWindow(tip));
    end(tip);
    EXPECT_FALSE(IsWindow(tip)) << &end - endings;
  }
  // The two Down keys closed their tips and still moved the current cell from row 1 to row 3.
  EXPECT_EQ(grid.CurrentCell(), (CellPos{3, 1}));
}

}  // namespace
}  // namespace qv
