#include <random>

#include "framework/text.h"
#include "grid/cell_type_registry.h"
#include "grid/header_cell.h"
#include "model/gco_mappings.h"
#include "support/test_grid.h"

namespace qv {
namespace {

constexpr SizeUnits kPixels = SizeUnits::Pixels;
// Used as a cell type that the tests' ordinary data cells don't have, so finding it proves that a
// type was set or has travelled with its line.
constexpr std::string_view kOtherType = CQVHeaderCell::kClassName;

class StructureTest : public GridTest {
 protected:
  // The given number of lines, with the data lines labelled a, b, c and so on.
  void Label(Axis axis, int count) {
    grid.ClearDataAndFormats(kCurrentSheet);
    grid.SetLineCount(axis, count, true, kCurrentSheet);
    for (int line = 1; line < count; ++line) {
      const CellPos cell = CellPos::On(axis, line, 1);
      grid.StoreCellText(cell.row, cell.column, std::string(1, static_cast<char>('a' + line - 1)));
    }
    // Drops the hook calls made by the setup, so a test's next look at the log sees just its own.
    grid.TakeLog();
  }
  // Reads back what Label wrote, in line order. An empty line gives "-", so an inserted line shows
  // its place: "-ab" is a blank line before a and b.
  std::string Labels(Axis axis) {
    std::string labels;
    for (int line = 1; line < grid.LineCount(axis); ++line) {
      const CellPos cell = CellPos::On(axis, line, 1);
      const std::string text = grid.FetchCellText(cell.row, cell.column);
      labels += text.empty() ? "-" : text;
    }
    return labels;
  }
};

// The hook shows the range after clipping. With 5 rows, deleting from 3 with INT_MAX becomes 2
// rows, so the end must be worked out without overflow. Rows 0 and 1 become row 1 alone, because
// the header row stays, while columns may lose column 0 too: 0 with 6 becomes all 5. A negative
// start is refused, not clipped.
TEST_F(StructureTest, DeletingNeverTouchesLinesOutsideTheRange) {
  const struct {
    Axis axis;
    int first, count;
    std::string_view left, hook;
  } cases[] = {{Axis::Row, 2, 1, "acd", "OnDeleteRow(2, 1, 0)"},
               {Axis::Row, 0, 2, "bcd", "OnDeleteRow(1, 1, 0)"},
               {Axis::Row, 3, INT_MAX, "ab", "OnDeleteRow(3, 2, 0)"},
               {Axis::Row, 0, 1, "abcd", ""},
               {Axis::Row, 20, 1, "abcd", ""},
               {Axis::Row, 2, 0, "abcd", ""},
               {Axis::Column, 3, 4, "ab", "OnDeleteColumn(3, 2, 0)"},
               {Axis::Column, 0, 6, "", "OnDeleteColumn(0, 5, 0)"},
               {Axis::Column, -1, 3, "abcd", ""},
               {Axis::Column, 5, 1, "abcd", ""}};
  for (const auto& [axis, first, count, left, hook] : cases) {
    Label(axis, 5);
    // An empty hook marks a case where nothing is left to delete: the call must return false and
    // the host must not be asked.
    EXPECT_EQ(grid.DeleteLines(axis, first, count, true, kCurrentSheet), !hook.empty());
    EXPECT_EQ(grid.TakeLog("OnDeleteRow OnDeleteColumn"), hook);
    PumpMessages();
    EXPECT_EQ(Labels(axis), left) << first << ", " << count;
    // The sheet's stored count and the count the grid works with must agree after the change.
    EXPECT_EQ(grid.GetGridSettings(0)->count, grid.Settings().count);
  }
}

// With the add row on, row 4 of 5 is the add row. Deleting it alone fails, and deleting 9 rows
// from row 2 stops at row 3, which leaves a and d.
TEST_F(StructureTest, TheAddRowIsNeverDeleted) {
  grid.SetShowAddRow(true, false, kCurrentSheet);
  Label(Axis::Row, 5);
  EXPECT_FALSE(grid.DeleteRows(4, 1, true, kCurrentSheet));
  EXPECT_TRUE(grid.DeleteRows(2, 9, true, kCurrentSheet));
  EXPECT_EQ(Labels(Axis::Row), "ad");
}

TEST_F(StructureTest, RefusesWhatLiesOutsideTheSheetOrInsideTheMovedBlock) {
  for (const Axis axis : kAxes) {
    Label(axis, 6);
    EXPECT_FALSE(grid.InsertLines(axis, {}, 0, 1, true, kCurrentSheet));
    EXPECT_FALSE(grid.InsertLines(axis, {}, 7, 1, true, kCurrentSheet));
    EXPECT_FALSE(grid.InsertLines(axis, {}, 1, INT_MAX, true, kCurrentSheet));
    EXPECT_FALSE(grid.AddLines(axis, {}, INT_MAX, true, kCurrentSheet));
    EXPECT_FALSE(grid.AddLines(axis, {}, 1, true, 5));
    EXPECT_FALSE(grid.MoveLines(axis, 3, 1, 2, true, kCurrentSheet));
    EXPECT_FALSE(grid.MoveLines(axis, 1, 1, 7, true, kCurrentSheet));
    EXPECT_FALSE(grid.CopyLines(axis, 4, 6, 1, true, kCurrentSheet));
    // A refused change must not reach the host, so no hook at all is logged.
    EXPECT_EQ(grid.TakeLog(), "");

    EXPECT_TRUE(grid.MoveLines(axis, 2, 1, 6, true, kCurrentSheet));
    EXPECT_TRUE(grid.CopyLines(axis, 2, 1, 2, true, kCurrentSheet));
    EXPECT_TRUE(grid.InsertLines(axis, {}, 8, 1, true, kCurrentSheet));
    EXPECT_EQ(Labels(axis), "ccddeab-");
  }
}

TEST_F(StructureTest, NewLinesTakeTheGivenCellType) {
  grid.AddRows(kOtherType, 2, true, kCurrentSheet);
  grid.InsertColumns(kOtherType, 2, 1, true, kCurrentSheet);
  EXPECT_EQ(grid.TakeLog("OnAddRow OnInsertColumn"), "OnAddRow(2, 0); OnInsertColumn(2, 1, 0)");
  // The grid starts with 20 rows and 8 columns. The added rows are 20 and 21 and the inserted
  // column is 2, so cell 19, 3 lies in none of them and must keep its type.
  EXPECT_EQ(grid.Settings().count, (PerAxis{22, 9}));
  EXPECT_EQ(grid.GetCellType(21, 1).name, kOtherType);
  EXPECT_EQ(grid.GetCellType(1, 2).name, kOtherType);
  EXPECT_NE(grid.GetCellType(19, 3).name, kOtherType);
}

// Sheet 0 is shown while sheet 1 is changed, so a hook that passed the shown sheet would log 0 as
// its last argument.
TEST_F(StructureTest, EachHookIsGivenTheSheetThatItChanges) {
  grid.AddSheet("Other");
  grid.ActivateSheet(0);
  grid.TakeLog();
  for (const Axis axis : kAxes) {
    EXPECT_TRUE(grid.AddLines(axis, {}, 2, true, 1));
    EXPECT_TRUE(grid.InsertLines(axis, {}, 2, 1, true, 1));
    EXPECT_TRUE(grid.DeleteLines(axis, 2, 1, true, 1));
    EXPECT_TRUE(grid.MoveLines(axis, 2, 3, 5, true, 1));
    EXPECT_TRUE(grid.CopyLines(axis, 2, 3, 5, true, 1));
  }
  // Built in the order of the loop above, rows before columns. The log joins calls with "; ",
  // which is why the second group starts with one.
  std::string expected;
  for (const char* line : {"Row", "Column"}) {
    expected += Printf("%sOnAdd%s(2, 1); OnInsert%s(2, 1, 1); OnDelete%s(2, 1, 1); ",
                       expected.empty() ? "" : "; ", line, line, line);
    expected += Printf("OnMove%s(2, 3, 5, 1); OnCopy%s(2, 3, 5, 1)", line, line);
  }
  EXPECT_EQ(grid.TakeLog("OnAddRow OnInsertRow OnDeleteRow OnMoveRow OnCopyRow OnAddColumn "
                         "OnInsertColumn OnDeleteColumn OnMoveColumn OnCopyColumn"),
            expected);
}

TEST_F(StructureTest, TheCurrentCellTheSelectionAndTheViewFollow) {
  grid.SetSelectionRect({{4, 1}, {8, 2}}, {8, 2}, 0, true);
  // Two rows inserted above shift the selection from 4-8 to 6-10. Deleting rows 5 to 7 then takes
  // one row before it and its first two, so 8-10 remain and become 5-7, and the current cell goes
  // from row 10 to 7.
  grid.InsertRows({}, 3, 2, true, kCurrentSheet);
  EXPECT_EQ(grid.GetSelectionRect(0), (CellRange{{6, 1}, {10, 2}}));
  grid.DeleteRows(5, 3, true, kCurrentSheet);
  PumpMessages();
  EXPECT_EQ(grid.GetSelectionRect(0), (CellRange{{5, 1}, {7, 2}}));
  EXPECT_EQ(grid.CurrentCell(), (CellPos{7, 2}));

  // Both selected columns, 1 and 2, are among the deleted ones, so there is nothing left to move
  // the selection or the current cell to.
  grid.DeleteColumns(1, 3, true, kCurrentSheet);
  EXPECT_EQ(grid.CurrentCell(), CellPos{});
  EXPECT_TRUE(grid.GetSelection().IsEmpty());

  grid.SetNumRows(100, true, kCurrentSheet);
  grid.SetTopRow(60, true);
  // Rows 50 to 99 go, among them the top row 60. The view has to scroll back until the new last
  // row, 49, shows.
  grid.DeleteRows(50, 50, true, kCurrentSheet);
  PumpMessages();
  EXPECT_TRUE(grid.IsRowVisible(49));
}

// Stands for a source that vetoes a deletion: it records an error for the row and returns false,
// and the grid must show the error's text.
struct RefusingSource : CCellDataMap {
  bool DeleteRows(int row, int /*count*/, int /*sheet*/) override {
    SetLastDataError({{row, 0}, 1, "Locked"});
    return false;
  }
};

TEST(Structure, ADeletionThatTheSourceRefusesIsReportedAndChangesNothing) {
  TestFrame frame;
  TestGrid grid(frame.Hwnd(), {.source = std::make_shared<RefusingSource>()});
  // The height and the current cell are put on row 5, behind the row to be deleted. Had the grid
  // shifted its own records before the source refused, both would now be at row 4.
  grid.SetRowHeight(5, 33, false, kPixels, kCurrentSheet);
  grid.SetCurrentCell(5, 1);
  MessageBoxLog boxes;
  EXPECT_FALSE(grid.DeleteRows(2, 1, true, kCurrentSheet));
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{"Locked"});
  EXPECT_EQ(grid.LineCount(Axis::Row), 20);
  EXPECT_EQ(grid.GetRowHeight(5, kPixels, kCurrentSheet), 33);
  EXPECT_EQ(grid.CurrentRow(), 5);
}

TEST_F(StructureTest, TheHostMayShrinkOrLeaveTheSheetInsideTheHook) {
  grid.AddSheet("Other");
  grid.ActivateSheet(0);
  Label(Axis::Row, 5);
  // The hook cuts the sheet to 3 rows, so row 4 is gone when the grid comes to delete it. The
  // range must be checked again after the hook.
  grid.On("OnDeleteRow", [&] { grid.SetNumRows(3, true, kCurrentSheet); });
  EXPECT_FALSE(grid.DeleteRows(4, 1, true, kCurrentSheet));
  EXPECT_EQ(Labels(Axis::Row), "ab");

  const int otherRows = grid.GetGridSettings(1)->count.rows;
  // kCurrentSheet has to be resolved before the hook runs. The hook switches to sheet 1, yet the
  // blank row must land in sheet 0 and sheet 1 must keep its count.
  grid.On("OnInsertRow", [&] { grid.ActivateSheet(1); });
  EXPECT_TRUE(grid.InsertRows({}, 1, 1, true, kCurrentSheet));
  EXPECT_EQ(grid.LineCount(Axis::Row), otherRows);
  grid.ActivateSheet(0);
  EXPECT_EQ(Labels(Axis::Row), "-ab");
}

TEST_F(StructureTest, HidingTheCurrentLineLeavesNoCurrentCell) {
  Label(Axis::Row, 5);
  const auto sort = grid.NewSort(false);
  sort->SetMajorKey(1, false);
  sort->DoSort();
  grid.SetCurrentCell(1, 2);
  grid.ShowRow(1, false, true, kCurrentSheet);
  EXPECT_EQ(grid.CurrentCell(), CellPos{});
  // Rows are 20 pixels high here. With row 1 hidden, row 2 starts right under the header at 20,
  // and with it shown at 40.
  EXPECT_EQ(grid.GetCellRect(2, 1).top, 20);
  grid.ShowRow(1, true, true, kCurrentSheet);
  EXPECT_EQ(grid.GetCellRect(2, 1).top, 40);
}

TEST_F(StructureTest, LockingTakesEveryLineBeforeAndUnlockingLeavesNone) {
  // Locking rows 3 to 5 takes rows 1 and 2 as well, so five are locked and scrolling starts at row
  // 6.
  grid.LockRow(3, 5, true, kCurrentSheet);
  EXPECT_EQ(grid.LockedCount(Axis::Row), 5);
  EXPECT_EQ(grid.FirstShown(Axis::Row), 6);
  grid.LockRow(0, 0, false, kCurrentSheet);
  EXPECT_EQ(grid.GetGridSettings(0)->locked.rows, 0);
  EXPECT_EQ(grid.FirstShown(Axis::Row), 1);
}

// A line's number decides its text, size, hidden flag, cell type and format. 0 is a blank line.
class MarkedLines : public GridTest, public testing::WithParamInterface<std::tuple<Axis, int>> {
 protected:
  // Mark 20, for instance, gives a line of 20 pixels that is hidden and has the other type, and
  // mark 13 a visible one of 13 pixels with its usual type. The size is set for hidden lines too.
  void Mark(int line, int mark) {
    const CellPos cell = CellPos::On(axis_, line, 1);
    grid.Source().SetCellText(cell.row, cell.column, std::to_string(mark), sheet_);
    grid.SetLineSize(axis_, line, static_cast<float>(mark), false, kPixels, sheet_);
    grid.ShowLine(axis_, line, mark % 5 != 0, false, sheet_);
    if (mark % 2 == 0) grid.SetLineCellType(axis_, line, line, kOtherType, sheet_);
    grid.SetLineSetting(axis_, line, line, kFontSize, mark, sheet_);
  }

