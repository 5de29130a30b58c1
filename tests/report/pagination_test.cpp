// The printer grid, at the screen's resolution unless a test says otherwise: the test grid's rows
// are 20 high and its columns 60 wide, with one header each.
#include <gmock/gmock.h>

#include <set>

#include "framework/text.h"
#include "model/valid_strings.h"
#include "report/printer_grid.h"
#include "support/printer.h"
#include "support/test_grid.h"

namespace qv {
namespace {

class BreakingGrid : public TestGrid {
 public:
  using TestGrid::TestGrid;

  bool IsPageBreakRow(int row) override { return breaks.rows.contains(row); }
  bool IsPageBreakColumn(int column) override { return breaks.columns.contains(column); }
  std::string FetchCellText(int row, int column) override {
    fetched.push_back({row, column});
    return TestGrid::FetchCellText(row, column);
  }

  PerAxis<std::set<int>> breaks;
  std::vector<CellPos> fetched;
};

class PaginationTest : public testing::Test {
 protected:
  void SetCounts(int rows, int columns) {
    grid.SetNumRows(rows, true, 0);
    grid.SetNumColumns(columns, true, 0);
  }
  void SetSize(Axis axis, int line, float pixels) {
    grid.SetLineSize(axis, line, pixels, true, SizeUnits::Pixels, 0);
  }
  // Each page as "rows:columns", such as "1-4:1-3".
  std::string Paginate(const RECT& bounds, POINT offset = {}) {
    printed.AttachSourceGrid(screen.Get(), grid);
    printed.Paginate(bounds, offset);
    std::string pages;
    for (const CQVGridRptPage& page : printed.Pages()) {
      pages += Printf(" %d-%d:%d-%d", page.first.rows, page.end.rows - 1, page.first.columns,
                      page.end.columns - 1);
    }
    return std::string(Trim(pages));
  }
  Picture Draw(std::size_t page) {
    grid.fetched.clear();
    return Picture::Drawn({400, 300},
                          [&](HDC dc) { printed.PrintPage(dc, printed.Pages().at(page)); });
  }
  // The lines whose cells the page reads.
  std::set<int> LinesOn(std::size_t page, Axis axis) {
    Draw(page);
    std::set<int> lines;
    for (const CellPos cell : grid.fetched) lines.insert(cell[axis]);
    return lines;
  }

