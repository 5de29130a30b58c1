// A sheet over each kind of record source, without a grid.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "binding/host_binding.h"
#include "binding/rowset.h"
#include "framework/text.h"
#include "model/cell_data_map.h"
#include "model/grid_messages.h"
#include "model/sheet.h"
#include "model/sheet_fixture.h"
#include "model/valid_strings.h"
#include "support/record_stand_ins.h"
#include "support/ui.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr IID kLinkId{1, 2, 3, {4}};
constexpr int kId = 1;
constexpr int kName = 2;
constexpr int kNote = 3;

enum class Kind { DataLink, Ado, Rowset };

// One way to supply records, used as test parameter. The rowset options matter for Kind::Rowset
// alone.
struct Source {
  const char* name;
  Kind kind;
  bool bookmarks = true;
  RowsetOptions rowset{};
};

// Found by the test framework through the argument's namespace, so that reports show the name and
// not the bytes of the struct.
void PrintTo(const Source& source, std::ostream* out) { *out << source.name; }

const Source kCursors[] = {{"DataLinkByBookmark", Kind::DataLink},
                           {"DataLinkByPosition", Kind::DataLink, false},
                           {"AdoByBookmark", Kind::Ado},
                           {"AdoByPosition", Kind::Ado, false}};
const Source kRowsets[] = {
    {"DelayedRowset", Kind::Rowset},
    {"ImmediateRowset", Kind::Rowset, true, {.delaysChanges = false, .longBookmarks = true}}};

// One header row, one header column and an add row.
class BoundSheetTest : public testing::TestWithParam<Source> {
 protected:
  void TearDown() override {
    source_.reset();
    EXPECT_EQ(table_->liveObjects, 0);
  }

  void Attach(CQVDatabaseRequest& request) const {
    if (GetParam().kind == Kind::DataLink) request.dataLink = MakeDataLink(table_, kLinkId);
    if (GetParam().kind == Kind::Ado) request.adoRecordset = MakeAdoRecordset(table_);
    if (GetParam().kind != Kind::Rowset) return;
    request.rowset = std::make_shared<CQVRowset>();
    request.rowset->Attach(RowsetStandIn(table_, GetParam().rowset).Object());
  }
  // Starts over with a new table, sheet and source, so a test may call it repeatedly. The settings
  // begin with two rows, the header and the add row, and the refresh inserts the first block of
  // records between them. The source must be attached before that refresh.
  void Bind(int records, int increment = 60) {
    table_ = RecordTable::Of(records, GetParam().bookmarks);
    source_ = std::make_unique<CCellDataMap>();
    source_->SetRecordBinding(binding_);
    auto settings = std::make_unique<CQVGridSettings>();
    settings->fixed = {1, 1};
    settings->count = {2, 2};
    settings->showAddRow = true;
    Sheet().SetSettings(std::move(settings));
    Sheet().Fill().rowCacheIncrement = increment;
    Attach(Sheet().GetDatabaseRequest());
    Sheet().Refresh();
  }

  CSheet& Sheet() const { return *source_->GetSheet(0); }
  int& Rows() const { return Sheet().GetSettings()->count.rows; }
  // Leaves out the header and the add row: 62 rows mean 60 loaded records. A row that was typed
  // but not stored counts as loaded.
  int Loaded() const { return Rows() - 2; }
  std::string Read(int row, int column) const { return source_->GetCellText(row, column, 0); }
  void Write(int row, int column, const std::string& text) const {
    source_->SetCellText(row, column, text, 0);
  }
  // Reads down to the add row, as scrolling would. "_" stands for an empty cell.
  std::string Shown(int column = kId) const {
    std::string texts;
    // The row count is asked for again on each turn, because reading a row near the end fetches
    // more and moves the end away. A count taken beforehand would stop at the first block.
    for (int row = 1; row < Rows() - 1; ++row) {
      const std::string text = Read(row, column);
      texts += (row > 1 ? " " : "") + (text.empty() ? "_" : text);
    }
    return texts;
  }
  std::string Error() const {
    const std::optional<DataError>& error = source_->GetLastDataError();
    if (!error) return {};
    return error->message + " at " + std::to_string(error->cell.row) + "," +
           std::to_string(error->cell.column);
  }
  void SortDescending() const {
    SortOptions options;
    options.keys[0] = {.column = kId, .ascending = false};
    Sheet().Sort(options, nullptr);
  }

