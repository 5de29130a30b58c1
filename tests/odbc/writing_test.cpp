/*
 * Changes cells of a grid bound to a table or statement over ODBC, then compares what the grid
 * shows with what the database holds. A test makes its tables with db.Run, binds the grid, writes
 * by calls, keys, the clipboard or the mouse, and reads the outcome twice: from the cells and
 * through db.Show. Row 0 holds the column names and counts in Rows(), so two records give 3, or 4
 * with an add row. Messages that a step should bring are taken before the next step, so that they
 * are not put down to a later one.
 */
#include "framework/archive/file.h"
#include "framework/ui/window.h"
#include "grid/clipboard.h"
#include "odbc/odbc_fixture.h"
#include "support/dragging.h"

namespace qv {
namespace {

using testing::HasSubstr;

// The parameter is the engine: each test of this suite runs once on PostgreSQL and once on SQLite,
// and isPostgres chooses the SQL and the expected texts where the two differ.
class OdbcWriting : public OdbcTest {};
INSTANTIATE_TEST_SUITE_P(On, OdbcWriting, BothEngines(), EngineName);

TEST_P(OdbcWriting, EveryTypeIsWrittenAndReadAndTakesNull) {
  const std::string longText(70'000, 'w');
  // The typed text goes into the cell, the stored one is how the database's own text begins, and
  // the shown one is what the cell gives back. Dates are typed month first: 2/3/2001 is stored as
  // 2001-02-03. A timestamp shows only its date though its time is stored too.
  const struct {
    std::string type, typed, stored, shown;
  } cases[] = {
      {isPostgres ? "BOOLEAN" : "BIT", "1", "1", "1"},
      {isPostgres ? "SMALLINT" : "TINYINT", "65", "65", "65"},
      {"SMALLINT", "-7", "-7", "-7"},
      {"INTEGER", " +42", "42", "42"},
      {"BIGINT", "5000000000", "5000000000", "5000000000"},
      {"REAL", "2.5", "2.5", "2.500000"},
      {"DOUBLE PRECISION", "1e3", "1000", "1000.000000"},
      {"NUMERIC(8,2)", "1.25", "1.25", isPostgres ? "1.25" : "1.250000"},
      {"DATE", "2/3/2001", "2001-02-03", "2/3/2001"},
      {"TIME", "1:05:09 PM", "13:05:09", "1:05:09 PM"},
      {"TIMESTAMP", "2/3/2001 4:05:06 PM", "2001-02-03 16:05:06", "2/3/2001"},
      {"CHAR(9)", "a'; --?\"b", "a'; --?\"b", "a'; --?\"b"},
      {"VARCHAR(400)", std::string(300, 'v'), std::string(300, 'v'), std::string(300, 'v')},
      {"TEXT", longText, longText, longText}};
  // With a key a record is changed by a statement; without, PostgreSQL's is through the cursor.
  for (const std::string key : {" PRIMARY KEY", ""}) {
    // One column for each type, c0 onwards, after id. Case i is therefore in grid column i + 2.
    std::string columns = "id INTEGER" + key;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      columns += ", c" + std::to_string(i) + " " + cases[i].type;
    }
    const std::string table = key.empty() ? "plain" : "keyed";
    db.Run("CREATE TABLE " + table + "(" + columns + ")");
    db.Run("INSERT INTO " + table + "(id) VALUES (1)");
    Bind(table);
    for (int i = 0; i < std::ssize(cases); ++i) {
      SCOPED_TRACE(table + " " + cases[i].type);
      const std::string select = "SELECT c" + std::to_string(i) + " FROM " + table;
      Set(1, i + 2, cases[i].typed);
      // Only the beginning is compared, so a longer form of the same number, such as 1000.0 for
      // 1000, passes too.
      EXPECT_TRUE(db.Show(select).starts_with(cases[i].stored)) << db.Show(select).substr(0, 50);
      // EXPECT_TRUE and the first 50 characters keep a failure from printing all 70,000 characters
      // of the long text.
      EXPECT_TRUE(Text(1, i + 2) == cases[i].shown) << Text(1, i + 2).substr(0, 50);
      // Before the refresh the cell shows what the write left there; after it, what was read from
      // the table. The two must agree.
      Sheet().Call("RefreshExternalData");
      EXPECT_TRUE(Text(1, i + 2) == cases[i].shown) << Text(1, i + 2).substr(0, 50);
      Set(1, i + 2, "");
      // NULL is an empty cell in the grid and the word NULL in db.Show, so the joined text is
      // right only if both are.
      EXPECT_EQ(db.Show(select) + Text(1, i + 2), "NULL");
      ExpectNoMessage();
    }
  }
}

// Every character of the code page reaches the table in the table's own encoding, and comes back;
// PostgreSQL writes through its cursor where the table has no key.
TEST_P(OdbcWriting, TextOutsideAsciiIsStoredInTheDatabasesEncodingAndReadBack) {
  std::vector<std::string> tables{"keyed"};
  if (isPostgres) tables.push_back("plain");
  for (const std::string& table : tables) {
    SCOPED_TRACE(table);
    db.Run("CREATE TABLE " + table + "(id INTEGER" + (table == "keyed" ? " PRIMARY KEY" : "") +
           ", name VARCHAR(12))");
    // As another program stores "\xFCn\xEF \x80", in UTF-8.
    db.Run("INSERT INTO " + table + " VALUES (1, 'a'), (2, " +
           (isPostgres ? "convert_from('\\xc3bc6ec3af20e282ac'::bytea, 'UTF8'))"
                       : "CAST(x'C3BC6EC3AF20E282AC' AS TEXT))"));
    Bind(table);
    // The cell gives one byte for a character, the table up to three: \x80 is e2 82 ac in UTF-8.
    EXPECT_EQ(Text(2, 2), "\xFCn\xEF \x80");
    Set(1, 2, "Zo\xEB");
    // The bytes are asked for as hexadecimal digits, so that no conversion of text on the way back
    // can hide a wrong one on the way in.
    const std::string bytes =
        isPostgres ? "encode(convert_to(name, 'UTF8'), 'hex')" : "lower(hex(name))";
    EXPECT_EQ(db.Show("SELECT " + bytes + " FROM " + table + " ORDER BY id"),
              "5a6fc3ab c3bc6ec3af20e282ac");
    Sheet().Call("RefreshExternalData");
    // PostgreSQL may give a changed record another place.
    std::vector<std::string> shown{Text(1, 2), Text(2, 2)};
    // Strings compare as unsigned bytes, so Z (5a) sorts before \xFC.
    std::ranges::sort(shown);
    EXPECT_EQ(shown[0] + "|" + shown[1], "Zo\xEB|\xFCn\xEF \x80");
  }
}

TEST_P(OdbcWriting, BinaryFieldsAreNeitherShownNorWritten) {
  db.Run(std::string("CREATE TABLE t(name TEXT, data ") + (isPostgres ? "BYTEA)" : "BLOB)"));
  db.Run(std::string("INSERT INTO t VALUES ('a', ") +
         (isPostgres ? "decode(repeat('ab', 500), 'hex'))" : "randomblob(500))"));
  // SQLite's bytes are random and differ in each run, so they are read before the grid touches the
  // record.
  const std::string before = db.Show("SELECT data FROM t");
  Bind("t");
  Set(1, 2, "x");
  // The binary field must also survive a write to its neighbour: the name changes to b and the
  // data stays as it was.
  Set(1, 1, "b");
  EXPECT_EQ(RowText(1), "b,Binary Data");
  EXPECT_EQ(db.Show("SELECT name, data FROM t"), "b," + before);
}

TEST_P(OdbcWriting, ARefusedTextGivesOneMessageAndChangesNothing) {
  for (const std::string key : {" PRIMARY KEY", ""}) {
    const std::string table = key.empty() ? "plain" : "keyed";
    db.Run("CREATE TABLE " + table + "(id INTEGER" + key +
           ", x REAL, day DATE, name VARCHAR(9) NOT NULL CHECK (name <> 'bad'))");
    db.Run("INSERT INTO " + table + " VALUES (1, 0.5, '2001-02-03', 'a')");
    Bind(table);
    // The first five texts cannot be read as their column's type, 2/30/2001 because there is no
    // such day. The last one is a good text that the table's own CHECK refuses.
    const struct {
      int column;
      const char *text, *message;
    } cases[] = {{1, "abc", "Please enter an integer."},
                 {1, "99999999999999999999", "Please enter an integer."},
                 {2, "1.5x", "Please enter a number."},
                 {3, "13/45/2001", "Invalid Date."},
                 {3, "2/30/2001", "Invalid Date."},
                 {4, "bad", "constraint"}};
    for (const auto& [column, text, message] : cases) {
      SCOPED_TRACE(table + " " + text);
      Set(1, column, text);
      EXPECT_THAT(OneMessage(), HasSubstr(message));
      // The cell goes back to its old text after each refusal, so the same row serves for the next
      // case.
      EXPECT_EQ(RowText(1), "1,0.500000,2/3/2001,a");
    }
    // An empty text is NULL only where the column takes NULL. This one does not, so an empty
    // string is stored: the record ends in a comma and not in NULL.
    Set(1, 4, "");
    EXPECT_EQ(db.Show("SELECT * FROM " + table), "1,0.5,2001-02-03,");
  }
}

TEST_P(OdbcWriting, RefusalsOfAClearOrPasteAreToldOnceAndTheGridStaysWhereTheUserPutsIt) {
  db.Run("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, amount INTEGER NOT NULL, day DATE)");
  for (int id = 1; id <= 5; ++id) {
    db.Run("INSERT INTO t VALUES (" + std::to_string(id) + ", 'n', " + std::to_string(id * 10) +
           ", '2001-02-03')");
  }
  grid.Put("SelectionMode", 3);
  Bind("SELECT * FROM t ORDER BY id");
  // Starts with one cell selected, so a block of n rows takes n - 1 presses of Shift+Down, and
  // likewise for columns.
  const auto selectFrom = [&](int row, int column, int rows, int columns) {
    GoTo(row, column);
    for (int i = 1; i < rows; ++i) PressKey(VK_DOWN, kShift);
    for (int i = 1; i < columns; ++i) PressKey(VK_RIGHT, kShift);
  };

  // Amounts and days of rows 1 to 3. The days may be NULL and are cleared; the amounts may not,
  // and their refusals come together in one message.
  selectFrom(1, 3, 3, 2);
  PressKey(VK_DELETE);
  const std::string refused = OneMessage();
  EXPECT_THAT(refused, HasSubstr("Row 1, column 3 (amount)"));
  EXPECT_THAT(refused, HasSubstr("Row 3, column 3 (amount)"));
  EXPECT_THAT(refused, testing::Not(HasSubstr("column 4")));
  // Once the message is closed, the keys go to the grid again.
  EXPECT_EQ(GetFocus(), grid.Window());
  // The text has to land in row 1, column 3, where the selection began: the refused clear must not
  // move the current cell.
  TypeText("7\r");
  EXPECT_EQ(Text(1, 3), "7");
  Type(5, 2, "e");

  // Two rows of amount and day. 13/45/2002 is no date, so its field alone is refused while the 12
  // beside it is stored.
  ASSERT_TRUE(WriteClipboardText(grid.Window(), "11\t2/3/2002\r\n12\t13/45/2002"));
  selectFrom(1, 3, 2, 2);
  PressKey('V', kCtrl);
  EXPECT_THAT(OneMessage(), HasSubstr("Row 2, column 4 (day): Invalid Date."));
  Type(4, 2, "d");
  // Row 2 keeps the NULL day of the earlier clear because its pasted date was refused. Row 3 lost
  // only its day, and rows 4 and 5 show that typing still works after a refused paste and a
  // refused clear.
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY id"),
            "1,n,11,2002-02-03 2,n,12,NULL 3,n,30,NULL 4,d,40,2001-02-03 5,e,50,2001-02-03");
}

TEST_P(OdbcWriting, ABlockMovesOnlyTheFieldsThatItsTargetKeeps) {
  db.Run(
      "CREATE TABLE people(id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL, "
      "amount DOUBLE PRECISION NOT NULL, alias VARCHAR(20), nick VARCHAR(20) CHECK "
      "(nick <> 'Bob'))");
  db.Run(
      "INSERT INTO people VALUES (1, 'Ann', 1, 'Al', NULL), (2, 'Bob', 2, 'Bob', NULL), "
      "(3, 'Cy', 3, NULL, NULL)");
  grid.Put("SelectionMode", 3);
  Bind("people");
  // The drags below aim at the middle of cells, so the columns get a fixed width.
  for (int column = 1; column <= 5; ++column) Sheet().Call("SetColWidth", column, 100, 0);
  HostedControl other(window, {.build = Build::kOdbc, .bounds = {0, 320, 500, 580}});
  other.Put("Rows", 5);
  other.Put("Columns", 3);
  other.Put("SelectionMode", 3);
  other.Put("DefaultCellType", "CQVEditCell");
  other.Call("SetCellText", 1, 1, 0, "Zed");
  other.Call("SetCellText", 2, 1, 0, "Bob");
  const auto at = [](const HostedControl& control, int row, int column) {
    return Spot{control.Window(), Middle(control, row, column)};
  };
  // Selects the cell and the one below it. The control takes the focus first, as the two grids
  // take turns as the source.
  const auto selectTwo = [](HostedControl& control, int row, int column) {
    control.Focus();
    control.Call("Sheet", 0).Call("SelectRange", row, column, row + 1, column, true);
  };
  // The condition also checks the amounts: they equal the ids at the start, so a record whose
  // amount had changed would drop out of the text.
  const std::string all = "SELECT name, alias, nick FROM people WHERE amount = id ORDER BY id";

  // Names on numbers: nothing is kept, so nothing moves.
  selectTwo(grid, 2, 2);
  DragAndDrop(at(grid, 2, 2), at(grid, 2, 3));
  EXPECT_THAT(OneMessage(), HasSubstr("Row 3, column 3"));
  EXPECT_EQ(db.Show(all), "Ann,Al,NULL Bob,Bob,NULL Cy,NULL,NULL");
  // From another grid the same.
  selectTwo(other, 1, 1);
  DragAndDrop(at(other, 1, 1), at(grid, 1, 3));
  OneMessage();
  // The source learns the outcome as an OLE drop effect. 0 is none, so it keeps its cells; the 2
  // further down is a move, and even then it clears only the cell whose text was taken.
  EXPECT_EQ(other.TakeEvents("OLECompleteDrag"), "OLECompleteDrag(0)");
  EXPECT_EQ(other.Call("GetCellText", 1, 1, 0).Text() + other.Call("GetCellText", 2, 1, 0).Text(),
            "ZedBob");

  // Aliases on nicknames, of which Bob is refused: only Al moves.
  selectTwo(grid, 1, 4);
  // Moves rows 1 and 2 as one block. Al leaves the alias and arrives in the nick; Bob fails the
  // CHECK on nick and must stay in his alias, or the text would be lost.
  DragAndDrop(at(grid, 1, 4), at(grid, 1, 5));
  EXPECT_THAT(OneMessage(), HasSubstr("Row 2, column 5"));
  EXPECT_EQ(db.Show(all), "Ann,NULL,Al Bob,Bob,NULL Cy,NULL,NULL");
  // And from another grid only Zed.
  selectTwo(other, 1, 1);
  // Zed lands in row 2 and Bob in row 3, where the CHECK refuses him. The source is left with an
  // empty cell and Bob.
  DragAndDrop(at(other, 1, 1), at(grid, 2, 5));
  EXPECT_THAT(OneMessage(), HasSubstr("Row 3, column 5"));
  EXPECT_EQ(other.TakeEvents("OLECompleteDrag"), "OLECompleteDrag(2)");
  EXPECT_EQ(
      other.Call("GetCellText", 1, 1, 0).Text() + "|" + other.Call("GetCellText", 2, 1, 0).Text(),
      "|Bob");
  EXPECT_EQ(db.Show(all), "Ann,NULL,Al Bob,Bob,Zed Cy,NULL,NULL");
}

TEST_P(OdbcWriting, ARowMoveThatTheRecordsRefuseIsNotAnnounced) {
  MakeNumbered(4);
  Bind("t");
  grid.TakeEvents();
  // Tried by a call and then by the mouse, since both could announce a move.
  Sheet().Call("MoveRow", 1, 4);
  // By Shift and a drag of its header.
  DragAndDrop({grid.Window(), Middle(grid, 1, 0)}, {grid.Window(), Middle(grid, 3, 0)},
              {.modifiers = kShift});
  // Both event names are asked for, so an OnMoveRow from either way would stand in this text. The
  // drag itself still ends, with effect 0.
  EXPECT_EQ(grid.TakeEvents("OnMoveRow OLECompleteDrag"), "OLECompleteDrag(0)");
  EXPECT_EQ(ColumnText(1), "1 2 3 4");
  EXPECT_EQ(db.Show("SELECT id FROM t ORDER BY id"), "1 2 3 4");
}

TEST_P(OdbcWriting, OneOfSeveralEqualRecordsIsChangedOrDeleted) {
  db.Run("CREATE TABLE t(a INTEGER, b TEXT)");
  db.Run("INSERT INTO t VALUES (1, 'x'), (1, 'x'), (1, 'x'), (2, 'p'), (3, 'q'), (4, 'r')");
  Bind("t", RecordsetType::Snapshot);
  // Written twice on purpose: without a key a record can be told only by its values, and the
  // second write has to find it by the y that the first one left.
  Set(2, 2, "y");
  Set(2, 2, "z");
  EXPECT_EQ(RowText(0) + " " + ColumnText(2), "a,b x z x p q r");
  // The arguments are the first row and the number of rows. Rows 3 to 5 hold x, p and q, so one of
  // the two equal records left goes and the other, in row 1, stays.
  Sheet().Call("DeleteRow", 3, 3);
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY b"), "4,r 1,x 1,z");

  // The requery may have brought the records in another order.
  for (int row = 1; row < Rows(); ++row) Set(row, 2, Text(row, 2) + Text(row, 1));
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY b"), "4,r4 1,x1 1,z1");
}

TEST_P(OdbcWriting, AStatementIsWrittenOnlyWhereItsRecordsCanBeTold) {
  db.Run("CREATE TABLE t(a INTEGER, b INTEGER, c TEXT, d TEXT, PRIMARY KEY (a, b))");
  // The first column of row 2 is set to x, and the second text is what the table then holds. In
  // the first case that column is d under the name c, and the key is there under swapped names, so
  // d must change. The second leaves b out of the key: PostgreSQL still finds the record, SQLite
  // does not. A self-join and a grouped view cannot be written.
  const struct {
    const char *source, *after;
  } cases[] = {
      {"SELECT d AS c, b AS a, a AS b FROM t ORDER BY 2", "c,d c,x"},
      {"SELECT c, a FROM t ORDER BY b", isPostgres ? "c,d x,d" : "c,d c,d"},
      {"SELECT y.c, x.a, x.b FROM t x JOIN t y ON x.b <> y.b", "c,d c,d"},
      {"v", "c,d c,d"},
  };
  db.Run("CREATE VIEW v AS SELECT max(c) AS c, b FROM t GROUP BY b");
  for (const auto& [source, after] : cases) {
    db.Run("DELETE FROM t");
    db.Run("INSERT INTO t VALUES (1, 1, 'c', 'd'), (1, 2, 'c', 'd')");
    Bind(source);
    // Two records and the header, also for the join and the view, so row 2 exists in each case.
    EXPECT_EQ(Rows(), 3) << source;
    Set(2, 1, "x");
    EXPECT_EQ(db.Show("SELECT c, d FROM t ORDER BY b"), after) << source;
    // Where the record cannot be told, the user is told so.
    if (std::string_view(after) == "c,d c,d") {
      EXPECT_THAT(OneMessage(), HasSubstr("read-only"));
    }
    ExpectNoMessage();
  }
}

TEST_P(OdbcWriting, TheKeyItselfCanChangeAndAVanishedRecordIsReported) {
  MakeNumbered(3);
  Bind("t", RecordsetType::Snapshot);
  // From here on row 1 has to find its record by id 10. The next write would reach nothing if the
  // row still went by the old key.
  Set(1, 1, "10");
  Set(1, 2, "moved");
  db.Run("DELETE FROM t WHERE id = 2");
  // Record 2 was deleted past the grid, which still shows it. The write must neither pass for done
  // nor put the record back.
  Set(2, 2, "gone");
  EXPECT_THAT(OneMessage(), HasSubstr("no longer"));
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY id"), "3,n3 10,moved");
}

TEST_P(OdbcWriting, ARecordWithoutAKeyThatHasVanishedIsReportedToo) {
  db.Run("CREATE TABLE t(name TEXT)");
  db.Run("INSERT INTO t VALUES ('a'), ('b'), ('c')");
  Bind("t");
  db.Run("DELETE FROM t WHERE name = 'b'");
  // The row still shows b. Neither this write nor the deletion below may fall on a or c instead,
  // which the last check would show.
  Set(2, 1, "x");
  OneMessage();
  Sheet().Call("DeleteRow", 2, 1);
  OneMessage();
  EXPECT_EQ(db.Show("SELECT name FROM t"), "a c");
}

// Another grid on the same table deletes the record that this one has an editor open on.
TEST_P(OdbcWriting, AnEditOfARecordThatAnotherGridDeletedIsRefusedAndNotShownAsStored) {
  db.Run("CREATE TABLE people(id INTEGER PRIMARY KEY, name TEXT)");
  db.Run("INSERT INTO people VALUES (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd')");
  Bind("people");
  HostedControl other(window, {.build = Build::kOdbc, .bounds = {0, 300, 700, 600}});
  other.Put("DefaultCellType", "CQVEditCell");
  // The second grid gets its own request for the same table, so nothing but the database connects
  // the two.
  Name(other.Call("Sheet", 0).Call("GetDatabaseRequest"), "people");
  other.Call("Sheet", 0).Call("ResetExternalData");
  other.Focus();
  other.Call("SetCurrentCell", 3, 2, true);
  PumpMessages();
  PressKey(VK_F2);
  // Selects the whole text, so that what is typed replaces the c and is not added to it.
  SendMessage(GetFocus(), EM_SETSEL, 0, -1);
  TypeText("BEditsThree");

  Sheet().Call("DeleteRow", 3, 1);
  // Without this deletion the rest would prove nothing, so the test stops here if it did not
  // happen.
  ASSERT_EQ(db.Show("SELECT id FROM people ORDER BY id"), "1 2 4");
  PressKey(VK_RETURN);
  EXPECT_EQ(OneMessage(), "The record is no longer in the database.");
  // Esc puts back the c that was read, not the text that was refused. Row 3 stays in this grid
  // until its records are read again.
  PressKey(VK_ESCAPE);
  EXPECT_EQ(other.Call("GetCellText", 3, 2, 0), "c");
  EXPECT_EQ(db.Show("SELECT * FROM people ORDER BY id"), "1,a 2,b 4,d");
}

// Triggers stand for another user: one keeps a record as it was, one moves it to another key.
TEST_P(OdbcWriting, AWriteThatReachesNoRecordIsReportedAndNotShownAsStored) {
  MakeNumbered(3);
  if (isPostgres) {
    // A BEFORE trigger that returns NULL makes PostgreSQL skip the record without an error, so
    // only the number of records reached tells that nothing happened. With 'moved' the write
    // succeeds, but the record is no longer under the key the grid knows.
    db.Run(
        "CREATE FUNCTION guard() RETURNS trigger AS $$ BEGIN "
        "IF TG_OP = 'DELETE' THEN RETURN CASE WHEN OLD.id = 2 THEN NULL ELSE OLD END; END IF; "
        "IF NEW.name = 'kept' THEN RETURN NULL; END IF; "
        "IF NEW.name = 'moved' THEN NEW.id := NEW.id + 1000; END IF; "
        "RETURN NEW; END $$ LANGUAGE plpgsql");
    db.Run(
        "CREATE TRIGGER guard BEFORE UPDATE OR DELETE ON t FOR EACH ROW EXECUTE FUNCTION guard()");
  } else {
    // RAISE(IGNORE) is SQLite's way to drop the change of a record without an error.
    db.Run(
        "CREATE TRIGGER kept BEFORE UPDATE ON t WHEN NEW.name = 'kept' "
        "BEGIN SELECT RAISE(IGNORE); END");
    db.Run(
        "CREATE TRIGGER undeleted BEFORE DELETE ON t WHEN OLD.id = 2 "
        "BEGIN SELECT RAISE(IGNORE); END");
    // A trigger in SQLite cannot assign to NEW, so the key is changed by a second UPDATE after the
    // first.
    db.Run(
        "CREATE TRIGGER moved AFTER UPDATE ON t WHEN NEW.name = 'moved' "
        "BEGIN UPDATE t SET id = id + 1000 WHERE id = NEW.id; END");
  }
  Bind("t");
  Set(1, 2, "kept");
  EXPECT_THAT(OneMessage(), HasSubstr("The record is no longer in the database."));
  EXPECT_EQ(Text(1, 2), "n1");
  Set(3, 2, "moved");
  EXPECT_THAT(OneMessage(), HasSubstr("The record is no longer in the database."));
  Sheet().Call("DeleteRow", 2, 1);
  EXPECT_THAT(OneMessage(), HasSubstr("The record is no longer in the database."));
  // The moved name was stored, under 1003 and not 3, and is still reported, because the grid can
  // no longer find the record that its row stands for.
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY id"), "1,n1 2,n2 1003,moved");
}

// The statement fails once a record has gone, so the records cannot be read again after it.
TEST_P(OdbcWriting, ASheetWhoseRecordsCannotBeReadAgainRefusesTextUntilARefreshSucceeds) {
  MakeNumbered(5);
  // Works with 5 records and fails with 4. PostgreSQL divides by COUNT - 4, which is 1 and then 0.
  // SQLite gives NULL for a division by zero and no error, so there json() is made to fail on a
  // malformed text.
  Bind(isPostgres ? "SELECT id, name FROM t WHERE 1 / ((SELECT COUNT(*) FROM t) - 4) <> 0"
                  : "SELECT id, name FROM t WHERE "
                    "(SELECT CASE WHEN COUNT(*) = 5 THEN 1 ELSE json('bad') END FROM t) = 1");
  Sheet().Call("DeleteRow", 2, 1);
  EXPECT_THAT(OneMessage(), testing::AnyOf(HasSubstr("JSON"), HasSubstr("division by zero")));
  // Not even the header is left. A text put into such a sheet has no record to go to, so it must
  // be refused and not shown.
  EXPECT_EQ(Rows(), 0);
  Set(1, 2, "lost?");
  EXPECT_THAT(OneMessage(), HasSubstr("not kept"));
  EXPECT_EQ(Text(1, 2), "");
  // The deletion itself was stored; only the reading after it failed.
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY id"), "1,n1 3,n3 4,n4 5,n5");
  // With the fifth record back the statement works again, and the refresh makes the sheet
  // writable.
  db.Run("INSERT INTO t VALUES (2, 'n2')");
  Sheet().Call("RefreshExternalData");
  Set(1, 2, "kept");
  EXPECT_EQ(db.Show("SELECT name FROM t WHERE id = 1"), "kept");
}

TEST_P(OdbcWriting, ATypedTextThatIsRefusedCanBeCorrected) {
  MakeNumbered(2);
  Bind("t");
  Type(1, 1, "abc");
  EXPECT_EQ(OneMessage(), "Please enter an integer.");
  // The refused text is still in the open editor, which has the focus. Selecting it lets the 5
  // replace abc, and moving to another record then stores it.
  SendMessage(GetFocus(), EM_SETSEL, 0, -1);
  TypeText("5");
  GoTo(2, 2);
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY id"), "2,n2 5,n1");
}

TEST_P(OdbcWriting, AReadOnlyRequestTakesNothing) {
  MakeNumbered(2);
  Request().Put("ReadOnly", true);
  Bind("t");
  EXPECT_EQ(grid.Get("DefaultCellType"), "CQVGridCellObject");
  Set(1, 2, "x");
  EXPECT_THAT(OneMessage(), HasSubstr("read-only"));
  Sheet().Call("DeleteRow", 1, 1);
  EXPECT_THAT(OneMessage(), HasSubstr("read-only"));
  // Table and grid are compared in one text: n1 n2 from the database, then n1 n2 from the cells.
  EXPECT_EQ(db.Show("SELECT name FROM t") + " " + ColumnText(2), "n1 n2 n1 n2");
}

// A join, and on SQLite a statement without its table's key, cannot tell the table which record
// it means.
TEST_P(OdbcWriting, AResultThatCannotTakeChangesSaysSoAndLeavesNoRowForWhatIsTyped) {
  db.Run("CREATE TABLE items(title TEXT, qty INTEGER)");
  db.Run("INSERT INTO items VALUES ('a', 1), ('b', 2)");
  db.Run("CREATE TABLE owners(qty INTEGER PRIMARY KEY, name TEXT)");
  db.Run("INSERT INTO owners VALUES (1, 'x'), (2, 'y')");
  std::vector<std::string> sources{
      "SELECT i.title, o.name FROM items i JOIN owners o ON o.qty = i.qty ORDER BY i.qty"};
  if (!isPostgres) sources.emplace_back("SELECT title, qty FROM items ORDER BY qty");
  grid.Put("AddRow", true);
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    Bind(source);
    Type(1, 1, "changed");
    EXPECT_THAT(OneMessage(), HasSubstr("read-only"));
    PressKey(VK_ESCAPE);
    // Row 3 is the add row, after the header and two records. A record begun there must be refused
    // in the same way as a change to an existing one.
    GoTo(3, 1);
    TypeText("new");
    PressKey(VK_RETURN);
    EXPECT_THAT(OneMessage(), HasSubstr("read-only"));
    SetFocus(grid.Window());  // Where the message box leaves it is not this test's concern.
    PressKey(VK_ESCAPE);
    EXPECT_EQ(Rows(), 4);
    // ColumnText writes an empty cell as "-", here that of the add row, which must be empty again.
    EXPECT_EQ(ColumnText(1), "a b -");
    EXPECT_EQ(db.Show("SELECT * FROM items ORDER BY qty"), "a,1 b,2");
  }
}

