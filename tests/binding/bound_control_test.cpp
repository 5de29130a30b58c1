// Binding as a host sees it, through both registered controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/com/type_library.h"
#include "framework/text.h"
#include "framework/ui/window.h"
#include "grid/clipboard.h"
#include "model/grid_messages.h"
#include "support/container.h"
#include "support/record_stand_ins.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Columns of the grid count from 1 after the header column, while the table's fields count from 0.
// The name is thus column 2 in grid calls but Column(1) and values[1] in the table.
constexpr int kName = 2;
constexpr int kCharacters = 1;

// Hosts one control per build and binds it to a small table of records in one of three ways: a
// data link, an ADO record set, or a data source with a named member. Tests act through the
// control's properties, keys and messages, then compare the table with what the grid shows. A test
// may put another table in place before it binds, as the bind methods read the field when they are
// called.
class BoundControl : public testing::TestWithParam<Build> {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override {
    grid.Close();
    rowset.reset();
    EXPECT_EQ(table->liveObjects, 0);
    EXPECT_TRUE(CanUnloadNow(GetParam()));
  }

  void Open(bool userMode = true) { grid.Open({.build = GetParam(), .userMode = userMode}); }
  Value Sheet(int index = 0) const { return grid.Call("Sheet", index); }
  std::string Text(int row, int column, int sheet = 0) const {
    return grid.Call("GetCellText", row, column, sheet).Text();
  }
  int Width(int column, int sheet = 0) const {
    // Rounds to the nearest whole character, as the cast alone would cut 11.9 down to 11.
    return static_cast<int>(Sheet(sheet).Call("GetColWidth", column, kCharacters).Double() + 0.5);
  }
  Picture Look() const {
    // Lets messages that are still queued take effect first, so that the picture shows the settled
    // state.
    PumpMessages();
    return Picture::OfWindow(grid.Window());
  }

  // As a host finds it: by name, in the type library.
  ComPtr<ITypeInfo> DataLinkInterface() const {
    ComPtr<ITypeLib> library;
    EXPECT_EQ(LoadTypeLibEx(Widen(LibraryPath(GetParam())).c_str(), REGKIND_NONE, library.Put()),
              S_OK);
    // An array rather than a literal, because FindName takes a pointer to text that it may write
    // to.
    wchar_t name[] = L"IQVDataLink";
    ComPtr<ITypeInfo> type;
    MEMBERID member = 0;
    // Goes in as the greatest number of matches wanted and comes back as the number found, so it
    // must not start at 0.
    USHORT found = 1;
    library->FindName(name, 0, type.Put(), &member, &found);
    return type;
  }
  ComPtr<IDispatch> NewDataLink() const {
    const ComPtr<ITypeInfo> type = DataLinkInterface();
    TYPEATTR* attributes = nullptr;
    type->GetTypeAttr(&attributes);
    // The attributes belong to the type info and end with ReleaseTypeAttr, so the id is copied out
    // before that.
    const IID id = attributes->guid;
    type->ReleaseTypeAttr(attributes);
    // The link answers to the id read from the library of the build under test, not to a constant
    // of the tests, so a changed id in the library would be noticed.
    return MakeDataLink(table, id);
  }

  void BindDataLink(int sheet = 0) const {
    // Setting the source and loading from it are two steps here; with a data member, setting the
    // name is enough.
    Sheet(sheet).PutRef("DataLink", NewDataLink().Get());
    Sheet(sheet).Call("RefreshExternalData");
  }
  void BindAdo(int sheet = 0) const {
    Sheet(sheet).Call("GetDatabaseRequest").PutRef("AdoRecordset", MakeAdoRecordset(table).Get());
    Sheet(sheet).Call("RefreshExternalData");
  }
  void BindMember(bool withRecordset = true) {
    // The rowset must exist before the data source that refers to it. Without a record set the
    // source has just this rowset to offer, which is what the design mode test relies on.
    rowset.emplace(table);
    const auto recordset = withRecordset ? MakeAdoRecordset(table) : nullptr;
    grid.PutRef("DataSource", MakeDataSource(table, "People", recordset, *rowset).Get());
    grid.Put("DataMember", "People");
  }

