// What no automation member reaches: block fetching and the catalogue.
#include "model/sheet.h"
#include "odbc/odbc_data_source.h"
#include "odbc/odbc_database.h"
#include "odbc/odbc_fixture.h"
#include "odbc/recordset.h"

namespace qv {
namespace {

// Drives the data source directly, without a control. Tests bind sheet 0 to table t and read cells
// through the source, which fetches the records they need.
class OdbcSource : public testing::TestWithParam<Engine>, protected EmptyDatabase {
 protected:
  OdbcSource() : EmptyDatabase(GetParam()) { request.databaseConnect = attributes; }

  void Bind(int records) {
    MakeNumbered(records);
    auto settings = std::make_unique<CQVGridSettings>();
    // One fixed row and column, so record n is on row n and its first field in column 1.
    settings->fixed = {1, 1};
    source.SetSheetSettings(std::move(settings), 0);
    request.recordSourceType = RecordSourceType::Sql;
    request.sql = "SELECT * FROM t ORDER BY id";
    source.OnSheetActivated(0);
  }
  // Block fetching is switched on after the plain binding, and the refresh starts the sheet over
  // with it.
  void BindInBlocks(int records) {
    Bind(records);
    source.EnableBlockFetch(0);
    source.RefreshSheet(0);
  }
  std::int64_t RecordsFetched() const {
    return static_cast<const CQVRecordset&>(*sheet.GetRecordset()).RecordsFetched();
  }
  int Rows() const { return sheet.GetSettings()->count.rows; }
  std::string Name(int row) { return source.GetCellText(row, 2, 0); }

  CQVODBCDataSource source;
  // Must be declared after `source`, which it refers into from the moment it is initialised.
  CSheet& sheet = *source.GetSheet(0);
  CQVDatabaseRequest& request = sheet.GetDatabaseRequest();
};
INSTANTIATE_TEST_SUITE_P(On, OdbcSource, BothEngines(), EngineName);

TEST_P(OdbcSource, ALargeTableIsBoundWithItsFirstRecordsAndReadInOnePass) {
  constexpr int kCount = 100'000;
  Bind(kCount);
  // One increment of records, and one more that tells whether there are others.
  EXPECT_EQ(RecordsFetched(), 61);
  EXPECT_EQ(Rows(), 61);
  for (int row = 1; row <= kCount; ++row) ASSERT_EQ(Name(row), "n" + std::to_string(row));
  EXPECT_EQ(Rows(), kCount + 1);
  // Reading on must continue from the last record. Starting over for each increment of 60 would
  // fetch far more than three times the table.
  EXPECT_LT(RecordsFetched(), 3 * kCount);
}

TEST_P(OdbcSource, OnlyTheNewestBlocksAreKeptAndOwnTextsStay) {
  BindInBlocks(370);
  source.SetCellText(1, 0, "header", 0);
  source.SetCellText(1, 3, "note", 0);
  // Row 57 is served from the first 61 rows; row 58 is near enough to the end to bring the next
  // 60.
  EXPECT_EQ(Name(57), "n57");
  EXPECT_EQ(Rows(), 61);
  EXPECT_EQ(Name(58), "n58");
  EXPECT_EQ(Rows(), 121);

  for (int row = 1; row <= 370; ++row) ASSERT_EQ(Name(row), "n" + std::to_string(row));
  EXPECT_EQ(Rows(), 371);
  // Row 1's fetched name has been dropped while row 121's is still held, so the sum is "n121"
  // alone.
  EXPECT_EQ(sheet.GetStoredText(1, 2) + sheet.GetStoredText(121, 2), "n121");
  // Texts set by the caller outlive the block of their row.
  EXPECT_EQ(sheet.GetStoredText(1, 0) + sheet.GetStoredText(1, 3), "headernote");
  // Fetching row 1 again makes room by dropping the block that holds row 121.
  EXPECT_EQ(Name(1), "n1");
  EXPECT_EQ(sheet.GetStoredText(121, 2), "");

  source.OnSheetActivated(0);
  EXPECT_EQ(Name(200) + sheet.GetStoredText(200, 2), "n200");
}

TEST_P(OdbcSource, BlocksFollowWritesAndDeletions) {
  BindInBlocks(5);
  EXPECT_EQ(Name(2), "n2");
  source.SetCellText(2, 2, "z", 0);
  EXPECT_EQ(Name(2), "z");
  // The table's CHECK refuses this name, and the cell goes back to the value the table holds.
  source.SetCellText(2, 2, "bad", 0);
  EXPECT_EQ(Name(2), "z");
  EXPECT_TRUE(source.FillCache(0)) << "while the error is pending";

  EXPECT_TRUE(source.DeleteRows(1, 1, 0));
  // Row 5 no longer has a record and adds nothing to the text.
  EXPECT_EQ(Name(1) + Name(2) + Name(4) + Name(5), "zn3n5");
  EXPECT_EQ(db.Show("SELECT name FROM t ORDER BY id"), "z n3 n4 n5");
  EXPECT_EQ(source.GetCellInt(2, 1, 0), 3);
}

TEST_P(OdbcSource, TablesAndColumnsAreListed) {
  db.Run("CREATE TABLE \"Order Details\"(a INTEGER, b TEXT)");
  db.Run("CREATE TABLE t_1(c INTEGER)");
  db.Run("CREATE TABLE tx1(d INTEGER)");
  db.Run("CREATE VIEW v AS SELECT 1");
  request.ListTables(&source);
  // Listing twice must replace the first list, not add to it.
  request.ListTables(&source);
  std::vector<std::string> tables;
  for (const auto& table : request.tables) tables.push_back(table.name);
  EXPECT_THAT(tables, testing::UnorderedElementsAre("Order Details", "t_1", "tx1"));

  // An underscore is a wildcard in ODBC catalogue patterns: if t_1 were passed on as a pattern, it
  // would match tx1 too and give "cd". A table that does not exist gives an empty list.
  for (const auto& [table, expected] :
       {std::pair{"[Order Details]", "ab"}, {"Order Details", "ab"}, {"t_1", "c"}, {"none", ""}}) {
    request.recordSource = table;
    request.ListColumns(&source);
    std::string names;
    for (const auto& column : request.columns) names += column.name;
    EXPECT_EQ(names, expected) << table;
  }
}

// Callers ask whether a record set can be written first; one that cannot refuses on its own too.
TEST_P(OdbcSource, ARecordSetThatCannotWriteRefusesEveryWrite) {
  MakeNumbered(2);
  CQVRecordset records(OdbcDatabase::Open(attributes, nullptr), "SELECT 1 AS one, name FROM t");
  records.OpenReadOnly();
  ASSERT_FALSE(records.CanUpdate());
  // Standing on a record rules out a missing position as the reason for the refusals below.
  ASSERT_TRUE(records.PositionRecordset(0));
  int deleted = 0;
  EXPECT_THROW(records.UpdateField(1, "x"), DatabaseError);
  EXPECT_THROW(records.Delete(1, deleted), DatabaseError);
  // Starting a new record is still allowed; setting its field and storing it are what throw.
  records.AddNew();
  EXPECT_THROW(records.SetNewField(1, "x"), DatabaseError);
  EXPECT_THROW(records.StoreNew(), DatabaseError);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(db.Show("SELECT name FROM t ORDER BY id"), "n1 n2");
}

}  // namespace
}  // namespace qv