// A record that the statement leaves out is stored, and gives no row that matches no record.
TEST_P(OdbcWriting, ARecordTheStatementLeavesOutLeavesNoRowBehind) {
  db.Run("CREATE TABLE c(id INTEGER PRIMARY KEY, name TEXT, city TEXT)");
  db.Run("INSERT INTO c VALUES (1, 'a', 'York'), (2, 'b', 'York'), (3, 'c', 'Leeds')");
  grid.Put("AddRow", true);
  Bind("SELECT * FROM c WHERE city = 'York' ORDER BY id");
  // Moving between cells of the add row only collects the fields; the record is stored when Return
  // or a move to another row ends it.
  Type(3, 1, "9");
  Type(3, 3, "Ripon");
  PressKey(VK_RETURN);
  // The header, records 1 and 2 and the add row. Ripon is stored but does not meet the condition,
  // so record 9 gets no row.
  EXPECT_EQ(Rows(), 4);
  EXPECT_EQ(ColumnText(1), "1 2 -");
  Type(3, 3, "York");
  // This time the city comes first and the key second, and the record does meet the condition: it
  // takes row 3 and the add row moves on to row 4.
  Type(3, 1, "10");
  GoTo(1, 1);
  EXPECT_EQ(db.Show("SELECT id, city FROM c ORDER BY id"), "1,York 2,York 3,Leeds 9,Ripon 10,York");
  EXPECT_EQ(ColumnText(1), "1 2 10 -");
}

