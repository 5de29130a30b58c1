// Dragging the selection within a grid and to another, and dropping other programs' text.
#include "grid/drag_drop.h"

#include "framework/text.h"
#include "support/dragging.h"
#include "support/test_grid.h"

namespace qv {
namespace {

constexpr DWORD kNone = DROPEFFECT_NONE;
constexpr DWORD kCopy = DROPEFFECT_COPY;
constexpr DWORD kMove = DROPEFFECT_MOVE;
constexpr int kStandard = 15;

// Picks the selection up without the usual delay.
class DragGrid : public TestGrid {
 public:
  // The member initialiser of dragDrop_ has run before this body, so the drop target can be
  // registered here.
  explicit DragGrid(HWND parent, const TestGridOptions& options = {}) : TestGrid(parent, options) {
    dragDrop_.RegisterDropTarget();
    SetStyle(kStandard);
  }
  // Revoked while the base part of the grid still exists, since that is destroyed after this body.
  ~DragGrid() override { dragDrop_.RevokeDropTarget(); }

  // Ranges, rows and columns share one style, so a test need not care which of them it drags.
  void SetStyle(int style) {
    settings_.rangeDragStyle = style;
    settings_.lineDragStyle = {style, style};
  }
  // Lines of the text are separated by "/" and fields by blanks; "-" is an empty one.
  void Fill(std::string_view text) {
    // The "-" marks go last, after the separators are in place, so an empty field still keeps its
    // tab: "a - c" becomes "a", nothing, "c".
    const std::string block = ReplaceAll(ReplaceAll(text, " ", "\t"), "/", "\r\n");
    SetRangeText(ReplaceAll(block, "-", ""), 1, 1, 100, 100);
  }
  // Writes cells in the notation that Fill reads, so expected results can be compared as one
  // string. The first cell gets no separator before it.
  std::string Show(int rows, int columns) {
    std::string text;
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= columns; ++column) {
        const std::string cell = FetchCellText(row, column);
        text += (column > 1 ? " " : row > 1 ? "/" : "") + (cell.empty() ? "-" : cell);
      }
    }
    return text;
  }
  void Select(CellRange range) { SetSelectionRect(range, range.first, 0, true); }
  // Each run is added at the index just past the existing rectangles, so they must be cleared
  // first. A run spans from the header, index 0, to the last line across, which makes it a
  // selection of whole lines.
  void SelectRuns(Axis axis, const std::vector<LineRun>& runs) {
    ClearSelectionRects();
    for (const LineRun run : runs) {
      const CellRange range{CellPos::On(axis, run.first, 0),
                            CellPos::On(axis, run.last, LineCount(Across(axis)) - 1)};
      SetSelectionRect(range, range.first, GetSelection().Count(), true);
    }
  }
  // An offset from the middle of a cell, which is 60 by 20 pixels.
  Spot At(int row, int column, POINT offset = {-2, -2}) {
    const POINT center = CenterOf(row, column);
    return {Hwnd(), {center.x + offset.x, center.y + offset.y}};
  }

  // The refused row gets an error set on the source and reported as a bound sheet would, and
  // nothing is stored. In the StoreRecord phase the first field is read before the base class
  // handles the commit, giving the order in which records were stored.
  void StoreCellText(int row, int column, const std::string& text) override {
    if (row == refusedRow) {
      // As a bound sheet refuses a text.
      Source().SetLastDataError({.cell = {row, column}, .code = 1, .message = "refused"});
      return TellStoreRefusal({row, column});
    }
    if (column == kCommitColumn && GetAddRowState().phase == AddRowPhase::StoreRecord) {
      storedRecords += FetchCellText(row, 1);
    }
    TestGrid::StoreCellText(row, column, text);
  }
  // A false result vetoes the insertion before the base class is asked.
  bool OnInsertRow(int row, int count, int sheet) override {
    return !refusesStructure && TestGrid::OnInsertRow(row, count, sheet);
  }
  bool OnMoveRow(int first, int last, int before, int sheet) override {
    return !refusesStructure && TestGrid::OnMoveRow(first, last, before, sheet);
  }