  // What the grid does when the user types into the add row.
  void Type(const std::vector<std::string>& texts) const {
    // The add row is the last one. It is announced as the new record's row before edit mode
    // starts, so that the writes below are kept for the new record and not sent to one in the
    // table.
    const int row = Rows() - 1;
    source_->SetNewRecordRow(row);
    source_->SetEditMode(true, AddRowPhase::Start);
    Write(row, 1, "");
    source_->SetEditMode(true, AddRowPhase::Pending);
    for (int column = 1; column <= std::ssize(texts); ++column)
      Write(row, column, texts[column - 1]);
    // The typed row now counts as a row of its own, and a new add row follows it.
    ++Rows();
  }
  // Runs the steps whatever they answer, as a host could make the grid do. Returns the first error.
  std::string Commit(AddRowPhase last = AddRowPhase::StoreRecord) const {
    std::string error;
    for (const AddRowPhase phase :
         {AddRowPhase::CreateRecord, AddRowPhase::FillRecord, AddRowPhase::StoreRecord}) {
      // Stopping early leaves a record created or filled but not stored, as a host might.
      if (phase > last) break;
      source_->SetEditMode(true, phase);
      // Writing to this column carries no text; it makes the source perform the phase set just
      // before. Later phases run even after an error, and the first error is the one returned.
      Write(source_->GetEditMode().row, kCommitColumn, "");
      if (error.empty()) error = Error();
    }
    // After a failure the row stays pending with its texts, so calling Commit again tries the same
    // record once more.
    source_->SetEditMode(!error.empty(), error.empty() ? AddRowPhase::Start : AddRowPhase::Pending);
    return error;
  }

  // Runs `act` once for each call that it makes to the source, with that call failing.
  void WithEachCallFailing(const std::function<void()>& prepare, const std::function<void()>& act,
                           const std::function<void()>& check) {
    // Call 0 fails in the first round, call 1 in the second, and so on. The state is prepared anew
    // each time, and the loop ends at the first round that has failures.
    for (int call = 0; !HasFailure(); ++call) {
      prepare();
      table_->FailCall("", call);
      act();
      // If the failure is still armed, `act` made fewer calls than that, and all of them have had
      // their turn. The count must then exceed 1, so an `act` that hardly touches the source does
      // not pass for nothing.
      if (table_->Disarm()) {
        EXPECT_GT(call, 1);
        return;
      }
      SCOPED_TRACE(table_->lastFailure + ", call " + std::to_string(call));
      check();
    }
  }

  SharedTable table_;
  std::shared_ptr<HostBinding> binding_ = std::make_shared<HostBinding>(kLinkId);
  std::unique_ptr<CCellDataMap> source_;
  MessageBoxLog boxes_;
};

// The suites differ in their sources alone. Cursors load block by block and rowsets as a whole, so
// tests about blocks run on cursors and the rest on both.
class EverySource : public BoundSheetTest {};
class EveryCursor : public BoundSheetTest {};
class EveryRowset : public BoundSheetTest {};

std::string NameOf(const testing::TestParamInfo<Source>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Cursors, EverySource, testing::ValuesIn(kCursors), NameOf);
INSTANTIATE_TEST_SUITE_P(Rowsets, EverySource, testing::ValuesIn(kRowsets), NameOf);
INSTANTIATE_TEST_SUITE_P(Cursors, EveryCursor, testing::ValuesIn(kCursors), NameOf);
INSTANTIATE_TEST_SUITE_P(Rowsets, EveryRowset, testing::ValuesIn(kRowsets), NameOf);