// The rows that reading brings while the current cell is on the add row go before it, and a count
// that comes once the record has been started changes nothing of what is typed.
TEST_P(OdbcWriting, TheAddRowOfAPartlyReadSheetStaysTheAddRowWhileRowsArrive) {
  db.Run(std::string("CREATE TABLE t(id ") + (isPostgres ? "SERIAL" : "INTEGER") +
         " PRIMARY KEY, name TEXT)");
  db.Run(InsertNumbered("t", 300));
  grid.Put("AddRow", true);
  // The table is not emptied between the cases, so the second text includes the record added by
  // the first.
  const struct {
    bool paintFirst;
    const char *id, *stored;
  } cases[] = {{true, "7001", "61,n61 300,n300 7001,NewCo"},
               {false, "7002", "61,n61 300,n300 7001,NewCo 7002,NewCo"}};
  for (const auto& [paintFirst, id, stored] : cases) {
    SCOPED_TRACE(id);
    Bind("t");
    // The header, the first 60 of 300 records, and the add row as row 61.
    ASSERT_EQ(Rows(), 62);
    grid.Focus();
    grid.Call("SetCurrentCell", 61, 1, true);
    // Painting reads records on; without a pump first, their count comes after the first key.
    if (paintFirst) PumpMessages();
    TypeText(id);
    PressKey(VK_TAB);
    TypeText("NewCo");
    PressKey(VK_RETURN);
    PumpMessages();
    EXPECT_EQ(db.Show("SELECT * FROM t WHERE id IN (61, 300) OR id > 300 ORDER BY id"), stored);
    // Row 61 was the add row when typing began and belongs to record 61 once more rows have come.
    // The typed text must have stayed with the add row, not with that number.
    EXPECT_EQ(Text(61, 2), "n61");
  }
}