  // Takes the mark from the text, where an empty text reads as 0, and checks that every other
  // property still matches it. A property left behind by a change therefore shows up as a mismatch
  // on its line. Hidden lines report size 0.
  int MarkOf(int line) {
    const CellPos cell = CellPos::On(axis_, line, 1);
    const int mark = std::atoi(grid.Source().GetCellText(cell.row, cell.column, sheet_).c_str());
    const bool hidden = mark != 0 && mark % 5 == 0;
    const int usual = grid.SheetSettings(sheet_)->defaultSizePixels[axis_];
    const int pixels = hidden ? 0 : mark != 0 ? mark : usual;
    const CQVCellSettings* settings = grid.GetLineSettings(axis_, line, sheet_);
    EXPECT_EQ(grid.IsLineHidden(axis_, line, sheet_), hidden);
    EXPECT_EQ(grid.GetLineSize(axis_, line, kPixels, sheet_), pixels);
    EXPECT_EQ(grid.GetCellType(cell.row, cell.column, sheet_).name == kOtherType,
              mark != 0 && mark % 2 == 0);
    EXPECT_EQ(settings ? settings->Get(kFontSize) : 0, mark);
    // Sheet 0 is the shown one, so the grid's own line layout is compared for it alone.
    if (sheet_ == 0) {
      EXPECT_EQ(grid.Lines(axis_).Extent(line, line), pixels);
    }
    return mark;
  }

