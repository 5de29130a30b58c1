/*
 * Tests the cells of a sheet: text, typed values, formats, extents, sorted rows and fetched data.
 * Callers name displayed rows, which a sort maps to stored ones, so several tests sort first. Data
 * can also come from outside, through a window that answers messages or through a RecordBinding
 * that serves the bound columns.
 */
#include <vector>

#include "framework/com/variant.h"
#include "model/grid_messages.h"
#include "model/record_binding.h"
#include "model/sheet_fixture.h"
#include "support/ui.h"

namespace qv {
namespace {

using SheetCells = test::SheetFixture;

TEST_F(SheetCells, ExtentsGrowByTextPastTheCellAndNeverToDockedLines) {
  Sheet().SetCellData(4, 2, std::make_unique<CCellDataObject>());
  EXPECT_EQ(std::pair(Sheet().GetMaxRow(), Sheet().GetMaxColumn()), std::pair(4, 2));
  // Text takes the extents one line past its cell, to 5 and 3. Refresh() recounts from the cells
  // and returns to 4 and 2.
  Sheet().SetCellText(4, 2, "x");
  Record().docked = {1, 1};
  Sheet().SetCellText(kDockedIndex - 1, kDockedIndex, "docked");
  EXPECT_EQ(std::pair(Sheet().GetMaxRow(), Sheet().GetMaxColumn()), std::pair(5, 3));
  Sheet().Refresh();
  EXPECT_EQ(std::pair(Sheet().GetMaxRow(), Sheet().GetMaxColumn()), std::pair(4, 2));
}

TEST_F(SheetCells, EmptyTextRemovesOnlyACellThatHoldsNothingElse) {
  FillColumn("a b c d e");
  Sheet().SetCellDataString(2, 1, "tag");
  Sheet().SetCellValue(3, 1, 42);
  Sheet().SetCellObject(4, 1, std::make_shared<CQVParamInfo>());
  Format(5, 1);
  Sheet().SetCellInt(5, 1, 9);
  // Row 1 held nothing but text, so its cell goes. The others stay for their data string, value,
  // object or settings.
  FillColumn("_ _ _ _ _");

  EXPECT_EQ(ColumnText(), "");
  EXPECT_EQ(Sheet().GetCellData(1, 1), nullptr);
  EXPECT_EQ(Sheet().GetCellDataString(2, 1), "tag");
  EXPECT_EQ(Sheet().GetCellValue(3, 1).ToInt(), 42);
  EXPECT_NE(Sheet().GetCellObject(4, 1), nullptr);
  EXPECT_NE(Sheet().GetCellSettings(5, 1), nullptr);
}

TEST_F(SheetCells, TypedValuesConvertAndKeepWhatElseTheCellHas) {
  FillColumn("7days 2.5e1x Nancy");
  // Keeps the address, so the check below proves that the same settings object survives the
  // conversions and not an equal copy.
  const CQVCellSettings* settings = &Format(1, 1);
  Sheet().SetCellDataString(1, 1, "tag");
  EXPECT_EQ(Sheet().GetCellInt(1, 1), 7);
  EXPECT_EQ(Sheet().GetCellDouble(2, 1), 25);
  EXPECT_EQ(Sheet().GetCellDouble(3, 1), 0);
  // GetCellInt() has turned the first cell into an integer, which is why 7days now reads 7 and
  // 12abc is later cut to 12. GetCellDouble() left the text of its cells alone.
  EXPECT_EQ(ColumnText(), "7 2.5e1x Nancy");

  Sheet().SetCellText(1, 1, "12abc");
  EXPECT_EQ(Sheet().GetCellText(1, 1), "12");
  Sheet().SetCellDouble(1, 1, 2.5);
  EXPECT_EQ(Sheet().GetCellText(1, 1), "2.500000");
  EXPECT_EQ(Sheet().GetCellSettings(1, 1), settings);
  EXPECT_EQ(Sheet().GetCellDataString(1, 1), "tag");

  const CQVDateTime when{1998, 12, 25, 13, 5, 9};
  Sheet().SetCellDateTime(4, 1, when);
  EXPECT_EQ(Sheet().GetCellDateTime(4, 1), when) << Sheet().GetCellText(4, 1);

  CCellTime time;
  time.SetText("soon");
  EXPECT_EQ(time.GetText(), "soon");
}

TEST_F(SheetCells, NegativeRowsAndUnknownSheetsReadEmptyAndTakeNothing) {
  FillColumn("b a");
  // With a sort in force rows go through a lookup, so -1 has to be turned away before it is used
  // there.
  SortBy(1);
  for (const auto& [row, sheet] : {std::pair(-1, 0), {1, -1}, {1, 1}}) {
    source_.SetCellText(row, 1, "x", sheet);
    source_.SetCellInt(row, 1, 3, sheet);
    source_.SetCellSettings(row, 1, std::make_unique<CQVCellSettings>(), sheet);
    source_.SetRowSettings(row, std::make_unique<CQVRowSettings>(), sheet);
    EXPECT_EQ(source_.GetCellText(row, 1, sheet), "");
    EXPECT_EQ(source_.GetCellData(row, 1, sheet), nullptr);
    EXPECT_EQ(source_.GetRowSettings(row, sheet), nullptr);
    EXPECT_EQ(source_.GetPhysicalRow(row, sheet), -1);
  }
  EXPECT_EQ(ColumnText(), "a b");
  EXPECT_EQ(source_.GetColumnField(4, 0), -1);
  // An unknown sheet gives back the column number itself, whereas an unbound column of a known
  // sheet gives -1.
  EXPECT_EQ(source_.GetColumnField(4, 9), 4);
}

TEST_F(SheetCells, ClearingEndsTheSortAndKeepsFormatsOnlyWhenAskedTo) {
  FillColumn("c a b");
  Format(3, 1);
  Sheet().BindColumn(1, 0);
  SortBy(1);
  Sheet().ClearContents();
  EXPECT_EQ(ColumnText(), "");
  EXPECT_EQ(Sheet().GetPhysicalRow(1), -1);
  // The format in stored row 3 still counts towards the extent, and the row inserted above moves
  // it to 4.
  EXPECT_EQ(Sheet().GetMaxRow(), 3);
  Sheet().InsertLines(Axis::Row, 1, 1);
  EXPECT_NE(Sheet().GetCellSettings(4, 1), nullptr);

  Sheet().Clear();
  EXPECT_EQ(Sheet().GetCellData(4, 1), nullptr);
  EXPECT_FALSE(Sheet().HasBoundColumns());
  EXPECT_EQ(Sheet().GetMaxRow(), 0);
}

TEST_F(SheetCells, WalksReportDisplayedRows) {
  constexpr int kRows = 1000;
  Record().count.rows = kRows + 1;
  for (int row = 1; row <= kRows; ++row) Sheet().SetCellText(row, 1, Printf("%04d", row));
  for (const int row : {1, 2, 600}) Format(row, 2);
  // Zero-padded texts sort like numbers. In descending order stored row r is shown at 1001 - r, so
  // the formats in rows 1, 2 and 600 appear at 1000, 999 and 401.
  SortBy(1, false);
  const auto formatted = [&](int first, int last) {
    std::vector<int> rows;
    Sheet().ForEachCellSettings({{first, 0}, {last, kWholeLine}},
                                [&](CellPos cell, CQVCellSettings&) { rows.push_back(cell.row); });
    std::ranges::sort(rows);
    return rows;
  };
  EXPECT_EQ(formatted(0, kWholeLine), (std::vector{401, 999, 1000}));
  EXPECT_EQ(formatted(402, 999), std::vector{999});
  EXPECT_EQ(formatted(400, 410), std::vector{401});
}

TEST_F(SheetCells, AsksTheHostForRowsUntilItHasNoMore) {
  source_.AddSheet("Copy");
  Record().showAddRow = true;
  source_.CopySheet(0, 1);
  std::vector<std::string> log;
  int reply = 10;
  const test::MessageSink sink([&](UINT message, WPARAM wParam, LPARAM lParam) {
    const bool fill = message == Messages().fillDataCache;
    log.push_back(Printf("%s %d %d", fill ? "fill" : "count", static_cast<int>(wParam),
                         static_cast<int>(lParam)));
    // Reading a far row while a fill is under way must not start another fill.
    if (fill) source_.GetCellText(500, 1, 1);
    return reply;
  });
  source_.SetGridWindow(sink.Hwnd());

  source_.GetCellText(1, 0, 1);  // A header.
  source_.GetCellText(1, 1, 1);
  source_.GetCellText(8, 1, 1);
  PumpMessages();
  reply = 0;
  source_.GetCellText(9, 1, 1);
  source_.GetCellText(50, 1, 1);
  // A fill message carries the rows held so far and the sheet; a count message carries the sheet
  // and the new total. The 10 rows supplied, the header and the add row make 12. Rows 8 and 9 lie
  // within those 10 and ask for nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"fill 0 1", "count 1 12", "fill 10 1"}));
}

TEST_F(SheetCells, TheHostMayRemoveTheSheetThatItIsFilling) {
  const test::MessageSink sink([&](UINT, WPARAM, LPARAM) {
    // The sheet is gone when the message returns, so the answer of 5 rows must not be applied to
    // it.
    source_.RemoveSheet(0);
    return 5;
  });
  source_.SetGridWindow(sink.Hwnd());
  source_.OnSheetActivated(0);
  EXPECT_EQ(source_.GetCellText(1, 1, 0), "");
  EXPECT_EQ(source_.GetSheetCount(), 0);
}

TEST_F(SheetCells, FetchedBlocksAreEmptiedAndBookmarksFound) {
  FillColumn("a b c d");
  Sheet().BindColumn(1, 0);
  Sheet().SetStoredText(1, 2, "unbound");
  // Each pair is a first row and a count: rows 1, 2 and 4 lose their bound text, while row 3 and
  // the unbound column keep theirs.
  Sheet().Fill().fetchedBlocks = {{1, 2}, {4, 1}};
  Sheet().ClearFetchedBlocks();
  EXPECT_EQ(Sheet().GetStoredText(1, 2), "unbound");
  EXPECT_EQ(ColumnText(), "_ _ c");

  EXPECT_EQ(Sheet().AppendBookmarkRow(70), 1);
  EXPECT_EQ(Sheet().AppendBookmarkRow(80), 2);
  EXPECT_EQ(Sheet().FindBookmarkRow(80, -1, -1), 2);
  EXPECT_EQ(Sheet().FindBookmarkRow(80, 2, 2), -1);
}

// Logs what reaches the record source. ReadCell() returns a constant, so text read through the
// binding can be told from stored text. DeleteRecords() returns no runs, which reports that
// nothing was deleted.
struct LoggingBinding : RecordBinding {
  void SetUpColumns(CSheet& sheet) override {
    sheet.BindColumns(2, 1);
    log += "setup ";
  }
  std::string ReadCell(CSheet&, CellPos) override { return "record"; }
  void WriteCell(CSheet&, CellPos, const std::string& text) override { log += text + " "; }
  std::vector<RowRun> DeleteRecords(CSheet&, RowRun) override {
    log += "delete ";
    return {};
  }
  bool FillCache(CSheet&) override { return true; }
  bool RefillValidStrings(CQVValidStrings&) override { return true; }

