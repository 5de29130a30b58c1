/*
 * Runs inserts, deletes, moves, copies and sorts on a sheet and checks where texts, formats, sizes
 * and groups end up. A line is a row or a column, and many checks run once for either axis. The
 * first tests use fixed cases, with a Reset before each case of a loop. The random test makes the
 * same change to the real sheet and to a model of plain vectors, then compares the two after each
 * step. Sorting adds a second row numbering there: texts and settings go by the shown row, sizes
 * and hidden flags by the stored one.
 */
#include <algorithm>
#include <random>
#include <vector>

#include "model/sheet_fixture.h"

namespace qv {
namespace {

using SheetStructure = test::SheetFixture;

TEST_F(SheetStructure, MovesAndCopiesBlocks) {
  const struct {
    bool copy;
    int first, last, before;
    std::string_view result;
  } cases[] = {{false, 1, 2, 5, "c d a b e"},      {false, 3, 4, 1, "c d a b e"},
               {false, 3, 5, 4, "a b c d e"},      {false, 1, 3, 2, "a b c d e"},
               {false, 1, 2, 3, "a b c d e"},      {true, 2, 2, 2, "a b b c d e"},
               {true, 1, 3, 2, "a a b c b c d e"}, {true, 4, 5, 1, "d e a b c d e"}};
  for (const Axis axis : kAxes) {
    for (const auto& [copy, first, last, before, result] : cases) {
      Reset();
      Fill(axis, "a b c d e");
      std::invoke(copy ? &CSheet::CopyLines : &CSheet::MoveLines, Sheet(), axis, first, last,
                  before);
      EXPECT_EQ(Read(axis), result) << first << ", " << last << ", " << before;
      // The counts stay even when a copy pushes letters past the sixth column; those letters are
      // still read back.
      EXPECT_EQ(Record().count, (PerAxis{10, 6}));
    }
  }
}

TEST_F(SheetStructure, DeletesOnlyRowsThatExistAndMayGo) {
  // The ten rows are 0 to 9. Deleting 5 from row 8 takes just rows 8 and 9. A start of 10 or -1 is
  // refused outright, not cut to fit, and so is a delete of two rows while locked.rows is 8.
  const struct {
    int first, count, locked;
    std::string_view left;
    int rows;
  } cases[] = {{2, 1, 0, "a c", 9},     {6, 3, 0, "a b c", 7},  {8, 5, 0, "a b c", 8},
               {10, 1, 0, "a b c", 10}, {2, 2, 8, "a b c", 10}, {-1, 3, 0, "a b c", 10}};
  for (const auto& [first, count, locked, left, rows] : cases) {
    Reset();
    FillColumn("a b c");
    Record().locked.rows = locked;
    EXPECT_EQ(Sheet().DeleteRows(first, count), rows < 10);
    EXPECT_EQ(Record().count.rows, rows) << first << ", " << count;
    // Shifts what is left by one, so "a c" has to read "_ a c", with nothing of the deleted rows
    // coming back.
    Sheet().InsertLines(Axis::Row, 1, 1);
    EXPECT_EQ(ColumnText(), "_ " + std::string(left)) << first << ", " << count;
  }
}

// The docked column's texts go from "a b" to "a _ b" by the insert, to "b a _" by the move and to
// "b a" by the delete. The docked row keeps its size of 30 throughout and loses only its x, with
// column 1.
TEST_F(SheetStructure, DockedLinesStayWhileTheirCellsTravelAcrossThem) {
  Record().docked = {1, 1};
  FillColumn("a b", kDockedIndex);
  Fill(Axis::Column, "x y", kDockedIndex);
  Record().sizesPixels.rows.Set(kDockedIndex, 30);
  Sheet().InsertLines(Axis::Row, 2, 1);
  Sheet().MoveLines(Axis::Row, 3, 3, 1);
  Sheet().DeleteRows(3, 1);
  Sheet().DeleteColumns(1, 1);
  EXPECT_EQ(ColumnText(kDockedIndex), "b a");
  EXPECT_EQ(Read(Axis::Column, kDockedIndex), "y");
  EXPECT_EQ(Record().sizesPixels.rows.Lookup(kDockedIndex), 30);
}

TEST_F(SheetStructure, ACopyTakesTextAndFormatButNoTagOrBookmark) {
  Sheet().SetCellInt(1, 1, 42);
  Format(1, 1).Set(kFontBold, true);
  Sheet().SetCellDataString(1, 1, "tag");
  Sheet().SetCellObject(1, kDockedIndex, std::make_shared<CQVParamInfo>());
  Sheet().CopyLines(Axis::Row, 1, 1, 2);
  EXPECT_EQ(ColumnText(), "42 42");
  EXPECT_TRUE(Sheet().GetCellSettings(2, 1)->Get(kFontBold));
  // The copy needs settings of its own, or formatting one row later would change the other.
  EXPECT_NE(Sheet().GetCellSettings(2, 1), Sheet().GetCellSettings(1, 1));
  EXPECT_EQ(Sheet().GetCellDataString(2, 1), "");
  EXPECT_EQ(Sheet().GetCellObject(2, kDockedIndex), nullptr);
}

TEST_F(SheetStructure, GroupsFollowTheirLinesAndAreCutWhereLinesComeBetween) {
  using Change = std::function<void(Axis)>;
  const auto remove = [&](Axis axis, int line) {
    axis == Axis::Row ? Sheet().DeleteRows(line, 1) : Sheet().DeleteColumns(line, 1);
  };
  // The group starts on lines 2 to 4. The result names each group's lines.
  const std::pair<Change, std::string_view> cases[] = {
      {[&](Axis axis) { Sheet().InsertLines(axis, 2, 2); }, "4-6 "},
      {[&](Axis axis) { Sheet().InsertLines(axis, 3, 1); }, "2-2 4-5 "},
      {[&](Axis axis) { remove(axis, 1); }, "1-3 "},
      {[&](Axis axis) { remove(axis, 2); }, "2-3 "},
      {[&](Axis axis) { Sheet().MoveLines(axis, 2, 4, 6); }, "3-5 "},
      {[&](Axis axis) { Sheet().MoveLines(axis, 4, 4, 1); }, "1-1 3-4 "},
      {[&](Axis axis) { Sheet().CopyLines(axis, 2, 4, 5); }, "2-4 5-7 "},
      {[&](Axis axis) { Sheet().CopyLines(axis, 2, 2, 2); }, "2-2 3-5 "}};
  for (const Axis axis : kAxes) {
    for (const auto& [change, expected] : cases) {
      Reset();
      Group({CellPos::On(axis, 2, 1), CellPos::On(axis, 4, 2)});
      change(axis);
      std::string groups;
      for (const CellRange& group : Sheet().GetGroups(kEveryCell)) {
        groups += Printf("%d-%d ", group.first[axis], group.last[axis]);
        EXPECT_EQ(group.Count(Across(axis)), 2);
        // Looking up a group by its last cell has to give the same range as the walk over the
        // groups.
        EXPECT_EQ(GroupAt(group.last.row, group.last.column), group);
      }
      EXPECT_EQ(groups, expected);
    }
  }
}

TEST_F(SheetStructure, ACellOutsideItsOwnGroupIsUngrouped) {
  Group({{1, 1}, {1, 2}});
  // Cell 5,5 names a range that does not contain it. After the refresh it counts as ungrouped, and
  // the real group of that range is unharmed.
  Format(5, 5).SetGroup({{1, 1}, {1, 2}});
  Sheet().Refresh();
  EXPECT_EQ(GroupAt(5, 5), kNoGroup);
  EXPECT_EQ(GroupAt(1, 2), (CellRange{{1, 1}, {1, 2}}));
}

// The row numbers come close to INT_MAX, 2,147,483,647. Work or memory for each line is out of the
// question: one int per row would already take 8 GB.
TEST_F(SheetStructure, AFarCellCostsNothingAndIsNeverPushedOutOfTheSheet) {
  constexpr int kFar = 2'000'000'000;
  Record().count.rows = kFar + 10;
  FillColumn("b c");
  Sheet().SetCellText(kFar, 1, "a");
  EXPECT_FALSE(Sheet().InsertLines(Axis::Row, 1, INT_MAX));
  // Row 2,000,000,000 would become 2,200,000,000, which no int holds, so the insert is refused
  // rather than losing the cell.
  EXPECT_FALSE(Sheet().InsertLines(Axis::Row, 1, 200'000'000));
  EXPECT_TRUE(Sheet().InsertLines(Axis::Row, 2, 5));
  EXPECT_TRUE(Sheet().DeleteRows(2, 5));
  EXPECT_EQ(ReadDataModel(WriteDataModel(source_))->GetCellText(kFar, 1, 0), "a");

  // Blank rows sort first, so a, b and c take the last three places up to kFar. Moving c to row 1
  // puts a on kFar - 1 and b on kFar. Deleting kFar - 3 rows from row 2 then removes exactly the
  // blank ones between.
  SortBy(1);
  SeekOptions seek{.text = "c"};
  ASSERT_TRUE(Sheet().Seek(seek, false, nullptr));
  EXPECT_EQ(seek.position, (CellPos{kFar, 1}));
  EXPECT_TRUE(Sheet().MoveLines(Axis::Row, kFar, kFar, 1));
  EXPECT_TRUE(Sheet().DeleteRows(2, kFar - 3));
  EXPECT_EQ(ColumnText(), "c a b");
}

// The same sheet as plain arrays. Every line has a mark, which the real sheet holds in the line's
// settings, size and hidden flag; 0 is a line that has none.
class PlainSheet {
 public:
  struct Row {
    int mark = 0;
    std::vector<std::string> cells;
  };