TEST_P(EverySource, FieldsBecomeColumnsAndEveryRefreshShowsAllRecords) {
  Bind(3);
  Sheet().Refresh();
  EXPECT_EQ(Sheet().GetSettings()->count.columns, 4);
  EXPECT_EQ(Sheet().GetColumnField(4), kUnboundField);
  EXPECT_EQ(Shown(kNote), "note1 note2 note3");
  EXPECT_EQ(Read(4, kId), "");
  EXPECT_EQ(Read(0, kName), "Name");
  // A heading written by the user takes precedence over the name of the field.
  Write(0, kName, "Customer");
  EXPECT_EQ(Read(0, kName), "Customer");

  // An empty source is no error, and its first record can be added from the add row.
  Bind(0);
  EXPECT_EQ(Loaded(), 0);
  EXPECT_EQ(Error(), "");
  Type({"1", "first"});
  EXPECT_EQ(Commit(), "");
  EXPECT_EQ(Shown(kName), "first");
}

TEST_P(EverySource, EachFieldAsksForItsWidthUnlessOneIsStored) {
  Bind(3);
  std::string widths;
  // Stands in for the grid's window: the column comes in the first parameter and the width,
  // packed, in the second. Only the requests are noted; no width is stored, so the next refresh
  // asks again.
  const test::MessageSink grid([&](UINT message, WPARAM column, LPARAM packed) {
    if (message == Messages().setColWidth) {
      widths +=
          Printf("%d:%d ", static_cast<int>(column), ColumnWidthRequest::Unpack(packed).characters);
    }
    return 0;
  });
  source_->SetGridWindow(grid.Hwnd());
  // Only a rowset gives its header column the grid's default width.
  const std::string header = GetParam().kind == Kind::Rowset ? "0:-1 " : "";
  Sheet().Refresh();
  EXPECT_EQ(widths, header + "1:4 2:12 3:30 ");

  widths.clear();
  // A width stored in characters for the name and one in pixels for the header column are each
  // enough to stop the request for that column.
  Sheet().GetSettings()->sizesChars.columns.Set(kName, 2000);
  Sheet().GetSettings()->sizesPixels.columns.Set(0, 40);
  Sheet().Refresh();
  EXPECT_EQ(widths, "1:4 3:30 ");
  // The sink is local and goes first, so the source must forget its window before the test ends.
  source_->SetGridWindow(nullptr);
}

TEST_P(EverySource, AllRecordsArriveWhateverTheBlockSize) {
  // Sizes below, at and above the number of records. Size 1 is the critical one: were each later
  // block to gain one record less than its size, loading would never get on.
  for (const int increment : {1, 2, 5, 10, 11}) {
    Bind(10, increment);
    EXPECT_EQ(Shown(), "1 2 3 4 5 6 7 8 9 10") << increment;
    EXPECT_EQ(Error(), "");
  }
}

TEST_P(EveryCursor, ReadingNearTheLastLoadedRowFetchesABlock) {
  Bind(200);
  const struct {
    // With 60 loaded, row 58 fetches nothing and row 59 does, adding 59 to make 119. In the same
    // way 117 is too early and 118 leads to 178; the last block ends at the 200 records there are.
    int row, loaded;
  } reads[] = {{58, 60}, {59, 119}, {117, 119}, {118, 178}, {178, 200}, {200, 200}};
  for (const auto& [row, loaded] : reads) {
    EXPECT_EQ(Read(row, kId), std::to_string(row));
    EXPECT_EQ(Loaded(), loaded) << row;
  }
}