TEST_P(OdbcWriting, TheAddRowInsertsEveryBoundColumnOnceItIsRight) {
  db.Run(std::string("CREATE TABLE t(id ") + (isPostgres ? "SERIAL" : "INTEGER") +
         " PRIMARY KEY, name TEXT CHECK (name <> 'bad'), n INTEGER)");
  db.Run("INSERT INTO t(name) VALUES ('a')");
  grid.Put("AddRow", true);
  Bind("t");
  // The new column 2 belongs to no field of the table, which moves name to column 3 and n to
  // column 4.
  Sheet().Call("InsertColumn", 2, 1, 1);

  Type(2, 3, "bad");
  Type(2, 2, "note");
  Type(2, 4, "x");
  GoTo(1, 1);
  // Both n and name are wrong. The grid finds x to be no integer before it sends anything, so the
  // database's refusal of bad comes only after n has been corrected.
  EXPECT_EQ(OneMessage(), "Please enter an integer.");
  Type(2, 4, "7");
  GoTo(1, 1);
  EXPECT_THAT(OneMessage(), HasSubstr("constraint"));
  EXPECT_EQ(db.Show("SELECT name FROM t"), "a");

  // Only the name is typed again: the note and the 7 must have outlived both refusals.
  Type(2, 3, "b");
  GoTo(1, 1);
  EXPECT_EQ(db.Show("SELECT name, n FROM t ORDER BY id"), "a,NULL b,7");
  // The dot stands for the id, which may differ: a refused insert uses up a number of PostgreSQL's
  // sequence. The note belongs to no field and stays in the grid alone.
  EXPECT_THAT(RowText(2), testing::MatchesRegex(".,note,b,7"));
  EXPECT_EQ(Rows(), 4);

  Type(3, 3, "dropped");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(ColumnText(3) + " " + db.Show("SELECT COUNT(*) FROM t"), "a b - 2");
}