  std::vector<Row> rows{8, {0, std::vector<std::string>(5)}};
  std::vector<int> columnMarks = std::vector<int>(5);

  int Count(Axis axis) const {
    return static_cast<int>(axis == Axis::Row ? rows.size() : columnMarks.size());
  }
  int& Mark(Axis axis, int line) { return axis == Axis::Row ? rows[line].mark : columnMarks[line]; }

  // Calls change(lines, blank line) for every array that runs along the axis.
  template <typename Change>
  void Restructure(Axis axis, Change change) {
    if (axis == Axis::Row) {
      // A blank row must be as wide as the columns are now, or later column changes would index
      // past its end.
      change(rows, Row{0, std::vector<std::string>(columnMarks.size())});
      return;
    }
    // One column change goes to the marks and to the cells of each row, so `change` runs many
    // times and must do the same on each call.
    change(columnMarks, 0);
    for (Row& row : rows) change(row.cells, std::string());
  }
};

class RandomChanges : public test::SheetFixture {
 protected:
  // Both ends are included.
  int Pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

  void Write() {
    const int row = Pick(0, plain_.Count(Axis::Row) - 1);
    const int column = Pick(0, plain_.Count(Axis::Column) - 1);
    // One write in five empties the cell, so blanks also come about where text was.
    plain_.rows[row].cells[column] = Pick(0, 4) == 0 ? "" : std::to_string(Pick(1, 40));
    Sheet().SetCellText(row, column, plain_.rows[row].cells[column]);
  }