  // Runs a test on a new control for each way of binding, with and without bookmarks.
  void ForEachBinding(int records, const std::function<void()>& test) {
    // Three ways, each with and without bookmarks, make six runs of the test. The lambdas look up
    // the table when called, so they bind the one created for the current run.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"DataLink", [&] { BindDataLink(); }}, {"ADO", [&] { BindAdo(); }}, {"DataMember", [&] {
                                                                               BindMember();
                                                                             }}};
    for (const auto& [name, bind] : ways) {
      for (const bool bookmarks : {true, false}) {
        SCOPED_TRACE(std::string(name) + (bookmarks ? " by bookmark" : " by position"));
        // Opening anew drops the former control, and with it the former binding. The count must be
        // checked before the table is replaced, since it belongs to the old table.
        Open();
        rowset.reset();
        EXPECT_EQ(table->liveObjects, 0);
        table = RecordTable::Of(records, bookmarks);
        bind();
        test();
      }
    }
  }

  // Members are destroyed from the last to the first, so the control goes before its window, the
  // rowset and the table that it may still refer to.
  SharedTable table = RecordTable::Of(3);
  std::optional<RowsetStandIn> rowset;
  TestFrame window;
  HostedControl grid{window};
};

INSTANTIATE_TEST_SUITE_P(Builds, BoundControl, testing::ValuesIn(kBothBuilds),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(BoundControl, ColumnsFitTheirFieldsAndRowsArriveWhileScrolling) {
  ForEachBinding(250, [&] {
    EXPECT_EQ(grid.Get("Columns"), 4);
    // The header row and a first block of 60 records; the other 190 are not counted yet.
    EXPECT_EQ(grid.Get("Rows"), 61);
    EXPECT_THAT((std::vector{Width(1), Width(2), Width(3)}), ElementsAre(4, 12, 30));
    Look().Save("bound_sheet");

    // Scrolling near the end of the loaded rows fetches a second block, which adds 59 records: 60
    // + 59 and the header make 120. The scroll position must survive the growth.
    grid.Put("VScrollPos", 46);
    PumpMessages();
    EXPECT_EQ(grid.Get("Rows"), 120);
    EXPECT_EQ(grid.Get("VScrollPos"), 46);

    // Dragging the thumb to its end counts all records and shows the last of them.
    SCROLLINFO bar{sizeof bar, SIF_ALL, 0, 0, 0, 0, 0};
    HWND child = nullptr;
    // Passing the previous child back in continues the search after it. Both scroll bars share a
    // window class, so the style tells the vertical one apart.
    while ((child = FindWindowEx(grid.Window(), child, "ScrollBar", nullptr)) != nullptr) {
      if ((GetWindowLong(child, GWL_STYLE) & SBS_VERT) != 0) GetScrollInfo(child, SB_CTL, &bar);
    }
    // The furthest position that a thumb can reach lies one page less one before the maximum: with
    // a maximum of 100 and a page of 21 it is 80. A page of 0 would give -1 to subtract, hence the
    // lower bound.
    const int end = bar.nMax - std::max(0, static_cast<int>(bar.nPage) - 1);
    SendMessage(grid.Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, end), 0);
    Look().Save("bound_sheet_end");
    EXPECT_EQ(grid.Get("Rows"), 251);
    EXPECT_EQ(grid.Get("VScrollPos"), 250);
  });
}

TEST_P(BoundControl, TheUserEditsAddsAndDeletesRecords) {
  ForEachBinding(3, [&] {
    grid.Put("DefaultCellType", "CQVEditCell");
    grid.Put("AddRow", true);
    Sheet().Call("RefreshExternalData");
    // A record set tells its listeners of the grid's own new record too.
    if (rowset) table->onRecordCreated = [&] { rowset->NotifyRows(DBREASON_ROW_INSERT); };
    // Sorts by the first column, descending, so rows 1 to 3 now show records 3, 2 and 1. The edit
    // of row 1 must therefore reach record 3.
    Sheet().Call("Sort", 1, false, 0, true, 0, true, 0, true, false);
    grid.Focus();
    grid.Call("SetCurrentCell", 1, kName, false);
    TypeText("three\t");

    grid.Call("SetCurrentCell", 4, 1, false);
    TypeText("4\tfour\t");
    Look().Save("bound_add_row");
    // The typed record stays out of the table until the user leaves its row, which the Up key does
    // next.
    EXPECT_EQ(table->Count(), 3);
    PressKey(VK_UP);
    PumpMessages();
    EXPECT_EQ(table->Dump(), "1,name1,note1 2,name2,note2 3,three,note3 4,four,");
    // Header, four records and a fresh add row. A second row for the record set's own notification
    // would make it seven.
    EXPECT_EQ(grid.Get("Rows"), 6);

    // Rows of a bound sheet do not move. They still show 3, 2, 1, 4, so deleting rows 2 to 3
    // removes records 2 and 1; had the move worked, record 4 would have gone instead of 2.
    Sheet().Call("MoveRow", 2, 5);
    Sheet().Call("DeleteRow", 2, 2);
    EXPECT_EQ(table->Column(0), "3 4");
    EXPECT_EQ(Text(2, kName), "four");
  });
}