// The add row shows nothing of a refused record once it is given up, and a truncated block is
// pasted as it was cut.
TEST_P(OdbcWriting, ARefusedPasteOntoTheAddRowLeavesItEmptyAndYesPastesOnlyTheSelection) {
  db.Run("CREATE TABLE items(id INTEGER PRIMARY KEY, title TEXT, qty INTEGER NOT NULL)");
  db.Run("INSERT INTO items VALUES (1, 'a', 1)");
  grid.Put("AddRow", true);
  Bind("items");
  const struct {
    const char* giveUp;
    std::function<void()> act;
  } ways[] = {
      {"Esc",
       [&] {
         SetFocus(grid.Window());
         PressKey(VK_ESCAPE);
       }},
      {"refresh", [&] { Sheet().Call("RefreshExternalData"); }},
  };
  for (const auto& [giveUp, act] : ways) {
    SCOPED_TRACE(giveUp);
    // Two fields for a selection of one cell, so the grid asks whether to truncate. On No it
    // pastes both: 3 becomes the title and Carol the quantity, which is refused as no integer.
    // That makes two messages.
    ASSERT_TRUE(WriteClipboardText(grid.Window(), "3\tCarol"));
    messages.AnswerWith(IDNO);
    GoTo(2, 2);
    PressKey('V', kCtrl);
    EXPECT_THAT(messages.Take(), testing::ElementsAre(HasSubstr("Truncate"), HasSubstr("integer")));
    act();
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(RowText(2), ",,");
  }

  // A block of three columns and two rows for one selected cell. On Yes only its first field, the
  // 7, is pasted.
  ASSERT_TRUE(WriteClipboardText(grid.Window(), "7\t8\t9\r\n10\t11\t12"));
  messages.AnswerWith(IDYES);
  GoTo(2, 3);
  PressKey('V', kCtrl);
  const std::vector<std::string> shown = messages.Take();
  ASSERT_FALSE(shown.empty());
  EXPECT_THAT(shown[0], HasSubstr("Truncate"));
  // Only the end is compared, whatever stands in the id: the title is empty and the quantity is 7.
  EXPECT_THAT(RowText(2), testing::EndsWith(",,7"));
  EXPECT_EQ(db.Show("SELECT COUNT(*) FROM items WHERE title IS NOT NULL"), "1");
}