TEST_P(EveryCursor, FillCacheCountsTheRestOnce) {
  Bind(250);
  // True says that the rest was counted by this call, even if there was nothing to count. It also
  // scrolls to the last record, and a second call has nothing left to do.
  EXPECT_TRUE(source_->FillCache(0));
  EXPECT_EQ(Loaded(), 250);
  EXPECT_EQ(Sheet().GetSettings()->scrollPos.rows, 250);
  EXPECT_EQ(Shown(), table_->Column(0));
  EXPECT_FALSE(source_->FillCache(0));

  Bind(0);
  EXPECT_TRUE(source_->FillCache(0));
  EXPECT_EQ(Loaded(), 0);
}

TEST_P(EverySource, EditsAndDeletionsFindTheirRecordsAfterASort) {
  Bind(5);
  // The new name sorts record 4 to the top, so the rows no longer match the positions in the
  // table.
  Write(4, kName, "name0");
  SortOptions byName;
  byName.keys[0].column = kName;
  Sheet().Sort(byName, nullptr);
  ASSERT_EQ(Shown(), "4 1 2 3 5");

  // Rows 1 and 2 now stand for records 4 and 1, and the notes must end up there. Deleting rows 1
  // to 3 then removes 4, 1 and 2.
  Write(1, kNote, "four");
  Write(2, kNote, "one");
  EXPECT_EQ(table_->Column(2), "one note2 note3 four note5");
  EXPECT_FALSE(source_->MoveRows(2, 2, 5, 0));
  EXPECT_TRUE(source_->DeleteRows(1, 3, 0));
  EXPECT_EQ(table_->Column(0), "3 5");
  EXPECT_EQ(Shown(), "3 5");
}

TEST_P(EveryCursor, ARefreshDropsASortThatReachedBeyondItsFirstBlock) {
  Bind(9, 4);
  // Reads all nine records, so that the sort mixes rows from several blocks. After the refresh
  // only the first four are loaded, and an order kept from before would not fit them.
  Shown();
  SortDescending();
  Sheet().Refresh();
  EXPECT_EQ(Shown(), "1 2 3 4 5 6 7 8 9");
}

TEST_P(EverySource, DeletingStopsAtTheLastRowAndFetchingGoesOnAfterIt) {
  Bind(8);
  Sheet().GetSettings()->showAddRow = false;
  // The setting alone does not change the count, so the add row is taken off by hand.
  --Rows();
  // Five rows are asked for, but only rows 7 and 8 exist; the count becomes the header and six
  // records.
  EXPECT_TRUE(source_->DeleteRows(7, 5, 0));
  EXPECT_EQ(table_->Column(0), "1 2 3 4 5 6");
  EXPECT_EQ(Rows(), 7);

  Bind(9, 4);
  // Deletes exactly the block that is loaded, so the next fetch has no row left to continue from
  // and must still find record 5.
  EXPECT_TRUE(source_->DeleteRows(1, 4, 0));
  EXPECT_EQ(Shown(), "5 6 7 8 9");
}

TEST_P(EverySource, TheAddRowWritesEveryBoundColumnOfOneNewRecord) {
  Bind(2);
  source_->InsertColumns(2, 1, 0);
  source_->MoveColumns(4, 4, 1, 0);  // Note, Id, an unbound column, Name.
  Type({"new note", "3", "mine", "new name"});
  EXPECT_EQ(Read(3, 1), "new note");
  // An edit of another row while the new record is pending goes to its own record, and the new one
  // stays out of the table.
  Write(1, 4, "edited meanwhile");
  EXPECT_EQ(table_->Count(), 2);

  EXPECT_EQ(Commit(), "");
  // Once stored, the row is an ordinary one: column 2 shows the id, so this changes the new
  // record.
  Write(3, 2, "33");
  EXPECT_EQ(table_->Dump(), "1,edited meanwhile,note1 2,name2,note2 33,new name,new note");
  EXPECT_EQ(Read(3, 3), "mine");

  Type({"given up"});
  // A pending row has no record yet, so deleting it must not touch the table.
  EXPECT_TRUE(source_->DeleteRows(4, 1, 0));
  EXPECT_EQ(table_->Count(), 3);
  EXPECT_EQ(Loaded(), 3);
}

