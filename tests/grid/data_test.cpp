/*
 * Checks how a grid stores, reads and commits text through its data source, and what it does with
 * no source or window. Calls on the grid reach a source that logs each write to the commit column
 * and can refuse a chosen phase, so the tests compare the grid's state with that log and with the
 * message boxes caught. The add-row tests start with a record already pending and then leave it,
 * cancel it or move its row. Sources are handed over as raw pointers in several tests, so those
 * that die before their grid are detached first.
 */
#include "framework/archive/file.h"
#include "framework/com/variant.h"
#include "model/valid_strings.h"
#include "support/temp_folder.h"
#include "support/test_grid.h"

namespace qv {
namespace {

using Texts = std::vector<std::string>;

// Behaves towards the grid as a bound source does: it has default texts, takes the steps of a
// commit, and can fail.
class RecordingSource : public CCellDataMap {
 public:
  // Stands for the column's default, so column 2 yields "d2" in whichever row is asked.
  std::string GetBoundCellText(int, int column, int) override {
    return 'd' + std::to_string(column);
  }
  // The step is logged before the failure is tested, so a refused phase still shows in the log.
  // The commit column is a signal and is not passed on to the map, while other columns are stored
  // as usual.
  void SetCellText(int row, int column, const std::string& text, int sheet) override {
    ClearLastDataError();
    const AddRowState& state = GetEditMode();
    if (column == kCommitColumn) {
      steps +=
          std::to_string(static_cast<int>(state.phase)) + '@' + std::to_string(state.row) + ' ';
    }
    if (failure && state.phase == failingPhase) return SetLastDataError(*failure);
    if (column != kCommitColumn) CCellDataMap::SetCellText(row, column, text, sheet);
  }

