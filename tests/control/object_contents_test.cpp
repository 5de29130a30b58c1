// Text, structure, selection, searching and text files, through the object model.
#include <gmock/gmock.h>

#include "framework/archive/file.h"
#include "grid/clipboard.h"
#include "support/sheet_script_test.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using ObjectContentsTest = SheetScriptTest;

// The script evaluates these on each use, so they show S as the preceding statements left it.
// Block puts "," between cells and "/" between rows.
const std::string kFirstColumn = "Block(S.Column(1).GetCellText(False))";
const std::string kFirstRow = "Block(S.Row(1).GetCellText(False))";

TEST_F(ObjectContentsTest, TextBlocksLeaveOutTheHeadingsWhenAsked) {
  // Row and column counts include the headings: three rows and two columns leave a1 and a2, while
  // asking for headings gives three lines of two cells, ",/,a1/,a2". Each case starts from fresh
  // sheets, so the second sees three columns again. A range is cut at the last row, as c4/c5
  // shows, and text larger than its range is cut too: 3 and 4 find no place in one row of two
  // cells.
  Expect({
      {"S.NumRows = 3: S.NumColumns = 2", "Block(S.GetCellText(False)), Block(S.GetCellText(True))",
       "a1/a2 ,/,a1/,a2"},
      {"", "Block(S.Rows(0, 1).GetCellText(False)), Block(S.Range(4, 2, 5, 3).GetCellText(True))",
       "a1,b1,c1 b4,c4/b5,c5"},
      {"", "Block(Other.Range(4, 3, 2147483646, 3).GetCellText(True))", "c4/c5"},
      {R"(S.Row(0).SetCellText "x", False: S.Column(0).SetCellText "x", False)",
       kFirstRow + ", Len(S.Row(0).GetCellText(False))", "a1,b1,c1 0"},
      {R"(S.Range(1, 2, 1, 3).SetCellText Replace("1 2 3", " ", vbTab) & vbCrLf & "4", True)",
       kFirstRow + ", S.Cell(2, 2).Text", "a1,1,2 b2"},
      {R"(Other.SetCellText "x", False)", "Other.Cell(1, 1).Text, S.Cell(1, 1).Text", "x a1"},
      {R"(S.Row(2147483646).SetCellText "x", False)", "Block(S.Row(2147483646).GetCellText(False))",
       "x,,"},
      {R"(Other.Cell(1, 1).Tag = 12: Other.Cell(1, 1).CellText = "x")",
       "TypeName(Other.Cell(1, 1).Tag), Other.Cell(1, 1).Tag, Len(S.Cell(1, 1).Tag)",
       "String 12 0"},
      {"Set o = S.Cell(1, 1): o.RowNdx = 4: o.ColNdx = 2",
       "o.Text, Grid.Sheet(-1).Cell(1, 1).CellText", "b4 a1"},
  });
}

TEST_F(ObjectContentsTest, OnlyTextGoesThroughTheHostAndItSeesTheCellsOwnSheet) {
  grid.Put("WantOnGetCellText", true);
  grid.Put("WantOnSetCellText", true);
  // Index 4 is the last argument, which arrives as True. With False handed back the control stores
  // the text itself, as the last CellText check confirms.
  grid.On("OnSetCellText", [](Event& event) { event.Set(4, false); });
  const Value cell = grid.Call("Sheet", 1).Call("Cell", 2, 3);
  grid.TakeEvents();

  cell.Put("CellText", "stored");
  EXPECT_EQ(cell.Get("CellText"), "stored");
  EXPECT_EQ(grid.TakeEvents("OnGetCellText OnSetCellText"), "");

  cell.Put("Text", "asked");
  cell.Get("Text");
  const std::string events = grid.TakeEvents("OnGetCellText OnSetCellText");
  // The third argument is the cell's own sheet, 1, although sheet 0 is on display and has to stay
  // the active one.
  EXPECT_TRUE(
      events.starts_with(R"(OnSetCellText(2, 3, 1, "asked", True); OnGetCellText(2, 3, 1,)"))
      << events;
  EXPECT_EQ(cell.Get("CellText"), "asked");
  EXPECT_EQ(grid.Get("ActiveSheet").Get("SheetIndex"), 0);
}