TEST_P(BoundControl, ARefusedRecordStaysOnScreenToBeCorrected) {
  MessageBoxLog boxes;
  grid.Put("DefaultCellType", "CQVEditCell");
  grid.Put("AddRow", true);
  BindAdo();
  table->errorText = "constraint";
  grid.Focus();
  // With three records below the header, row 4 is the add row.
  grid.Call("SetCurrentCell", 4, 1, false);
  TypeText("4\trefused\t");
  PressKey(VK_UP);
  EXPECT_THAT(boxes.Take(), ElementsAre(HasSubstr("constraint")));
  EXPECT_EQ(Text(4, kName), "refused");
  long row = 0;
  long column = 0;
  grid.Call("GetCurrentCell", &row, &column);
  EXPECT_EQ(row, 4);

  // The keys go on to the failing cell's editor, open on its text, once the message is closed; Esc
  // leaves the editor for the grid.
  EXPECT_TRUE(IsChild(grid.Window(), GetFocus()));
  // The current column is read back from the grid, so this holds whichever cell of the row the
  // failure put the user in.
  EXPECT_EQ(WindowText(GetFocus()), Text(4, static_cast<int>(column)));
  PressKey(VK_ESCAPE);
  EXPECT_EQ(GetFocus(), grid.Window());
  // From the first column to the name. Leaving the row again retries the same record: the table
  // ends with one new name, and nothing of the refused attempt.
  PressKey(VK_RIGHT);
  TypeText("four\t");
  PressKey(VK_UP);
  EXPECT_EQ(table->Column(1), "name1 name2 name3 four");
}

TEST_P(BoundControl, APasteThatTheProviderRefusesShowsEachOfItsErrorsOnceAndNoMore) {
  MessageBoxLog boxes;
  grid.Put("SelectionMode", 3);
  BindAdo();
  table->errorText = "constraint";
  ASSERT_TRUE(WriteClipboardText(grid.Window(), "refused\r\nrefused\r\nrefused"));
  grid.Focus();
  grid.Call("SetCurrentCell", 1, kName, false);
  // Two steps extend the selection to rows 1 to 3, one for each line on the clipboard. All three
  // are refused, so three boxes are expected, and the table keeps its names.
  PressKey(VK_DOWN, kShift);
  PressKey(VK_DOWN, kShift);
  PressKey('V', kCtrl);
  PumpMessages();
  const auto constraint = HasSubstr("constraint");
  EXPECT_THAT(boxes.Take(), ElementsAre(constraint, constraint, constraint));
  EXPECT_EQ(table->Column(1), "name1 name2 name3");
}

TEST_P(BoundControl, LinesPastedOntoTheAddRowBecomeRecordsFromTheColumnPastedOn) {
  MessageBoxLog boxes;
  grid.Put("SelectionMode", 3);
  grid.Put("DefaultCellType", "CQVEditCell");
  grid.Put("AddRow", true);
  BindAdo();
  grid.Focus();
  // One line onto the add row's name and note.
  ASSERT_TRUE(WriteClipboardText(grid.Window(), "pasted\tnote4"));
  // The selection starts at the name, so the id is not part of the paste and stays empty in the
  // new record.
  grid.Call("SetCurrentCell", 4, kName, false);
  PressKey(VK_RIGHT, kShift);
  PressKey('V', kCtrl);
  PumpMessages();
  EXPECT_EQ(table->Dump(), "1,name1,note1 2,name2,note2 3,name3,note3 ,pasted,note4");
  // Header, four records and a new add row below the pasted one.
  EXPECT_EQ(grid.Get("Rows"), 6);

  // Two lines onto the last record and the add row.
  ASSERT_TRUE(WriteClipboardText(grid.Window(), "changed\tnote\r\nadded\tnote6"));
  // Row 4 is now the record pasted before, and row 5 the add row. The first line must overwrite a
  // record and the second create one, within one paste.
  grid.Call("SetCurrentCell", 4, kName, false);
  PressKey(VK_DOWN, kShift);
  PressKey(VK_RIGHT, kShift);
  PressKey('V', kCtrl);
  PumpMessages();
  EXPECT_EQ(table->Column(1), "name1 name2 name3 changed added");
  EXPECT_EQ(table->Column(2), "note1 note2 note3 note note6");
  EXPECT_EQ(grid.Get("Rows"), 7);
  // The log is looked at once, at the end, so neither paste may have shown a message.
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
}