// The duplicate key refuses the record, which stays with the failing cell's editor open on what was
// typed, to be corrected or given up. Selecting other rows is refused as any move from it is, and
// Delete takes only what is selected.
TEST_P(OdbcWriting, ARefusedNewRecordKeepsItsEditorUntilCorrectedOrEscAndDeleteTakesTheSelection) {
  MakeNumbered(3);
  grid.Put("AddRow", true);
  Bind("t");
  // SQLite's wording and PostgreSQL's for the same refusal.
  const auto duplicate = testing::AnyOf(HasSubstr("UNIQUE"), HasSubstr("duplicate key"));
  // Types a record with the existing key 2 into the given add row, and checks that the refusal
  // leaves the name's editor open, with its text and the focus. The add row is an argument because
  // it moves down as records are added.
  const auto typeRecord = [&](int addRow) {
    GoTo(addRow, 1);
    TypeText("2");
    PressKey(VK_TAB);
    TypeText("dup");
    PressKey(VK_RETURN);
    EXPECT_THAT(OneMessage(), duplicate);
    int row = 0;
    int column = 0;
    grid.Call("GetCurrentCell", &row, &column);
    EXPECT_EQ(std::to_string(row) + "," + std::to_string(column), std::to_string(addRow) + ",2");
    EXPECT_TRUE(IsChild(grid.Window(), GetFocus()));
    EXPECT_EQ(WindowText(GetFocus()), "dup");
  };
  typeRecord(4);
  // The refused record keeps its row, and a fresh add row stands below it.
  EXPECT_EQ(ColumnText(2), "n1 n2 n3 dup -");
  PressKey(VK_ESCAPE);  // Puts the editor's text back,
  EXPECT_EQ(GetFocus(), grid.Window());
  PressKey(VK_ESCAPE);  // and gives the record up.
  EXPECT_EQ(ColumnText(2), "n1 n2 n3 -");

  typeRecord(4);
  // Goes back to the id, which is what was wrong. With 9 for 2 the same record is stored, with the
  // name typed before.
  PressKey(VK_TAB, kShift);
  TypeText("9");
  PressKey(VK_RETURN);
  ExpectNoMessage();
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY id"), "1,n1 2,n2 3,n3 9,dup");

  typeRecord(5);
  Sheet().Call("Row", 2).Call("Select", true);
  EXPECT_THAT(OneMessage(), duplicate);
  SetFocus(grid.Window());
  PressKey(VK_DELETE);
  // The selection of row 2 was refused, so Delete falls on the current cell: the new record's name
  // is emptied, its id 2 stays, and record 2 is not deleted.
  EXPECT_EQ(ColumnText(1) + " " + ColumnText(2), "1 2 3 9 2 - n1 n2 n3 dup - -");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY id"), "1,n1 2,n2 3,n3 9,dup");

  // With the new record given up, the same selection is taken and Delete removes record 2.
  Sheet().Call("Row", 2).Call("Select", true);
  PressKey(VK_DELETE);
  EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY id") + " " + ColumnText(2),
            "1,n1 3,n3 9,dup n1 n3 dup -");
}

TEST_P(OdbcWriting, ATrackbarDraggedInTheAddRowAddsARecordWithItsValue) {
  db.Run(std::string("CREATE TABLE t(id ") + (isPostgres ? "SERIAL" : "INTEGER") +
         " PRIMARY KEY, n INTEGER)");
  db.Run("INSERT INTO t(n) VALUES (5)");
  grid.Put("AddRow", true);
  Bind("t");
  constexpr int kTrackBar = 18;
  constexpr int kPixels = 0;
  Sheet().Call("Column", 2).Put("CellType", kTrackBar);
  const auto size = [&](const char* member, int line) {
    return Sheet().Call(member, line, kPixels).Int();
  };
  // Column 2 begins after the row header, which is column 0, and column 1.
  const int left = size("GetColWidth", 0) + size("GetColWidth", 1);
  // The middle of row 2, the add row: the heights of the header and of the one record, then half
  // its own.
  const int middle =
      size("GetRowHeight", 0) + size("GetRowHeight", 1) + size("GetRowHeight", 2) / 2;
  // Pulls from near the left end of the cell to 2 pixels short of its right edge, which gives the
  // value 100 below. The move to row 1 then stores the record.
  Drag(grid.Window(), {left + 7, middle}, {left + size("GetColWidth", 2) - 2, middle});
  GoTo(1, 1);
  ExpectNoMessage();
  EXPECT_EQ(db.Show("SELECT n FROM t ORDER BY id"), "5 100");
  EXPECT_EQ(Rows(), 4);
}

TEST_P(OdbcWriting, CtrlEndGoesPastEveryRecordSoThatANewOneIsAdded) {
  db.Run(std::string("CREATE TABLE t(id ") + (isPostgres ? "SERIAL" : "INTEGER") +
         " PRIMARY KEY, name TEXT)");
  db.Run(InsertNumbered("t", 300));
  // The 300 records were inserted with their ids, which does not advance PostgreSQL's sequence.
  // Without this the next id would be 1, a duplicate; now it is 301.
  if (isPostgres) db.Run("SELECT setval('t_id_seq', 300)");
  grid.Put("AddRow", true);
  Bind("SELECT * FROM t ORDER BY id");
  for (const UINT key : {VK_END, VK_DOWN}) {
    SCOPED_TRACE(key);
    GoTo(1, 2);
    // Has to read the remaining records and stop on the add row. Were it to stop at the last row
    // read so far, the typed text would overwrite a record such as 61 or 121, so those are checked
    // below.
    PressKey(key, kCtrl);
    TypeText(key == VK_END ? "new" : "newer");
    GoTo(1, 1);
  }
  EXPECT_EQ(db.Show("SELECT id, name FROM t WHERE id IN (61, 121, 300) OR id > 300 ORDER BY id"),
            "61,n61 121,n121 300,n300 301,new 302,newer");
  // The header, 302 records and the add row.
  EXPECT_EQ(Rows(), 304);
}

TEST_P(OdbcWriting, SeekAndReplaceAllReadOnThroughEveryRecord) {
  MakeNumbered(300);
  // Gives 30 records, 10 to 300, the same name, most of them past what is read at first.
  db.Run("UPDATE t SET name = 'x' WHERE id % 10 = 0");
  // Returns the row found or "-". With the records in the order of their ids the row is the id,
  // and as each search starts from 0, 0 none depends on the one before.
  const auto seek = [&](const char* text, bool forward, bool callBack) {
    int row = 0;
    int column = 0;
    const Value found =
        grid.Call("Seek", text, &row, &column, forward, false, true, 0, false, callBack);
    return found.Bool() ? std::to_string(row) : std::string("-");
  };
  const auto replaceAll = [&](const char* text, const char* by, bool callBack) {
    int row = 0;
    int column = 0;
    return grid
        .Call("Replace", text, by, &row, &column, true, false, true, 0, false, true, callBack)
        .Int();
  };
  for (const bool callBack : {false, true}) {
    SCOPED_TRACE(callBack);
    Bind("SELECT * FROM t ORDER BY id");
    EXPECT_EQ(seek("n1", true, callBack) + " " + seek("n99", true, callBack) + " " +
                  seek("n299", true, callBack) + " " + seek("n1", false, callBack) + " " +
                  seek("n301", true, callBack),
              "1 99 299 1 -");
    // Bound again, so that the replacement too starts on a partly read sheet: the search for n301
    // had gone through to the end.
    Bind("SELECT * FROM t ORDER BY id");
    // The first pass turns x into y; the second finds those y and turns them into z.
    EXPECT_EQ(replaceAll(callBack ? "y" : "x", callBack ? "z" : "y", callBack), 30);
    EXPECT_EQ(db.Show("SELECT COUNT(*), MIN(id), MAX(id) FROM t WHERE name = '" +
                      std::string(callBack ? "z" : "y") + "'"),
              "30,10,300");
  }
}

// Whether the texts come from the sheet or through the host, and whole or in part.
TEST_P(OdbcWriting, ReplaceAllChangesEveryMatchingRecordWhateverTheMatch) {
  MakeNumbered(200);
  // The changed text is count, lowest and highest id. In part, n19 matches 19 and 190 to 199,
  // which is 11; whole, only 19. In part, n2 matches 2, 20 to 29 and 200, which is 12.
  const struct {
    const char* text;
    bool wholeCell;
    const char* changed;
  } cases[] = {{"n19", false, "11,19,199"},
               {"n18", false, "11,18,189"},
               {"n19", true, "1,19,19"},
               {"n2", false, "12,2,200"}};
  for (const bool callBack : {false, true}) {
    for (const auto& [text, wholeCell, changed] : cases) {
      SCOPED_TRACE(std::string(text) + (wholeCell ? " whole" : " part") +
                   (callBack ? " call" : ""));
      db.Run("UPDATE t SET name = 'n' || id");
      Bind("SELECT * FROM t ORDER BY id");
      int row = 0;
      int column = 0;
      const int count = grid.Call("Replace", text, "Changed", &row, &column, true, false, wholeCell,
                                  0, false, true, callBack)
                            .Int();
      const std::string stored =
          db.Show("SELECT COUNT(*), MIN(id), MAX(id) FROM t WHERE name = 'Changed'");
      // A match in part still replaces the whole text: n199 becomes Changed and not Changed9, or
      // it would not be counted here.
      EXPECT_EQ(stored, changed);
      EXPECT_EQ(std::to_string(count), stored.substr(0, stored.find(',')));
    }
  }
}