TEST_F(ObjectContentsTest, CopiesToTheClipboardWithHeadings) {
  // Copies include the headings: the leading tab comes from the blank heading of row 1, and two
  // blank heading cells give one break, with none after the last line. The empty cell follows one
  // that leaves "b2" on the clipboard, so a copy that did nothing would fail.
  const std::pair<std::string, std::string> cases[] = {{"S.Row(1)", "\ta1\tb1\tc1"},
                                                       {"S.Range(0, 0, 1, 0)", "\r\n"},
                                                       {"S.Cell(2, 2)", "b2"},
                                                       {"Other.Cell(2, 2)", ""}};
  for (const auto& [object, text] : cases) {
    Evaluate(object + ".CopyToClipboard");
    EXPECT_EQ(ReadClipboardText(window.Hwnd()), text) << object;
  }
}

TEST_F(ObjectContentsTest, CopiesLeaveOutWhatPasswordCellsHold) {
  Evaluate(R"(S.Column(2).SetInputMask "Password": S.Cell(3, 3).SetInputMask "Password")");
  // A password cell is emptied but keeps its place, so the tabs around it remain. Column 2 gives
  // six empty lines, heading included, and therefore five breaks.
  const std::pair<std::string, std::string> cases[] = {
      {"S.Row(1)", "\ta1\t\tc1"},
      {"S.Range(2, 1, 3, 3)", "a2\t\tc2\r\na3\t\t"},
      {"S.Column(2)", "\r\n\r\n\r\n\r\n\r\n"},
      {"S.Cell(2, 2)", ""},
      {"S.Cell(3, 3)", ""},
      {"S.Cell(2, 3)", "c2"}};
  for (const auto& [object, text] : cases) {
    Evaluate(object + ".CopyToClipboard");
    EXPECT_EQ(ReadClipboardText(window.Hwnd()), text) << object;
  }
  Evaluate("S.CopyToClipboard");
  const std::string sheet = ReadClipboardText(window.Hwnd()).value_or("");
  EXPECT_EQ(sheet.find("b"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("c3"), std::string::npos) << sheet;
  // c4 is an ordinary cell; finding it shows that the sheet was copied, since the two searches
  // above would also pass on an empty text.
  EXPECT_NE(sheet.find("c4"), std::string::npos) << sheet;
}

TEST_F(ObjectContentsTest, RestructuresRowsAndColumns) {
  // DeleteRow takes a start and a count, and the reversed Rows(3, 1) deletes nothing, so a1/a2/a3
  // loses a1 alone. A move's target counts positions before the move: 6 is past the last row and
  // turns a4/a5/a1/a2/a3 into a4/a5/a2/a3/a1. Type 99 gives the new column the type that the sheet
  // has at that moment, 1. AddRow returns the index of the first new row, 6 here, or -1 for a
  // count of 0 or a sheet that does not exist.
  Expect({
      {"S.Rows(2, 3).Delete: S.DeleteColumn 2, 1", kFirstColumn + ", " + kFirstRow,
       "a1/a4/a5 a1,c1"},
      {"S.Rows(4, 2147483647).Delete: S.Rows(3, 1).Delete: S.DeleteRow 1, 1", kFirstColumn,
       "a2/a3"},
      {"a = S.Rows(4, 5).Move(1): S.MoveRow 3, 6", "a, " + kFirstColumn, "0 a4/a5/a2/a3/a1"},
      {"S.Columns(2, 3).Copy 1: S.MoveColumn 3, 1: S.CopyColumn 1, 2", kFirstRow,
       "a1,a1,b1,c1,b1,c1"},
      {"S.CopyRow 5, 1: S.InsertRow 2, 2, 7", kFirstColumn + ", S.Row(3).CellType",
       "a5///a1/a2/a3/a4/a5 7"},
      {"S.CellType = 1: S.InsertColumn 1, 1, 99: S.CellType = 0",
       kFirstRow + ", S.Column(1).CellType", ",a1,b1,c1 1"},
      {"", "Other.AddRow(5, 1), Other.AddColumn(1, 1), Other.NumRows, S.NumRows", "6 4 11 6"},
      {"", "S.AddRow(0, 1), Grid.Sheet(9).AddRow(1, 1), S.NumRows", "-1 -1 6"},
  });
}

TEST_F(ObjectContentsTest, HidesLocksAndSizesLines) {
  // A span is hidden, locked or visible only when each of its lines is. With row 1 locked and the
  // scroll position at 50, grid rows 0 to 3 show rows 0, 1, 50 and 51, and row 9, scrolled away,
  // has grid row -1. Positions add up the lines before: three columns of 50 put column 3 at 150.
  // Changing RowNdx moves the start of an existing span, so Rows(1, 4) then deletes rows 3 and 4.
  Expect({
      {"S.Rows(3, 4).Show False",
       "S.Rows(3, 4).IsHidden, S.Rows(2, 4).IsHidden, S.IsRowHidden(4), "
       "S.GetRowHeight(3, 0), Other.IsRowHidden(3)",
       "T F T 0 F"},
      {"S.Columns(1, 2147483646).Show False: S.ShowColumn 2, True",
       "S.IsColumnHidden(3), S.IsColumnHidden(2), S.IsColumnHidden(4)", "T F F"},
      {"S.NumRows = 99",
       "S.Rows(1, 3).IsVisible, S.Rows(1, 90).IsVisible, Other.IsRowVisible(1), "
       "S.IsColumnVisible(1)",
       "T F F T"},
      {"",
       "Other.LockRow(2, True), Other.Rows(1, 2).IsLocked, Other.Rows(2, 3).IsLocked, "
       "S.IsRowLocked(2), S.IsColumnLocked(0)",
       "T T F F T"},
      {"S.NumRows = 99: S.Row(1).Lock True: Grid.VScrollPos = 50",
       "S.GetRowNdx(1), S.GetRowNdx(3), S.GetGridRow(51), S.Row(9).GridRow, S.Cell(50, 2).GridRow, "
       "S.GetColNdx(2), S.GetGridCol(2)",
       "1 51 3 -1 2 2 2"},
      {"S.Rows(1, 3).SetHeight 20, 0: S.SetColWidth 2, 44, 0: S.Column(3).SetWidth 9, 1",
       "S.Row(3).GetHeight(0), S.Cell(1, 2).GetHeight(1), S.Cell(1, 2).GetWidth(0), "
       "S.GetColWidth(3, -1)",
       "20 15 44 9"},
      {"S.Rows(0, 5).SetHeight 20, 0: S.Columns(0, 3).SetWidth 50, 0: Set o = S.Cell(2, 3)",
       "o.GetXPos - S.Cell(0, 0).GetXPos, o.GetYPos - S.Cell(0, 0).GetYPos, S.Row(2).GetXPos, "
       "S.Row(2).GetYPos = o.GetYPos, S.Column(3).GetXPos = o.GetXPos, S.Column(3).GetYPos",
       "150 40 0 T T 0"},
      {"Set o = S.Rows(1, 4): o.RowNdx = 3: o.Delete", kFirstColumn, "a1/a2/a5"},
  });

  OpenSheets(Build::kDao);
  // The span ends far past the sheet, yet events come just for the rows that exist, 4 and 5.
  Evaluate("S.Rows(4, 2147483646).SetHeight 20, 0");
  EXPECT_EQ(grid.TakeEvents("OnChangeRowHeight"),
            "OnChangeRowHeight(4, 20, 0); OnChangeRowHeight(5, 20, 0)");
}

TEST_F(ObjectContentsTest, SelectsAndReportsTheSelection) {
  // Select returns the zero-based index of the last selection entry, with one entry for each row:
  // rows 2 to 4 replace the selection and give 2, and adding rows 1 and 2 gives 4. Asking for an
  // entry that does not exist returns False and sets the four outputs to -1.
  Expect({
      {"S.SelectCell 1, 1, True",
       "S.Rows(2, 4).Select(True), S.Rows(2, 4).IsSelected, "
       "S.Rows(1, 2).IsSelected, S.Rows(1, 2).Select(False)",
       "2 T F 4"},
      {"S.SelectRange 1, 2, 3, 3, True",
       "S.GetSelection(a, b, c, d, 0), a, b, c, d, "
       "S.GetSelection(e, f, g, h, 1), e, f, g, h",
       "T 1 2 3 3 F -1 -1 -1 -1"},
      {"",
       "S.Cell(1, 1).Select(True), S.SelectCell(3, 3, False), S.Range(5, 1, 5, 2).Select(False), "
       "S.IsCellSelected(1, 1), S.Cell(2, 2).IsSelected, Other.IsCellSelected(3, 3)",
       "0 1 2 T F F"},
      {"",
       "S.SelectColumn(2, True), S.SelectRow(1, False), S.IsColumnSelected(2), S.IsRowSelected(1)",
       "0 1 T T"},
      {"S.SelectCell 4, 2, True: Set o = Other.GetCurrentCell(): o.Text = \"x\"",
       "o.RowNdx, o.ColNdx, Other.Cell(4, 2).Text", "4 2 x"},
  });
}

TEST_F(ObjectContentsTest, SortsSeeksAndReplaces) {
  // Column 1 becomes 1, 1, 1, 0, 0, so the order within equal values shows the second key:
  // descending on column 2 gives c5/c4, then c3/c2/c1. Sorting on column 1 alone keeps tied rows
  // in their former order, c4/c5/c1/c2/c3.
  const std::string ties =
      R"(S.Range(1, 1, 5, 1).SetCellText Replace("1 1 1 0 0", " ", vbCrLf), True: )";
  const std::string lastColumn = "Block(S.Column(3).GetCellText(False))";
  // Completes a Seek call that already has its search text; a and b receive the row and column
  // found, or 0 and 0.
  const std::string forward = ", a, b, True, False, False, 0, False, False), a, b";
  Expect({
      {ties + "Other.Sort 1, True, 2, False, -1, True, -1, True, False", lastColumn,
       "c5/c4/c3/c2/c1"},
      {ties + "S.Columns(1, 2).Sort False, False, True, True, False", lastColumn, "c3/c2/c1/c5/c4"},
      {ties + "S.Column(1).Sort True, False, False, False, False", lastColumn, "c4/c5/c1/c2/c3"},
      {"", R"(S.Seek("B")" + forward, "T 1 2"},
      {"", R"(S.Rows(3, 4).Seek("b")" + forward, "T 3 2"},
      {"", R"(S.Column(3).Seek("b")" + forward, "F 0 0"},
      {"",
       R"(S.Range(1, 1, 4, 2).Seek("b3", a, b, False, True, True, 1, True, False), a, b, )"
       "S.GetCurrentCell().Text",
       "T 4 1 a4"},
      {"",
       R"(S.Rows(1, 2).Replace("a", "x", a, b, True, False, False, 0, False, True, False), )" +
           kFirstColumn,
       "2 x/x/a3/a4/a5"},
      {"", R"(S.Replace("2", "x", a, b, True, False, False, 0, False, False, False), a, b)",
       "1 2 1"},
      {"",
       R"(Grid.Sheet(9).Replace("a", "x", a, b, True, False, False, 0, False, True, False), )" +
           kFirstRow,
       "0 a1,b1,c1"},
  });
}

TEST_F(ObjectContentsTest, FilesUseTheCountsAndHiddenLinesOfTheirOwnSheet) {
  const test::TempFolder folder;
  const std::string path = folder.Path("rows.txt");
  const std::string file = "(\"" + path + R"(", ";", "|", )";
  const auto contents = [&] {
    const auto bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
  };

  EXPECT_EQ(Evaluate("", "S.Range(1, 1, 2, 2).Export" + file + "True, True, True, True, False)"),
            "2");
  EXPECT_EQ(contents(), "a1;b1|a2;b2");
  // A sheet that does not exist exports nothing and leaves the file as it was, which the import
  // below relies on.
  EXPECT_EQ(Evaluate("", "Grid.Sheet(9).Export" + file + "True, True, True, True, False)"), "0");
  // The text lands from heading cell 0, 0 and not from the range's corner: b2, second in the
  // second line, ends up at 1, 1.
  Evaluate("a = Other.Range(3, 3, 4, 4).Import" + file + "False, False, False, False, 1, 0, 0)");
  EXPECT_EQ(Evaluate("", "Other.Cell(0, 0).Text, Other.Cell(1, 1).Text"), "a1 b2");

  // Other, now on display, has two rows and hides row 1, while S hides row 2. The export has to go
  // by S and so writes four lines, for rows 1, 3, 4 and 5.
  EXPECT_EQ(Evaluate("Other.NumRows = 2: Other.ShowRow 1, False: S.ShowRow 2, False: "
                     "Grid.ActivateSheet 1",
                     "S.Export" + file + "True, True, False, False, True)"),
            "4");
  EXPECT_EQ(contents(), "a1;b1;c1|a3;b3;c3|a4;b4;c4|a5;b5;c5");

  // S grows from its heading row alone to five rows for the four lines, while Grid.Rows still
  // gives the 2 of Other, which stays active.
  Evaluate("S.NumRows = 1: a = S.Import" + file + "False, False, True, True, 1, 0, 0)");
  EXPECT_EQ(Evaluate("", "S.NumRows, S.Cell(2, 1).Text, Grid.Rows, Grid.ActiveSheet.SheetIndex"),
            "5 a3 2 1");
}

