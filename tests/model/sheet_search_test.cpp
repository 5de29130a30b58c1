/*
 * Tests sorting, searching and replacing in a sheet. A sort changes the displayed order and not
 * the stored one, so sorting by kNoIndex brings the first order back. Seek() reads and updates the
 * position in its options, and with next set it goes on from there, which lets AllMatches()
 * collect hits in a loop. Replace() takes the same options.
 */
#include "model/sheet_fixture.h"

namespace qv {
namespace {

using SheetSort = test::SheetFixture;

TEST_F(SheetSort, OrdersTextsAndNumbersStably) {
  constexpr auto kText = CompareType::Text;
  constexpr auto kNumber = CompareType::Numeric;
  // Case is ignored and equal keys keep their order, so b precedes B in both directions. As
  // numbers, x and -0 both count as 0. With compareEmpty off, blanks go last even in descending
  // order. Two of the item- texts differ only in their fourteenth character, so comparing a short
  // prefix is not enough.
  const struct {
    std::string_view texts;
    bool ascending;
    CompareType type;
    bool compareEmpty;
    std::string_view sorted;
  } cases[] = {
      {"b a B A", true, kText, true, "a A b B"},
      {"b a B A", false, kText, true, "b B a A"},
      {"\xE9z \xC9y \xE9x", true, kText, true, "\xE9x \xC9y \xE9z"},
      {"10 9 100", true, kText, true, "10 100 9"},
      {"10 9 -2.5 x -30 100 -0", true, kNumber, true, "-30 -2.5 x -0 9 10 100"},
      {"item-00000000b item- item-00000000a", true, kText, true,
       "item- item-00000000a item-00000000b"},
      {"b _ _ a", true, kText, true, "_ _ a b"},
      {"_ b _ a", true, kText, false, "a b"},
      {"_ 0 _ 1", false, kNumber, false, "1 0"},
  };
  for (const auto& [texts, ascending, type, compareEmpty, sorted] : cases) {
    Reset();
    FillColumn(texts);
    Sheet().Sort({.keys = {{{1, ascending, type}}}, .compareEmptyText = compareEmpty}, nullptr);
    EXPECT_EQ(ColumnText(), sorted);
    SortBy(kNoIndex);
    EXPECT_EQ(ColumnText(), texts);
  }
}

TEST_F(SheetSort, LaterKeysBreakTiesExceptInColumnZero) {
  FillColumn("4 3 2 1", 0);
  FillColumn("x _ x x", 1);
  FillColumn("b a c c", 2);
  // The blank in column 1 puts 3 last. The key on column 0 is ignored, or 1 would come first.
  // Column 2, descending, then places the two c rows before b, in stored order: 2 1 4.
  Sheet().Sort({.keys = {{{1}, {0}, {2, false}}}, .compareEmptyText = false}, nullptr);
  EXPECT_EQ(ColumnText(0), "2 1 4 3");
}

TEST_F(SheetSort, ReachesTheLastDataRowAndNoFurther) {
  for (const bool addRow : {false, true}) {
    Reset();
    // The count includes the header, so the data ends at row 3. The add row holds 0, which would
    // move to the front if it were sorted.
    Record().count.rows = addRow ? 5 : 4;
    Record().showAddRow = addRow;
    FillColumn(addRow ? "c a b 0" : "c a b");
    SortBy(1);
    EXPECT_EQ(ColumnText(), addRow ? "a b c 0" : "a b c");
    EXPECT_EQ(Sheet().GetPhysicalRow(3), 1);
    EXPECT_EQ(Sheet().GetPhysicalRow(4), -1);
  }
}

TEST_F(SheetSort, AGroupWithinOneRowTravelsWithItAndIsSavedWhereItIsStored) {
  FillColumn("c a b");
  Group({{1, 2}, {1, 3}});
  SortBy(1);
  EXPECT_EQ(GroupAt(3, 2), (CellRange{{3, 2}, {3, 3}}));
  // The group is displayed in row 3 but written with its stored row, 1.
  EXPECT_EQ(ReadDataModel(WriteDataModel(source_))->GetCellSettings(1, 3, 0)->Group(),
            (CellRange{{1, 2}, {1, 3}}));
}

class SheetSeek : public test::SheetFixture {
 protected:
  SheetSeek() {
    Sheet().SetCellText(0, 1, "cat");
    FillColumn("cat Mango zebra", 1);
    FillColumn("apple _ CAT", 2);
    FillColumn("bobcat cat _", 3);
  }