  const Axis axis_ = std::get<0>(GetParam());
  const int sheet_ = std::get<1>(GetParam());
};

TEST_P(MarkedLines, KeepAllThatIsTheirsThroughAnyRunOfChanges) {
  grid.AddSheet("Other");
  grid.ActivateSheet(0);
  // marks[0] stands for the header and stays 0, since blocks and targets start at 1.
  std::vector<int> marks(8);
  grid.SetLineCount(axis_, 8, true, sheet_);
  // The fixed seed repeats the same run each time, and taking a remainder avoids the standard
  // distributions, whose results differ between libraries.
  std::mt19937 random(5);
  const auto pick = [&](int low, int high) {
    return low + static_cast<int>(random() % (high - low + 1));
  };
  const auto at = [&](int line) { return marks.begin() + line; };

  // The checks in MarkOf don't stop the test by themselves, so the loop looks for a failure.
  for (int step = 0; step < 200 && !HasFailure(); ++step) {
    SCOPED_TRACE(step);
    const int size = static_cast<int>(marks.size());
    const int first = pick(1, size - 1);
    const int last = std::min(size - 1, first + pick(0, 2));
    const int before = pick(1, size);
    if (marks[first] == 0) Mark(first, marks[first] = pick(10, 49));
    // A copy, because the changes to marks below invalidate iterators into it.
    const std::vector block(at(first), at(last + 1));
    const int count = last - first + 1;
    const bool redraw = pick(0, 1) == 0;
    // Keeps the size in bounds: above 15 lines it must delete, at 5 or fewer it can't. A block has
    // at most 3 lines, so the count stays between 3 and 18.
    const int kind = size > 15 ? 0 : pick(size > 5 ? 0 : 1, 4);
    if (kind == 0) {
      ASSERT_TRUE(grid.DeleteLines(axis_, first, count, redraw, sheet_));
      marks.erase(at(first), at(last + 1));
    } else if (kind == 1) {
      ASSERT_TRUE(grid.InsertLines(axis_, {}, before, count, redraw, sheet_));
      marks.insert(at(before), count, 0);
    } else if (kind == 2) {
      ASSERT_TRUE(grid.CopyLines(axis_, first, last, before, redraw, sheet_));
      marks.insert(at(before), block.begin(), block.end());
    } else if (kind == 3 && grid.MoveLines(axis_, first, last, before, redraw, sheet_)) {
      marks.erase(at(first), at(last + 1));
      marks.insert(at(before > last ? before - count : before), block.begin(), block.end());
    } else if (kind == 4 && axis_ == Axis::Row) {
      // A sort is made for the current sheet, so sheet 1 has to stand in for it meanwhile.
      const CurrentSheetOverride onSheet(grid, sheet_);
      const auto sort = grid.NewSort(false);
      sort->SetMajorKey(1, false);
      sort->DoSort();
      // Marks have two digits, so text order and number order agree, and blank lines come last.
      // Equal marks stand for identical lines, so their order doesn't matter.
      std::sort(at(1), marks.end(), std::greater());
    }
    // Messages are handled just every seventh step, so several changes can pile up before pending
    // work runs.
    if (step % 7 == 0) PumpMessages();

    std::vector<int> found{0};
    for (int line = 1; line < grid.SheetSettings(sheet_)->count[axis_]; ++line) {
      found.push_back(MarkOf(line));
    }
    ASSERT_EQ(found, marks);
  }
}

INSTANTIATE_TEST_SUITE_P(OnTheShownSheetAndAnother, MarkedLines,
                         testing::Combine(testing::ValuesIn(kAxes), testing::Values(0, 1)));

}  // namespace
}  // namespace qv