TEST_P(OdbcWriting, ReplaceAllCountsOnlyTheRecordsThatTookTheTextAndTellsTheRefusalsOnce) {
  // The CHECK refuses y up to id 150, so of the 30 records to be changed 10 to 150 refuse it and
  // 160 to 300 take it, 15 each.
  db.Run(
      "CREATE TABLE t(id INTEGER PRIMARY KEY, name VARCHAR(12) CHECK (id > 150 OR name <> 'y'))");
  db.Run(InsertNumbered("t", 300));
  for (const bool callBack : {false, true}) {
    SCOPED_TRACE(callBack);
    db.Run("UPDATE t SET name = 'x' WHERE id % 10 = 0");
    Bind("SELECT * FROM t ORDER BY id");
    int row = 0;
    int column = 0;
    EXPECT_EQ(
        grid.Call("Replace", "x", "y", &row, &column, true, false, true, 0, false, true, callBack),
        15);
    const std::string refused = OneMessage();
    EXPECT_THAT(refused, HasSubstr("Row 10, column 2 (name)"));
    // 12 of the 15 refusals are listed and the rest are only counted.
    EXPECT_THAT(refused, HasSubstr("and 3 more."));
    EXPECT_EQ(db.Show("SELECT COUNT(*), MIN(id) FROM t WHERE name = 'y'"), "15,160");
    EXPECT_EQ(db.Show("SELECT COUNT(*), MAX(id) FROM t WHERE name = 'x'"), "15,150");
  }
}

TEST_P(OdbcWriting, RowsAreNotAppendedToABoundSheet) {
  MakeNumbered(4);
  Bind("t");
  // The three ways to ask for more rows: by a call, which gives -1, and by the row counts of the
  // grid and of the sheet, which are left as they are.
  EXPECT_EQ(Sheet().Call("AddRow", 1, 1), -1);
  grid.Put("Rows", 8);
  Sheet().Put("NumRows", 9);
  EXPECT_EQ(Rows(), 5);
  EXPECT_EQ(ColumnText(2) + " " + db.Show("SELECT COUNT(*) FROM t"), "n1 n2 n3 n4 4");
}

TEST_P(OdbcWriting, ImportingMoreLinesThanRecordsChangesTheRecordsAndAddsNoRows) {
  const std::string path = folder.Path("lines.txt");
  const std::string lines = "1,a\n2,b\n3,c\n4,d\n5,e\n6,f";
  WriteFileBytes(path, std::vector<std::uint8_t>(lines.begin(), lines.end()));
  for (const bool callBack : {false, true}) {
    SCOPED_TRACE(callBack);
    // The first pass changes the names, so the second starts from a new table.
    db.Run("DROP TABLE IF EXISTS t");
    MakeNumbered(4);
    Bind("t");
    EXPECT_EQ(
        Sheet().Call("Import", path, ",", "\n", false, false, false, false, false, false, callBack),
        5);
    const std::string refused = OneMessage();
    EXPECT_THAT(refused, HasSubstr("Row 5, column 1"));
    EXPECT_THAT(refused, HasSubstr("Row 6, column 2"));
    EXPECT_EQ(Rows(), 5);
    EXPECT_EQ(db.Show("SELECT * FROM t ORDER BY id"), "1,a 2,b 3,c 4,d");
  }
}

TEST_P(OdbcWriting, ASelectionDeletedInsideTheDeletionOfAnotherLeavesBothTheirOwnRecords) {
  MakeNumbered(30);
  Bind("SELECT * FROM t ORDER BY id");
  Set(1, 1, "100");  // Record 1 moves to the end once the records are read again.
  bool nested = false;
  grid.On("OnDeleteRow", [&](Event&) {
    // Only the first event goes on. The inner deletion raises this event too, and without the
    // guard it would start yet another.
    if (std::exchange(nested, true)) return;
    // True starts a new selection and false adds to it, so rows 25 and 27 replace the outer
    // selection while its deletion is still running.
    Sheet().Call("Row", 25).Call("Select", true);
    Sheet().Call("Row", 27).Call("Select", false);
    // SendMessage returns only when the inner deletion is done, so the outer one goes on with a
    // sheet that has changed beneath it.
    SendMessage(grid.Window(), WM_KEYDOWN, VK_DELETE, 0);
  });
  Sheet().Call("Row", 5).Call("Select", true);
  Sheet().Call("Row", 20).Call("Select", false);
  grid.Focus();
  PressKey(VK_DELETE);
  EXPECT_TRUE(nested);
  // Lists the neighbours of the deleted records as well: had either deletion gone by row numbers
  // after the order changed, one of them would be missing and 5, 20, 25 or 27 would be there.
  EXPECT_EQ(
      db.Show("SELECT id FROM t WHERE id IN (4, 5, 6, 19, 20, 21, 25, 26, 27, 28) ORDER BY id"),
      "4 6 19 21 26 28");
  EXPECT_EQ(Rows(), 27);
}

TEST_P(OdbcWriting, DeletingTakesExactlyTheRecordsShownAndMovesNotesUp) {
  MakeNumbered(200);
  Bind("SELECT * FROM t ORDER BY id");
  Sheet().Call("InsertColumn", 1, 1, 1);
  Set(4, 1, "note");
  // Asks for rows 60 to 64, but only 60 records have been read so far. Record 60 goes, and 61
  // onwards, which have no row yet, must stay.
  Sheet().Call("DeleteRow", 60, 5);
  Sheet().Call("DeleteRow", 2, 2);
  EXPECT_EQ(db.Show("SELECT id FROM t WHERE id < 6 OR id BETWEEN 59 AND 62 ORDER BY id"),
            "1 4 5 59 61 62");
  // Records 2 and 3 are gone, so record 4 is in row 2, and the note, which is in no table, has
  // come with it.
  EXPECT_EQ(RowText(2), "note,4,n4");
  // A row cannot be inserted into a bound sheet: rows 2 and 3 stay as they were.
  Sheet().Call("InsertRow", 2, 1, 1);
  EXPECT_EQ(RowText(2) + " " + RowText(3), "note,4,n4 ,5,n5");
  DragToEnd();
  // The header and 197 records, as 60, 2 and 3 are gone from 200.
  EXPECT_EQ(Rows(), 198);
}

TEST_P(OdbcWriting, SeparatelySelectedRowsDeleteTheirOwnRecordsWhenTheOrderChanges) {
  MakeNumbered(30);
  // Record 1 moves to the end once the records are read again.
  for (const std::string source : {"SELECT * FROM t ORDER BY id", "t"}) {
    SCOPED_TRACE(source);
    db.Run("DELETE FROM t");
    db.Run(InsertNumbered("t", 30));
    Bind(source);
    Set(1, 1, "100");
    Sheet().Call("Row", 5).Call("Select", true);
    Sheet().Call("Row", 20).Call("Select", false);
    grid.Focus();
    PressKey(VK_DELETE);
    // Rows 5 and 20 stood for records 5 and 20 when they were selected. Their neighbours are
    // listed to show that no row was counted anew after the order changed.
    EXPECT_EQ(db.Show("SELECT id FROM t WHERE id IN (5, 6, 19, 20, 21) ORDER BY id"), "6 19 21");
    EXPECT_EQ(Rows(), 29);
  }
}

