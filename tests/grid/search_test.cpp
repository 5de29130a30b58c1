/*
 * Exercises sorting, seeking and replacing over a few small sheets, mostly once with texts handled
 * directly and once through the grid. Fill turns a string into column 1, header first, and Column
 * reads it back as such a string, so that a whole sheet can be compared at once. Requests made by
 * SeekFor can be run on their own or handed to a replace, and the grid remembers enough to go on
 * with SeekNext, ReplaceNext and ReSort.
 */
#include "framework/text.h"
#include "support/test_grid.h"

namespace qv {
namespace {

// Three sheets, the first of them shown. The parameter says whether texts go through the grid.
class SearchTest : public GridTest, public testing::WithParamInterface<bool> {
 protected:
  SearchTest() {
    grid.AddSheet("Second");
    grid.AddSheet("Third");
    grid.ActivateSheet(0);
    Fill(0, "head c a b");
    Fill(1, "cat dog");
    Fill(2, "cat x cat y cat");
  }

  // Column 1 from its header on, with as many rows as that takes.
  void Fill(int sheet, std::string_view words) {
    // Row 0 is the header, so the first word is neither sorted, found nor replaced.
    int row = 0;
    for (const std::string_view word : Split(words, " ")) {
      grid.Source().SetCellText(row++, 1, std::string(word), sheet);
    }
    grid.SetNumRows(row, true, sheet);
  }
  std::string Column(int sheet) {
    std::string words = grid.Source().GetCellText(0, 1, sheet);
    for (int row = 1; row < grid.SheetSettings(sheet)->count.rows; ++row) {
      words += " " + grid.Source().GetCellText(row, 1, sheet);
    }
    return words;
  }
  std::shared_ptr<CQVSeekRequest> SeekFor(const std::string& text, bool allSheets = true) {
    auto seek = grid.NewSeek(GetParam());
    seek->options.text = text;
    seek->allSheets = allSheets;
    return seek;
  }
};

TEST_P(SearchTest, SortsByTheFirstDataColumnAndAgainOnRequest) {
  EXPECT_FALSE(grid.ReSort());
  const auto sort = grid.NewSort(GetParam());
  sort->SetMinorKey(0, 1, false);
  sort->SetMinorKey(4, 1, false);
  sort->DoSort();
  EXPECT_EQ(Column(0), "head a b c");
  // Overwrites the a, leaving z, b, c until the sort is repeated.
  grid.StoreCellText(1, 1, "z");
  EXPECT_TRUE(grid.ReSort());
  EXPECT_EQ(Column(0), "head b c z");

  const auto seek = SeekFor("z");
  EXPECT_TRUE(seek->Seek());
  EXPECT_EQ(seek->options.position, (CellPos{3, 1}));
  EXPECT_EQ(grid.NewReplace(seek, {"y", false, GetParam()})->Replace(), 1);
  EXPECT_EQ(Column(0), "head b c y");
}

TEST_P(SearchTest, GoesOnThroughTheSheetsAndShowsTheMatch) {
  EXPECT_FALSE(SeekFor("cat", false)->Seek());
  // The first sheet has no cat and the second only one in its header, so the matches are rows 2
  // and 4 of the third, taken in the order of the direction.
  for (const bool forward : {true, false}) {
    grid.ActivateSheet(0);
    const auto seek = SeekFor("cat");
    seek->options.forward = forward;
    seek->setFocus = true;
    EXPECT_TRUE(seek->Seek());
    EXPECT_EQ(grid.ShownSheet(), 2);
    EXPECT_EQ(grid.CurrentCell(), (CellPos{forward ? 2 : 4, 1}));
    EXPECT_TRUE(grid.SeekNext());
    EXPECT_EQ(grid.CurrentCell(), (CellPos{forward ? 4 : 2, 1}));
    EXPECT_FALSE(grid.SeekNext());
    EXPECT_EQ(grid.ShownSheet(), 2);
  }
}

TEST_P(SearchTest, SearchesOnlyTheSelectionWhenAskedTo) {
  grid.ActivateSheet(2);
  grid.SetSelectionRect({{3, 1}, {4, 1}}, {3, 1}, 0, true);
  const auto seek = SeekFor("cat", false);
  seek->selectionOnly = true;
  EXPECT_TRUE(seek->Seek());
  EXPECT_EQ(seek->options.position, (CellPos{4, 1}));
}

TEST_P(SearchTest, ReplacesOnEverySheetButNeverInHeaders) {
  Fill(0, "head cat");
  // One match on the first sheet and two on the third make 3. The new text contains the old one,
  // so a replaced cell must not be found again.
  EXPECT_EQ(grid.NewReplace(SeekFor("cat"), {"cats", true, GetParam()})->Replace(), 3);
  EXPECT_EQ(Column(0) + "|" + Column(1) + "|" + Column(2), "head cats|cat dog|cat x cats y cats");
  EXPECT_EQ(grid.TakeLog("StoreCellText").empty(), !GetParam());
}

TEST_P(SearchTest, ReplacesOnTheAddressedSheetAndOutlivesALaterSeek) {
  Fill(0, "head cat cat");
  auto seek = SeekFor("cat", false);
  seek->sheet = 2;
  EXPECT_EQ(grid.NewReplace(std::move(seek), {"dog", false, GetParam()})->Replace(), 1);
  SeekFor("x")->Seek();
  // Goes on with the replace on sheet 2, at row 4, although another seek has run since.
  EXPECT_EQ(grid.ReplaceNext(), 1);
  EXPECT_EQ(Column(0) + "|" + Column(2), "head cat cat|cat x dog y dog");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCallBack, SearchTest, testing::Bool());

using SearchWithHost = GridTest;

TEST_F(SearchWithHost, ASheetRemovedDuringAReplaceCostsNoOtherSheetItsText) {
  grid.FillWithAddresses();
  grid.AddSheet("Other");
  grid.SetNumRows(5, false, 1);
  grid.StoreCellText(2, 1, "r");
  grid.ActivateSheet(0);
  // The inserted sheet pushes the one being replaced to index 1, where it is removed; Other then
  // holds index 1, so a replace going on by index would write into it.
  grid.On("StoreCellText", [&] { grid.InsertSheet(0, "New") && grid.RemoveSheet(1); });
  const auto seek = grid.NewSeek(true);
  seek->options.text = "r";
  EXPECT_EQ(grid.NewReplace(seek, {"x", true, true})->Replace(), 1);
  EXPECT_EQ(grid.Source().GetCellText(2, 1, 1), "r");
}

}  // namespace
}  // namespace qv
