/*
 * Checks how long the grid keeps its cell objects and how it sizes lines to fit their content.
 * ProbeCell stands in for a cell with an editor and records whether an edit was committed or
 * dropped, so the cache tests can tell the two apart after a resize, a scroll or a rebuild. The
 * sizing tests store text, switch on an automatic size and read the line back once the grid has
 * settled. The last test measures the rectangle of a drop-down grid.
 */
#include "grid/cell_type_registry.h"
#include "grid/search.h"
#include "support/test_grid.h"

namespace qv {
namespace {

// Edits without a window, and notes how the edit ended.
class ProbeCell : public CQVGridCellObject {
 public:
  static constexpr std::string_view kClassName = "CacheProbeCell";

  void BeginEdit() override {
    editing = true;
    Grid().SetActiveEditCell(this);
  }
  bool IsEditing() const override { return editing; }
  void EndEdit() override {
    // A refusal marks the cell invalid and leaves editing on, so the grid can see that the edit is
    // still open.
    if (refuses) return Grid().SetCellInvalid(true);
    // The exchange closes the edit and yields its old state, so ending an edit that was never
    // begun doesn't count as a commit.
    committed = committed || std::exchange(editing, false);
  }
  // Closes the editor without setting committed, which is how a dropped edit shows.
  void DestroyEditor() override { editing = false; }

  bool editing = false;
  bool committed = false;
  bool refuses = false;
};

class CellCacheTest : public GridTest {
 protected:
  CellCacheTest() {
    RegisterCellClass(CellClassOf<ProbeCell>());
    grid.SetGridDefaultCellType(CellClassOf<ProbeCell>(), false);
    // The cache must be rebuilt with the new default class, or the cast in Edit would give null.
    grid.RecalcAndRedraw();
  }