TEST_P(BoundControl, TheRowCountFollowsADeletionThatFailsHalfwayOrOvertakesAFetch) {
  table = RecordTable::Of(100);
  BindDataLink();
  // Reading row 59 of the 60 loaded fetches the remaining 40 records. The deletion follows before
  // messages are pumped, so a row count that is still queued would be out of date. Header and 99
  // records make 100.
  Text(59, 1);
  Sheet().Call("DeleteRow", 1, 1);
  PumpMessages();
  EXPECT_EQ(grid.Get("Rows"), 100);

  // Lets one deletion pass and fails the second. Of the three rows asked for only record 2 goes,
  // leaving the header and 98 records, with record 3 on top.
  table->FailCall("Delete", 1);
  Sheet().Call("DeleteRow", 1, 3);
  EXPECT_EQ(grid.Get("Rows"), 99);
  EXPECT_EQ(Text(1, 1), "3");
}

TEST_P(BoundControl, ASheetThatIsNotShownLeavesTheShownOneAlone) {
  table = RecordTable::Of(100);
  grid.Call("InsertNewSheet", 1, "Second");
  grid.Call("ActivateSheet", 0);
  // Measured before the other sheet is bound, because the widths that its fields ask for must not
  // land on the sheet in view.
  const int width = Width(1);
  BindAdo(1);
  EXPECT_EQ(Text(59, 1, 1), "59");
  PumpMessages();
  // The sheet in view keeps its two rows, while the bound one has a header and 100 records.
  EXPECT_EQ(grid.Get("Rows"), 2);
  EXPECT_EQ(Width(1), width);
  EXPECT_EQ(Sheet(1).Get("NumRows"), 101);
  EXPECT_EQ(Width(kName, 1), 12);
}

TEST_P(BoundControl, ResettingTakesTheNewSourcesColumnsAndRefreshingKeepsTheOld) {
  BindDataLink();
  Sheet().Call("SetColWidth", kName, 20, kCharacters);
  table->fields.push_back({"Extra", 9});
  // A record needs a value for every field, so the new field comes with a value in each record.
  for (RecordTable::Record& record : table->records) record.values.emplace_back("x");
  // A refresh reads records again but keeps the layout: the fourth field stays out and the width
  // set by the host stays 20. The reset below lays the columns out afresh, so the field appears
  // and the width returns to 12.
  Sheet().Call("RefreshExternalData");
  EXPECT_EQ(grid.Get("Columns"), 4);
  EXPECT_EQ(Width(kName), 20);
  Sheet().Call("ResetExternalData");
  EXPECT_EQ(Text(3, 4), "x");
  EXPECT_EQ(Width(kName), 12);

  // Any other object is refused, not called through a function table that it does not have.
  Sheet().PutRef("DataLink", MakeAdoConnection(table).Get());
  Sheet().Call("RefreshExternalData");
  EXPECT_EQ(Text(1, 1), "");
}

TEST_P(BoundControl, ABoundListIsRefilled) {
  const Value list = CreateObjectOf(GetParam(), "OCXVALIDSTRINGS");
  list.PutRef("DataLink", NewDataLink().Get());
  grid.Call("RegisterValidStringObject", "People", list.Object());
  for (const char* note : {"first", "second"}) {
    // Changes the last field of the third record, which the list offers as item data; the text
    // comes from the first field. Finding both at index 2 after the second round shows that the
    // list was replaced, not added to.
    table->records[2].values[2] = note;
    list.Call("RefreshExternalData");
    EXPECT_EQ(list.Call("GetValidString", 2), "3");
    EXPECT_EQ(list.Call("GetItemDataString", 2), note);
  }
}