  TestFrame frame;
  BreakingGrid grid{frame.Hwnd()};
  ClientDc screen{nullptr};
  CQVGridRpt printed;
};

TEST_F(PaginationTest, PagesRunAcrossThenDownAndOnlyTheFirstRowsAreOffset) {
  SetCounts(10, 6);
  grid.SetTopRow(3, true);
  EXPECT_EQ(Paginate({10, 10, 250, 110}, {0, 40}),
            "1-2:1-3 1-2:4-5 3-6:1-3 3-6:4-5 7-9:1-3 7-9:4-5");
  EXPECT_EQ(printed.Pages()[1].rect, (RECT{10, 50, 190, 110}));
  EXPECT_EQ(printed.Pages()[4].rect, (RECT{10, 10, 250, 90}));
  EXPECT_EQ(printed.Pages()[5].number, 6);
}

TEST_F(PaginationTest, EveryPageAdvancesAndNoLineSticksOutUnlessItIsAlone) {
  const struct {
    std::vector<float> widths;  // From the header on, for a page of 750.
    const char* pages;
    int locked = 0;  // Columns after the header.
  } cases[] = {
      {{100, 700, 60}, "1-1:0-0 1-1:1-1 1-1:2-2"},
      {{0, 700, 300}, "1-1:1-1 1-1:2-2"},
      {{50, 400, 300}, "1-1:1-2"},
      {{50, 60, 2000, 60}, "1-1:1-1 1-1:2-2 1-1:3-3"},
      {{900, 60, 60}, "1-1:0-0 1-1:1-2"},
      {{50, 0, 700, 0}, "1-1:2-3"},
      {{50}, "1-1:1-0"},
      {{50, 300, 300, 60}, "1-1:3-3", 2},
      {{50, 400, 400, 60}, "1-1:1-1 1-1:2-3", 2},
  };
  for (const auto& [widths, pages, locked] : cases) {
    SetCounts(2, static_cast<int>(widths.size()));
    grid.LockColumn(0, locked, locked > 0, 0);
    for (int i = 0; i < std::ssize(widths); ++i) SetSize(Axis::Column, i, widths[i]);
    EXPECT_EQ(Paginate({0, 0, 750, 100}), pages);
    for (const CQVGridRptPage& page : printed.Pages()) EXPECT_LE(page.rect.right, 750);
  }

  grid.LockColumn(0, 0, false, 0);
  SetCounts(4, 2);
  SetSize(Axis::Row, 2, 500);
  SetSize(Axis::Column, 1, 60);
  EXPECT_EQ(Paginate({0, 0, 750, 100}), "1-1:1-1 2-2:1-1 3-3:1-1");
  EXPECT_EQ(Draw(1).Crop({0, 103, 400, 300}).Count(RGB(255, 255, 255)), 400 * 197);
}

TEST_F(PaginationTest, AHostsBreakBeginsAPageEvenAfterLockedLinesOrAtTheLastLine) {
  SetCounts(9, 4);
  grid.LockRow(0, 1, true, 0);
  grid.breaks = {{2, 5, 8}, {3}};
  EXPECT_EQ(Paginate({0, 0, 400, 300}), "2-4:1-2 2-4:3-3 5-7:1-2 5-7:3-3 8-8:1-2 8-8:3-3");
  EXPECT_EQ(LinesOn(3, Axis::Row), (std::set{0, 1, 5, 6, 7}));
  EXPECT_EQ(LinesOn(3, Axis::Column), (std::set{0, 3}));
}

TEST_F(PaginationTest, HiddenLinesTakeNoRoomAndMakeNoPage) {
  SetCounts(12, 2);
  for (const int row : {1, 3, 7, 10, 11}) grid.ShowRow(row, false, true, 0);
  grid.breaks.rows = {10};
  EXPECT_EQ(Paginate({0, 0, 400, 100}), "2-7:1-1 8-11:1-1");
  EXPECT_EQ(LinesOn(0, Axis::Row), (std::set{0, 2, 4, 5, 6}));
}

TEST_F(PaginationTest, DockedRowsEndTheSheetAndDockedColumnsAreOnEveryPage) {
  SetCounts(8, 4);
  grid.UpdateSheet(0, [](CQVGridSettings& sheet) { sheet.docked = {1, 1}; });
  SetSize(Axis::Row, kDockedIndex, 60);
  EXPECT_EQ(Paginate({0, 0, 250, 170}), "1-4:1-2 1-4:3-3 5-7:1-2 5-7:3-3");
  EXPECT_EQ(LinesOn(0, Axis::Row), (std::set{0, 1, 2, 3, 4}));
  EXPECT_EQ(LinesOn(0, Axis::Column), (std::set{0, 1, 2, kDockedIndex}));
  EXPECT_EQ(LinesOn(3, Axis::Row), (std::set{0, 5, 6, 7, kDockedIndex}));
  EXPECT_EQ(printed.Pages()[0].rect, (RECT{0, 0, 240, 100}));
  EXPECT_EQ(printed.Pages()[3].rect, (RECT{0, 0, 180, 140}));
}

// Lines that would be repeated on every page but leave it no room are printed once, so that every
// cell is on some page: the header in its turn, docked lines on a page after the others.
TEST_F(PaginationTest, RepeatedLinesThatFillThePagePrintOnceAndEveryCellIsPrinted) {
  const struct {
    Axis axis;
    std::vector<float> sizes;  // From the header on; a page is 400 by 100.
    int docked = 0;            // Lines docked at the end of the axis, of size 500.
    const char* pages;
  } cases[] = {
      {Axis::Column, {700, 60, 60}, 0, "1-2:0-0 1-2:1-2"},
      {Axis::Column, {380, 60, 60}, 0, "1-2:0-0 1-2:1-2"},
      {Axis::Column, {60, 60, 60}, 1, "1-2:1-2 1-2:3-2"},
      {Axis::Column, {380, 60, 60}, 1, "1-2:0-0 1-2:1-2 1-2:3-2"},
      {Axis::Row, {150, 20, 20}, 0, "0-0:1-2 1-2:1-2"},
      {Axis::Row, {20, 20, 20}, 1, "1-2:1-2 3-2:1-2"},
  };
  for (const auto& [axis, sizes, docked, pages] : cases) {
    SCOPED_TRACE(pages);
    grid.UpdateSheet(0, [&](CQVGridSettings& sheet) { sheet.docked = {}; });
    SetCounts(3, 3);
    for (const int line : {0, 1, 2}) {
      SetSize(Axis::Row, line, 20);
      SetSize(Axis::Column, line, 60);
    }
    for (int i = 0; i < std::ssize(sizes); ++i) SetSize(axis, i, sizes[i]);
    grid.UpdateSheet(0, [&](CQVGridSettings& sheet) { sheet.docked[axis] = docked; });
    if (docked > 0) SetSize(axis, kDockedIndex, 500);
    EXPECT_EQ(Paginate({0, 0, 400, 100}), pages);

    std::set<std::pair<int, int>> printedCells;
    for (std::size_t page = 0; page < printed.Pages().size(); ++page) {
      Draw(page);
      for (const CellPos cell : grid.fetched) printedCells.insert({cell.row, cell.column});
    }
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        EXPECT_TRUE(printedCells.contains({row, column})) << row << ", " << column;
      }
    }
    const CellPos dockedCell = CellPos::On(axis, kDockedIndex, 1);
    EXPECT_EQ(printedCells.contains({dockedCell.row, dockedCell.column}), docked > 0);
  }
}

