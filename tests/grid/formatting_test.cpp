/*
 * Checks how formatting is stored for cells, rows, columns and whole sheets, how these layers
 * combine, and how far a change reaches. The tests set values through the grid and look at them at
 * three levels: the settings stored for one cell or line, the merged settings of a span, and the
 * cell object or pixel on screen. These levels can differ, because a stored change may not be on
 * screen yet and a span also takes in what its cells inherit.
 */
#include "model/valid_strings.h"
#include "support/test_grid.h"

namespace qv {
namespace {

constexpr COLORREF kRed = RGB(255, 160, 160);
constexpr COLORREF kBlue = RGB(160, 200, 255);
constexpr COLORREF kYellow = RGB(255, 255, 128);

class FormattingTest : public GridTest {
 protected:
  // Gives what is stored for the cell itself, without its lines or the sheet, and null where
  // nothing is stored.
  const CQVCellSettings* Cell(int row, int column, int sheet = 0) {
    return grid.GetCellSettings(row, column, sheet);
  }
  const CQVCellSettings* Line(Axis axis, int line) { return grid.GetLineSettings(axis, line, 0); }
  CellProperties Shown(int row, int column) { return grid.GetCellObject(row, column)->Look(); }
  // Merges the layers over the block; value() throws if there is nothing to read, as without a
  // source.
  CQVCellSettings Span(const CellRange& block) { return grid.GetRangeCellSettings(block).value(); }
  // Messages are pumped first so that outstanding paints reach the window. The pixel lies 22 to
  // the right of the cell's middle.
  COLORREF PaintedAt(int row, int column) {
    PumpMessages();
    const POINT center = grid.CenterOf(row, column);
    return Picture::OfWindow(grid.Hwnd()).At({center.x + 22, center.y});
  }
};

TEST_F(FormattingTest, LinesRepaintAtOnceAndCellsAtTheNextPaint) {
  grid.FillWithAddresses();
  grid.SetLineSetting(Axis::Row, 2, 3, kBackColor, kRed);
  grid.SetLineSetting(Axis::Column, 3, 3, kBackColor, kBlue);
  EXPECT_EQ(PaintedAt(3, 2), kRed);
  // Cell (3, 3) lies in both the red row and the blue column, and the column shows.
  EXPECT_EQ(PaintedAt(3, 3), kBlue);

  grid.SetCellSetting(3, 3, kBackColor, kYellow);
  EXPECT_EQ(PaintedAt(3, 3), kBlue);
  // A cell's own setting is stored at once, but its object has to be refreshed before the new
  // colour is painted.
  grid.RefreshCellObject(3, 3, /*invalidate=*/true);
  EXPECT_EQ(PaintedAt(3, 3), kYellow);

  grid.SetCellSetting(6, 1, kBackColor, kYellow);
  grid.GroupCells({{6, 1}, {7, 2}});
  // A merged block is painted with the settings of its first cell, (6, 1); once it is split, (7,
  // 2) is white again.
  EXPECT_EQ(PaintedAt(7, 2), kYellow);
  grid.UnGroupCells({{6, 1}, {7, 2}});
  EXPECT_EQ(PaintedAt(7, 2), RGB(255, 255, 255));
}

// Exactly one flag is added to those of the change. Setting underline to false turns the automatic
// font off as well, since it is the presence of a value that counts.
TEST_F(FormattingTest, AColourOrFontTurnsItsAutomaticFlagOff) {
  const std::pair<CQVCellSettings, Setting<bool>> cases[] = {
      {CQVCellSettings::Of(kBackColor, kRed), kAutoBackColor},
      {CQVCellSettings::Of(kTextColor, kRed), kAutoTextColor},
      {CQVCellSettings::Of(kFontName, "Tahoma"), kAutoFont},
      {CQVCellSettings::Of(kFontUnderline, false), kAutoFont}};
  int line = 0;
  for (const auto& [change, automatic] : cases) {
    ++line;
    grid.FormatCells(CellRange::Of({line, 1}), change, 0);
    grid.FormatLines(Axis::Column, line, line, change, 0);
    for (const CQVCellSettings* stored : {Cell(line, 1), Line(Axis::Column, line)}) {
      EXPECT_EQ(stored->Flags(), change.Flags() | automatic.flag) << line;
      EXPECT_FALSE(stored->Get(automatic)) << line;
    }
  }
}

// Sides come in the order left, top, right, bottom. At the edge of the span the whole value is
// stored, elsewhere just its low byte: 0x101 stays on the left of (1, 1) and becomes 1 in (2, 2).
// A single cell is all edge and keeps everything, and the mixed marker is stored unsplit.
TEST_F(FormattingTest, AnOutlineStaysAtTheEdgesOfItsSpan) {
  constexpr CellBorder kOutlined{0x101, 0x202, 0x303, 0x404};
  grid.SetRangeSetting({{1, 1}, {3, 3}}, kBorder, kOutlined);
  EXPECT_EQ(Cell(1, 1)->Get(kBorder), (CellBorder{0x101, 0x202, 3, 4}));
  EXPECT_EQ(Cell(2, 2)->Get(kBorder), (CellBorder{1, 2, 3, 4}));
  EXPECT_EQ(Cell(2, 3)->Get(kBorder), (CellBorder{1, 2, 0x303, 4}));
  EXPECT_EQ(Cell(3, 2)->Get(kBorder), (CellBorder{1, 2, 3, 0x404}));
  grid.SetCellSetting(2, 2, kBorder, kOutlined);
  EXPECT_EQ(Cell(2, 2)->Get(kBorder), kOutlined);
  grid.SetRangeSetting({{1, 1}, {3, 3}}, kBorder, kMixedBorder);
  EXPECT_EQ(Cell(2, 2)->Get(kBorder), kMixedBorder);

  // Rows 4 and 5 have a top and a bottom edge but no left or right one; for columns it is the
  // other way round.
  for (const Axis axis : kAxes) grid.SetLineSetting(axis, 4, 5, kBorder, kOutlined);
  EXPECT_EQ(Line(Axis::Row, 4)->Get(kBorder), (CellBorder{1, 0x202, 3, 4}));
  EXPECT_EQ(Line(Axis::Row, 5)->Get(kBorder), (CellBorder{1, 2, 3, 0x404}));
  EXPECT_EQ(Line(Axis::Column, 4)->Get(kBorder), (CellBorder{0x101, 2, 3, 4}));
  EXPECT_EQ(Line(Axis::Column, 5)->Get(kBorder), (CellBorder{1, 2, 0x303, 4}));
}

TEST_F(FormattingTest, RowsMeasuredInPointsGrowToTheirFont) {
  const auto points = [&](int row) { return grid.GetRowHeight(row, SizeUnits::Chars, 0); };
  const float normal = points(1);
  grid.SetCellSetting(1, 1, kFontSize, 30);
  EXPECT_EQ(points(1), normal);

  // Rows follow their fonts from here on; the size 30 set above, in the former units, had no
  // effect on row 1.
  grid.SetRowColUnits(SizeUnits::Chars, false, 0);
  grid.SetCellSetting(2, 1, kFontSize, 30);
  grid.SetLineSetting(Axis::Row, 2, 3, kFontSize, -24);
  grid.SetLineSetting(Axis::Column, 4, 4, kFontSize, 40);
  // Row 2 keeps the 30 of its cell against the smaller 24, a negative size counts by its
  // magnitude, and a column's font does not raise row 4.
  EXPECT_EQ((std::vector{points(2), points(3), points(4)}), (std::vector{30.0F, 24.0F, normal}));
}

TEST_F(FormattingTest, AListIsRegisteredWhenSetAndGivenUpForNull) {
  const auto first = std::make_shared<CQVValidStrings>();
  const auto second = std::make_shared<CQVValidStrings>();
  grid.SetLineSetting(Axis::Column, 1, 1, kValidStringObject, first);
  grid.SetRangeSetting({{1, 1}, {1, 2}}, kValidStringObject, second);
  for (const auto& list : {first, second})
    EXPECT_EQ(grid.LookupValidStringObject(list->Name()), list);
  EXPECT_EQ(Shown(1, 1).validStrings, second);

  // Null takes the list off the cells, so (1, 1) falls back to the list of its column and (1, 2)
  // has none.
  grid.SetRangeSetting({{1, 1}, {1, 2}}, kValidStringObject, nullptr);
  EXPECT_EQ(Shown(1, 1).validStrings, first);
  EXPECT_EQ(Shown(1, 2).validStrings, nullptr);
}

TEST_F(FormattingTest, LimitsReachTheCellsOfTheirOwnSheetOnly) {
  const int other = grid.AddSheet("Other");
  grid.ActivateSheet(0);
  grid.SetLineSetting(Axis::Row, 2, 2, kMaxTextLength, 5);
  grid.SetLineSetting(Axis::Row, 3, 3, kMaxTextLength, 6, other);
  grid.SetCellSetting(3, 1, kMaxTextLength, 7, other);
  // There is no sheet 9, so this must pass without reaching another sheet.
  grid.SetCellSetting(3, 1, kMaxTextLength, 8, /*sheet=*/9);
  EXPECT_EQ(Shown(2, 1).maxTextLength, 5);
  EXPECT_EQ(Shown(3, 1).maxTextLength, 0);
  EXPECT_EQ(grid.GetRangeCellSettings(CellRange::Of({3, 1}), other)->Get(kMaxTextLength), 7);
  EXPECT_EQ(grid.GetLineRangeSettings(Axis::Row, 3, 3, other)->Get(kMaxTextLength), 6);
}

TEST_F(FormattingTest, ACellsOwnProtectionHoldsOverItsLines) {
  grid.SetLineSetting(Axis::Row, 2, 2, kProtected, true);
  grid.SetLineSetting(Axis::Column, 2, 2, kProtected, true);
  grid.SetLineSetting(Axis::Column, 4, 4, kProtected, false);
  grid.SetCellSetting(2, 2, kProtected, false);
  grid.SetCellSetting(2, 3, kFontBold, true);
  grid.SetCellSetting(5, 5, kProtected, true);
  // Cell (2, 2) is open despite its row and column. Cell (2, 3) stores bold but no protection, so
  // the row still decides, and at (2, 4) the row's protection outweighs the column's false.
  const std::pair<CellPos, bool> cases[] = {{{1, 1}, false}, {{1, 2}, true}, {{2, 2}, false},
                                            {{2, 3}, true},  {{2, 4}, true}, {{5, 5}, true}};
  for (const auto& [cell, expected] : cases) {
    EXPECT_EQ(grid.IsCellProtected(cell.row, cell.column), expected) << cell.row << cell.column;
  }
}

TEST_F(FormattingTest, ASpanReadsWhatItsStoredSettingsAgreeOn) {
  constexpr CellRange kBlock{{1, 1}, {2, 2}};
  grid.SetCellSetting(2, 2, kFontBold, true);
  // The other three cells store nothing and have no say, so one bold cell makes the span bold.
  // Once all four store a mask, those without bold count against it.
  EXPECT_TRUE(Span(kBlock).Get(kFontBold));

  grid.SetRangeSetting(kBlock, kInputMask, "999");
  grid.SetRangeSetting(kBlock, kExtendedControlStyle, 2);
  grid.SetRangeSetting(kBlock, kTextColor, kRed);
  grid.SetCellSetting(1, 2, kTextColor, kBlue);
  grid.GroupCells(kBlock);
  const CQVCellSettings span = Span(kBlock);
  EXPECT_FALSE(span.Get(kFontBold));
  EXPECT_EQ(span.Get(kInputMask), "999");
  EXPECT_EQ(span.Get(kExtendedControlStyle), 2u);
  EXPECT_EQ(span.Get(kTextColor), kMixedColor);
  EXPECT_EQ(span.Group(), kBlock);
  EXPECT_EQ(grid.GetCellGroup(2, 1), kBlock);
  EXPECT_EQ(grid.GetCellGroup(3, 1), std::nullopt);
}

TEST_F(FormattingTest, ReadingLaysColumnRowAndCellOverTheSheet) {
  const CQVCellSettings header = Span(CellRange::Of({0, 1}));
  EXPECT_EQ(header.Get(kFontName), "Arial");
  EXPECT_EQ(header.Get(kFontSize), 9);
  EXPECT_EQ(header.Get(kCellType), CQVGridCellObject::kClassName);
  // The sheet's defaults fill in whatever the other layers lack, so each flag is set.
  EXPECT_EQ(header.Flags(), kAllSettingFlags);

  grid.SetLineSetting(Axis::Column, 2, 2, kFormat, "column");
  grid.SetLineSetting(Axis::Row, 2, 3, kFormat, "row");
  grid.SetCellSetting(3, 2, kFormat, "cell");
  EXPECT_EQ(Span(CellRange::Of({1, 2})).Get(kFormat), "column");
  EXPECT_EQ(Span(CellRange::Of({2, 2})).Get(kFormat), "row");
  EXPECT_EQ(Span(CellRange::Of({3, 2})).Get(kFormat), "cell");
  EXPECT_EQ(grid.GetLineRangeSettings(Axis::Column, 1, 3)->Get(kFormat), "column");
  // The cell object lets the column win over the row, unlike the merged reading above, which gives
  // "row".
  EXPECT_EQ(Shown(2, 2).format, "column");

  grid.DetachDataSource();
  // Without a source this has nowhere to go and must do no harm; the readings then come back
  // empty.
  grid.SetCellSetting(1, 1, kFontBold, true);
  EXPECT_FALSE(grid.GetRangeCellSettings({{1, 1}, {2, 2}}));
  EXPECT_FALSE(grid.GetLineRangeSettings(Axis::Row, 1, 2));
}

// An endless span is cut to the 20 rows and 8 columns of the sheet plus its docked row, so row 20
// and column 8 stay empty. The merged block ends at row 19 and leaves the docked row out.
TEST_F(FormattingTest, EndlessSpansCostWhatTheSheetHolds) {
  grid.SetSheetValue(&CQVGridSettings::docked, {1, 0}, true, 0);
  grid.SetRangeSetting({{1, 1}, {kWholeLine, kWholeLine}}, kFontBold, true);
  grid.SetLineSetting(Axis::Row, 1, kWholeLine, kFontItalic, true);
  EXPECT_TRUE(Cell(19, 7) && Cell(kDockedIndex, 7) && Line(Axis::Row, kDockedIndex));
  EXPECT_FALSE(Cell(20, 7) || Cell(19, 8) || Line(Axis::Row, 20));
  EXPECT_TRUE(Span({{0, 0}, {kWholeLine, kWholeLine}}).Get(kFontBold));
  grid.GroupCells({{1, 1}, {kWholeLine, 2}});
  EXPECT_EQ(grid.GetCellGroup(1, 1), (CellRange{{1, 1}, {19, 2}}));

  // A span past the sheet is cut to what exists, however little it reaches beyond; a single cell
  // or line may be formatted before the sheet grows.
  grid.SetRangeSetting({{18, 3}, {30, 3}}, kFontBold, true);
  grid.SetCellSetting(2'000'000'000, 3, kFontBold, true);
  EXPECT_TRUE(Cell(19, 3) && Cell(2'000'000'000, 3));
  EXPECT_FALSE(Cell(20, 3) || Cell(30, 3));

  grid.SetNumRows(2'000'000'000, false, 0);
  // With two billion rows the memory cannot be had, and the failure must come before the first
  // cell is changed.
  EXPECT_THROW(grid.SetRangeSetting({{1, 1}, {kWholeLine, 1}}, kFormat, "0"), std::bad_alloc);
  EXPECT_FALSE(Cell(1, 1)->Has(kFormat));
}

}  // namespace
}  // namespace qv
