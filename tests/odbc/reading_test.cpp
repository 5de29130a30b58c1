/*
 * Binds a grid control to tables and statements over ODBC and checks what it shows, how far it
 * reads and what it reports when a source fails. Most tests run on both engines; those about
 * server sessions, an unknown column type or a server that stops run on PostgreSQL alone. Binding
 * reads the first records only, so Rows() starts at 61 with the heading row and grows as later
 * rows are asked for. Messages set the order of some steps: a test takes the one it provokes,
 * because TearDown expects none to be left.
 */
#include <map>

#include "framework/archive/file.h"
#include "framework/text.h"
#include "grid/clipboard.h"
#include "odbc/odbc_fixture.h"
#include "support/printer.h"

namespace qv {
namespace {

using testing::HasSubstr;
using testing::Not;

class OdbcReading : public OdbcTest {};
INSTANTIATE_TEST_SUITE_P(On, OdbcReading, BothEngines(), EngineName);

TEST_P(OdbcReading, TablesAndStatementsBindAndFetchOnDemand) {
  MakeNumbered(200);
  // The table name is found in another case and in brackets, and the statement in lower case is
  // recognised as one.
  for (const char* source : {"T", "[t]", "select id, name from t order by id"}) {
    for (const auto type : {RecordsetType::Snapshot, RecordsetType::Dynaset}) {
      SCOPED_TRACE(source);
      Bind(source, type);
      EXPECT_EQ(RowText(0) + " " + RowText(1) + " " + RowText(56), "id,name 1,n1 56,n56");
      EXPECT_EQ(Rows(), 61);
      // Row 56 left the count at 61. Row 57 is close enough to the end to bring in the next 60
      // records, though it was already there itself.
      EXPECT_EQ(Text(57, 2), "n57");
      EXPECT_EQ(Rows(), 121);
      // A row past those read is read on to.
      EXPECT_EQ(RowText(150) + " " + RowText(3), "150,n150 3,n3");
    }
  }
  Picture::OfWindow(grid.Window()).Save("odbc_bound_sheet");
}

TEST_P(OdbcReading, DraggingToTheEndCountsEveryRecord) {
  MakeNumbered(250);
  Bind("t");
  DragToEnd();
  EXPECT_EQ(Rows(), 251);
  EXPECT_THAT(grid.Get("VScrollPos").Int(), testing::AllOf(testing::Gt(230), testing::Lt(251)));

  // The count that a read has posted must not outlive the refresh.
  Bind("t");
  // Reading near the end posts a new row count. The next Bind comes before that is handled, and
  // its 3 records must still give 4 rows.
  Text(60, 1);
  Bind("SELECT * FROM t WHERE id < 4");
  EXPECT_EQ(Rows(), 4);

  // Here the top is also the end, and going there must not hide any row.
  GoTo(1, 1);
  EXPECT_EQ(grid.Get("VScrollPos"), 1);
}

// Whatever takes the whole sheet, or names rows not read yet, has every record once.
TEST_P(OdbcReading, PrintingExportingAndCopyingTakeEveryRecordOnce) {
  constexpr int kRecords = 300;
  MakeNumbered(kRecords);
  std::string records;
  for (int id = 1; id <= kRecords; ++id)
    records += Printf("%s%d,n%d", id > 1 ? "\r\n" : "", id, id);
  const std::string path = folder.Path("records.csv");
  const auto exported = [&](const Value& area) {
    // The number of records written goes in front of the file's bytes, so one comparison covers
    // both.
    const int written =
        area.Call("Export", path, ",", "\r\n", true, true, false, false, false).Int();
    const auto bytes = ReadFileBytes(path);
    return std::to_string(written) + " " + std::string(bytes.begin(), bytes.end());
  };
  const TestPrinter printer;
  const struct {
    const char* road;
    std::function<std::string()> take;
    std::string taken;
  } cases[] = {
      {"export", [&] { return exported(Sheet()); }, std::to_string(kRecords) + " " + records},
      {"range export", [&] { return exported(Sheet().Call("Range", 1, 1, 250, 2)); },
       "250 " + records.substr(0, records.find("\r\n251,"))},
      {"range text",
       [&] { return grid.Call("GetRangeText", 1, 1, kRecords, 2, 0, ",", "\r\n").Text(); },
       records},
      {"clipboard",
       [&] {
         // The text has a heading line and 300 records, with 300 line ends between them and none
         // at the end. The last line starts with a tab because column 0 is empty.
         Sheet().Call("CopyToClipboard");
         const std::string text = ReadClipboardText(grid.Window()).value_or("");
         return std::to_string(std::ranges::count(text, '\n')) + " " +
                text.substr(text.rfind('\n') + 1);
       },
       Printf("%d \t%d\tn%d", kRecords, kRecords, kRecords)},
      {"printing",
       [&] {
         const ConfirmDialogs confirm;
         Sheet().Call("Report").Call("PrintReport");
         std::map<std::string, int> times;
         for (const PrintedPage& page : TestPrinter::TakePages()) {
           for (const std::string& word : page.Words()) ++times[word];
         }
         std::string wrong;
         for (int id = 1; id <= kRecords; ++id) {
           // A name missing at a page break, or printed on two pages, is listed as wrong; the
           // expected text is empty.
           if (times[Printf("n%d", id)] != 1) wrong += Printf(" n%d", id);
         }
         return wrong;
       },
       ""},
  };
  for (const auto& [road, take, taken] : cases) {
    SCOPED_TRACE(road);
    // Binding again puts the sheet back to its first 61 rows, so each road has to read the rest by
    // itself.
    Bind("t");
    EXPECT_EQ(take(), taken);
    EXPECT_EQ(Rows(), kRecords + 1);
  }
}

// What a script reads is what the table holds, however far past the rows read so far.
TEST_P(OdbcReading, AReadOfARowFarPastThoseReadReadsOnToItsRecord) {
  MakeNumbered(1000);
  // Adds one blank row behind the records: 62 rows after binding, and 1002 once all 1000 records
  // are counted with the heading.
  grid.Put("AddRow", true);
  const struct {
    const char* road;
    std::function<std::string(int row)> read;
  } roads[] = {
      {"GetCellText", [&](int row) { return Text(row, 2); }},
      {"Cell.Text", [&](int row) { return Sheet().Call("Cell", row, 2).Get("Text").Text(); }},
  };
  for (const auto& [road, read] : roads) {
    SCOPED_TRACE(road);
    Bind("t");
    ASSERT_EQ(Rows(), 62);
    // Row 61 is the blank row right after binding, yet reading it has to give record 61.
    EXPECT_EQ(read(300) + " " + read(61) + " " + read(1000), "n300 n61 n1000");
    EXPECT_EQ(Rows(), 1002);
    // Row 1001 is now the blank row, and 1500 lies behind it; neither may fail or repeat a record.
    EXPECT_EQ(read(1001) + read(1500), "");
  }
}

TEST_P(OdbcReading, RebindingToFewerColumnsShowsOnlyTheNewOnes) {
  MakeNumbered(2);
  db.Run("CREATE TABLE u(a INTEGER, b TEXT)");
  db.Run("INSERT INTO u VALUES (7, 'x')");
  for (const char* refresh : {"RefreshExternalData", "ResetExternalData"}) {
    SCOPED_TRACE(refresh);
    Bind("SELECT id, name, id * 2 AS twice FROM t ORDER BY id");
    EXPECT_EQ(grid.Get("Columns"), 4);
    // Changes the request alone, so the call under test is the one that drops the third field's
    // column.
    Name(Request(), "u");
    Sheet().Call(refresh);
    PumpMessages();
    EXPECT_EQ(grid.Get("Columns"), 3);
    EXPECT_EQ(RowText(0) + " " + RowText(1), "a,b 7,x");
  }
}

TEST_P(OdbcReading, ALargeTableIsReadThroughFromItsFirstBlock) {
  constexpr int kCount = 100'000;
  MakeNumbered(kCount);
  Bind("t", RecordsetType::Snapshot);
  EXPECT_EQ(Rows(), 61);
  // Reads row by row, so the sheet has to grow many times without skipping or repeating a record.
  for (int row = 1; row <= kCount; ++row) ASSERT_EQ(Text(row, 1), std::to_string(row));
  EXPECT_EQ(Rows(), kCount + 1);
}

TEST_P(OdbcReading, ColumnsTakeTheWidthsOfTheirOwnFields) {
  db.Run("CREATE TABLE t(id CHAR(10), comment VARCHAR(255), description VARCHAR(4))");
  Bind("t");
  const auto width = [&](int column) {
    return std::lround(Sheet().Call("Column", column).Call("GetWidth", 1).Double());
  };
  // A length of 10 gives 10 and one of 255 stops at 30. The field of 4 under an eleven-letter
  // heading gets 13.
  EXPECT_THAT((std::array{width(1), width(2), width(3)}), testing::ElementsAre(10, 30, 13));

  Sheet().Call("Column", 1).Call("SetWidth", 5, 1);
  Sheet().Call("AddColumn", 2, 1);
  // Fields count from 0, so column 5 shows `comment` a second time and takes that field's width of
  // 30. The 5 set by hand on column 1 survives the refresh.
  Sheet().Call("BindColumn", 5, 1);
  Sheet().Call("RefreshExternalData");
  EXPECT_EQ(RowText(0), "id,comment,description,,comment");
  EXPECT_THAT((std::array{width(1), width(5)}), testing::ElementsAre(5, 30));
}

TEST_P(OdbcReading, ASheetThatIsNotShownKeepsItsRowsToItself) {
  MakeNumbered(200);
  ExpectAHiddenSheetKeepsItsRows([&](const Value& request) { Name(request, "t"); });
}

TEST_P(OdbcReading, ASavedSheetBindsAgainAndShowsOnlyHeadingsInDesignMode) {
  MakeNumbered(3);
  Bind("t");
  const SavedState saved = grid.Save();
  // Added after the save, so it shows up only if the reopened sheet reads the table again.
  db.Run("INSERT INTO t VALUES (4, 'later')");
  grid.Open({.build = Build::kOdbc, .state = saved});
  EXPECT_EQ(ColumnText(2), "n1 n2 n3 later");

  grid.Open({.build = Build::kOdbc, .userMode = false, .state = saved});
  // In design mode the sheet holds no records, and text typed there must not reach the table.
  Set(1, 2, "x");
  EXPECT_EQ(Text(0, 2) + " " + ColumnText(2), "name -");
  EXPECT_EQ(db.Show("SELECT name FROM t WHERE id = 1"), "n1");
}

TEST_P(OdbcReading, NamesAreQuotedAndNeverRun) {
  db.Run("CREATE TABLE u(a INTEGER)");
  // PostgreSQL folds the unquoted Selections to lower case but keeps "Mixed" as written. Both have
  // to be found by the name given, as does a name with a space.
  for (const char* table : {"Selections", "\"Order Details\"", "\"Mixed\""}) {
    db.Run(std::string("CREATE TABLE ") + table + "(\"unit price\" INTEGER PRIMARY KEY)");
    db.Run(std::string("INSERT INTO ") + table + " VALUES (7)");
  }
  for (const char* name : {"Selections", "[Order Details]", "Mixed"}) {
    Bind(name);
    // The write uses the key column, whose name has a space as well, so quoting is needed there
    // too.
    Set(1, 1, "8");
    EXPECT_EQ(RowText(0) + " " + ColumnText(1), "unit price 8") << name;
  }
  Bind("Selections; DROP TABLE u --");
  EXPECT_THAT(OneMessage(), HasSubstr("neither a table name"));
  // The count can be read only while table u still exists.
  EXPECT_EQ(db.Show("SELECT COUNT(*) FROM u"), "0");
}

TEST_P(OdbcReading, AWrongSourceGivesOneMessageAndLeavesNoRowsToTypeInto) {
  MakeNumbered(2);
  Bind("t");
  ASSERT_EQ(Rows(), 3);
  // The password is part of the connect string, so the message must not quote that string whole.
  Request().Put("DatabaseConnect", "ODBC;DSN=NoSuchSource;PWD=secret");
  Sheet().Call("RefreshExternalData");
  EXPECT_THAT(OneMessage(), testing::AllOf(HasSubstr("not found"), Not(HasSubstr("secret"))));
  EXPECT_EQ(Rows(), 0);
  // Text is refused, as on a read-only record set, rather than kept where no record is.
  const auto refusesText = [&] {
    Set(1, 2, "x");
    EXPECT_THAT(OneMessage(), HasSubstr("not kept"));
    EXPECT_EQ(Text(1, 2), "");
  };
  refusesText();
  EXPECT_EQ(db.Show("SELECT name FROM t"), "n1 n2");

  Bind("nowhere");
  EXPECT_THAT(OneMessage(), HasSubstr("nowhere"));
  EXPECT_EQ(Rows(), 0);
  refusesText();

  Bind("t");
  Request().Put("RecordSourceType", RecordSourceType::QueryDef);
  Sheet().Call("RefreshExternalData");
  EXPECT_EQ(Rows(), 0);

  // An earlier failure must not keep a good source from binding.
  Bind("t");
  EXPECT_EQ(ColumnText(2), "n1 n2");
}

TEST_P(OdbcReading, ListsRefillAndOneFailureDoesNotStopTheOthers) {
  MakeNumbered(2);
  std::vector<Value> lists;
  // The failing source is registered first, so the other two fill only if the refresh goes on
  // after it.
  for (const char* source : {"nowhere", "SELECT name, id, 'x' FROM t", "SELECT name FROM t"}) {
    const Value request = CreateObjectOf(Build::kOdbc, "OCXDATABASEREQUEST");
    Name(request, source);
    const Value& list = lists.emplace_back(CreateObjectOf(Build::kOdbc, "OCXVALIDSTRINGS"));
    list.Call("SetDatabaseRequest", request.Object());
    grid.Call("RegisterValidStringObject", std::to_string(lists.size()), list.Object());
  }
  // Drops what registering has reported, so the message counted below comes from the refresh.
  messages.Take();
  db.Run("INSERT INTO t VALUES (3, 'n3')");
  grid.Call("RefreshValidStringObjects");
  EXPECT_THAT(OneMessage(), HasSubstr("nowhere"));
  // The first field is the entry and the others follow the equals sign, joined by tabs; with one
  // field nothing follows it.
  EXPECT_EQ(Entries(lists[1]), "n1=1\tx n2=2\tx n3=3\tx");
  EXPECT_EQ(Entries(lists[2]), "n1= n2= n3=");
}

class OdbcServer : public OdbcTest {
 protected:
  // The test's own connection is not counted.
  bool ConnectionsBecome(int count) {
    // The server may list a closed connection for a moment longer, so the count is polled while
    // messages are handled.
    return PumpUntil([&] {
      return db.Show(
                 "SELECT COUNT(*) FROM pg_stat_activity WHERE usename = 'quorvex' AND "
                 "backend_type = 'client backend' AND pid <> pg_backend_pid()") ==
             std::to_string(count);
    });
  }
  void BindOther(HostedControl& other, const std::string& connect) const {
    const Value sheet = other.Call("Sheet", 0);
    Name(sheet.Call("GetDatabaseRequest"), "t");
    // Replaces the connect string that Name has just set with the one under test.
    sheet.Call("GetDatabaseRequest").Put("DatabaseConnect", connect);
    sheet.Call("RefreshExternalData");
  }
};
INSTANTIATE_TEST_SUITE_P(On, OdbcServer, testing::Values(Engine::Postgres), EngineName);

TEST_P(OdbcServer, AConnectionIsSharedOnlyWithTheSameLoginAndEndsWithTheLastControl) {
  MakeNumbered(2);
  Bind("t");
  HostedControl other(window, {.build = Build::kOdbc});
  // The grid is already connected to the same source. Sharing that connection despite the other
  // login would show records here instead of a failure.
  BindOther(other, "ODBC;DSN=QuorvexPostgres;" + PostgresServer::Shared().Attributes("guess"));
  EXPECT_THAT(OneMessage(), testing::AllOf(HasSubstr("authentication"), Not(HasSubstr("guess"))));
  EXPECT_EQ(other.Call("GetCellText", 1, 1, 0), "");

  // This string lacks the "ODBC;" that Bind puts in front, and still leads to the one shared
  // connection.
  BindOther(other, attributes);
  EXPECT_TRUE(ConnectionsBecome(1));
  grid.Close();
  // Closing the first control must not end the connection under the second.
  other.Call("SetCellText", 2, 2, 0, "still");
  EXPECT_EQ(db.Show("SELECT name FROM t WHERE id = 2"), "still");
  other.Close();
  EXPECT_TRUE(ConnectionsBecome(0));
}

TEST_P(OdbcServer, AColumnOfAnUnknownTypeIsPassedOverEvenAsTheKey) {
  db.Run("CREATE TABLE t(id INTEGER, guid UUID PRIMARY KEY, name TEXT)");
  db.Run("INSERT INTO t VALUES (1, gen_random_uuid(), 'a'), (2, gen_random_uuid(), 'b')");
  Bind("SELECT id, guid, name FROM t");
  // The UUID field gets no column, so column 2 is `name`. The write must change just the second
  // record although its key is not shown.
  Set(2, 2, "x");
  EXPECT_EQ(RowText(0) + " " + RowText(2), "id,name 2,x");
  EXPECT_EQ(db.Show("SELECT name FROM t ORDER BY id"), "a x");
}

TEST_P(OdbcServer, AServerThatStopsInMidScrollIsReportedOnce) {
  // A server of its own, because stopping the shared one would break the tests that follow.
  PostgresServer doomed;
  // With these options the driver fetches 50 records at a time, so most are still on the server
  // when it stops.
  attributes = "DRIVER=PostgreSQL Unicode;UseDeclareFetch=1;Fetch=50;" + doomed.Attributes();
  Bind("SELECT i, 'n' || i FROM generate_series(1, 1000) i", RecordsetType::Snapshot);
  EXPECT_EQ(Text(50, 2), "n50");
  doomed.Stop();
  // The scrolling and the drag ask for missing records again and again, but only one message may
  // come of it.
  for (int page = 0; page < 12; ++page) {
    SendMessage(grid.Window(), WM_VSCROLL, SB_PAGEDOWN, 0);
    PumpMessages();
  }
  DragToEnd();
  EXPECT_THAT(OneMessage(), Not(HasSubstr(PostgresServer::kPassword)));

  // The table is made through the fixture's connection, which was never on the stopped server; the
  // control must then bind there as usual.
  MakeNumbered(1);
  attributes = "DRIVER=PostgreSQL Unicode;" + PostgresServer::Shared().Attributes();
  Bind("t");
  EXPECT_EQ(ColumnText(2), "n1");
}

}  // namespace
}  // namespace qv