  // What a bound sheet may do.
  int refusedRow = kNoIndex;
  bool refusesStructure = false;
  std::string storedRecords;  // by their first fields
  bool dropped = false;

 private:
  // A press starts the drag at once, and its outcome stays in "dropped" for the test. The release
  // is swallowed because the base class was not told of the press either.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONUP) return 0;
    if (message != WM_LBUTTONDOWN) return TestGrid::WindowProc(message, wParam, lParam);
    const CellPos held = HitTest(PointFromLParam(lParam)).cell;
    const CellPos corner = GetSelection().At(0).first;
    // Must be set before the drag starts, and needs a selection to exist. Holding (1, 2) of a
    // block that begins at (1, 1) gives {0, 1}, so a drop on (2, 3) puts the block at (2, 2).
    mouse_.dragOffset = {held.row - corner.row, held.column - corner.column};
    dropped = dragDrop_.StartDrag(PointFromLParam(lParam));
    return 0;
  }

  CQVGridDragDrop dragDrop_{*this};
};

class DragDropTest : public testing::Test {
 protected:
  // Returns the effect reported to the foreign source, which tells it whether it may delete its
  // text.
  DWORD DropText(const std::string& text, const Spot& at, UINT modifiers = 0) {
    return ForeignDrag(at.window, ForeignData(text)).DropAt(at.point, modifiers);
  }
  // Numbers the lines, and reads the numbers back.
  void Number(Axis axis) {
    for (int line = 1; line < grid.LineCount(axis); ++line) {
      const CellPos cell = CellPos::On(axis, line, 1);
      grid.StoreCellText(cell.row, cell.column, std::to_string(line));
    }
  }
  // Rows are read down column 1 and columns along row 1; the header is left out of the count.
  std::string Numbers(Axis axis) {
    const int lines = grid.LineCount(axis) - 1;
    return axis == Axis::Row ? grid.ColumnText(1) : grid.Show(1, lines);
  }

  TestFrame frame;
  DragGrid grid{frame.Hwnd()};
};

// A cell reaches 10 pixels up and down and 30 to each side of its middle, so 5 lies in the lower
// half and 22 near an edge.
constexpr POINT kLowerHalf{-2, 5};
constexpr POINT kLeftEdge{-22, -2};
constexpr POINT kRightEdge{22, -2};

// The block "a b" is held by its second cell. Dropped on (3, 1) it would begin at column 0, so it
// is pushed back to column 1. On (1, 3) it overlaps itself, and just the first cell is cleared.
// With an insertion at the left edge, the source has moved to columns 3 and 4 by the time it is
// cleared, and "c" to column 5. Styles 0 and kDragCopy name no way to place the block, so nothing
// is dragged.
TEST_F(DragDropTest, ARangeIsMovedCopiedOrInsertedByKeysAndStyle) {
  const struct {
    int style;
    UINT keys;
    CellPos to;
    POINT offset;
    const char* result;
    CellRange selected;
  } cases[] = {
      {kStandard, 0, {2, 3}, {}, "- - c -/d a b -/g h i -", {{2, 2}, {2, 3}}},
      {kStandard, 0, {1, 3}, {}, "- a b -/d e f -/g h i -", {{1, 2}, {1, 3}}},
      {kStandard, 0, {3, 1}, {}, "- - c -/d e f -/a b i -", {{3, 1}, {3, 2}}},
      {kStandard, kCtrl, {2, 3}, {}, "a b c -/d a b -/g h i -", {{2, 2}, {2, 3}}},
      {kDragOverlay, kCtrl, {2, 3}, {}, "- - c -/d a b -/g h i -", {{2, 2}, {2, 3}}},
      {kDragOverlay | kDragAlwaysCopy, 0, {2, 3}, {}, "a b c -/d a b -/g h i -", {{2, 2}, {2, 3}}},
      {kStandard, kShift, {2, 1}, kLowerHalf, "- - c -/d e f -/a b - -", {{3, 1}, {3, 2}}},
      {kStandard, kShift, {2, 1}, kLeftEdge, "- - - -/a b d e/- - g h", {{2, 1}, {2, 2}}},
      {kDragInsert | kDragAlwaysInsert,
       0,
       {3, 2},
       kRightEdge,
       "- - - -/d e - -/g h a b",
       {{3, 3}, {3, 4}}},
      {0, 0, {2, 3}, {}, "a b c -/d e f -/g h i -", {{1, 1}, {1, 2}}},
      {kDragCopy, 0, {2, 3}, {}, "a b c -/d e f -/g h i -", {{1, 1}, {1, 2}}},
  };
  for (const auto& [style, keys, to, offset, result, selected] : cases) {
    // Insertions change the number of lines, so each case has its own grid, placed beside the
    // fixture's.
    DragGrid fresh(frame.Hwnd(), {.bounds = {400, 0, 800, 300}});
    fresh.Fill("a b c/d e f/g h i");
    fresh.SetStyle(style);
    fresh.Select({{1, 1}, {1, 2}});
    DragAndDrop(fresh.At(1, 2), fresh.At(to.row, to.column, offset), {.modifiers = keys});
    EXPECT_EQ(fresh.Show(3, 4), result) << style << ", " << keys;
    EXPECT_EQ(fresh.GetSelection().Rects(), std::vector{selected}) << result;
  }
}