  // Settings are set by the shown row but the maps by the stored one; after a sort the two numbers
  // differ.
  void Mark(Axis axis, int line) {
    const int mark = plain_.Mark(axis, line) = Pick(1, 999);
    const CQVCellSettings settings = CQVCellSettings::Of(kFontSize, mark);
    if (axis == Axis::Row) {
      Sheet().SetRowSettings(line, std::make_unique<CQVRowSettings>(settings));
    } else {
      Sheet().SetColumnSettings(line, std::make_unique<CQVColumnSettings>(settings));
    }
    for (auto* map : LineStateMaps(Record(), axis)) map->Set(Stored(axis, line), mark);
  }

  int Stored(Axis axis, int line) {
    return axis == Axis::Row ? Sheet().Order().Stored(line) : line;
  }

  void Restructure(Axis axis) {
    const int size = plain_.Count(axis);
    const int first = Pick(1, size - 1);
    const int last = Pick(first, std::min(size - 1, first + 2));
    const int count = last - first + 1;
    const int before = Pick(1, size);
    // Kinds are 0 delete, 1 insert, 2 copy and 3 move. Above 14 lines only deletes are drawn, and
    // a delete must leave at least 3 lines, so the sheet neither runs full nor empty.
    const int kind = size > 14 ? 0 : Pick(size - count > 2 ? 0 : 1, 3);
    if (kind == 0) {
      ASSERT_TRUE(axis == Axis::Row ? Sheet().DeleteRows(first, count)
                                    : Sheet().DeleteColumns(first, count));
    } else if (kind == 1) {
      ASSERT_TRUE(Sheet().InsertLines(axis, before, count));
    } else if (kind == 2) {
      ASSERT_TRUE(Sheet().CopyLines(axis, first, last, before));
    } else if (!Sheet().MoveLines(axis, first, last, before)) {
      // A move may be refused only for a target inside its own block; the model then stays as it
      // is.
      ASSERT_TRUE(first <= before && before <= last);
      return;
    }
    plain_.Restructure(axis, [&](auto& lines, const auto& blank) {
      const auto at = [&](int line) { return lines.begin() + line; };
      // Copied out first, because the erase below destroys the lines a move still has to insert.
      std::vector block(at(first), at(last + 1));
      if (kind == 1) block.assign(count, blank);
      if (kind == 0 || kind == 3) lines.erase(at(first), at(last + 1));
      // The erase has pulled up what lay behind the block: moving 2 to 3 before 6 inserts at 4.
      const int target = kind == 3 && before > last ? before - count : before;
      if (kind != 0) lines.insert(at(target), block.begin(), block.end());
    });
  }

