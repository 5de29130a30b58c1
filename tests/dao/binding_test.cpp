#include <functional>
#include <tuple>
#include <utility>

#include "binding/dao/dao_data_source.h"
#include "dao/dao_fixture.h"
#include "framework/archive/file.h"
#include "framework/ui/window.h"
#include "grid/clipboard.h"
#include "support/dragging.h"

namespace qv {
namespace {

using testing::HasSubstr;
using Kind = RecordSourceType;

TEST_F(DaoTest, EveryKindOfSourceBindsAndFetchesOnDemand) {
  db.Run(InsertNumbered("t", 500));
  // The first three cases read the same table through different record set types, so the kind of
  // source and the type of record set are covered separately.
  const struct {
    const char* source;
    Kind kind;
    RecordsetType type;
  } cases[] = {{"t", Kind::TableDef, RecordsetType::Table},
               {"t", Kind::TableDef, RecordsetType::Undefined},
               {"t", Kind::TableDef, RecordsetType::Snapshot},
               {"everything", Kind::QueryDef, RecordsetType::Dynaset},
               {"SELECT id, name FROM t", Kind::Sql, RecordsetType::Snapshot}};
  for (const auto& [source, kind, type] : cases) {
    SCOPED_TRACE(source);
    Bind(source, kind, type);
    EXPECT_EQ(RowText(0) + " " + RowText(58) + " " + RowText(1), "id,name 58,n58 1,n1");
    EXPECT_EQ(Rows(), 61);
    // Records arrive 60 at a time: 60 and the header make 61 rows. Reading row 58 fetches nothing,
    // while reading row 59, close to the end, brings the next batch and makes it 121.
    EXPECT_EQ(Text(59, 2), "n59");
    EXPECT_EQ(Rows(), 121);
    DragToEnd();
    // A table-type record set is not counted: it only scrolls, and so fetches.
    EXPECT_EQ(Rows(), type == RecordsetType::Table ? 181 : 501);
    // Binding again must close the record set of the previous case, so one is open however many
    // cases have run.
    EXPECT_EQ(engine.openRecordsets, 1);
  }
}

TEST_F(DaoTest, ASheetThatIsNotShownKeepsItsRowsToItself) {
  db.Run(InsertNumbered("t", 200));
  ExpectAHiddenSheetKeepsItsRows([&](const Value& request) { Name(request, "t"); });
}

TEST_F(DaoTest, ALoadedWorkbookActsOnTheTablesOfSheetsNotShown) {
  db.Run(InsertNumbered("t", 5));
  db.Run("CREATE TABLE u(id INTEGER PRIMARY KEY, name TEXT)");
  db.Run("INSERT INTO u SELECT id, 'p' || id FROM t");
  ExpectALoadedWorkbookActsOnTheTablesOfSheetsNotShown(
      Build::kDao, folder.Path("book.qvg"),
      [&](const Value& request, const std::string& table) { Name(request, table); },
      [&](const std::string& sql) { return db.Show(sql); });
}

// The engine reads the text it is given; a format's signs are no part of the number.
TEST_F(DaoTest, ANumberColumnTakesTheNumberThatItsFormatShows) {
  db.Run("CREATE TABLE c(id INTEGER PRIMARY KEY, credit DOUBLE)");
  db.Run("INSERT INTO c VALUES (1, 110.25), (2, 147.25)");
  Bind("c");
  Sheet().Call("Column", 2).Put("Format", "$#,##0.00");
  // The caret goes to one end of the text before the digit is typed: a 9 behind 110.25 gives
  // 110.259, and a 1 before 147.25 gives 1147.25. The record takes all three decimals although the
  // format shows two.
  for (const auto& [row, key, typed] : {std::tuple{1, VK_END, "9"}, {2, VK_HOME, "1"}}) {
    GoTo(row, 2);
    PressKey(VK_F2);
    PressKey(key);
    TypeText(typed);
    PressKey(VK_RETURN);
    PumpMessages();
  }
  EXPECT_EQ(db.Show("SELECT credit FROM c ORDER BY id"), "110.259 1147.25");
}

TEST_F(DaoTest, ColumnsTakeTheWidthsOfTheirOwnFields) {
  db.Run(InsertNumbered("t", 2));
  Bind("t");
  const auto width = [&](int column) {
    return std::lround(Sheet().Call("Column", column).Call("GetWidth", 1).Double());
  };
  EXPECT_THAT((std::array{width(1), width(2)}), testing::ElementsAre(4, 20));

  // A width set by the host has to survive the refresh, while column 4, bound just below, takes
  // the width of its new field.
  Sheet().Call("Column", 1).Call("SetWidth", 5, 1);
  Sheet().Call("AddColumn", 2, 1);
  // Fields are numbered from 0, so column 4 shows field 1, the name, a second time. Column 3 is
  // left unbound and stays empty.
  Sheet().Call("BindColumn", 4, 1);
  Sheet().Call("RefreshExternalData");
  EXPECT_EQ(RowText(0) + " " + RowText(2), "id,name,,name 2,n2,,n2");
  EXPECT_THAT((std::array{width(1), width(4)}), testing::ElementsAre(5, 20));
}

TEST_F(DaoTest, ReadingATableFromTopToBottomIsLinear) {
  constexpr int kCount = 5000;
  db.Run(InsertNumbered("t", kCount));
  Bind("t", Kind::TableDef, RecordsetType::Table);
  for (int row = 1; row <= kCount; ++row) ASSERT_EQ(Text(row, 1), std::to_string(row));
  // Starting again at the first record for each row would pass about 12.5 million records for 5000
  // rows. The limit of 30000 leaves room for a few passes per row and still rules that out.
  EXPECT_LT(engine.recordsPassed, 6 * kCount);
}

TEST_F(DaoTest, EditsReachTheirRecordAndRefusalsChangeNothing) {
  db.Run(
      "CREATE TABLE e(id INTEGER PRIMARY KEY, a TEXT, b TEXT NOT NULL CHECK (b <> 'bad'), "
      "n INTEGER)");
  for (const auto type : {RecordsetType::Table, RecordsetType::Dynaset}) {
    db.Run("REPLACE INTO e VALUES (1, 'a', 'b', 1), (2, 'a', 'b', 2)");
    Bind("e", Kind::TableDef, type);
    // The new id is not taken, and no message tells of it. An emptied field becomes NULL where the
    // column allows that, as in a, and an empty text where it does not, as in b.
    Set(2, 1, "99");
    Set(2, 2, "");
    Set(2, 3, "");
    Set(1, 4, "12");
    // The 12 before it was stored, so the failed conversion must leave 12 in both the grid and the
    // record.
    Set(1, 4, "abc");
    EXPECT_EQ(OneMessage(), "Data type conversion error.");
    Set(1, 3, "bad");
    EXPECT_THAT(OneMessage(), HasSubstr("constraint"));
    EXPECT_EQ(RowText(1), "1,a,b,12");
    EXPECT_EQ(db.Show("SELECT * FROM e"), "1,a,b,12 2,NULL,,2");
  }
  // A record set that cannot be changed says so.
  Bind("e", Kind::TableDef, RecordsetType::Snapshot);
  Set(1, 2, "snapshot");
  EXPECT_THAT(OneMessage(), HasSubstr("read-only"));
  // Here the request is marked read-only while the record set is of the default type, and the
  // refusal has to be the same as for a snapshot.
  Request().Put("ReadOnly", true);
  Bind("e");
  Set(1, 2, "read-only");
  EXPECT_THAT(OneMessage(), HasSubstr("read-only"));
  EXPECT_EQ(db.Show("SELECT a FROM e"), "a NULL");
}

TEST_F(DaoTest, ABlockMovesOnlyTheFieldsThatItsTargetKeepsAndRowsKeepTheirOrder) {
  db.Run("CREATE TABLE e(id INTEGER PRIMARY KEY, a TEXT, b TEXT CHECK (b <> 'Bob'))");
  db.Run("INSERT INTO e VALUES (1, 'Al', NULL), (2, 'Bob', NULL), (3, 'Cy', NULL)");
  grid.Put("SelectionMode", 3);
  Bind("e");
  // Selects column 2 of rows 1 and 2 and drags it onto column 3. Al can move, so its source
  // becomes NULL. The table refuses Bob in column b, so that text stays where it was: a move must
  // not empty a source whose target did not take it.
  Sheet().Call("SelectRange", 1, 2, 2, 2, true);
  DragAndDrop({grid.Window(), Middle(grid, 1, 2)}, {grid.Window(), Middle(grid, 1, 3)});
  EXPECT_THAT(OneMessage(), HasSubstr("Row 2, column 3"));
  EXPECT_EQ(db.Show("SELECT a, b FROM e ORDER BY id"), "NULL,Al Bob,NULL Cy,NULL");

  // Discards the events of the first drag, so that the next check sees those of the row drag
  // alone.
  grid.TakeEvents();
  Sheet().Call("MoveRow", 1, 4);
  DragAndDrop({grid.Window(), Middle(grid, 1, 0)}, {grid.Window(), Middle(grid, 3, 0)},
              {.modifiers = kShift});
  // The drag ends with effect 0, which means that nothing was moved, and no OnMoveRow comes. The
  // call to MoveRow above had no effect on the order either.
  EXPECT_EQ(grid.TakeEvents("OnMoveRow OLECompleteDrag"), "OLECompleteDrag(0)");
  EXPECT_EQ(ColumnText(1), "1 2 3");
}

TEST_F(DaoTest, TheAddRowWritesEveryBoundColumn) {
  db.Run("CREATE TABLE e(id INTEGER PRIMARY KEY, a TEXT, n INTEGER)");
  for (const auto type : {RecordsetType::Table, RecordsetType::Dynaset}) {
    db.Run("DELETE FROM e");
    // The control is opened anew for each type, because the column inserted below would otherwise
    // still be there the second time.
    OpenControl(Build::kDao);
    grid.Put("AddRow", true);
    Bind("e", Kind::TableDef, type);
    // Puts a column without a field at position 2, so id, a and n are now in columns 1, 3 and 4.
    // What is typed in column 2 has no place in the table.
    Sheet().Call("InsertColumn", 2, 1, 1);
    Sheet().Call("RefreshExternalData");
    Type(1, 3, "new");
    Type(1, 4, "x");
    Type(1, 2, "note");
    // Leaving the row is what writes the record. The x in the number column makes the whole record
    // fail, so the table is still empty, and the typed texts remain for a second attempt.
    GoTo(2, 1);
    EXPECT_EQ(OneMessage(), "Data type conversion error.");
    EXPECT_EQ(db.Show("SELECT * FROM e"), "");
    Type(1, 4, "7");
    GoTo(2, 1);
    EXPECT_EQ(db.Show("SELECT * FROM e"), "1,new,7");
    // The id was not typed and is read back from the new record, while the column without a field
    // keeps its note. The three rows are the header, the record and the new add row.
    EXPECT_EQ(RowText(1), "1,note,new,7");
    EXPECT_EQ(Rows(), 3);
  }
}

TEST_F(DaoTest, DeletingTakesItsOwnRecordsAndScrollingGoesOn) {
  for (const auto type : {RecordsetType::Table, RecordsetType::Dynaset}) {
    db.Run("DELETE FROM t");
    db.Run(InsertNumbered("t", 200));
    OpenControl(Build::kDao);
    Bind("t", Kind::TableDef, type);
    Sheet().Call("InsertColumn", 1, 1, 1);
    // The note belongs to the record with id 4 but exists just in the grid. It must still be
    // beside that record when the deletion moves it up to row 2.
    Set(4, 1, "note");
    Text(30, 2);
    // DeleteRow takes a first row and a count, so this removes ids 2 and 3. The 61 rows become 59.
    Sheet().Call("DeleteRow", 2, 2);
    EXPECT_EQ(db.Show("SELECT id FROM t WHERE id < 6"), "1 4 5");
    EXPECT_EQ(RowText(2), "note,4,n4");
    EXPECT_EQ(Rows(), 59);
    // A bound sheet takes no inserted row. Row 58 therefore still holds id 60, two further on than
    // its number, and reading it fetches the next batch: 59 and 60 make 119.
    Sheet().Call("InsertRow", 2, 1, 1);
    EXPECT_EQ(Text(58, 2), "60");
    EXPECT_EQ(Rows(), 119);

    // Deletes all 118 records read so far. The sheet must then fetch the next 60 itself, beginning
    // at id 121, instead of staying empty.
    Sheet().Call("DeleteRow", 1, 118);
    EXPECT_EQ(Rows(), 61);
    EXPECT_EQ(Text(1, 2), "121");
  }
}

TEST_F(DaoTest, SeparatelySelectedRowsDeleteTheirOwnRecordsWhenTheOrderChanges) {
  db.Run(InsertNumbered("t", 30));
  Bind("t", Kind::TableDef, RecordsetType::Table);
  Text(1, 1);
  // Another user's change: record 1 moves to the end when the table is read again.
  db.Run("UPDATE t SET id = 100 WHERE id = 1");
  Sheet().Call("Row", 5).Call("Select", true);
  // Selects row 20 in addition to row 5; the argument true in the call before it would have
  // dropped the earlier selection.
  Sheet().Call("Row", 20).Call("Select", false);
  grid.Focus();
  PressKey(VK_DELETE);
  // The records shown in rows 5 and 20 must go. Finding them by position after the table was read
  // again would be one off, because record 1 is no longer in front, and would take 6 and 21
  // instead.
  EXPECT_EQ(db.Show("SELECT id FROM t WHERE id IN (5, 6, 19, 20, 21) ORDER BY id"), "6 19 21");
  EXPECT_EQ(Rows(), 29);
}

TEST_F(DaoTest, CtrlEndGoesPastEveryRecordSoThatANewOneIsAdded) {
  db.Run(InsertNumbered("t", 300));
  grid.Put("AddRow", true);
  const auto table = [&] { Bind("t", Kind::TableDef, RecordsetType::Table); };
  const std::pair<const char*, std::function<void()>> bindings[] = {{"dynaset", [&] { Bind("t"); }},
                                                                    {"table", table}};
  for (const auto& [name, bind] : bindings) {
    SCOPED_TRACE(name);
    // Removes the record that the previous binding added, so that the new one gets id 301 both
    // times.
    db.Run("DELETE FROM t WHERE id > 300");
    bind();
    GoTo(1, 2);
    PressKey(VK_END, kCtrl);
    TypeText("new");
    GoTo(1, 1);
    // With the first 60 records read, the add row is row 61, just where record 61 arrives later.
    // Showing n61 unchanged proves that the text went behind the last record and not into that
    // one.
    EXPECT_EQ(db.Show("SELECT id, name FROM t WHERE id IN (61, 300) OR id > 300 ORDER BY id"),
              "61,n61 300,n300 301,new");
    EXPECT_EQ(Rows(), 303);
  }
}

// A read of a row past those read reads on to its record, and the add row that the current cell
// is on stays the add row while the rows that reading brings go before it.
TEST_F(DaoTest, FarRowsAreReadOnToAndTheAddRowStaysTheAddRowWhileRowsArrive) {
  db.Run(InsertNumbered("t", 300));
  grid.Put("AddRow", true);
  Bind("t");
  ASSERT_EQ(Rows(), 62);
  EXPECT_EQ(Text(250, 2), "n250");
  // The read has to bring in at least the 250 records up to the wanted one, on top of the header
  // and the add row.
  EXPECT_GT(Rows(), 251);

  // Without a pump before the keys, the count of the rows read comes after the first of them.
  const std::pair<bool, const char*> cases[] = {{true, "61,n61 300,n300 301,NewCo"},
                                                {false, "61,n61 300,n300 301,NewCo 302,NewCo"}};
  for (const auto& [paintFirst, stored] : cases) {
    SCOPED_TRACE(paintFirst);
    Bind("t");
    grid.Focus();
    // Row 61 is the add row at this moment. The records that arrive afterwards push it down, and
    // the typed text has to move with it instead of landing in record 61.
    grid.Call("SetCurrentCell", 61, 2, true);
    if (paintFirst) PumpMessages();
    TypeText("NewCo");
    PressKey(VK_RETURN);
    PumpMessages();
    // The table is not reset between the cases, so the second run finds the 301 of the first and
    // adds 302.
    EXPECT_EQ(db.Show("SELECT id, name FROM t WHERE id IN (61, 300) OR id > 300 ORDER BY id"),
              stored);
  }
}

// The refused record keeps its editor open on what was typed: Esc puts that back, and then gives
// the record up.
TEST_F(DaoTest, ANewRecordInARecordSetThatCannotBeChangedIsRefusedWithItsEditorUntilEsc) {
  db.Run(InsertNumbered("t", 2));
  grid.Put("AddRow", true);
  Bind("t", Kind::TableDef, RecordsetType::Snapshot);
  GoTo(3, 2);
  TypeText("new");
  PressKey(VK_RETURN);
  // The message comes at Enter, when the record is to be written, and not while the text is typed.
  EXPECT_THAT(OneMessage(), HasSubstr("read-only"));
  EXPECT_TRUE(IsChild(grid.Window(), GetFocus()));
  EXPECT_EQ(WindowText(GetFocus()), "new");
  PressKey(VK_ESCAPE);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(ColumnText(2), "n1 n2 -");
  EXPECT_EQ(db.Show("SELECT name FROM t ORDER BY id"), "n1 n2");
}

TEST_F(DaoTest, ReplaceAllCountsNoRefusedRecordAndTellsTheRefusalsOnce) {
  db.Run(InsertNumbered("t", 20));
  db.Run("UPDATE t SET name = 'x' WHERE id % 5 = 0");
  Bind("t");
  int row = 0;
  int column = 0;
  // The four records with x would all become bad, which the table refuses. The count returned is
  // therefore 0, and one message covers them all, down to row 20.
  EXPECT_EQ(
      grid.Call("Replace", "x", "bad", &row, &column, true, false, true, 0, false, true, false), 0);
  EXPECT_THAT(OneMessage(), HasSubstr("Row 20, column 2 (name)"));
  EXPECT_EQ(db.Show("SELECT COUNT(*) FROM t WHERE name = 'x'"), "4");
}

TEST_F(DaoTest, ImportingMoreLinesThanRecordsChangesTheRecordsAndAddsNoRows) {
  db.Run(InsertNumbered("t", 4));
  const std::string path = folder.Path("lines.txt");
  const std::string lines = "1,a\n2,b\n3,c\n4,d\n5,e";
  WriteFileBytes(path, std::vector<std::uint8_t>(lines.begin(), lines.end()));
  Bind("t");
  Sheet().Call("Import", path, ",", "\n", false, false, false, false, false, false, false);
  // The fifth line has no record to go to. It is reported as a refusal, the four before it are
  // stored, and no row is added for it.
  EXPECT_THAT(OneMessage(), HasSubstr("Row 5, column 2"));
  EXPECT_EQ(Rows(), 5);
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY id"), "1,a 2,b 3,c 4,d");
}

TEST_F(DaoTest, RowsAreNotAppendedToABoundSheet) {
  db.Run(InsertNumbered("t", 4));
  Bind("t");
  // The three ways to add rows all fail on a bound sheet: AddRow returns -1, and neither Rows nor
  // NumRows changes the count of four records and a header.
  EXPECT_EQ(Sheet().Call("AddRow", 1, 1), -1);
  grid.Put("Rows", 8);
  Sheet().Put("NumRows", 9);
  EXPECT_EQ(Rows(), 5);
  EXPECT_EQ(ColumnText(2) + " " + db.Show("SELECT COUNT(*) FROM t"), "n1 n2 n3 n4 4");
}

TEST_F(DaoTest, RefusalsOfAPasteAreToldOnceAndTheGridStaysWhereTheUserPutsIt) {
  db.Run(InsertNumbered("t", 5));
  Bind("t");
  grid.Put("SelectionMode", 3);
  ASSERT_TRUE(WriteClipboardText(grid.Window(), "bad\r\nok\r\nbad"));
  GoTo(1, 2);
  PressKey(VK_DOWN, kShift);
  PressKey(VK_DOWN, kShift);
  PressKey('V', kCtrl);
  const std::string refused = OneMessage();
  // Rows 1 and 3 are refused and keep n1 and n3, while the ok between them is stored. One message
  // names both.
  EXPECT_THAT(refused, HasSubstr("Row 1, column 2 (name)"));
  EXPECT_THAT(refused, HasSubstr("Row 3, column 2 (name)"));
  // Typing in row 5 after the message must go to row 5: the refusals may not pull the current cell
  // back to themselves.
  Type(5, 2, "e");
  EXPECT_EQ(db.Show("SELECT name FROM t ORDER BY id"), "n1 ok n3 n4 e");
}

TEST_F(DaoTest, SeekAndReplaceAllReadOnThroughEveryRecord) {
  db.Run(InsertNumbered("t", 300));
  db.Run("UPDATE t SET name = 'x' WHERE id % 10 = 0");
  Bind("t");
  int row = 0;
  int column = 0;
  // The search begins with 60 records read and must fetch on until it finds the text in row 299.
  EXPECT_TRUE(grid.Call("Seek", "n299", &row, &column, true, false, true, 0, false, false).Bool());
  EXPECT_EQ(row, 299);
  // Every tenth of 300 records holds x, so 30 are changed, most of them far behind the first
  // batch.
  EXPECT_EQ(grid.Call("Replace", "x", "y", &row, &column, true, false, true, 0, false, true, false),
            30);
  EXPECT_EQ(db.Show("SELECT COUNT(*) FROM t WHERE name = 'y'"), "30");
}

TEST_F(DaoTest, ReplaceAllOfAPartOfTheTextChangesEveryMatchingRecord) {
  db.Run(InsertNumbered("t", 200));
  for (const bool callBack : {false, true}) {
    SCOPED_TRACE(callBack);
    db.Run("UPDATE t SET name = 'n' || id");
    Bind("t");
    int row = 0;
    int column = 0;
    // Eleven names contain n19: n19 itself and n190 to n199. A match replaces the whole text of
    // its cell, so n190 becomes Changed and not Changed0. The result must be the same whether the
    // host is called back or not.
    EXPECT_EQ(grid.Call("Replace", "n19", "Changed", &row, &column, true, false, false, 0, false,
                        true, callBack),
              11);
    EXPECT_EQ(db.Show("SELECT COUNT(*), MAX(id) FROM t WHERE name = 'Changed'"), "11,199");
  }
}

TEST_F(DaoTest, ExportingAndCopyingTheSheetTakeEveryRecord) {
  db.Run(InsertNumbered("t", 300));
  const std::string path = folder.Path("records.txt");
  Bind("t");
  EXPECT_EQ(Sheet().Call("Export", path, ",", "\r\n", true, true, false, false, false), 300);
  const auto bytes = ReadFileBytes(path);
  // The last record has no line break after it, so the text must end directly with n300.
  EXPECT_TRUE(std::string(bytes.begin(), bytes.end()).ends_with("\r\n299,n299\r\n300,n300"));
  // Binds again so that the copy too starts with just the first batch read, and has to fetch the
  // rest itself.
  Bind("t");
  Sheet().Call("CopyToClipboard");
  const std::string copied = ReadClipboardText(grid.Window()).value_or("");
  // The 300 line breaks separate 301 lines: the header and 300 records. The tab before the last id
  // follows the empty row header.
  EXPECT_EQ(std::ranges::count(copied, '\n'), 300);
  EXPECT_TRUE(copied.ends_with("\t300\tn300")) << copied.substr(copied.size() - 20);
}

TEST_F(DaoTest, RefreshingWithFewerFieldsShowsOnlyTheNewColumns) {
  db.Run(InsertNumbered("t", 2));
  Bind("SELECT id, name, id * 2 AS twice FROM t", Kind::Sql);
  // The count includes the header column: three fields make 4, and the two fields of the table
  // make 3 after the refresh.
  EXPECT_EQ(grid.Get("Columns"), 4);
  Name(Request(), "t");
  Sheet().Call("RefreshExternalData");
  PumpMessages();
  EXPECT_EQ(grid.Get("Columns"), 3);
  EXPECT_EQ(RowText(0) + " " + RowText(2), "id,name 2,n2");
}

TEST_F(DaoTest, AnEngineErrorAtAnyCallIsShownOnceAndTouchesNoOtherRecord) {
  // Runs the same binding, edit and deletion again and again, failing the first engine call, then
  // the second, and so on. The loop has no fixed end, because the number of calls depends on the
  // control.
  for (int call = 1;; ++call) {
    SCOPED_TRACE(call);
    db.Run("DELETE FROM t");
    db.Run(InsertNumbered("t", 3));
    grid.Open({.bounds = {0, 0, 60, 30}});
    engine.FailCall(call);
    Bind("t", Kind::TableDef, RecordsetType::Table);
    Set(1, 2, "x");
    Sheet().Call("DeleteRow", 2, 1);
    PumpMessages();
    // Reads how many calls were still to go and switches the failure off in one step, so that
    // closing and opening the control in the next round cannot set it off.
    const int callsLeft = std::exchange(engine.callsUntilFailure, 0);

    // A failure to close is of no interest to the user. One while binding leaves a sheet that
    // refuses the text.
    EXPECT_THAT(
        messages.Take(),
        testing::AnyOf(testing::IsEmpty(), testing::ElementsAre(DaoStandIn::kInjectedError),
                       testing::ElementsAre(DaoStandIn::kInjectedError, HasSubstr("not kept"))));
    // The edit and the deletion may each succeed or fail, which gives four outcomes. In none of
    // them may record 3 change or record 2 take the x.
    EXPECT_THAT(db.Show("SELECT * FROM t"),
                testing::AnyOf("1,x 3,n3", "1,n1 3,n3", "1,x 2,n2 3,n3", "1,n1 2,n2 3,n3"));
    // A remainder means that the run ended before the chosen call came, so nothing failed. Both
    // changes must then be stored, and there is no later call left to try.
    if (callsLeft > 0) {
      EXPECT_EQ(db.Show("SELECT * FROM t"), "1,x 3,n3");
      break;
    }
  }
}

TEST_F(DaoTest, AnEngineErrorWhileAddingARecordIsShownOnceAndAddsNothingElse) {
  for (int call = 1;; ++call) {
    SCOPED_TRACE(call);
    db.Run("DELETE FROM t");
    db.Run(InsertNumbered("t", 2));
    OpenControl(Build::kDao);
    grid.Put("AddRow", true);
    Bind("t", Kind::TableDef, RecordsetType::Table);
    GoTo(3, 2);
    PressKey(VK_F2);
    TypeText("new");
    // Set after binding and typing, so the failures fall on the calls that store the new record
    // when the current cell leaves its row.
    engine.FailCall(call);
    GoTo(1, 1);
    const int callsLeft = std::exchange(engine.callsUntilFailure, 0);

    EXPECT_THAT(messages.Take(), testing::AnyOf(testing::IsEmpty(),
                                                testing::ElementsAre(DaoStandIn::kInjectedError)));
    // The record is there complete or not at all; a failed attempt may leave no second or
    // half-filled one.
    EXPECT_THAT(db.Show("SELECT * FROM t"), testing::AnyOf("1,n1 2,n2", "1,n1 2,n2 3,new"));
    // An edit reaches its own record, unless the sheet shows none until it is refreshed: then it
    // is refused.
    const bool showsRecords = Rows() > 0;
    Set(1, 2, "edited");
    if (!showsRecords) {
      EXPECT_THAT(OneMessage(), HasSubstr("not kept"));
    }
    EXPECT_EQ(db.Show("SELECT name FROM t WHERE id = 1"), showsRecords ? "edited" : "n1");
    if (callsLeft > 0) {
      EXPECT_EQ(db.Show("SELECT name FROM t"), "edited n2 new");
      break;
    }
  }
}

TEST_F(DaoTest, WhatCannotBeOpenedIsReportedOnceAndLeavesNoRowsToTypeInto) {
  db.Run(InsertNumbered("t", 2));
  const auto refresh = [&] { Sheet().Call("RefreshExternalData"); };
  const struct {
    const char* step;
    std::function<void()> fail;
    const char* message;
  } cases[] = {
      {"a missing table", [&] { Bind("nowhere"); }, "Item not found in this collection."},
      {"a statement that fails", [&] { Bind("SELECT nothing FROM t", Kind::Sql); }, nullptr},
      {"a missing file",
       [&] {
         Request().Call("SetDatabaseFile", "lost.mdb", folder.Path(), "", "", 0);
         refresh();
       },
       "Could not find file 'lost.mdb'."},
      {"a missing data source",
       [&] {
         Request().Put("DatabaseConnect", "ODBC;DSN=Sales");
         refresh();
       },
       "Item not found in this collection."},
  };
  for (const auto& [step, fail, message] : cases) {
    SCOPED_TRACE(step);
    // Starts each case from a working binding with both records shown. This also proves that the
    // failure of the case before it can be undone by binding again.
    Bind("t");
    ASSERT_EQ(Rows(), 3);
    fail();
    const std::string shown = OneMessage();
    // Where no text is given, that one message came is all that is checked; its wording is left to
    // the engine.
    if (message) {
      EXPECT_EQ(shown, message);
    }
    EXPECT_EQ(Rows(), 0);
    // Refused, as on a read-only record set, rather than kept where no record is.
    Set(1, 2, "x");
    EXPECT_THAT(OneMessage(), HasSubstr("not kept"));
    EXPECT_EQ(Text(1, 2), "");
    EXPECT_EQ(db.Show("SELECT name FROM t"), "n1 n2");
  }
  Bind("t");
  EXPECT_EQ(ColumnText(2), "n1 n2");
}

TEST_F(DaoTest, ControlsShareDatabasesAndTheLastOneClosesThem) {
  db.Run(InsertNumbered("t", 2));
  Bind("t");
  HostedControl other(window, {});
  Name(other.Call("Sheet", 0).Call("GetDatabaseRequest"), "t");
  other.Call("Sheet", 0).Call("RefreshExternalData");
  // Both controls use the same file, so the second must take the database that is already open.
  EXPECT_EQ(engine.databasesOpened, 1);

  Request().Put("DatabaseConnect", "ODBC;DSN=Sales");
  Sheet().Call("RefreshExternalData");
  EXPECT_EQ(OneMessage(), "Item not found in this collection.");
  // The ODBC request creates a temporary file although the data source it names is not found. The
  // checks below follow that file until the last control is closed.
  ASSERT_EQ(engine.createdFiles.size(), 1U);
  const auto temporaryExists = [&] {
    return GetFileAttributes(engine.createdFiles[0].c_str()) != INVALID_FILE_ATTRIBUTES;
  };

  grid.Close();
  // The first control is gone, but the database and the temporary file are shared, so the second
  // can still read its record.
  EXPECT_EQ(other.Call("GetCellText", 2, 2, 0), "n2");
  EXPECT_TRUE(temporaryExists());
  other.Close();
  EXPECT_FALSE(temporaryExists());
  EXPECT_EQ(engine.openDatabases, 0);
  // Not just the databases: any engine object still held after the last control has closed would
  // show here.
  EXPECT_EQ(engine.liveObjects, 0);
}

TEST_F(DaoTest, ClearingUnbindsABoundSheetAndEmptiesAnUnboundOne) {
  db.Run(InsertNumbered("t", 2));
  Set(0, 1, "heading");
  grid.Call("ClearSheet", 0, true, false);
  // Clearing may have taken the rows and columns away, so they are set again before the heading is
  // looked at.
  grid.Put("Rows", 2);
  grid.Put("Columns", 2);
  EXPECT_EQ(Text(0, 1), "");

  Bind("t");
  grid.Call("ClearSheet", 0, true, false);
  // Clearing a bound sheet ends the binding and closes its record set. It must not be taken for a
  // deletion of the rows shown, which would empty the table.
  EXPECT_EQ(Request().Get("RecordSource"), "");
  EXPECT_EQ(engine.openRecordsets, 0);
  EXPECT_EQ(db.Show("SELECT name FROM t"), "n1 n2");
}

TEST_F(DaoTest, ListsRefillAndSkipNulls) {
  db.Run("CREATE TABLE goods(code TEXT, name TEXT, price DOUBLE)");
  db.Run("INSERT INTO goods VALUES ('a', 'Tea', 1.5), (NULL, 'x', 2), ('b', NULL, 3)");
  const Value request = CreateObjectOf(Build::kDao, "OCXDATABASEREQUEST");
  const Value list = CreateObjectOf(Build::kDao, "OCXVALIDSTRINGS");
  Name(request, "goods");
  list.Call("SetDatabaseRequest", request.Object());
  grid.Call("RegisterValidStringObject", "goods", list.Object());
  list.Call("RefreshExternalData");
  // The first field is the value and the others follow, separated by tabs. The record without a
  // code is left out, as it has no value to offer, while a missing name is just an empty part, so
  // b is followed directly by the tab.
  EXPECT_EQ(Entries(list), "a=Tea\t1.5 b=\t3");
  EXPECT_EQ(engine.openRecordsets, 0);
}

TEST_F(DaoTest, TablesQueriesAndColumnsAreListed) {
  CQVDAODataSource source;
  CQVDatabaseRequest request;
  request.databaseConnect = source.GetDefaultConnect();
  request.databaseFile.fileName = folder.Path("test.mdb");
  request.recordSource = "t";
  request.recordSourceType = Kind::TableDef;
  request.ListTables(&source);
  // Listing opens a database for itself and has to close it again before it returns.
  EXPECT_EQ(engine.openDatabases, 0);
  request.ListColumns(&source);

  std::string text;
  for (const auto& [name, kind] : request.tables) {
    text += name + std::to_string(static_cast<int>(kind)) + " ";
  }
  for (const auto& [name, type] : request.columns) text += name + std::to_string(type) + " ";
  // Each name is followed by the number of its kind or type, so t1 is the table t of kind 1.
  // Queries come with 2, and the columns of t follow the tables.
  EXPECT_EQ(text, "t1 everything2 some2 id4 name10 ");
}

TEST_F(DaoTest, AFieldsDefaultValueLosesItsQuotes) {
  db.Run("CREATE TABLE e(id INTEGER PRIMARY KEY DEFAULT 5, a TEXT DEFAULT 'new', n INT DEFAULT 3)");
  CQVDAODataSource source;
  // The settings go in first, because the request that the next line fills in is reached through
  // the sheet.
  source.SetSheetSettings(std::make_unique<CQVGridSettings>(), 0);
  source.GetDatabaseRequest(0)->databaseFile.fileName = folder.Path("test.mdb");
  source.SetDatabaseConnect("Access", 0);
  source.SetRecordSource("e", 0);
  source.SetRecordSourceType(Kind::TableDef, 0);
  source.OnSheetActivated(0);
  std::string texts;
  // Columns count from 0 here. The key column id gives no text despite its default of 5, a gives
  // new without quotes, n gives 3, and column 3, which has no field, gives an empty text.
  for (int column = 0; column < 4; ++column) texts += source.GetBoundCellText(0, column, 0) + ";";
  EXPECT_EQ(texts, ";new;3;;");
}

class DaoWithoutEngineTest : public testing::Test, protected BoundControl {};

// The sheet answers, but keeps no text where the records it names should be.
TEST_F(DaoWithoutEngineTest, BindingGivesOneMessageAndTheSheetTakesNoTextItCannotKeep) {
  OpenControl(Build::kDao);
  Request().Put("DatabaseConnect", "ODBC;");
  NameSource(Request(), Kind::TableDef, "t", RecordsetType::Dynaset);
  Sheet().Call("RefreshExternalData");
  EXPECT_EQ(OneMessage(), "The DAO database engine is not installed.");
  EXPECT_EQ(Rows(), 0);
  // Gives the sheet rows again after the failed binding. It still counts as bound, so the text is
  // refused and the cell stays empty.
  grid.Put("Rows", 2);
  Set(1, 1, "x");
  EXPECT_THAT(OneMessage(), HasSubstr("not kept"));
  EXPECT_EQ(Text(1, 1), "");
  // Emptying the connection and refreshing turns the sheet back into an ordinary one, which keeps
  // the same text that was refused a moment before.
  Request().Put("DatabaseConnect", "");
  Sheet().Call("RefreshExternalData");
  Set(1, 1, "x");
  EXPECT_EQ(Text(1, 1), "x");
}

}  // namespace
}  // namespace qv
