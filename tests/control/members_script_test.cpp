// Every member of the control, of a list and of a request, as a script calls it.
#include <gtest/gtest.h>

#include <fstream>

#include "framework/text.h"
#include "support/container.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

// Failed checks add a sentence to Result, so an empty Result means that all of them held, and one
// run reports every mismatch it reaches.
constexpr std::string_view kPrologue = R"(
Result = ""
Sub Check(what, actual, expected)
  If actual <> expected Then Result = Result & what & " is " & actual & ". "
End Sub
)";

class MembersScriptTest : public testing::TestWithParam<Build> {
 protected:
  // Prefix is the first part of the names that CreateObject needs for the build under test. The
  // path can be pasted in as it is because VBScript does not treat a backslash as an escape.
  std::string WithPrologue(const std::string& script) const {
    return std::string(kPrologue) + "Prefix = \"" + ToUpper(NameOf(GetParam())) + "\"\nPath = \"" +
           folder.Path("grid.qvs") + "\"\n" + script;
  }

  // Returns the checks that failed.
  std::string Run(const std::string& script) { return grid.RunScript(WithPrologue(script)).Text(); }

  // The same in a process of its own. Wine's CreateObject never releases the class factory, which
  // would keep the library from unloading in later tests.
  std::string RunInSampleHost(const std::string& script) const {
    const std::string file = folder.Path("test.vbs");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it. The added last line turns failed checks into a script error that the exit
    // code can show.
    std::ofstream(file) << WithPrologue(script)
                        << R"(If Result <> "" Then Err.Raise 5, "Check", Result)";
    const ProgramResult run =
        RunProgram(Printf(R"("%s" %s --quit "%s")", BuiltFile("quorvex_host.exe").c_str(),
                          GetParam() == Build::kOdbc ? "--odbc" : "", file.c_str()));
    return run.exitCode == 0 ? "" : "Failed: " + run.output;
  }

  test::TempFolder folder;
  // Declared before the grid, which is built on it and is destroyed first.
  TestFrame window;
  HostedControl grid{window, {.build = GetParam()}};
};

INSTANTIATE_TEST_SUITE_P(, MembersScriptTest, testing::ValuesIn(kBothBuilds),
                         [](const auto& info) { return NameOf(info.param); });

// GridSettings is missing because no script can hold its value.
TEST_P(MembersScriptTest, EachPropertyHasItsDefaultAndTakesAnotherValue) {
  // The values are pieces of script, so strings carry their own quotes and Path is the variable
  // from the prologue. DefaultRowHeight is compared with itself because its default is not fixed
  // here.
  const struct {
    const char *name, *initial, *other;
  } properties[] = {{"GridLines", "True", "False"},
                    {"Rows", "2", "100000"},
                    {"Columns", "2", "40"},
                    {"ColSelect", "True", "False"},
                    {"ColResize", "True", "False"},
                    {"RowSelect", "True", "False"},
                    {"RowResize", "True", "False"},
                    {"GridLineColor", "&H808080", "255"},
                    {"SelectionMode", "2", "3"},
                    {"ScrollBars", "3", "2"},
                    {"DisableNoScroll", "3", "1"},
                    {"DefaultColumnWidth", "10", "15"},
                    {"OLEDragAndDrop", "True", "False"},
                    {"DefaultRowHeight", "Grid.DefaultRowHeight", "30"},
                    {"SizingRegionWidth", "4", "7"},
                    {"ThumbScroll", "False", "True"},
                    {"RowColUnits", "1", "0"},
                    {"ShowTabs", "False", "True"},
                    {"NumSheets", "1", "1"},
                    {"ListboxMode", "False", "True"},
                    {"HeaderCellColor", "&HC0C0C0", "255"},
                    {"AddRow", "False", "True"},
                    {"DefaultCellType", "\"CQVGridCellObject\"", "\"CQVEditCell\""},
                    {"DefaultCellID", "1", "7"},
                    {"PropertyFile", "\"\"", "Path"},
                    {"WantOnGetCellText", "False", "True"},
                    {"WantOnSetCellText", "False", "True"},
                    {"SizeColumnTopToBottom", "False", "True"},
                    {"SizeRowLeftToRight", "False", "True"},
                    {"DockedRows", "0", "1"},
                    {"DockedColumns", "0", "2"},
                    {"ColumnDragStyle", "15", "1"},
                    {"RowDragStyle", "15", "2"},
                    {"RangeDragStyle", "15", "64"},
                    {"HwndBackColor", "&HFFFFFF", "255"},
                    {"TabControlStyle", "7", "1"},
                    {"HiliteNoFocus", "False", "True"},
                    {"ClipHeadings", "False", "True"},
                    {"ShowEditIndicators", "True", "False"},
                    {"MousePointer", "0", "12"},
                    {"VScrollPos", "1", "70000"},
                    {"HScrollPos", "1", "5"},
                    {"AutoSizeColumns", "False", "True"},
                    {"CurrentSheet", "\"Sheet1\"", "\"Sheet1\""},
                    {"OLEDragMode", "1", "0"},
                    {"OLEDropMode", "2", "1"}};
  // All puts go to the same grid in the order of the table. VScrollPos 70000, which does not fit
  // in 16 bits, thus lies within the 100000 rows put earlier.
  std::string script;
  for (const auto& [name, initial, other] : properties) {
    // For Rows this gives a check that Grid.Rows is 2, then a put of 100000 and a check that it
    // reads back.
    script += Printf("Check \"new %s\", Grid.%s, %s\n", name, name, initial);
    script += Printf("Grid.%s = %s\nCheck \"%s\", Grid.%s, %s\n", name, other, name, name, other);
  }
  // PropertyFile names a file that is not there, and the user is told.
  const MessageBoxLog messages;
  EXPECT_EQ(Run(script), "");
  // Lets a message box that waits for a queued message appear before the boxes are counted.
  PumpMessages();
  EXPECT_EQ(messages.Count(), 1U);
}