// Without Shift the line is written over the target; with it, the half of the target decides the
// side. Row 1 dropped on the upper half of row 3 gives "d e f/a b c/g h i".
TEST_F(DragDropTest, WholeLinesAreOverlaidOrRearranged) {
  const struct {
    Axis axis;
    UINT keys;
    POINT offset;
    const char* result;
  } cases[] = {
      {Axis::Row, 0, {}, "- - -/d e f/a b c"},
      {Axis::Row, kShift, {0, -5}, "d e f/a b c/g h i"},
      {Axis::Row, kShift, {0, 5}, "d e f/g h i/a b c"},
      {Axis::Row, kShift | kCtrl, {0, -5}, "a b c/d e f/a b c"},
      {Axis::Column, kCtrl, {}, "a b a/d e d/g h g"},
      {Axis::Column, kShift, {-5, 0}, "b a c/e d f/h g i"},
      {Axis::Column, kShift, {5, 0}, "b c a/e f d/h i g"},
  };
  for (const auto& [axis, keys, offset, result] : cases) {
    // An inserted copy leaves an extra line behind, so the counts are set back before each case.
    grid.SetNumRows(4, true, kCurrentSheet);
    grid.SetNumColumns(4, true, kCurrentSheet);
    grid.Fill("a b c/d e f/g h i");
    grid.SelectRuns(axis, {{1, 1}});
    const CellPos header = CellPos::On(axis, 1, 0);
    const CellPos to = CellPos::On(axis, 3, 2);
    DragAndDrop(grid.At(header.row, header.column), grid.At(to.row, to.column, offset),
                {.modifiers = keys});
    EXPECT_EQ(grid.Show(3, 3), result);
  }
}