  std::string AllMatches(SeekOptions seek) {
    std::string found;
    for (bool next = false; Sheet().Seek(seek, next, nullptr); next = true) {
      found += Printf("%d,%d ", seek.position.row, seek.position.column);
    }
    return found;
  }
};

TEST_F(SheetSeek, FindsEveryMatchInReadingOrder) {
  using enum SeekCondition;
  const auto within = [](CellRange area) { return std::optional(std::vector{area}); };
  // A new search ignores the position it is given, as the first case shows with 3,3. The header
  // cat at 0,1 is not reported, even where an area covers row 0. Blanks compare as less than
  // apple.
  const std::pair<SeekOptions, std::string_view> cases[] = {
      {{.text = "cat", .position = {3, 3}}, "1,1 1,3 2,3 3,2 "},
      {{.text = "cat", .forward = false}, "3,2 2,3 1,3 1,1 "},
      {{.text = "CAT", .matchCase = true}, "3,2 "},
      {{.text = "cat", .matchWholeCell = true}, "1,1 2,3 3,2 "},
      {{.text = "mango", .matchWholeCell = true, .condition = GreaterOrEqual}, "2,1 3,1 "},
      {{.text = "mango", .matchWholeCell = true, .condition = Greater}, "3,1 "},
      {{.text = "apple", .matchWholeCell = true, .condition = LessOrEqual}, "1,2 2,2 3,3 "},
      {{.text = "apple", .matchWholeCell = true, .condition = Less}, "2,2 3,3 "},
      {{.text = "cat", .areas = within({{0, 3}, {kDockedIndex, 3}})}, "1,3 2,3 "},
      {{.text = "cat", .areas = within({{2, 0}, {2, kDockedIndex}})}, "2,3 "},
      {{.text = "dog"}, ""},
  };
  for (const auto& [seek, found] : cases) EXPECT_EQ(AllMatches(seek), found) << seek.text;

  SortBy(1, false);
  EXPECT_EQ(AllMatches({.text = "cat"}), "1,2 2,3 3,1 3,3 ");
  // The displayed rows are now zebra, Mango and cat. A count of 3 covers the header and the first
  // two, so row 3 drops out of the search.
  Record().count.rows = 3;
  EXPECT_EQ(AllMatches({.text = "cat", .forward = false}), "2,3 1,2 ");
}

TEST_F(SheetSeek, AFailedSearchStopsOutsideTheDataAndTheNextOneSkipsTheHeaders) {
  SeekOptions seek{.text = "dog"};
  EXPECT_FALSE(Sheet().Seek(seek, false, nullptr));
  EXPECT_EQ(seek.position, (CellPos{0, 0}));
  seek.text = "cat";
  EXPECT_TRUE(Sheet().Seek(seek, true, nullptr));
  EXPECT_EQ(seek.position, (CellPos{1, 1}));

  seek = {.text = "dog", .forward = false};
  EXPECT_FALSE(Sheet().Seek(seek, false, nullptr));
  EXPECT_EQ(seek.position, (CellPos{Sheet().GetMaxRow() + 1, Sheet().GetMaxColumn() + 1}));
}

TEST_F(SheetSeek, ReplacingAllEndsAlsoWhenTheNewTextMatches) {
  SeekOptions seek{.text = "cat"};
  EXPECT_EQ(Sheet().Replace(seek, {"cats"}, false, nullptr), 1);
  // The whole text of a cell is replaced, which turns bobcat into cats. Cell 1,1 already reads
  // cats and matches again, giving 4, but no cell is replaced twice in one run.
  EXPECT_EQ(Sheet().Replace(seek, {"cats", true}, false, nullptr), 4);
  EXPECT_EQ(ColumnText(3), "cats cats");

  seek = {.matchWholeCell = true};
  // An empty text with matchWholeCell finds the two blank cells. Replacing them with nothing
  // leaves them matching, yet the run ends with a count of 2.
  EXPECT_EQ(Sheet().Replace(seek, {"", true}, false, nullptr), 2);
  EXPECT_EQ(Sheet().Replace(seek, {"-", true}, false, nullptr), 2);
  EXPECT_EQ(ColumnText(2), "apple - cats");
}

}  // namespace
}  // namespace qv