TEST_P(EveryCursor, ARecordAddedBeforeAllAreLoadedComesLast) {
  Bind(9, 4);
  Type({"10"});
  EXPECT_EQ(Commit(), "");
  EXPECT_EQ(Shown(), "1 2 3 4 5 6 7 8 9 10");
}

TEST_P(EverySource, AnAddRowPendingOnAnotherSheetTakesNoWrites) {
  Bind(3);
  source_->SetNewRecordSheet(source_->AddSheet("other"));
  // The same row number is pending, but on the other sheet, so the write must go to record 2 of
  // this one.
  source_->SetNewRecordRow(2);
  source_->SetEditMode(true, AddRowPhase::Pending);
  Write(2, kName, "mine");
  EXPECT_EQ(table_->Column(1), "name1 mine name3");
}

TEST_P(EverySource, ARefusedChangeIsRecordedAndLeavesNothingPending) {
  Bind(2);
  // Row 1 now shows record 2, so the cell named in the error is one of the sheet and not a
  // position in the table.
  SortDescending();
  table_->errorText = "constraint";
  Write(1, kName, RecordTable::kRefused);
  EXPECT_EQ(Error(), "Update Failed at 1,2");
  EXPECT_EQ(Read(1, kName), "name2");
  // A data link has no list of provider errors to show, so only the other sources bring up a box.
  if (GetParam().kind != Kind::DataLink) {
    EXPECT_THAT(boxes_.Take(), ElementsAre(HasSubstr("constraint")));
  }

  Type({"3", RecordTable::kRefused});
  EXPECT_EQ(Commit(), "Update Failed at 3,0");
  EXPECT_EQ(Read(3, kId), "3");
  // Goes through and clears the last error. Had anything of the two refused changes stayed
  // pending, this write would have sent it along.
  Write(2, kName, "fine");
  EXPECT_EQ(Error(), "");
  EXPECT_EQ(table_->Dump(), "1,fine,note1 2,name2,note2");

  table_->fields[0].isReadOnly = true;
  // A rowset keeps what it has read about its columns, so this is dropped to make the new flag
  // count.
  if (const auto& rowset = Sheet().GetDatabaseRequest().rowset) rowset->FreeColumnInfo();
  Write(1, kId, "7");
  EXPECT_EQ(Error(), "Update Failed at 1,1");
}

TEST_P(EverySource, AWriteToARecordThatHasGoneIsNotTakenAsStored) {
  Bind(3);
  // The record goes without notice. A cursor notices when it moves to the record, a rowset only
  // when it changes it, hence the two messages.
  table_->records.pop_back();
  Write(3, kName, "lost");
  EXPECT_EQ(Error(),
            GetParam().kind == Kind::Rowset ? "Update Failed at 3,2" : "Move Failed at 3,0");
  Write(4, kName, "no record");
  EXPECT_EQ(Error(), "Move Failed at 4,0");
  EXPECT_EQ(table_->Column(1), "name1 name2");
}

TEST_P(EverySource, ACommitThatTheHostCutsShortStoresNothing) {
  Bind(2);
  Type({"3", "half"});
  // Stops before the record is stored. The next edit, of another row, must not push the
  // half-filled record into the table.
  Commit(AddRowPhase::FillRecord);
  Write(1, kName, "edited");
  EXPECT_EQ(table_->Column(1), "edited name2");
}

TEST_P(EverySource, TheHostCannotMoveTheSourceFromInsideOneOfItsCalls) {
  Bind(3);
  // Runs inside each call to the source. Nested reads come back empty, writes and deletions are
  // refused, and the request is emptied, so the outer call must keep its source alive by itself.
  table_->onCall = [&] {
    EXPECT_EQ(Read(3, kName), "");
    Write(3, kName, "nested");
    EXPECT_FALSE(source_->DeleteRows(3, 1, 0));
    CQVDatabaseRequest& request = Sheet().GetDatabaseRequest();
    request.dataLink = request.adoRecordset = nullptr;
    request.rowset.reset();
  };
  Write(1, kName, "outer");
  EXPECT_EQ(table_->Column(1), "outer name2 name3");
}