TEST_F(DragDropTest, SeveralRunsOfLinesGatherAtTheDropAndStaySelected) {
  const struct {
    bool move;
    std::vector<LineRun> runs;
    int before;
    const char* order;
    LineRun selected;
  } cases[] = {
      {true, {{4, 4}, {1, 2}}, 6, "3 5 1 2 4 6 7", {3, 5}},
      {true, {{1, 2}, {6, 7}}, 4, "3 1 2 6 7 4 5", {2, 5}},
      {true, {{1, 1}, {3, 5}, {7, 7}}, 4, "2 1 3 4 5 7 6", {2, 6}},
      {true, {{1, 3}, {2, 4}}, 8, "5 6 7 1 2 3 4", {4, 7}},
      {false, {{6, 7}}, 3, "1 2 6 7 3 4 5 6 7", {3, 4}},
      {false, {{1, 1}, {3, 5}, {7, 7}}, 4, "1 2 3 1 3 4 5 7 4 5 6 7", {4, 8}},
  };
  for (const Axis axis : kAxes) {
    for (const auto& [move, runs, before, order, selected] : cases) {
      // Eight lines are the header and seven numbered ones; copies add lines, so this is redone
      // for each case.
      grid.SetLineCount(axis, 8, true, kCurrentSheet);
      Number(axis);
      grid.SelectRuns(axis, runs);
      EXPECT_TRUE(move ? grid.OnDropMove(axis, before, {}) : grid.OnDropCopy(axis, before, {}));
      EXPECT_EQ(Numbers(axis), order);
      EXPECT_EQ(grid.GetSelection().WholeRuns(axis), std::vector{selected}) << order;
      EXPECT_EQ(grid.CurrentCell()[axis], selected.first) << order;
    }
  }
}

TEST_F(DragDropTest, PasteOnDropWritesOverTheMovedLinesOnly) {
  grid.SetSheetValue(&CQVGridSettings::pasteOnDrop, true, false, kCurrentSheet);
  grid.Fill("a b/c d/e f/g h");
  grid.SelectRuns(Axis::Row, {{1, 1}});
  // Row 1 lands between "e f" and "g h", and the text replaces its fields there and nowhere else.
  grid.OnDropMove(Axis::Row, 4, "A\tB");
  EXPECT_EQ(grid.Show(4, 2), "c d/e f/A B/g h");
}

// The heading in row 0 spans columns 1 and 2. Column 1 may change places with 2 but not leave for
// 3. Both together may go to column 4 when the pointer is on row 0, but not when it is on row 1
// beneath the heading. Column 3 has no merged heading and moves freely, except onto the row header
// in column 0.
TEST_F(DragDropTest, AColumnStaysUnderItsMergedHeading) {
  grid.SetFixedRows(2, true, kCurrentSheet);
  grid.GroupCells({{0, 1}, {0, 2}});
  const struct {
    LineRun columns;
    CellPos over;
    DWORD effect;
  } cases[] = {{{1, 1}, {1, 2}, kMove}, {{1, 1}, {1, 3}, kNone}, {{1, 2}, {0, 4}, kMove},
               {{1, 2}, {1, 4}, kNone}, {{3, 3}, {4, 5}, kMove}, {{3, 3}, {4, 0}, kNone}};
  for (const auto& [columns, over, effect] : cases) {
    grid.SelectRuns(Axis::Column, {columns});
    EXPECT_EQ(grid.GetDropEffect(0, grid.CenterOf(over.row, over.column)), effect)
        << testing::PrintToString(over);
  }
}

TEST_F(DragDropTest, ADropThatDoesNotSucceedLosesNothing) {
  MessageBoxLog refusals;
  DragGrid other(frame.Hwnd(), {.bounds = {400, 0, 800, 300}});
  // Runs the same failures within one grid and between two, as clearing the source takes place in
  // a different grid from the store in the second case.
  for (DragGrid* target : {&grid, &other}) {
    // The block is two fields wide, so dropped at (5, 1) its second field meets this protected
    // cell.
    target->SetCellSetting(5, 2, kProtected, true);
    target->refusedRow = 7;
    target->refusesStructure = true;
    const std::pair<Spot, DragOptions> drags[] = {
        {grid.At(1, 1, {1, 1}), {}},  // not far enough to begin
        {target->At(3, 1), {.cancel = true}},
        {target->At(0, 3), {}},
        {target->At(5, 1), {}},
        {target->At(7, 1), {}},
        {target->At(3, 1), {.modifiers = kShift}},
    };
    for (const auto& [to, options] : drags) {
      grid.Fill("a b");
      grid.Select({{1, 1}, {1, 2}});
      DragAndDrop(grid.At(1, 1), to, options);
      const std::string where = testing::PrintToString(to.point);
      EXPECT_FALSE(grid.dropped) << where;
      EXPECT_EQ(grid.Show(7, 2), "a b/- -/- -/- -/- -/- -/- -") << where;
      EXPECT_FALSE(target->IsCellInvalid()) << where;
    }
  }
  grid.SelectRuns(Axis::Row, {{1, 1}});
  // Relies on refusesStructure still being set from the loop above. The refused move must also
  // leave the row selected.
  EXPECT_FALSE(grid.OnDropMove(Axis::Row, 4, {}));
  EXPECT_TRUE(grid.IsRowSelected(1));
}