// The sort takes column 1 upwards and then column 2 downwards: fig 2, pear 3, pear 1. Writing plum
// over fig and sorting again moves it to row 3. Seek then finds pear in row 1 and SeekNext in row
// 2, which becomes the current cell. Replace changes both pears at once and returns 2, so
// ReplaceNext has nothing left to do.
TEST_P(MembersScriptTest, EachMethodWorks) {
  // The sheets go from Sheet1, More to Sheet1, More, copy, then More, Sheet1, copy after the move,
  // and More, copy after the removal. Sheet 1 is therefore the copy and still holds lime. The
  // settings are saved before the sheet is cleared to its heading row, and loading them must bring
  // lime back. The automatic sizes come last, because they change the bounds that are checked
  // after the script.
  EXPECT_EQ(Run(R"(
Dim row, column
Grid.Rows = 4: Grid.Columns = 3
Grid.SetRangeText 1, 1, 3, 2, 0, "pear,1|fig,2|pear,3", ",", "|"
Grid.Sort 1, True, 2, False, -1, True, -1, True, False
Check "sorted", Grid.GetRangeText(1, 1, 3, 2, 0, " ", "/"), "fig 2/pear 3/pear 1"
Grid.SetCellText 1, 1, 0, "plum"
Grid.ReSort
Check "sorted again", Grid.GetCellText(3, 1, 0), "plum"

row = 0: column = 0
Check "Seek", Grid.Seek("pear", row, column, True, False, True, 0, True, False), True
Check "found", row & column, "11"
Check "SeekNext", Grid.SeekNext(), True
Grid.GetCurrentCell row, column
Check "focused", row & column, "21"
row = 0: column = 0
Check "Replace", Grid.Replace("pear", "lime", row, column, True, False, True, 0, False, True, False), 2
Check "ReplaceNext", Grid.ReplaceNext(), False
Grid.SetCurrentCell 3, 2, True
Grid.GetCurrentCell row, column
Check "current", row & column, "32"

Grid.InsertNewSheet 1, "More"
Check "ActiveSheet", Grid.ActiveSheet.SheetIndex, 1
Grid.CopySheet 0, 2
Grid.MoveSheet 1, 0
Grid.RemoveSheet 1
Check "Sheet", Grid.Sheet(0).SheetName & Grid.Sheet(1).Cell(1, 1).Text, "Morelime"
Check "ActivateSheet", Grid.ActivateSheet(1), 1
Grid.SaveGridSettings False, Path
Grid.ClearSheet -1, False, False
Check "cleared", Grid.Rows, 1
Grid.LoadGridSettings Path
Check "loaded", Grid.GetCellText(1, 1, 1), "lime"

Grid.AutoSizeTabArea
Grid.SetEnableCellTips True
Grid.SetAutoSizeControlHeight True
Grid.SetAutoSizeControlWidth True
Grid.Sheet(0).SetAutoSizeColumnWidth True
Grid.SetCellText 1, 1, 0, "a text that widens its column"
Grid.ActivateSheet 0
Grid.Refresh
)"),
            "");
  // The window now follows its contents, so it is smaller than 500 by 300 in both directions, even
  // with the first column widened.
  EXPECT_LT(grid.Site().Bounds().right, 500);
  EXPECT_LT(grid.Site().Bounds().bottom, 300);
}