TEST_F(PaginationTest, SharedWidthsFillThePageAndLeaveTheSourceAlone) {
  SetCounts(3, 5);
  grid.SetAutoSizeColumns(true, true, 0);
  grid.SetShowAddRow(true, true, 0);
  const float onScreen = grid.GetColWidth(1, SizeUnits::Pixels, 0);
  EXPECT_EQ(Paginate({0, 0, 1003, 100}), "1-2:1-4");
  EXPECT_EQ(printed.Pages()[0].rect.right, 1003);
  EXPECT_EQ(grid.GetColWidth(1, SizeUnits::Pixels, 0), onScreen);
  EXPECT_TRUE(grid.GetGridSettings(0)->showAddRow);
}

TEST_F(PaginationTest, SizesAndMarginsAreScaledToThePrinter) {
  const TestPrinter printer;
  const OwnedDc dc = TestPrinter::OpenDc();
  SetCounts(2, 2);
  SetSize(Axis::Column, 1, 96);
  printed.AttachSourceGrid(dc.Get(), grid);
  printed.Paginate({0, 0, 2000, 2000});
  EXPECT_EQ(printed.Pages().at(0).rect, (RECT{0, 0, 188 + 300, 2 * 63}));
  EXPECT_EQ(printed.GetTextRectForDevice(dc.Get(), {0, 0, 99, 99}), (RECT{6, 6, 91, 97}));
}

TEST_F(PaginationTest, ALongSheetIsPaginatedWithoutItsCells) {
  SetCounts(100'001, 8);
  grid.fetched.clear();
  printed.AttachSourceGrid(screen.Get(), grid);
  printed.Paginate({0, 0, 500, 1020});
  EXPECT_EQ(printed.Pages().size(), 2000U);
  EXPECT_TRUE(printed.CellCache().IsEmpty());
  EXPECT_TRUE(grid.fetched.empty());
}

TEST_F(PaginationTest, ACellOffTheScreenStillHasItsList) {
  SetCounts(100, 2);
  const auto list = std::make_shared<CQVValidStrings>();
  list->AddValidString("apple", "1");
  grid.SetCellSetting(99, 1, kValidStringObject, list);
  Paginate({0, 0, 400, 300});
  std::string text;
  std::string value;
  grid.On("FetchCellText", [&] { printed.GetCellValidString(99, 1, text, value, 0); });
  Draw(printed.Pages().size() - 1);
  grid.On("FetchCellText", nullptr);
  EXPECT_EQ(text, "apple");
}

TEST_F(PaginationTest, AHandlerMayShowAnotherSheetOrReplaceTheDataWhileAPagePrints) {
  grid.FillWithAddresses();
  grid.AddSheet("Other");
  grid.ActivateSheet(0);
  Paginate({0, 0, 400, 300});
  const Picture expected = Draw(0);
  grid.ActivateSheet(1);
  EXPECT_EQ(Draw(0), expected);

  grid.CreateDefaultDataSource();
  Paginate({0, 0, 400, 300});
  grid.On("FetchCellText", [&] { grid.DetachDataSource(); });
  Draw(0);
  grid.On("FetchCellText", nullptr);
  EXPECT_EQ(printed.DataSource(), nullptr);
}

}  // namespace
}  // namespace qv