  std::string log;
};

TEST_F(SheetCells, OnlyBoundDataCellsAndDeletionsReachTheRecordSource) {
  const auto binding = std::make_shared<LoggingBinding>();
  source_.SetRecordBinding(binding);
  FillColumn("a b c", 3);
  CQVDatabaseRequest& request = Sheet().GetDatabaseRequest();
  request.rowset = {binding, reinterpret_cast<CQVRowset*>(binding.get())};
  request.modified = true;
  source_.OnSheetActivated(0);
  // The first activation has dealt with the modified request, so setup is logged once.
  source_.OnSheetActivated(0);

  Sheet().SetCellText(0, 1, "header");
  Sheet().SetCellText(1, 1, "bound");
  Sheet().SetCellText(4, 3, "unbound");
  source_.SetNewRecordRow(4);
  Sheet().SetCellText(4, kCommitColumn, "commit");
  // The move is refused without a call to the binding. The deletion does reach it, but since no
  // record was deleted the sheet keeps its rows and its count of 10.
  EXPECT_FALSE(source_.MoveRows(1, 1, 3, 0));
  EXPECT_FALSE(source_.DeleteRows(1, 1, 0));

  EXPECT_EQ(binding->log, "setup bound commit delete ");
  EXPECT_EQ(Sheet().GetCellText(1, 1), "record");
  EXPECT_EQ(ColumnText(3), "a b c unbound");
  EXPECT_EQ(Record().count.rows, 10);
  EXPECT_EQ(Sheet().GetColumnField(2), 1);
}

}  // namespace
}  // namespace qv