TEST_F(DragDropTest, AFieldRefusedWhereItsBlockOverlapsItselfKeepsItsCell) {
  MessageBoxLog refusals;
  // b is refused in row 8, and a has landed in b's cell: both stay where they were.
  grid.refusedRow = 8;
  grid.Fill("-/-/-/-/-/a/b");
  grid.Select({{6, 1}, {7, 1}});
  // Moving down by one row, "a" takes row 7 before "b" is refused in row 8. As "b" has to return
  // to row 7, "a" must go back to row 6, and the user is told once.
  DragAndDrop(grid.At(6, 1), grid.At(7, 1));
  EXPECT_FALSE(grid.dropped);
  EXPECT_EQ(grid.ColumnText(1), "- - - - - a b - - - - - - - - - - - -");
  EXPECT_EQ(refusals.Count(), 1U);
}

// The first drag moves "a" and clears it; the second copies "b". During the third the selection
// changes to "c" before the release, so the text arrives but neither "b" nor "c" is cleared: the
// old selection is no longer there, and the new one was not dragged.
TEST_F(DragDropTest, AMoveToAnotherGridClearsOnlyWhatWasPickedUp) {
  DragGrid other(frame.Hwnd(), {.bounds = {400, 0, 800, 300}});
  grid.Fill("a b c");
  grid.Select({{1, 1}, {1, 1}});
  DragAndDrop(grid.At(1, 1), other.At(1, 1));
  grid.Select({{1, 2}, {1, 2}});
  DragAndDrop(grid.At(1, 2), other.At(1, 2), {.modifiers = kCtrl});
  DragAndDrop(grid.At(1, 2), other.At(1, 3), {.beforeRelease = [&] {
                grid.Select({{1, 3}, {1, 3}});
              }});
  EXPECT_EQ(grid.Show(1, 3), "- b c");
  EXPECT_EQ(other.Show(1, 3), "a b b");
}

// A closing line break adds no empty line, so "c" survives it. Text ends at its first null
// character, so "x" arrives without the field after it and "b" stays. Empty text and other formats
// report no effect and change nothing.
TEST_F(DragDropTest, ForeignDataIsTakenOnlyWhenItIsText) {
  const struct {
    ComPtr<IDataObject> data;
    DWORD effect;
    const char* result;
  } cases[] = {
      {ForeignData("x\ty"), kMove, "x y/c d"},
      {ForeignData("x\ty\r\n"), kMove, "x y/c d"},
      {ForeignData({"x\0\ty", 4}), kMove, "x b/c d"},
      {ForeignData("x\r\ny", CF_TEXT, TYMED_ISTREAM), kMove, "x b/y d"},
      {ForeignData(""), kNone, "a b/c d"},
      {ForeignData("", CF_TEXT, TYMED_ISTREAM), kNone, "a b/c d"},
      {ForeignData("x", CF_DIB), kNone, "a b/c d"},
  };
  for (const auto& [data, effect, result] : cases) {
    grid.Fill("a b/c d");
    grid.Select({{2, 2}, {2, 2}});
    EXPECT_EQ(ForeignDrag(grid.Hwnd(), data).DropAt(grid.At(1, 1).point), effect) << result;
    EXPECT_EQ(grid.Show(2, 2), result);
  }
}