// A file that cannot be opened is told with the system's reason and raised to the script, and the
// sheet keeps what it had; a good file of one line without a break still gives 0.
TEST_F(ObjectContentsTest, AFileThatCannotBeUsedIsToldAndRaised) {
  const test::TempFolder folder;
  const std::string line = "x,y";
  WriteFileBytes(folder.Path("line.txt"), std::vector<std::uint8_t>(line.begin(), line.end()));
  const std::string missingFolder = folder.Path("none") + "\\rows.txt";
  const struct {
    const char* member;
    std::string path;
    const char* outcome;
  } cases[] = {{"Import", folder.Path("missing.txt"), "T -1"},
               {"Import", folder.Path(), "T -1"},
               {"Import", missingFolder, "T -1"},
               {"Export", missingFolder, "T -1"},
               {"Export", folder.Path(), "T -1"},
               {"Import", folder.Path("line.txt"), "F 0"}};
  for (const Build build : kBothBuilds) {
    for (const auto& [member, path, outcome] : cases) {
      SCOPED_TRACE(NameOf(build) + " " + member + " " + path);
      OpenSheets(build);
      const std::string sheet = Evaluate("", kFirstColumn + ", " + kFirstRow);
      const bool imports = std::string_view(member) == "Import";
      MessageBoxLog messages;
      // A call that raises assigns nothing, so a keeps its -1, and resuming after the error lets b
      // record it. Import takes two arguments more than Export.
      EXPECT_EQ(Evaluate("On Error Resume Next: a = -1: a = Other." + std::string(member) + "(\"" +
                             path + R"(", ",", vbCrLf, True, True, True, True, False)" +
                             (imports ? ", False, False)" : ")") + ": b = Err.Number <> 0",
                         "b, a"),
                outcome);
      const std::vector<std::string> told = messages.Take();
      if (std::string_view(outcome) == "F 0") {
        EXPECT_TRUE(told.empty());
        continue;
      }
      // Ends the test when no message came, because front() needs an element.
      ASSERT_EQ(told.size(), 1U);
      EXPECT_THAT(told.front(), testing::StartsWith("Cannot "));
      EXPECT_GT(told.front().size(), told.front().find(".\n") + 2) << told.front();
      EXPECT_EQ(Evaluate("", kFirstColumn + ", " + kFirstRow), sheet);
      EXPECT_EQ(Evaluate("", "Other.Cell(1, 1).Text"), "");
    }
  }
}

}  // namespace
}  // namespace qv