// Parameter names are case-sensitive: Town and town are two entries, and the second put of Town
// replaces Ely with Ayr, hence a count of 2. An unknown name gives empty text. True becomes -1
// through CInt, which explains the end of "31-1". Setting a record set to an object that is none,
// such as the grid, leaves Nothing.
TEST_P(MembersScriptTest, ListsAndRequestsCanBeCreatedAndFilled) {
  // SetValidString returns the new index, so two calls give 0 and 1. Item data for -1 or 2 is
  // ignored in a list of two, and reading there gives empty text. Registering an object that is no
  // list, or Nothing, must not raise an error. A list without a request keeps its entries through
  // a refresh, and DataLink hands back the same object that was set.
  EXPECT_EQ(RunInSampleHost(R"(
Set request = CreateObject(Prefix & ".OCXDATABASEREQUEST")
With request
  .DatabaseConnect = "DSN=shop": .RecordSource = "Items": .SQL = "SELECT 1"
  .RecordsetType = 3: .RecordSourceType = 1: .ReadOnly = True
  Check "request", .DatabaseConnect & .RecordSource & .SQL, "DSN=shopItemsSELECT 1"
  Check "codes", .RecordsetType & .RecordSourceType & CInt(.ReadOnly), "31-1"
  .SetParamValue "Town", "Ely": .SetParamValue "town", "Rye": .SetParamValue "Town", "Ayr"
  Check "parameters", .GetParameterCount() & .GetParamValue("Town") & .GetParamValue("x"), "2Ayr"
  .ClearParams
  Check "cleared", .GetParameterCount(), 0
  .SetDatabaseFile "shop.mdb", "C:\data\", "data\", "", 1
  Set .AdoRecordset = CreateObject("ADODB.Recordset")
  Check "record set", .AdoRecordset Is Nothing, False
  Set .AdoRecordset = Grid
  Check "no record set", .AdoRecordset Is Nothing, True
End With

Set list = CreateObject(Prefix & ".OCXVALIDSTRINGS")
Check "indexes", list.SetValidString("red") & list.SetValidString("blue"), "01"
list.SetItemDataString 1, "B": list.SetItemDataString -1, "x": list.SetItemDataString 2, "x"
Check "entry", list.GetValidString(1) & list.GetItemDataString(1), "blueB"
Check "no entry", list.GetValidString(2) & list.GetItemDataString(0) & list.GetValidString(-1), ""
Grid.RegisterValidStringObject "Colours", list
Grid.RegisterValidStringObject "Other", request
Grid.RegisterValidStringObject "None", Nothing
list.SetDatabaseRequest Nothing
Grid.RefreshValidStringObjects
list.ResetExternalData
list.RefreshExternalData
Check "not bound", list.GetValidString(0), "red"
list.ClearContents
Check "emptied", list.GetValidString(0), ""

Set list = CreateObject(Prefix & ".OCXVALIDSTRINGS")
list.SetDatabaseRequest request
Set list.DataLink = request
Check "DataLink", list.DataLink Is request, True
Set list.DataLink = Nothing
Check "no DataLink", list.DataLink Is Nothing, True
)"),
            "");
}

}  // namespace
}  // namespace qv