TEST_P(EverySource, WhicheverCallFailsAWriteIsStoredOrReported) {
  WithEachCallFailing([&] { Bind(3); }, [&] { Write(2, kName, "new"); },
                      [&] {
                        EXPECT_NE(Error(), "");
                        Write(3, kName, "next");
                        // The failed text must be gone for good: a change left pending would be
                        // stored together with this write to the next record.
                        EXPECT_EQ(table_->Column(1), "name1 name2 next");
                        EXPECT_EQ(Shown(kName), "name1 name2 next");
                      });
}

TEST_P(EverySource, WhicheverCallFailsTryingAgainAddsExactlyOneRecord) {
  std::string error;
  WithEachCallFailing(
      [&] {
        Bind(2);
        Type({"3", "name3", "note3"});
        Read(1, kName);  // As painting does, which leaves the source on a record.
      },
      [&] { error = Commit(); },
      [&] {
        if (table_->lastFailure == "AddNew" || table_->lastFailure == "InsertRow") {
          EXPECT_EQ(error, "AddNew Failed at 3,0");
        }
        // Some calls can fail without harm, and then the record must be there already. After a
        // reported error the table must be as before, and one more attempt must add the record
        // exactly once.
        if (!error.empty()) {
          EXPECT_EQ(table_->Dump(), RecordTable::Of(2)->Dump());
          EXPECT_EQ(Commit(), "");
        }
        EXPECT_EQ(table_->Dump(), RecordTable::Of(3)->Dump());
        EXPECT_EQ(Shown(), "1 2 3");
      });
}

TEST_P(EverySource, WhicheverCallFailsOnlyTheRowsOfDeletedRecordsGo) {
  WithEachCallFailing(
      [&] { Bind(5); }, [&] { source_->DeleteRows(2, 3, 0); },
      [&] {
        EXPECT_EQ(Error(), "Error deleting record at -1,-1");
        // Stores anything that a failed deletion left behind, so that the comparison of sheet and
        // table is made on a settled state. Records 1 and 5 were outside the range and must
        // remain.
        Write(1, kName, "sends whatever is pending");
        EXPECT_EQ(Shown(), table_->Column(0));
        EXPECT_THAT(Shown(), testing::AllOf(testing::StartsWith("1"), testing::EndsWith("5")));
      });
}

TEST_P(EverySource, WhicheverCallFailsReadingRecovers) {
  const auto unbound = [&] {
    Bind(7, 3);
    // Unbound columns make the refresh lay the fields out again, so the calls that ask for fields
    // can fail too.
    Sheet().UnbindAllColumns();
  };
  const auto read = [&] {
    Sheet().Refresh();
    Read(0, kId);
    Read(2, kId);
    source_->FillCache(0);
  };
  WithEachCallFailing(unbound, read, [&] {
    EXPECT_NE(Error(), "");
    Sheet().Refresh();
    EXPECT_EQ(Shown(), "1 2 3 4 5 6 7");
  });
  WithEachCallFailing([&] { Bind(7, 3); }, [&] { Read(3, kId); },
                      [&] {
                        EXPECT_THAT(Error(), testing::EndsWith(" at 3,1"));
                        EXPECT_EQ(Shown(), "1 2 3 4 5 6 7");
                      });
}