  std::optional<DataError> failure;
  // With Start, an ordinary store outside any commit is the one that fails.
  AddRowPhase failingPhase = AddRowPhase::Start;
  std::string steps;
};

// There is no window to measure, so the recalculation is replaced by nothing.
struct BareGrid : CQVGrid {
  void RecalcGridRect() override {}
};

// Members are destroyed in reverse order, so the grid goes before the source and the frame it was
// built on. The count includes the headers: rows 1 to 3 and columns 1 and 2 hold data.
class DataTest : public testing::Test {
 protected:
  TestFrame frame;
  MessageBoxLog boxes;
  std::shared_ptr<RecordingSource> source = std::make_shared<RecordingSource>();
  TestGrid grid{frame.Hwnd(), {.count = {4, 3}, .source = source}};
};

TEST(BareGridTest, WorksWithoutAWindowOrADataSource) {
  BareGrid grid;
  EXPECT_EQ(grid.Settings().count, (PerAxis<int>{2, 2}));
  EXPECT_EQ(grid.CurrentCell(), CellPos{});
  grid.StoreCellText(1, 1, "lost");
  grid.SetColWidth(1, 33, true, kDefaultUnits, kCurrentSheet);
  grid.SetFixedRows(1, true, kCurrentSheet);
  // Sheet 0 counts as present without a source, yet the text stored above is gone and AddSheet
  // below reports -1.
  EXPECT_TRUE(grid.ActivateSheet(0));
  EXPECT_EQ(grid.FetchCellText(1, 1), "");
  EXPECT_TRUE(grid.GetCellValue(1, 1).IsEmpty());
  EXPECT_EQ(grid.GetDataRowIndex(7), 7);
  EXPECT_EQ(grid.GetColumnBinding(5, 0), 5);
  EXPECT_EQ(grid.AddSheet("X"), -1);
  EXPECT_EQ(grid.GetColWidth(1, kDefaultUnits, 0), 33);

  grid.CreateDefaultDataSource();
  grid.StoreCellText(1, 1, "kept");
  // Attaching the source that is already in use must not reset it, or "kept" would be lost.
  grid.AttachDataSource(grid.DataSource());
  EXPECT_EQ(grid.FetchCellText(1, 1), "kept");
}

TEST(BareGridTest, ASettingsPathIsSplitAtItsLastBackslash) {
  BareGrid grid;
  grid.SetGridSettingsFile(R"(C:\data\layout.dat)");
  EXPECT_EQ(grid.GetSettingsFileName(), "layout.dat");
  // A name without a backslash replaces the file name and leaves the directory, whose trailing
  // backslash is kept, so the two parts can simply be joined.
  grid.SetGridSettingsFile("other.dat");
  EXPECT_EQ(grid.GetSettingsFileDir() + grid.GetSettingsFileName(), R"(C:\data\other.dat)");
}

TEST_F(DataTest, ANewSourceTakesTheTemplateAndTheSameOneKeepsItsRecords) {
  grid.SetNumRows(50, true, 0);
  // The same source is recognised, so its 50 rows survive; a new one below gets the template's 4.
  grid.AttachDataSource(source.get());
  EXPECT_EQ(grid.GetGridSettings(0)->count.rows, 50);

  CCellDataMap other;
  grid.AttachDataSource(&other);
  EXPECT_EQ(grid.GetGridSettings(0)->count.rows, 4);
  EXPECT_EQ(other.GridWindow(), grid.Hwnd());
  EXPECT_EQ(source->GridWindow(), nullptr);
  // The local source ends before the fixture's grid does, so the grid must let go of it here.
  grid.DetachDataSource();
}

TEST_F(DataTest, ASettingsFileIsLoadedIntoTheSourceThatIsAttached) {
  const test::TempFolder folder;
  grid.SetNumRows(50, true, 0);
  grid.StoreCellText(1, 1, "saved");
  WriteFileBytes(folder.Path("layout.dat"), WriteDataModel(*source));

  BareGrid other;
  // The path is set before the source is created, since it is the new source that gets filled from
  // the file.
  other.SetGridSettingsFile(folder.Path("layout.dat"));
  other.CreateDefaultDataSource();
  EXPECT_EQ(other.LineCount(Axis::Row), 50);
  EXPECT_EQ(other.FetchCellText(1, 1), "saved");
}

TEST_F(DataTest, ABatchTellsItsRefusalsEvenWithoutAWindow) {
  BareGrid bare;
  const auto own = std::make_shared<RecordingSource>();
  bare.AttachDataSource(own.get());
  // The refusal names row 2, column 1, and the batch puts that cell into the single message shown
  // at its end.
  own->failure = DataError{{2, 1}, 5, "Refused", false};
  bare.BeginStoreBatch();
  bare.StoreCellText(2, 1, "x");
  bare.EndStoreBatch();
  const Texts told = boxes.Take();
  ASSERT_EQ(told.size(), 1U);
  EXPECT_NE(told[0].find("Row 2, column 1: Refused"), std::string::npos) << told[0];
  // Locals die in reverse order, so the source would go before the grid that points to it.
  bare.AttachDataSource(nullptr);
}

TEST_F(DataTest, ACopyReadsTheSameSheetAndLeavesTheSourceAttachedToTheOriginal) {
  grid.AddSheet("Second");
  grid.StoreCellText(1, 1, "text");
  grid.SetLineHidden(Axis::Row, 2, true, kCurrentSheet);
  {
    BareGrid copy;
    copy.CopyGridState(grid);
    EXPECT_EQ(copy.FetchCellText(1, 1), "text");
    // Rows 0 to 3 would take 80 pixels at 20 each; with row 2 hidden, 60 remain, so the copy sees
    // hidden lines too.
    EXPECT_EQ(copy.Lines(Axis::Row).Extent(0, 3), 60);
    copy.DetachDataSource();
  }
  EXPECT_EQ(source->GridWindow(), grid.Hwnd());
}

// A plain text store shows the message but leaves the cell valid, while SetCellInt marks it
// invalid. The last Take also covers SetCellInt, which therefore shows no box of its own.
TEST_F(DataTest, AFailedStoreWithoutAnEditorLeavesTheGridFreeAndShowsOnlyAnUnreportedError) {
  source->failure = DataError{{2, 1}, 5, "Refused", false};
  grid.StoreCellText(2, 1, "x");
  EXPECT_EQ(boxes.Take(), Texts{"Refused"});
  EXPECT_FALSE(grid.IsCellInvalid());

  grid.SetCellInt(2, 1, 7);
  EXPECT_TRUE(grid.IsCellInvalid());
  EXPECT_EQ(grid.InvalidCell(), (CellPos{2, 1}));

  // The mark is cleared first, so that the next check speaks for the next store alone.
  grid.SetCellInvalid(false);
  source->failure->reported = true;
  grid.StoreCellText(2, 1, "x");
  EXPECT_FALSE(grid.IsCellInvalid());
  EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(DataTest, ListEntriesComeFromTheCellOnScreen) {
  const auto list = std::make_shared<CQVValidStrings>("Colours");
  list->AddValidString("Red", "1");
  grid.SetCellSetting(1, 1, kValidStringObject, list);
  std::string text;
  std::string value;
  EXPECT_TRUE(grid.GetCellValidString(1, 1, text, value, 0));
  EXPECT_EQ(text + value, "Red1");
  // Entries count from 0, so index 1 lies past the single one; a cell without a list fails at
  // index 0 already.
  EXPECT_FALSE(grid.GetCellValidString(1, 1, text, value, 1));
  EXPECT_FALSE(grid.GetCellValidString(1, 2, text, value, 0));
}

// Rows "a" and "b", and "new" typed into column 1 of the add row, row 3.
class AddRowTest : public DataTest {
 protected:
  // The order matters: the change in row 3 comes last and leaves the record pending for each test.
  // It also appends a fresh blank row 4.
  AddRowTest() {
    grid.SetShowAddRow(true, true, 0);
    grid.StoreCellText(1, 1, "a");
    grid.StoreCellText(2, 1, "b");
    grid.SetCurrentCell(3, 1);
    grid.OnCellTextChanged(3, 1, "new");
  }
};

TEST_F(AddRowTest, TypingFillsInDefaultsAndLeavingTheRowCommitsOnce) {
  EXPECT_EQ(grid.ColumnText(1), "a b new -");
  EXPECT_EQ(grid.ColumnText(2), "- - d2 -");
  // Moving within row 3 commits nothing. Leaving for row 1 runs phases 2, 3 and 4 on row 3, and
  // the further move to row 2 adds no step.
  grid.SetCurrentCell(3, 2);
  EXPECT_EQ(source->steps, "");
  grid.SetCurrentCell(1, 1);
  grid.SetCurrentCell(2, 1);
  EXPECT_EQ(source->steps, "2@3 3@3 4@3 ");
  EXPECT_FALSE(source->GetEditMode().active);
  EXPECT_FALSE(grid.CancelAddRow());
}

TEST_F(AddRowTest, AFailedCommitKeepsTheRecordPendingAndGoesToTheFailingCell) {
  grid.Source().AddSheet("Second");
  source->failure = DataError{{3, 2}, 5, "Required", false};
  source->failingPhase = AddRowPhase::FillRecord;
  grid.SetCurrentCell(1, 1);
  // FillRecord is logged as 3 and refused, so the third step is not reached, and the current cell
  // becomes the failing one instead of the requested (1, 1).
  EXPECT_EQ(source->steps, "2@3 3@3 ");
  EXPECT_EQ(grid.CurrentCell(), (CellPos{3, 2}));

  source->failingPhase = AddRowPhase::StoreRecord;
  // A change of sheet has to commit the pending record first, so the refusal keeps the grid where
  // it is.
  EXPECT_FALSE(grid.ActivateSheet(1));
  EXPECT_EQ(boxes.Take(), (Texts{"Required", "Required"}));
  EXPECT_TRUE(grid.GetAddRowState().IsPending());

  source->failure.reset();
  EXPECT_TRUE(grid.ActivateSheet(1));
  EXPECT_FALSE(grid.GetAddRowState().active);
}

TEST_F(AddRowTest, EscapeDeletesThePendingRowWhereverItHasMoved) {
  grid.InsertRows({}, 1, 2, true, 0);
  grid.DeleteRows(1, 1, true, 0);
  // Two rows inserted above move the record from 3 to 5, and deleting one of them brings it to 4.
  EXPECT_EQ(source->GetEditMode().row, 4);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(grid.ColumnText(1), "- a b -");
  EXPECT_FALSE(grid.GetAddRowState().active);
  EXPECT_EQ(source->steps, "");
}

TEST_F(AddRowTest, TheRecordAndItsCurrentCellGoAlongWhenRowsAreReordered) {
  const auto sort = grid.NewSort(false);
  sort->SetMajorKey(1, false, CompareType{});
  sort->DoSort();
  // Descending order puts "new" first, while the blank add row stays at the bottom.
  EXPECT_EQ(grid.ColumnText(1), "new b a -");
  EXPECT_EQ(grid.CurrentCell(), (CellPos{1, 1}));

  // Row 3, "a", goes before row 1 and pushes the record to 2; the copy of "b" then pushes it to 3.
  grid.MoveRows(3, 3, 1, true, 0);
  EXPECT_EQ(grid.CurrentCell(), (CellPos{2, 1}));
  grid.CopyRows(3, 3, 1, true, 0);
  EXPECT_EQ(grid.ColumnText(1), "b a new b -");
  EXPECT_EQ(grid.GetSelection().Rects(), std::vector{CellRange::Of({3, 1})});

  PressKey(VK_ESCAPE);
  EXPECT_EQ(grid.ColumnText(1), "b a b -");
  EXPECT_EQ(source->steps, "");
}

TEST_F(AddRowTest, ChoicesFromAListStartARecordToo) {
  // Leaving row 3 commits "new", so row 4 is now the add row. The two choices are joined by a tab,
  // and a blank row 5 follows.
  grid.SetCurrentCell(4, 2);
  bool showDisplayStrings = false;
  grid.OnCellSelChange(4, 2, *grid.GetCellObject(4, 2), {{"x", "", 0}, {"y", "", 1}},
                       showDisplayStrings);
  EXPECT_EQ(grid.ColumnText(2), "- - d2 x\ty -");
}

}  // namespace
}  // namespace qv
