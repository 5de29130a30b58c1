/*
 * Moves cells between a small sheet and a text file in both directions and compares the raw bytes,
 * the cells and the number of rows returned. The fixture fills a sheet of three by three, and a
 * helper hands out a transfer object bound to that grid and to a file in a temporary folder. With
 * call-backs on, cells go through the host's hooks, which the grid's log then shows; without them
 * the log stays free of stores.
 */
#include "grid/import_export.h"

#include <gmock/gmock.h>

#include "framework/archive/file.h"
#include "framework/com/com_error.h"
#include "support/temp_folder.h"
#include "support/test_grid.h"

namespace qv {
namespace {

using Options = CQVImportExportObject::Options;

class ImportExportTest : public GridTest {
 protected:
  ImportExportTest() {
    grid.SetNumRows(3, false, kCurrentSheet);
    grid.SetNumColumns(3, true, kCurrentSheet);
    grid.SetRangeText("-,A,B|1,q,b|2,c,d", 0, 0, 3, 3, kCurrentSheet, {",", "|"});
    // Empties the log, so that a test sees only the calls it causes itself.
    grid.TakeLog();
  }

  CQVImportExportObject Transfer(bool callBack = false) {
    CQVImportExportObject transfer(grid, callBack);
    transfer.options.path = path;
    transfer.options.fieldDelimiter = ",";
    return transfer;
  }
  // Reads bytes, not text, so that the line ends in the file can be compared exactly.
  std::string File() const {
    const auto bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
  }
  void WriteText(std::string_view text) const {
    WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  std::string Cells() { return grid.GetRangeText({{0, 0}, {kWholeLine, kWholeLine}}, {",", "|"}); }

  // Must stay above the path, which is built from it: members are initialised in the order of
  // their declaration.
  const test::TempFolder folder;
  const std::string path = folder.Path("cells.txt");
};

TEST_F(ImportExportTest, ExportsTheVisibleCellsOfTheBlock) {
  // Headers are part of the block and are not put in front of it: a block from row 2 on gives
  // "2//c//d", with the row header but without the line of column headers. No line delimiter
  // follows the last row.
  const struct {
    void (*set)(Options&);
    const char* file;
    int rows;
  } cases[] = {
      {[](Options&) {}, "-,A,B\r\n1,q,b\r\n2,c,d", 3},
      {[](Options& o) { o.includeRowHeaders = o.includeColumnHeaders = false; }, "q,b\r\nc,d", 2},
      {[](Options& o) { o.lineDelimiter = o.fieldDelimiter = "//", o.block.first.row = 2; },
       "2//c//d", 1},
      {[](Options& o) {
         o.includeRowHeaders = o.includeColumnHeaders = false;
         o.block.first = {2, 2};
       },
       "d", 1},
  };
  for (const auto& [set, file, rows] : cases) {
    auto transfer = Transfer();
    set(transfer.options);
    EXPECT_EQ(transfer.Export(), rows);
    EXPECT_EQ(File(), file);
  }

  grid.ShowRow(2, false, true, kCurrentSheet);
  grid.ShowColumn(2, false, true, kCurrentSheet);
  EXPECT_EQ(Transfer().Export(), 2);
  EXPECT_EQ(File(), "-,A\r\n1,q");
}

TEST_F(ImportExportTest, ImportTrimsUnquotesAndGrowsTheSheet) {
  WriteText(" x ,\"y,z\",w\r\n\"p\"\r\nr,,\r\nlast");
  // Three line breaks count as 3, although the unfinished line "last" is stored too.
  EXPECT_EQ(Transfer().Import(), 3);
  // Quotes are stripped but do not hold a field together, so "y,z" fills two cells and the sheet
  // grows to four columns. A short line leaves the cells after it alone, as q and b show, while
  // the empty fields after r clear c and d.
  EXPECT_EQ(Cells(), "x,y,z,w|p,q,b,|r,,,|last,,,");
  EXPECT_EQ(grid.TakeLog("StoreCellText"), "");
}

TEST_F(ImportExportTest, ImportSkipsHeadersAndTakesDefaultsForEmptyDelimiters) {
  WriteText("\tH1\tH2\nh\t7\t8\n");
  auto transfer = Transfer(true);
  Options& options = transfer.options;
  options.fieldDelimiter = options.lineDelimiter = "";
  options.includeRowHeaders = options.includeColumnHeaders = false;
  options.block.first = {1, 1};
  // The skipped header line is counted as well; only 7 and 8 are stored.
  EXPECT_EQ(transfer.Import(), 2);
  EXPECT_EQ(grid.TakeLog("StoreCellText"), R"(StoreCellText(1, 1, "7"); StoreCellText(1, 2, "8"))");
}

TEST_F(ImportExportTest, CallBacksAddressASortedSheetAsItIsShown) {
  SortOptions sort;
  sort.keys[0].column = 1;
  grid.Source().Sort(sort, nullptr, 0);
  const std::string sorted = Cells();
  // If the two rows had not changed places here, the checks below could not tell shown rows from
  // stored ones.
  ASSERT_EQ(sorted, "-,A,B|2,c,d|1,q,b");
  Transfer(true).Export();
  EXPECT_EQ(File(), "-,A,B\r\n2,c,d\r\n1,q,b");
  Transfer(true).Import();
  EXPECT_EQ(Cells(), sorted);
}

TEST_F(ImportExportTest, CarriesCellsToASheetThatIsNotShown) {
  Transfer().Export();
  const std::string cells = Cells();
  grid.AddSheet("Second");
  grid.SetNumRows(1, true, 1);
  grid.SetNumColumns(1, true, 1);
  grid.ActivateSheet(0);
  grid.SetNumRows(9, true, 0);
  {
    // The override has to end before the other sheet is activated and read, hence the block. Sheet
    // 0 has nine rows by now, so an import that went to the shown sheet would be noticed.
    const CurrentSheetOverride second(grid, 1);
    Transfer().Import();
  }
  EXPECT_EQ(grid.LineCount(Axis::Row), 9);
  grid.ActivateSheet(1);
  EXPECT_EQ(Cells(), cells);
}

// The user is told why, with the system's words, and the caller gets the same as an error.
TEST_F(ImportExportTest, FilesThatCannotBeUsedAreToldAndChangeNothing) {
  const std::string before = Cells();
  for (const char* bad : {"", "no\\such\\folder.txt", "."}) {
    for (const bool exports : {true, false}) {
      SCOPED_TRACE(std::string(bad) + (exports ? " export" : " import"));
      MessageBoxLog messages;
      auto transfer = Transfer();
      transfer.options.path = bad;
      try {
        exports ? transfer.Export() : transfer.Import();
        ADD_FAILURE() << "No error";
      } catch (const ComError& error) {
        EXPECT_TRUE(FAILED(error.Code()));
        const std::vector<std::string> told = messages.Take();
        // Stops here if there is not exactly one message, since front() needs one.
        ASSERT_EQ(told.size(), 1U);
        EXPECT_EQ(told.front(), error.what());
        EXPECT_THAT(told.front(), testing::StartsWith("Cannot "));
        EXPECT_GT(told.front().size(), told.front().find(".\n") + 2);
      }
    }
  }
  EXPECT_EQ(Cells(), before);
}

TEST_F(ImportExportTest, TakesBinaryJunkAndHugeLines) {
  std::string junk(8'000'000, 'x');
  junk += '\n';
  // As 37 is odd, each full run of 256 steps yields every byte value once, including zeros,
  // quotes, delimiters and line breaks; i / 256 shifts the order from run to run.
  for (int i = 0; i < 10'000; ++i) junk += static_cast<char>(i * 37 + i / 256);
  WriteText(junk);
  EXPECT_EQ(Transfer().Import(), std::ranges::count(junk, '\n'));
  EXPECT_EQ(grid.FetchCellText(0, 0).size(), 8'000'000U);
}

}  // namespace
}  // namespace qv