TEST_P(OdbcWriting, ADeletionThatFailsHalfwayRemovesOnlyTheRowsThatWent) {
  // SQLite enforces foreign keys only on a connection that asks for it, so this has to be set
  // before the grid is bound.
  attributes += ";FKSupport=1";
  MakeNumbered(4);
  db.Run("CREATE TABLE child(parent INTEGER REFERENCES t(id))");
  db.Run("INSERT INTO child VALUES (3)");
  Bind("t");
  // Rows 2 to 4. Record 2 goes, record 3 is refused because a child refers to it, and the deletion
  // ends there, so record 4 stays as well.
  Sheet().Call("DeleteRow", 2, 3);
  EXPECT_THAT(OneMessage(), HasSubstr("constraint"));
  EXPECT_EQ(ColumnText(1), "1 3 4");
  EXPECT_EQ(db.Show("SELECT id FROM t ORDER BY id"), "1 3 4");
}

// Whatever the driver says of a whole-number column, the database decides what it can hold; only a
// number past 64 bits is refused before it is sent.
TEST_P(OdbcWriting, AWholeNumberColumnTakesBackEveryValueItShows) {
  db.Run(std::string("CREATE TABLE w(id INTEGER PRIMARY KEY, i ") +
         (isPostgres ? "BIGINT" : "INTEGER") + ", b BIGINT, small INTEGER)");
  db.Run("INSERT INTO w VALUES (1, 4999999992, -4999999992, 7)");
  Bind("w");
  EXPECT_EQ(RowText(1), "1,4999999992,-4999999992,7");
  // An empty message means that the value is taken. -9223372036854775808 is the lowest number of
  // 64 bits and is stored; one less is refused by the grid. 5000000000 is too large for
  // PostgreSQL's INTEGER of 32 bits, which the database itself says, while SQLite stores it.
  const struct {
    int column;
    const char *typed, *message;
  } cases[] = {{2, "4999999993", ""},
               {3, "-9223372036854775808", ""},
               {2, "99999999999999999999", "Please enter an integer."},
               {3, "-9223372036854775809", "Please enter an integer."},
               {4, "5000000000", isPostgres ? "out of range" : ""}};
  for (const auto& [column, typed, message] : cases) {
    SCOPED_TRACE(typed);
    Type(1, column, typed);
    if (*message != '\0') {
      EXPECT_THAT(OneMessage(), HasSubstr(message));
      // Closes the editor that a refusal leaves open, so that the next case can begin in another
      // cell.
      PressKey(VK_ESCAPE);
    }
  }
  const std::string small = isPostgres ? "7" : "5000000000";
  EXPECT_EQ(db.Show("SELECT * FROM w"), "1,4999999993,-9223372036854775808," + small);
  EXPECT_EQ(RowText(1), "1,4999999993,-9223372036854775808," + small);
}

// A decimal column is a number column, and a format's signs are not part of the number.
TEST_P(OdbcWriting, ADecimalColumnTakesTheNumberThatItsFormatShows) {
  db.Run(
      "CREATE TABLE c(id INTEGER PRIMARY KEY, credit DECIMAL(10,3), share NUMERIC(6,4), "
      "plain DECIMAL(22,2))");
  db.Run("INSERT INTO c VALUES (1, 110.25, 0.25, 1), (2, 147.25, 0.5, 2)");
  Bind("SELECT * FROM c ORDER BY id");
  Sheet().Call("Column", 2).Put("Format", "$#,##0.00");
  Sheet().Call("Column", 3).Put("Format", "0.0%");
  // Edits the text as the cell shows it: F2 opens the editor and the key puts the caret at one
  // end, so the typed characters join the formatted number.
  const auto edit = [&](int row, int column, UINT key, const std::string& typed) {
    GoTo(row, column);
    PressKey(VK_F2);
    PressKey(key);
    TypeText(typed);
    PressKey(VK_RETURN);
    PumpMessages();
  };
  edit(1, 2, VK_END, "9");
  edit(2, 2, VK_HOME, "1");
  // 0.25 is shown as 25.0%. Two backspaces take away the 0 and the sign, and 5% makes it 25.5%,
  // which is stored as 0.255.
  edit(1, 3, VK_END, "\b\b5%");
  EXPECT_EQ(db.Show("SELECT credit, share FROM c ORDER BY id"),
            isPostgres ? "110.259,0.2550 1147.250,0.5000" : "110.259,0.255 1147.25,0.5");
  // The comma is taken here because the column's format groups digits; the same text is refused
  // below in a column without a format.
  Type(2, 2, "1,234.50");
  EXPECT_EQ(db.Show("SELECT credit FROM c WHERE id = 2"), isPostgres ? "1234.500" : "1234.5");

  // Without a format a text is a number or nothing; the digits go as they are.
  for (const char* refused : {"abc", "1,234.50", "$5", "1.2.3"}) {
    Set(1, 4, refused);
    EXPECT_EQ(OneMessage(), "Please enter a number.") << refused;
  }
  // More digits than a double can hold, so they arrive whole only if they are sent as text. SQLite
  // keeps such a number as a double, so there an exponent is tried instead.
  Set(1, 4, isPostgres ? "12345678901234567.89" : "-12.5e1");
  EXPECT_EQ(db.Show("SELECT plain FROM c WHERE id = 1"),
            isPostgres ? "12345678901234567.89" : "-125");
}

class OdbcSqliteWriting : public OdbcTest {};
INSTANTIATE_TEST_SUITE_P(On, OdbcSqliteWriting, testing::Values(Engine::Sqlite), EngineName);

// PostgreSQL cuts every name to 63 bytes; SQLite keeps names of any length.
TEST_P(OdbcSqliteWriting, ColumnsWithLongNamesAreEachReadAndWrittenByTheirOwnName) {
  // The names share their first 255 characters and differ only in the 256th, so cutting them at
  // 255 would make them one. The longer stands first in the table, so a mix-up would swap the two
  // texts.
  const std::string first(255, 'A');
  const std::string second = first + "X";
  db.Run("CREATE TABLE t(id INTEGER PRIMARY KEY, \"" + second + "\" TEXT, \"" + first + "\" TEXT)");
  for (const char* source : {"t", "SELECT * FROM t"}) {
    SCOPED_TRACE(source);
    db.Run("REPLACE INTO t VALUES (1, 'second', 'first')");
    Bind(source);
    EXPECT_EQ(RowText(0), "id," + second + "," + first);
    EXPECT_EQ(RowText(1), "1,second,first");
    Set(1, 2, std::string("to second ") + source);
    Set(1, 3, std::string("to first ") + source);
    EXPECT_EQ(db.Show("SELECT \"" + second + "\", \"" + first + "\" FROM t"),
              std::string("to second ") + source + ",to first " + source);
  }
}

TEST_P(OdbcWriting, ALoadedWorkbookActsOnTheTablesOfSheetsNotShown) {
  MakeNumbered(5);
  db.Run("CREATE TABLE u(id INTEGER PRIMARY KEY, name VARCHAR(12))");
  // The same ids as in t but other names, so that a text tells which of the two tables it came
  // from.
  db.Run("INSERT INTO u SELECT id, 'p' || id FROM t");
  // The shared check is handed the two things that depend on the database: how a request is
  // pointed at a table, and how the stored records are read.
  ExpectALoadedWorkbookActsOnTheTablesOfSheetsNotShown(
      Build::kOdbc, folder.Path("book.qvg"),
      [&](const Value& request, const std::string& table) { Name(request, table); },
      [&](const std::string& sql) { return db.Show(sql); });
}

// Without a request there is no database behind the rows: the deletion just moves row 3 up to row
// 2 and leaves the header and two rows.
TEST(OdbcUnboundTest, RowsAreDeletedInMemory) {
  const TestFrame window;
  const HostedControl grid(window, {.build = Build::kOdbc});
  grid.Put("Rows", 4);
  for (int row = 1; row <= 3; ++row) grid.Call("SetCellText", row, 1, 0, std::to_string(row));
  grid.Call("Sheet", 0).Call("DeleteRow", 2, 1);
  EXPECT_EQ(grid.Call("GetCellText", 2, 1, 0), "3");
  EXPECT_EQ(grid.Get("Rows"), 3);
}

}  // namespace
}  // namespace qv