TEST_P(EverySource, BookmarksTravelWithTheirRowsAndStayOutOfTheCells) {
  Bind(8, 4);
  // A stored text in the docked column is the one cell that the walk over all cells may find. The
  // bookmarks of the loaded rows must not be visited.
  Sheet().SetStoredText(2, kDockedIndex, "docked");
  int cells = 0;
  Sheet().ForEachCell({{1, 0}, {INT_MAX, INT_MAX}}, [&](CellPos, const auto&) { ++cells; });
  EXPECT_EQ(cells, 1);
  if (!GetParam().bookmarks) return;

  source_->InsertRows(2, 1, 0);
  // A copied row takes no bookmark along, so it reads as empty instead of showing record 1 twice.
  source_->CopyRows(1, 1, 4, 0);
  // Neither of the two calls above adjusts the row count here, so the test does.
  Rows() += 2;
  EXPECT_EQ(Shown(), "1 _ 2 _ 3 4 5 6 7 8");
  // Row 2 is the inserted one and row 3 holds record 2, so two rows go but only one record.
  EXPECT_TRUE(source_->DeleteRows(2, 2, 0));
  Type({"9"});
  Commit();
  EXPECT_EQ(Shown(), "1 _ 3 4 5 6 7 8 9");
  EXPECT_EQ(table_->Column(0), "1 3 4 5 6 7 8 9");
}

TEST_P(EveryCursor, AListIsRefilledFromTheFirstAndLastFieldEveryTime) {
  Bind(2);
  const auto bound = std::make_shared<CQVValidStrings>("bound");
  const auto sourceless = std::make_shared<CQVValidStrings>("sourceless");
  Attach(bound->Request());
  for (const auto& list : {bound, sourceless}) {
    list->AddValidString("old");
    list->SetBound(true);
    source_->AddValidStrings(list);
  }
  for (const int count : {2, 3}) {
    source_->RefreshValidStrings();
    EXPECT_EQ(bound->Count(), count);
    EXPECT_EQ(bound->GetValidString(1), "2");
    EXPECT_EQ(bound->GetItemDataString(1), "note2");
    // Appended after the checks, for the next round to find. Three entries there instead of five
    // show that a refresh replaces the old ones.
    table_->Append({"3", "", ""});
  }
  // A list marked as bound but without a source keeps what it had.
  EXPECT_EQ(sourceless->GetValidString(0), "old");

  table_->FailCall("MoveNext");
  source_->RefreshValidStrings();
  EXPECT_NE(Error(), "");
}

TEST_P(EveryCursor, OnlyADataLinkHasFieldTextsAndOnlyASheetWithSettingsIsRead) {
  Bind(1);
  EXPECT_EQ(binding_->GetDataLinkFieldText(Sheet(), kName),
            GetParam().kind == Kind::DataLink ? "Name?" : "");
  // A sheet without settings reads as empty and reports it with a box, instead of failing in the
  // read.
  Sheet().SetSettings(nullptr);
  EXPECT_EQ(Read(1, kId), "");
  EXPECT_THAT(boxes_.Take(), ElementsAre("Internal Application Error"));
}

TEST_P(EveryRowset, ARowsetIsLoadedWholeButNotInDesignMode) {
  Bind(130);
  EXPECT_EQ(Loaded(), 130);
  // There is no rest to count once all 130 records are loaded.
  EXPECT_FALSE(source_->FillCache(0));
  EXPECT_EQ(Sheet().GetStoredText(0, kNote), "Note");

  source_->SetDesignMode(true);
  Sheet().GetSettings()->showAddRow = false;
  Sheet().Refresh();
  // The header and one empty row, as design mode reads no records.
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Read(1, kId), "");
}

TEST_P(EveryRowset, RowsWithoutBookmarksAreCountedButNeverChanged) {
  Bind(3);
  table_->bookmarks = false;
  // Attached again so that the source is one without bookmarks. Its rows can be counted, but with
  // no way back to a record they show nothing, and writes and deletions are refused.
  Attach(Sheet().GetDatabaseRequest());
  Sheet().Refresh();
  EXPECT_EQ(Shown(), "_ _ _");
  Write(1, kId, "x");
  EXPECT_EQ(Error(), "Move Failed at 1,0");
  EXPECT_FALSE(source_->DeleteRows(1, 1, 0));
  EXPECT_EQ(Loaded(), 3);
  EXPECT_EQ(table_->Column(0), "1 2 3");
}

}  // namespace
}  // namespace qv