TEST_P(BoundControl, TheTypeLibraryPutsEachDataLinkMethodInItsSlot) {
  // Slots count from the start of the function table. IUnknown takes three and IDispatch four, so
  // the first method of the interface itself is number 7.
  const std::map<std::string, int> slots{
      {"ReadField", 7},      {"WriteField", 8},   {"GetFieldName", 9}, {"GetFieldSize", 10},
      {"GetFieldText", 14},  {"Edit", 16},        {"AddNew", 17},      {"Delete", 18},
      {"Update", 19},        {"IsEOF", 20},       {"IsBOF", 21},       {"MoveNext", 22},
      {"MoveFirst", 23},     {"MoveLast", 24},    {"Move", 26},        {"MoveTo", 27},
      {"GetFieldCount", 30}, {"CanBookmark", 31}, {"GetBookmark", 32}, {"SetBookmark", 33}};
  HREFTYPE reference = 0;
  ComPtr<ITypeInfo> type;
  // Index -1 asks for the other half of a dual interface, the one described by its function table.
  // The dispatch half would not give the slots.
  ASSERT_EQ(DataLinkInterface()->GetRefTypeOfImplType(-1, &reference), S_OK);
  ASSERT_EQ(DataLinkInterface()->GetRefTypeInfo(reference, type.Put()), S_OK);
  std::map<std::string, int> declared;
  FUNCDESC* method = nullptr;
  for (UINT index = 0; SUCCEEDED(type->GetFuncDesc(index, &method)); ++index) {
    // The offset is in bytes, so dividing by the pointer size gives the slot in 32 and 64 bits
    // alike: 28 / 4 and 56 / 8 are both 7. Placeholders are skipped, but their places still count.
    const std::string name = MemberNameOf(*type, method->memid);
    if (!name.starts_with("Reserved"))
      declared[name] = method->oVft / static_cast<int>(sizeof(void*));
    type->ReleaseFuncDesc(method);
  }
  EXPECT_EQ(declared, slots);

  // The declaration that the control is compiled with agrees.
  Variant target(2);
  DISPPARAMS arguments{&target, nullptr, 1, 0};
  Variant result;
  const ComPtr<IDispatch> link = NewDataLink();
  // The type info makes the call through the function table, at the offset declared for the
  // member. The slot is passed as member id, so the two numbers must agree for this method; field
  // 2, counted from 0, is the note.
  EXPECT_EQ(type->Invoke(link.Get(), slots.at("GetFieldName"), DISPATCH_METHOD, &arguments,
                         result.Put(), nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.ToString(), "Note");
}

TEST_P(BoundControl, WithoutADataSourceNothingIsBoundAndNothingIsCalled) {
  grid.Put("DataMember", "People");
  SendMessage(grid.Window(), Messages().refreshDesignTime, 0, 0);
  EXPECT_EQ(grid.Get("DataMember"), "");

  // Both ways of losing the source must end alike: setting it to nothing, and setting an object
  // that is no data source. Each round binds afresh, which also shows that the control can be
  // bound again.
  for (const bool unsuitable : {false, true}) {
    BindMember();
    SendMessage(grid.Window(), Messages().refreshDesignTime, 0, 0);
    EXPECT_EQ(grid.Get("DataMember"), "People");
    EXPECT_NE(grid.Get("DataSource").Raw().punkVal, nullptr);
    EXPECT_EQ(Text(1, kName), "name1");

    grid.PutRef("DataSource", unsuitable ? MakeAdoConnection(table).Get() : nullptr);
    EXPECT_EQ(grid.Get("DataSource").Raw().punkVal, nullptr);
    EXPECT_EQ(grid.Get("DataMember"), "");
    EXPECT_EQ(Text(1, kName), "");
    EXPECT_EQ(grid.Get("Rows"), 1) << "no row of the old source is left";
    // Checked while the rowset still exists. The control must have ended its subscriptions itself,
    // or the live count below would not reach zero.
    EXPECT_FALSE(rowset->HasSinks());
    rowset.reset();
    EXPECT_EQ(table->liveObjects, 0);
  }
}

TEST_P(BoundControl, OnlyInDesignModeAMemberWithoutRecordsLaysTheColumnsOut) {
  // In user mode a source that offers no record set binds nothing, so the grid keeps its two
  // columns.
  BindMember(false);
  EXPECT_EQ(grid.Get("Columns"), 2);

  // A long name widens its column, but not without limit: 40 characters give a width of 30, where
  // the usual name gives 12.
  table->fields[1].name = std::string(40, 'n');
  for (const bool bookmarks : {true, false}) {
    Open(false);
    table->bookmarks = bookmarks;
    // Only a column that is nothing but a bookmark is left out.
    rowset.emplace(table, RowsetOptions{.longBookmarks = true});
    grid.PutRef("DataSource", MakeDataSource(table, "People", nullptr, *rowset).Get());
    grid.Put("DataMember", "People");
    grid.Reload();
    Look().Save("bound_design");
    EXPECT_EQ(grid.Get("Columns"), 4);
    EXPECT_EQ(Text(0, 3), "Note");
    EXPECT_THAT((std::vector{Width(1), Width(2), Width(3)}), ElementsAre(4, 30, 30));
  }

  // With a record set to read, design mode shows the records as well as the columns.
  Open(false);
  BindMember();
  EXPECT_EQ(Text(2, 1), "2");
}

TEST_P(BoundControl, ARecordInsertedByTheHostAddsOneRowToItsOwnSheet) {
  for (const bool bookmarks : {true, false}) {
    Open();
    table->bookmarks = bookmarks;
    // The second round starts with the records that the first one appended, so they are cut back
    // to three.
    table->records.resize(3);
    BindMember();
    // The bound sheet moves from index 0 to 1. Notifications must follow the sheet itself, not the
    // index that it had when it was bound.
    grid.Call("InsertNewSheet", 0, "In front");

    // This notification must add no row: the count below is the header, the three old records and
    // the two appended next.
    rowset->NotifyRows(DBREASON_ROW_INSERT, 1, false);
    table->Append({"4", "four", ""});
    table->Append({"5", "five", ""});
    rowset->NotifyRows(DBREASON_ROW_INSERT, 2);
    EXPECT_EQ(grid.Get("Rows"), 2);
    EXPECT_EQ(Sheet(1).Get("NumRows"), 6);
    EXPECT_EQ(Text(5, kName, 1), "five");
    EXPECT_EQ(Text(4, kName, 1), "four");

    grid.Call("ActivateSheet", 1);
    PumpMessages();
    table->Append({"6", "six", ""});
    // While a provider is notifying, the control may add its row but not read from the source. The
    // check is lifted before the cell texts are read, as that does call the source.
    table->onCall = [] { ADD_FAILURE() << "the source was called while it was notifying"; };
    rowset->NotifyRows(DBREASON_ROW_ASYNCHINSERT);
    table->onCall = nullptr;
    EXPECT_EQ(grid.Get("Rows"), 7);
    EXPECT_EQ(Text(6, kName, 1), "six");
  }
}

TEST_P(BoundControl, ChangesMadeByTheHostShowWithoutARefresh) {
  BindMember();
  const std::function<void()> notifications[] = {
      [&] { rowset->NotifyField(DBREASON_COLUMN_SET); },
      [&] { rowset->NotifyRows(DBREASON_ROW_RESYNCH); },
      [&] { rowset->NotifyRowset(DBREASON_ROWSET_CHANGED); }};
  for (const auto& notify : notifications) {
    const Picture before = Look();
    // Changing the table directly tells nobody, so the picture can differ only because of the
    // notification that follows.
    table->records[2].values[1] += "x";
    notify();
    EXPECT_FALSE(Look() == before);
  }

  table->records.erase(table->records.begin());
  // A move of the current position alone reloads nothing, so the row of the erased record is still
  // counted. A new chapter means other records: the sheet is read again and starts with record 2.
  rowset->NotifyPosition(DBREASON_ROWPOSITION_CHANGED);
  EXPECT_EQ(grid.Get("Rows"), 4);
  rowset->NotifyPosition(DBREASON_ROWPOSITION_CHAPTERCHANGED);
  EXPECT_EQ(grid.Get("Rows"), 3);
  EXPECT_EQ(Text(1, 1), "2");
}

TEST_P(BoundControl, TheSinksGoWithTheBindingTheSheetOrTheControl) {
  const std::function<void()> endings[] = {[&] { grid.Put("DataMember", "Nobody"); },
                                           [&] { BindAdo(); },
                                           [&] {
                                             grid.Call("InsertNewSheet", 1, "Other");
                                             grid.Call("RemoveSheet", 0);
                                           },
                                           [&] { grid.Close(); },
                                           [&] {
                                             // The hardest ending: the host closes the control
                                             // from an event raised inside the rowset's own
                                             // notification, while the sinks are being called.
                                             grid.On("OnAddRow", [&](Event&) { grid.Close(); });
                                             rowset->NotifyRows(DBREASON_ROW_INSERT, 2);
                                           }};
  for (const auto& end : endings) {
    MessageBoxLog boxes;  // The member that is not there is told.
    Open();
    BindMember();
    // Names the same member a second time, so that subscriptions left over from a repeated binding
    // would be caught by the check at the end.
    grid.Put("DataMember", "People");
    EXPECT_TRUE(rowset->HasSinks());
    end();
    EXPECT_FALSE(rowset->HasSinks());
  }
}

// Showing the add row on a bound sheet adds a row for it; the last record keeps its own.
TEST_P(BoundControl, TheAddRowSwitchedOnAfterBindingComesBelowTheLastRecord) {
  // 40 records fit into the first block, while 300 need further ones, so the add row is switched
  // on both with all records loaded and with some still to come.
  const struct {
    int records;
    const char* property;  // Of the control, or of the sheet.
  } cases[] = {{40, "AddRow"}, {40, "ShowAddRow"}, {300, "AddRow"}};
  for (const auto& [records, property] : cases) {
    SCOPED_TRACE(std::to_string(records) + " records, " + property);
    Open();
    rowset.reset();
    table = RecordTable::Of(records);
    BindMember();
    const Value owner = std::string_view(property) == "AddRow" ? static_cast<Value>(grid) : Sheet();
    const int shown = std::min(records, 60);
    owner.Put(property, true);
    // Header, loaded records and add row: 42 rows for 40 records and 62 for 300.
    EXPECT_EQ(grid.Get("Rows"), shown + 2);
    EXPECT_EQ(Text(shown, kName), "name" + std::to_string(shown));
    grid.Put("DefaultCellType", "CQVEditCell");
    grid.Focus();
    // Each time to the last row read so far, which reads the next block.
    for (int block = 0; block < 6; ++block) PressKey(VK_END, kCtrl);
    // Blocks after the first add 59, so 300 records arrive as 60, 119, 178, 237, 296 and 300. Five
    // further blocks do it, and six key presses leave one to spare.
    PumpMessages();
    ASSERT_EQ(grid.Get("Rows"), records + 2);
    EXPECT_EQ(Text(records, kName), "name" + std::to_string(records));
    grid.Call("SetCurrentCell", records + 1, kName, false);
    TypeText("added\t");
    PressKey(VK_UP);
    PumpMessages();
    EXPECT_EQ(table->Count(), records + 1);
    EXPECT_EQ(grid.Get("Rows"), records + 3);
    EXPECT_EQ(Text(records + 1, kName), "added");
    // Takes away the add row alone; the record that was just added from it keeps its row.
    owner.Put(property, false);
    EXPECT_EQ(grid.Get("Rows"), records + 2);
    EXPECT_EQ(Text(records + 1, kName), "added");
  }
}

// Orders has four fields and Parts two: each brings its own columns, as a first binding does. A
// binding that the host made itself is the host's to change.
TEST_P(BoundControl, ANewDataMemberBringsItsOwnColumnsUnlessTheHostBoundThem) {
  const SharedTable parts = RecordTable::Of(40);
  parts->fields.pop_back();
  const SharedTable orders = RecordTable::Of(300);
  orders->fields.push_back({"Quantity", 8});
  // Values are removed and added along with the fields, so that records and fields keep the same
  // length.
  for (RecordTable::Record& record : parts->records) record.values.pop_back();
  for (RecordTable::Record& record : orders->records)
    record.values.push_back("q" + record.values[0]);
  grid.PutRef("DataSource", MakeDataSource(table, {{"Parts", MakeAdoRecordset(parts), {}},
                                                   {"Orders", MakeAdoRecordset(orders), {}}})
                                .Get());
  // Gives heading and first value of each column after the header column, so one comparison checks
  // both the layout and the field that each column reads.
  const auto columns = [&] {
    std::string names;
    for (int column = 1; column < grid.Get("Columns").Int(); ++column) {
      names += Text(0, column) + ":" + Text(1, column) + " ";
    }
    return names;
  };
  grid.Put("DataMember", "Parts");
  EXPECT_EQ(columns(), "Id:1 Name:name1 ");
  grid.Put("DataMember", "Orders");
  EXPECT_EQ(columns(), "Id:1 Name:name1 Note:note1 Quantity:q1 ");
  EXPECT_EQ(Width(4), 10);
  grid.Put("DataMember", "Parts");
  EXPECT_EQ(columns(), "Id:1 Name:name1 ");
  EXPECT_EQ(grid.Get("Rows"), 41);

  // The host shows the name alone, first.
  grid.Put("Columns", 2);
  // Field numbers count from 0, so field 1 is the name. From here on the columns are the host's,
  // and Orders must fill this single column instead of laying out its four fields.
  Sheet().Call("BindColumn", 1, 1);
  grid.Put("DataMember", "Orders");
  EXPECT_EQ(columns(), "Name:name1 ");
  EXPECT_EQ(grid.Get("Rows"), 61);
}

// A provider's error list has it, or else the record set's own error object.
TEST_P(BoundControl, WhatTheSourceRefusesIsToldOnceInItsOwnWords) {
  constexpr const char* kRefusal = "Multiple-step operation generated errors.";
  MessageBoxLog boxes;
  BindMember();
  table->ownErrorText = kRefusal;
  grid.Put("DefaultCellType", "CQVEditCell");
  grid.Focus();
  grid.Call("SetCurrentCell", 2, kName, false);
  // The failing call is the one that sets a field's value, before anything is stored. The editor
  // must stay open on the typed text, and Esc then drops it without a trace in the table.
  table->FailCall("put_Value");
  TypeText("typed\t");
  PumpMessages();
  EXPECT_THAT(boxes.Take(), ElementsAre(kRefusal));
  char typed[20] = "";
  GetWindowText(GetFocus(), typed, sizeof typed);
  EXPECT_STREQ(typed, "typed");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(table->Column(1), "name1 name2 name3");

  // The connection's list comes first, and is not told twice.
  table->errorText = "from the list";
  table->FailCall("MoveFirst");
  Sheet().Call("RefreshExternalData");
  EXPECT_THAT(boxes.Take(), ElementsAre(HasSubstr("from the list")));

  // A closed record set has no connection to tell it.
  table->errorText.clear();
  table->ownErrorText = "Operation is not allowed when the object is closed.";
  table->FailCall("MoveFirst");
  Sheet().Call("RefreshExternalData");
  EXPECT_THAT(boxes.Take(), ElementsAre(table->ownErrorText));

  grid.Put("DataMember", "Nobody");
  EXPECT_THAT(boxes.Take(), ElementsAre(HasSubstr("Error getting data member Nobody")));
  // Here the source knows the name but fails to deliver. The message is worded like the one for an
  // unknown name.
  table->FailCall("getDataMember");
  grid.Put("DataMember", "People");
  EXPECT_THAT(boxes.Take(), ElementsAre(HasSubstr("Error getting data member People")));
}

// The row stays, as its place in the sheet says nothing of the other rows; it shows at once what
// reading it finds.
TEST_P(BoundControl, ARecordThatTheSourceDeletesIsPaintedAgainAtOnce) {
  BindMember();
  const Picture before = Look();
  // Takes the second record out before the notification, as a source would that reports a deletion
  // already done. Row 2 then reads as empty, and the count stays at header and three rows.
  table->records.erase(table->records.begin() + 1);
  rowset->NotifyRows(DBREASON_ROW_DELETE);
  EXPECT_FALSE(Look() == before);
  EXPECT_EQ(Text(2, kName), "");
  EXPECT_EQ(grid.Get("Rows"), 4);
  Look().Save("bound_deleted_record");
}

TEST_P(BoundControl, AFieldCountBelowZeroIsAFailedBindingAndToldOnce) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"ADO", [&] { BindAdo(); }}, {"DataMember", [&] { BindMember(); }}};
  for (const auto& [name, bind] : ways) {
    SCOPED_TRACE(name);
    MessageBoxLog boxes;
    Open();
    rowset.reset();
    table = RecordTable::Of(3);
    // The count that the source reports is separate from its real fields, so the records are in
    // order and just the number is wrong.
    table->shownFieldCount = -5;
    bind();
    EXPECT_THAT(boxes.Take(), ElementsAre(HasSubstr("Get Field Count Failed")));
    EXPECT_EQ(grid.Get("Columns"), 2) << "as before the binding";
    EXPECT_EQ(Text(1, 1), "");
    // A failed binding must not keep the record set, or a later refresh would try it again.
    EXPECT_EQ(Sheet().Call("GetDatabaseRequest").Get("AdoRecordset").Raw().punkVal, nullptr);
    Look().Save("bound_negative_count");
  }
}

}  // namespace
}  // namespace qv