  std::shared_ptr<ProbeCell> Edit(int row, int column) {
    grid.SetCurrentCell(row, column);
    auto cell = std::dynamic_pointer_cast<ProbeCell>(grid.GetCellObject(row, column));
    cell->BeginEdit();
    return cell;
  }
};

TEST_F(CellCacheTest, ACellThatLeavesTheCacheLosesItsEditorAndIsForgotten) {
  const std::function<void()> removals[] = {[&] { grid.CellCache().ReplaceCell(2, 2); },
                                            [&] { grid.RecalcAndRedraw(); },
                                            [&] { grid.CellCache().Clear(); }};
  // Every round opens a fresh edit, since the previous removal disposed of the cell. The grid must
  // let go of its active, edited and tracked cell alike, and asking for the position again must
  // give a new object.
  for (const auto& remove : removals) {
    const auto cell = Edit(2, 2);
    grid.SetTrackingCell(cell);
    remove();
    EXPECT_TRUE(cell->IsDisposed());
    EXPECT_FALSE(cell->editing);
    EXPECT_FALSE(grid.GetActiveCell() || grid.GetActiveEditCell() || grid.GetTrackingCell());
    EXPECT_FALSE(grid.GetCellObject(2, 2)->IsDisposed());
  }
}

TEST_F(CellCacheTest, AResizeKeepsTheEditOrCommitsIt) {
  PlaceWindow(grid.Hwnd(), {0, 0, 180, 80});
  const auto cell = Edit(2, 2);
  PlaceWindow(grid.Hwnd(), {0, 0, 500, 400});
  EXPECT_EQ(grid.GetCellObject(2, 2), cell);
  EXPECT_TRUE(cell->editing);
  // One object for each of the 8 columns in each visible row, with none left over from the smaller
  // size.
  EXPECT_EQ(grid.CellCache().Cells().size(), 8U * grid.VisibleCount(Axis::Row));
  EXPECT_EQ(grid.GetCellObject(6, 6)->Position(), (CellPos{6, 6}));
  // Column 2 no longer fits in this width; its edit is committed, not dropped.
  PlaceWindow(grid.Hwnd(), {0, 0, 100, 400});
  EXPECT_TRUE(cell->committed);
}

TEST_F(CellCacheTest, ScrollingCommitsTheEditAndStopsWhenThatFails) {
  const auto cell = Edit(2, 2);
  cell->refuses = true;
  grid.OnVScroll(SB_LINEDOWN);
  EXPECT_EQ(grid.FirstShown(Axis::Row), 1);
  cell->refuses = false;
  // Clears the invalid state that the refused EndEdit set, so that the second scroll can go
  // through.
  grid.SetCellInvalid(false);
  grid.OnVScroll(SB_LINEDOWN);
  EXPECT_TRUE(cell->committed);
  EXPECT_EQ(grid.FirstShown(Axis::Row), 2);
}

TEST_F(CellCacheTest, ALayoutAloneKeepsAPendingRebuildPending) {
  const auto cell = grid.GetCellObject(2, 2);
  grid.UpdateCellCache();
  grid.MarkCacheForRebuild();
  // Updating the layout alone must not use up the rebuild mark; the full update after it still has
  // to replace the cell.
  grid.UpdateCellCache(CacheUpdate::LayoutOnly);
  EXPECT_FALSE(cell->IsDisposed());
  grid.UpdateCellCache();
  EXPECT_TRUE(cell->IsDisposed());
}

TEST_F(CellCacheTest, DockedCellsBelongToTheirRow) {
  grid.UpdateSheet(0, [](CQVGridSettings& settings) { settings.docked.columns = 1; });
  grid.SetNumRows(70'000, true, 0);
  // Row 65536 is the first that doesn't fit in 16 bits. Cut to 16 bits it would become 0 and be
  // taken for the header row.
  grid.SetTopRow(65'536, false);
  const auto docked = grid.GetCellObject(65'536, kDockedIndex);
  EXPECT_EQ(docked->Row(), 65'536);
  EXPECT_EQ(grid.GetCellObject(0, kDockedIndex)->Row(), 0);
  grid.OnVScroll(SB_LINEDOWN);
  EXPECT_TRUE(docked->IsDisposed());
}

class AutoSizeTest : public GridTest {
 protected:
  // Redraws and handles the queued messages first, so the size read is the settled one.
  int Pixels(Axis axis, int line) {
    grid.RecalcAndRedraw();
    PumpMessages();
    return grid.Lines(axis).Pixels(line);
  }
};

TEST_F(AutoSizeTest, TheRowThatShowsTheTextGrowsOnASortedSheet) {
  grid.SetNumRows(4, false, 0);
  grid.StoreCellText(1, 1, "c");
  grid.StoreCellText(2, 1, "b");
  grid.StoreCellText(3, 1, "a");
  // The large font is set on "a" while it is still in row 3. Sorting shows it in row 1, so row 1
  // has to grow and row 3 keep its 20 pixels.
  grid.SetCellSetting(3, 1, kFontSize, 30);
  grid.NewSort(false)->DoSort();
  ASSERT_EQ(grid.ColumnText(1), "a b c");
  grid.SetAutoSizeRowHeight(true);
  const int grown = Pixels(Axis::Row, 1);
  EXPECT_GT(grown, 40);
  EXPECT_EQ(Pixels(Axis::Row, 3), 20);
  EXPECT_EQ(grid.GetCellRect(2, 1).top, 20 + grown);
}

TEST_F(AutoSizeTest, TheNextColumnPaysButNotMoreThanItHas) {
  grid.StoreCellText(1, 1, std::string(40, 'W'));
  grid.SetCellSetting(1, 1, kAutoSizeColumnWidth, true);
  grid.RecalcAndRedraw();
  grid.SetAutoSizeColumns(true, false, 0);
  EXPECT_TRUE(grid.AutoSizeCells({grid.GetGridDC()}));
  EXPECT_GT(grid.Lines(Axis::Column).Pixels(1), 200);
  // Column 2 gives up its whole width and stops at 0, although the text needs far more. The second
  // AutoSizeCells then finds nothing left to change and returns false.
  EXPECT_EQ(grid.Settings().sizesPixels.columns.Lookup(2), 0);
  EXPECT_FALSE(grid.AutoSizeCells({grid.GetGridDC()}));
}

TEST_F(AutoSizeTest, AMergedBlockGrowsOnlyByWhatItLacks) {
  grid.StoreCellText(1, 1, "wider than a cell");
  grid.GroupCells({{1, 1}, {1, 3}});
  grid.SetAutoSizeColumnWidth(true);
  // The merged block has three columns of 60 pixels, and 180 are enough for this text, so no
  // column grows.
  EXPECT_EQ(Pixels(Axis::Column, 1), 60);
  EXPECT_EQ(Pixels(Axis::Column, 2), 60);
}

TEST_F(AutoSizeTest, AMergedBlockWiderThanAnyCoordinateIsMeasuredAtTheLargestOne) {
  grid.SetNumColumns(100'000, false, 0);
  grid.SetDefaultColumnWidth(30'000, false, SizeUnits::Pixels, 0);
  grid.StoreCellText(1, 1, "text");
  // 99,999 columns of 30,000 pixels come to 2,999,970,000, more than an int can hold.
  grid.GroupCells({{1, 1}, {1, 99'999}});
  grid.SetAutoSizeColumnWidth(true);
  grid.SetAutoSizeRowHeight(true);
  EXPECT_EQ(Pixels(Axis::Column, 1), 30'000);
  EXPECT_EQ(Pixels(Axis::Row, 1), 20);
  EXPECT_EQ(CQVGrid::GetCellFrameRect({0, 0, INT_MAX, INT_MAX}), (RECT{0, 0, INT_MAX, INT_MAX}));
}

TEST_F(AutoSizeTest, SizingTheControlMeasuresCellsOffScreen) {
  grid.StoreCellText(19, 1, std::string(20, 'W'));
  grid.SetAutoSizeColumnWidth(true);
  // Row 19 is off screen, so its long text doesn't count until the control's own height is sized
  // automatically.
  EXPECT_EQ(Pixels(Axis::Column, 1), 60);
  grid.SetAutoSizeControlHeight(true);
  EXPECT_GT(Pixels(Axis::Column, 1), 150);
  EXPECT_TRUE(grid.Template().autoSizeControl.rows);
}

TEST_F(GridTest, ADropDownIsAsWideAsTheColumnsThatStartOnScreen) {
  TestGrid popup(frame.Hwnd(), {.count = {5, 3}});
  RECT rect{10, 20, 0, 0};
  EXPECT_EQ(grid.GetDropDownRect(popup, rect), 4);
  // Three columns of 60 pixels from a left edge of 10 end at 190.
  EXPECT_EQ(rect, (RECT{10, 20, 190, 20}));
  popup.SetNumColumns(1'000'000'000, false, 0);
  grid.GetDropDownRect(popup, rect);
  // A billion columns would overflow an int. Counting stops at the screen's edge, and the last
  // column that starts on screen may reach less than 60 pixels past it.
  EXPECT_LT(rect.right, GetSystemMetrics(SM_CXSCREEN) + 60);
}

}  // namespace
}  // namespace qv