TEST_F(DragDropTest, TheSourceKeepsTextThatItMayNotGiveUpOrThatDoesNotFit) {
  EXPECT_EQ(ForeignDrag(grid.Hwnd(), ForeignData("x"), kCopy).DropAt(grid.At(1, 1).point), kCopy);
  grid.SetNumRows(4, true, kCurrentSheet);
  // Row 3 is the last, so "z" has no place. Reporting a copy instead of a move makes the source
  // keep its text.
  EXPECT_EQ(DropText("y\r\nz", grid.At(3, 1)), kCopy);
  EXPECT_EQ(grid.ColumnText(1), "x - y");
  EXPECT_EQ(grid.GetSelection().At(0), CellRange::Of({3, 1}));
}

TEST_F(DragDropTest, ShiftInsertsRowsWhereTheTextGoes) {
  grid.Fill("a/b/c/d");
  // "x" goes below row 3, and then two rows are made above row 1, one for each line of the second
  // text.
  EXPECT_EQ(DropText("x", grid.At(3, 1, kLowerHalf), kShift), kMove);
  EXPECT_EQ(DropText("y\r\nz", grid.At(1, 1), kShift), kMove);
  EXPECT_EQ(grid.Show(7, 1), "y/z/a/b/c/x/d");
}

TEST_F(DragDropTest, EachLineDroppedOnTheAddRowBecomesARecord) {
  grid.SetShowAddRow(true, true, kCurrentSheet);
  // Scrolls down so that the add row, 19, is on screen for the drop.
  grid.SetTopRow(7, true);
  // The pointer is over column 3, yet the fields begin at column 1. Each line fills the add row
  // and commits it, which opens the next one, so the lines land in rows 19 to 21 and the count
  // grows from 20 to 23. The view follows by the same three rows, from 7 to 10.
  EXPECT_EQ(DropText("x\t1\r\ny\t2\r\nz\t3", grid.At(19, 3)), kMove);
  EXPECT_EQ(grid.storedRecords, "xyz");
  EXPECT_EQ(grid.LineCount(Axis::Row), 23);
  EXPECT_EQ(grid.FirstShown(Axis::Row), 10);
  EXPECT_EQ(grid.GetSelection().At(0), (CellRange{{19, 1}, {21, 2}}));
}

TEST_F(DragDropTest, FeedbackMarksTheTargetSurvivesAPaintAndLeavesNoTrace) {
  grid.FillWithAddresses();
  grid.RecalcAndRedraw();
  // Pending paints must be done before the reference picture is taken, or they would count as
  // differences.
  PumpMessages();
  const Picture plain = Picture::OfWindow(grid.Hwnd());
  const struct {
    const char* name;
    Spot over;
    UINT keys;
    // Cell (2, 2) begins at (120, 40), so a block of two by two cells ends at (240, 80) and its
    // frame reaches one pixel further. The insertion marks are four pixels thick, centred on the
    // edge at y 60 or x 180, and stick out by two pixels at both ends.
    RECT marked;
  } cases[] = {{"block", grid.At(2, 2), 0, {119, 39, 241, 81}},
               {"rows", grid.At(2, 2, kLowerHalf), kShift, {118, 58, 242, 62}},
               {"columns", grid.At(2, 2, kRightEdge), kShift, {178, 38, 182, 82}}};
  // One drag serves all cases, so a mark left over from the case before would widen the
  // difference.
  ForeignDrag drag(grid.Hwnd(), ForeignData("a\tb\r\nc\td"));
  for (const auto& [name, over, keys, marked] : cases) {
    drag.MoveTo(over.point, keys);
    const Picture shown = Picture::OfWindow(grid.Hwnd());
    shown.Save(std::string("drop_feedback_") + name);
    EXPECT_EQ(shown.Difference(plain), marked) << name;
    // Forces a paint in the middle of the drag, which must draw the mark again.
    RedrawWindow(grid.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(Picture::OfWindow(grid.Hwnd()), shown) << name;
  }
  drag.Leave();
  EXPECT_EQ(Picture::OfWindow(grid.Hwnd()), plain);
}

}  // namespace
}  // namespace qv