  // Ties keep the stored order, and the rows behind the last used one stay there.
  void Sort() {
    // A new sort starts from the stored order, not the shown one, so the model's rows are first
    // put back there.
    std::vector<PlainSheet::Row> stored(plain_.rows.size());
    for (int row = 0; row < std::ssize(stored); ++row) {
      stored.at(Stored(Axis::Row, row)) = plain_.rows[row];
    }
    const auto isUsed = [](const PlainSheet::Row& row) {
      return row.mark != 0 || std::ranges::any_of(row.cells, [](auto& s) { return !s.empty(); });
    };
    // Leaving row 0 out of the search makes `end` row 1 when nothing is used, which gives an empty
    // range to sort.
    const auto end = std::find_if(stored.rbegin(), stored.rend() - 1, isUsed).base();
    // Column -1 sorts by nothing and brings back the stored order.
    const int column = Pick(-1, plain_.Count(Axis::Column) - 1);
    const bool ascending = Pick(0, 1) == 0;
    if (column >= 0) {
      std::stable_sort(stored.begin() + 1, end, [&](const auto& a, const auto& b) {
        // Descending swaps the operands instead of reversing the result, so ties still keep their
        // order. Texts compare as text: "10" comes before "9".
        return ascending ? a.cells[column] < b.cells[column] : b.cells[column] < a.cells[column];
      });
    }
    plain_.rows = stored;
    // Comes last, since it replaces the order that Stored() read above.
    SortBy(column, ascending);
  }

  void Compare() {
    for (const Axis axis : kAxes) {
      std::vector<int> marks(plain_.Count(axis));
      Sheet().ForEachLineSettings(axis, 0, kWholeLine, [&](int line, CQVCellSettings& settings) {
        marks.at(line) = settings.Get(kFontSize);
      });
      for (int line = 0; line < plain_.Count(axis); ++line) {
        ASSERT_EQ(marks[line], plain_.Mark(axis, line));
        for (const auto* map : LineStateMaps(Record(), axis)) {
          ASSERT_EQ(map->Lookup(Stored(axis, line)).value_or(0), marks[line]);
        }
      }
    }
    // Visiting a cell blanks it here. A text visited twice is then compared with "", and one never
    // visited is left over for the loop below.
    std::vector<PlainSheet::Row> unseen = plain_.rows;
    Sheet().ForEachCell(kEveryCell, [&](CellPos cell, const CCellDataObject& stored) {
      EXPECT_EQ(stored.GetText(), std::exchange(unseen.at(cell.row).cells.at(cell.column), ""));
    });
    for (const PlainSheet::Row& row : unseen) {
      ASSERT_EQ(row.cells, std::vector<std::string>(row.cells.size()));
    }
  }

  std::mt19937 random_{20261226};
  PlainSheet plain_;
};

TEST_F(RandomChanges, NeverDisagreeWithAPlainArray) {
  // An ASSERT in a helper leaves only that helper, so the loop itself has to stop at the first
  // failure.
  for (int step = 0; step < 5000 && !HasFailure(); ++step) {
    SCOPED_TRACE(step);
    const Axis axis = kAxes[Pick(0, 1)];
    // Inserts and copies need not raise the counts, but DeleteRows is limited by them, so they are
    // set to the model's before the change.
    Record().count = {plain_.Count(Axis::Row), plain_.Count(Axis::Column)};
    for (int cell = 0; cell < 3; ++cell) Write();
    Mark(axis, Pick(1, plain_.Count(axis) - 1));
    Pick(0, 7) == 0 ? Sort() : Restructure(axis);
    Compare();
  }
}

}  // namespace
}  // namespace qv
