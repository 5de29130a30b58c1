/*
 * Checks that settings records stay with their sheets while sheets are activated, added, moved,
 * removed or temporarily swapped in. The grid works on the state of the shown sheet and the
 * records keep that of the others, so many tests compare the string from Sheets, where the number
 * after the colon is the grid's own row count and must equal the record's. The constructor gives
 * the sheets different row counts for this purpose and empties the event log at its end.
 */
#include "model/context_menu.h"
#include "support/test_grid.h"

namespace qv {
namespace {

// Sheets A, B and C of 10, 20 and 30 rows, with A on display.
class SheetsTest : public GridTest {
 protected:
  SheetsTest() {
    grid.SetSheetName(0, "A");
    grid.AddSheet("B");
    grid.AddSheet("C");
    for (int sheet = 0; sheet < 3; ++sheet) grid.SetNumRows(10 * (sheet + 1), false, sheet);
    grid.ActivateSheet(0);
    grid.TakeLog();
  }

  // Each sheet's name and the row count of its record; the shown one with the grid's own count.
  std::string Sheets() const {
    std::string text;
    for (int sheet = 0; sheet < grid.GetSheetCount(); ++sheet) {
      text += (sheet > 0 ? " " : "") + grid.GetSheetName(sheet) +
              std::to_string(grid.GetGridSettings(sheet)->count.rows);
      if (sheet == grid.CurrentSheet()) text += ':' + std::to_string(grid.LineCount(Axis::Row));
    }
    return text;
  }
};

TEST_F(SheetsTest, EachSheetKeepsItsStateButNotItsSelection) {
  grid.SetGridLines(false, false, 2);
  // Sheet 2 is not on display, so these values may go only to its record; A keeps its grid lines,
  // and the width shows after the switch.
  grid.SetColWidth(2, 99, true, SizeUnits::Pixels, 2);
  EXPECT_TRUE(grid.Settings().gridLines);

  ASSERT_TRUE(grid.ActivateSheet(2));
  EXPECT_FALSE(grid.Settings().gridLines);
  EXPECT_EQ(Width(grid.GetCellRect(1, 2)), 99);
  grid.SetTopRow(9, true);
  grid.SetCurrentCell(10, 2);

  grid.ActivateSheet(0);
  EXPECT_EQ(grid.FirstShown(Axis::Row), 1);
  grid.ActivateSheet(2);
  EXPECT_EQ(grid.FirstShown(Axis::Row), 9);
  EXPECT_EQ(grid.CurrentCell(), CellPos{});
}

TEST_F(SheetsTest, ComingBackToASheetShowsTheSamePixels) {
  grid.FillWithAddresses();
  PumpMessages();
  const Picture before = Picture::OfWindow(grid.Hwnd());
  grid.SetSheetFontSize(16, true, 1);
  grid.SetSheetBackColor(RGB(255, 255, 200), true, 1);
  grid.RecalcAndRedraw();
  PumpMessages();
  EXPECT_EQ(Picture::OfWindow(grid.Hwnd()), before) << "another sheet's look stays there";

  grid.ActivateSheet(1);
  grid.FillWithAddresses();
  PumpMessages();
  const Picture other = Picture::OfWindow(grid.Hwnd());
  other.Save("second_sheet");
  EXPECT_GT(other.Count(RGB(255, 255, 200)), 0);
  grid.ActivateSheet(0);
  PumpMessages();
  EXPECT_EQ(Picture::OfWindow(grid.Hwnd()), before);
}

TEST_F(SheetsTest, ASheetWithoutARecordStartsFromTheTemplate) {
  // Adds the sheet to the data alone, so no settings exist for it until it is activated; the 20
  // rows come from the template.
  grid.Source().AddSheet("D");
  ASSERT_TRUE(grid.ActivateSheet(3));
  EXPECT_EQ(Sheets(), "A10 B20 C30 D20:20");
  EXPECT_EQ(grid.GetCellType(0, 3).name, "CQVHeaderCell");
}

TEST_F(SheetsTest, BadIndexesAnInvalidCellAndARefusalChangeNothing) {
  for (const int sheet : {-2, 4, 500}) {
    EXPECT_FALSE(grid.ActivateSheet(sheet));
    EXPECT_FALSE(grid.RemoveSheet(sheet));
    EXPECT_FALSE(grid.InsertSheet(sheet, "X"));
    grid.MoveSheet(sheet, -1);
  }
  grid.SetCellInvalid(true);
  EXPECT_FALSE(grid.ActivateSheet(1));
  EXPECT_FALSE(grid.RemoveSheet(0));
  EXPECT_FALSE(grid.InsertSheet(0, "X"));
  EXPECT_EQ(grid.AddSheet("X"), -1);
  grid.SetCellInvalid(false);
  grid.acceptsSheet = false;
  EXPECT_FALSE(grid.ActivateSheet(1));
  // One entry only: bad indexes and the invalid cell were turned away before the handler was
  // asked.
  EXPECT_EQ(grid.TakeLog(), "AllowActivateSheet(1)");
  EXPECT_EQ(Sheets(), "A10:10 B20 C30");
}

TEST_F(SheetsTest, InsertingMovingAndRemovingNeverMixUpTheRecords) {
  // The target counts positions before the move, so 3 means behind the last of three sheets.
  grid.MoveSheet(0, 3);
  EXPECT_EQ(Sheets(), "B20:20 C30 A10");
  grid.InsertSheet(1, "D");
  grid.SetNumRows(40, true, kCurrentSheet);
  EXPECT_EQ(Sheets(), "B20 D40:40 C30 A10");
  grid.RemoveSheet(3);
  EXPECT_EQ(Sheets(), "B20 D40 C30:30");
  grid.acceptsSheet = false;
  // A host that refuses activation cannot stop a removal, which still has to end with a sheet on
  // display.
  grid.RemoveSheet(0);
  EXPECT_EQ(Sheets(), "D40:40 C30");
  EXPECT_TRUE(grid.IsReady());
  grid.RemoveSheet(kCurrentSheet);
  EXPECT_FALSE(grid.RemoveSheet(0));
  EXPECT_EQ(Sheets(), "C30:30");
}

TEST_F(SheetsTest, TextBeingEditedIsCommittedToItsOwnSheetFirst) {
  struct TypedInCell : CQVGridCellObject {
    void EndEdit() override {
      Grid().StoreCellText(Row(), Column(), "typed");
      Grid().SetActiveEditCell(nullptr);
    }
  };
  const std::function<void()> operations[] = {
      [&] { grid.InsertSheet(0, "New"); }, [&] { grid.AddSheet("New"); },
      [&] { grid.MoveSheet(0, 2); }, [&] { grid.RemoveSheet(1); }};
  static constexpr CellClass kTypedIn{
      "TypedInCell", []() -> CGCOCache::Cell { return std::make_shared<TypedInCell>(); }};
  RegisterCellClass(kTypedIn);
  int row = 0;
  for (const auto& operation : operations) {
    grid.ActivateSheet(0);
    grid.SetRowCellType(++row, 4, kTypedIn.name, 0);
    grid.SetCurrentCell(row, 1);
    grid.SetActiveEditCell(grid.GetCellObject(row, 1).get());
    // Holds on to the sheet itself, since its index changes: inserting at 0 moves it to 1, and the
    // text has to be looked up where the sheet is afterwards.
    const auto edited = grid.Source().GetSheet(0);
    operation();
    EXPECT_EQ(grid.Source().GetCellText(row, 1, grid.Source().IndexOf(*edited)), "typed") << row;
  }
}

TEST_F(SheetsTest, AHandlerMayRemoveTheSheetThatIsBeingActivated) {
  grid.On("AllowActivateSheet", [&] {
    // Takes itself off first, because the removal may activate a sheet and ask again.
    grid.On("AllowActivateSheet", nullptr);
    grid.RemoveSheet(2);
  });
  // Sheet 2 no longer exists when the handler returns, so the activation fails; the removal has
  // already put B on display.
  EXPECT_FALSE(grid.ActivateSheet(2));
  EXPECT_EQ(Sheets(), "A10 B20:20");
}

TEST_F(SheetsTest, AnIndexOverrideRedirectsValuesAndLeavesTheViewAlone) {
  {
    // For its lifetime, values and kCurrentSheet go to B while the view stays with A and its 10
    // rows; activating C moves the view but not the redirection.
    const CurrentSheetOverride onB(grid, 1);
    grid.StoreCellText(1, 1, "b");
    grid.SetNumRows(25, true, kCurrentSheet);
    EXPECT_EQ(grid.LineCount(Axis::Row), 10);
    grid.ActivateSheet(2);
    EXPECT_EQ(grid.FetchCellText(1, 1), "b");
  }
  EXPECT_EQ(Sheets(), "A10 B25 C30:30");
  EXPECT_EQ(grid.FetchCellText(1, 1), "");
}

TEST_F(SheetsTest, AMirrorOverrideLendsAnotherSheetsStateAndGivesTheOwnOneBack) {
  grid.SetLineHidden(Axis::Row, 4, true, 2);
  grid.SetCurrentCell(3, 2);
  {
    const SheetMirrorOverride onC(grid, 2);
    EXPECT_EQ(grid.LineCount(Axis::Row), 30);
    EXPECT_EQ(grid.Lines(Axis::Row).NextVisible(4, 1), 5);
    grid.SetNumRows(35, true, kCurrentSheet);
    // A's own state is set aside at this point, yet the new count has to reach it, as A15:15 shows
    // after the scope ends.
    grid.SetNumRows(15, true, 0);
  }
  EXPECT_EQ(Sheets(), "A15:15 B20 C35");
  EXPECT_FALSE(grid.IsRowHidden(4));
  EXPECT_EQ(grid.CurrentCell(), (CellPos{3, 2}));
  EXPECT_TRUE(grid.IsReady());
  {
    const SheetMirrorOverride onC(grid, 2);
    // Removes the sheet whose state was to be given back, so B takes its place on display.
    grid.RemoveSheet(0);
  }
  EXPECT_EQ(Sheets(), "B20:20 C35");
}

TEST_F(SheetsTest, SelectionModeTouchesOnlyTheAddressedSheet) {
  grid.SetRowSelect(false, false, 2);
  grid.SetSelectionMode(kSelectListBox, false, 2);
  EXPECT_EQ(grid.Settings().selectionMode, kSelectNormal | kSelectMultiple);
  EXPECT_TRUE(grid.Settings().selectable.columns);
  // List box mode makes rows selectable again despite the earlier SetRowSelect(false) and switches
  // columns off.
  EXPECT_EQ(grid.GetGridSettings(2)->selectable, (PerAxis<bool>{true, false}));
}

TEST_F(SheetsTest, FixedRowsLeaveRoomForTheLockedOnes) {
  grid.LockRow(1, 2, true, 0);
  grid.SetFixedRows(2, true, 0);
  // Two fixed and two locked rows put the first scrollable one at 4, and the loop checks that
  // indexes run on without a gap across these parts.
  EXPECT_EQ(grid.GetGridSettings(0)->firstScrollable.rows, 4);
  for (int index = 0; index < 6; ++index) EXPECT_EQ(grid.GetRowNdx(index), index);
}

TEST_F(SheetsTest, FontSettersChangeOneAttributeEach) {
  grid.SetSheetFontName(std::string(40, 'x'), false, 1);
  grid.SetSheetFontSize(10, false, 1);
  grid.SetSheetFontBold(true, false, 1);
  const CQVGridSettings& record = *grid.GetGridSettings(1);
  // lfFaceName has room for 32 characters with the terminating zero, so 31 remain.
  EXPECT_EQ(record.font.lfFaceName, std::string(31, 'x'));
  // At 96 dpi, 10 points are 10 * 96 / 72 = 13.3 pixels, stored as -13.
  EXPECT_EQ(record.font.lfHeight, -13);
  EXPECT_EQ(record.font.lfWeight, FW_BOLD);
  EXPECT_EQ(record.fontSize, 10);
}

TEST_F(SheetsTest, MenusAreFoundByName) {
  const auto standard = std::make_shared<CQVContextMenu>("Default");
  const auto special = std::make_shared<CQVContextMenu>("Special");
  grid.RegisterContextMenu(standard);
  grid.SetContextMenu(special, false, 1);
  EXPECT_EQ(grid.GetContextMenu(0), standard);
  EXPECT_EQ(grid.GetContextMenu(1), special);
  EXPECT_EQ(grid.GetContextMenu(grid.AddSheet("D")), special);

  EXPECT_EQ(grid.GetCellContextMenu(1, 1, "Unknown"), nullptr);
  // An unknown name gave no menu before; with the fallback set it gives that one, while a known
  // name is still found first.
  grid.SetSheetValue(&CQVGridSettings::fallbackContextMenu, "Default", false, kCurrentSheet);
  EXPECT_EQ(grid.GetCellContextMenu(1, 1, "Unknown"), standard);
  EXPECT_EQ(grid.GetCellContextMenu(1, 1, "Special"), special);
}

}  // namespace
}  // namespace qv
