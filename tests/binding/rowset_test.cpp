#include "binding/rowset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "binding/rowset_sinks.h"
#include "support/record_stand_ins.h"
#include "support/ui.h"

namespace qv {
namespace {

using testing::ElementsAre;

Variant Typed(VARTYPE type, LONG value) {
  Variant variant;
  variant.vt = type;
  variant.lVal = value;
  return variant;
}

class RowsetTest : public testing::Test {
 protected:
  void TearDown() override {
    rowset.SetSource(nullptr);
    EXPECT_EQ(table->liveObjects, 0);
  }

  void Attach(const RowsetOptions& options = {}) {
    ASSERT_EQ(rowset.Attach(RowsetStandIn(table, options).Object()), S_OK);
  }
  CQVBookmark BookmarkAt(int position) {
    std::vector<HROW> rows;
    rowset.GetRowsAt(CQVBookmark::First(), 0, position + 1, rows);
    CQVBookmark bookmark;
    EXPECT_EQ(rowset.GetRowBookmark(rows.at(position), bookmark), S_OK);
    rowset.ReleaseRowsAndFree(rows);
    return bookmark;
  }
  std::string TextAt(int position, int column) {
    std::string text = "unread";
    rowset.GetColumnText(BookmarkAt(position), column, text);
    return text;
  }

  SharedTable table = RecordTable::Of(3);
  CQVRowset rowset;
};

TEST_F(RowsetTest, AttachesToARowsetARowPositionOrADataMember) {
  const RowsetStandIn provider(table);
  const ComPtr<IUnknown> sources[] = {provider.Object(), provider.RowPosition(),
                                      MakeDataSource(table, "People", nullptr, provider)};
  for (const ComPtr<IUnknown>& source : sources) {
    EXPECT_EQ(rowset.Attach(source.Get(), "People"), S_OK);
    EXPECT_EQ(rowset.Properties().maxOpenRows, 500);
    EXPECT_TRUE(rowset.Properties().bookmarks && rowset.Properties().hasUpdate);
    EXPECT_EQ(TextAt(1, 1), "name2");
    EXPECT_EQ(provider.OpenRows(), 0);
  }

  // A member that is not ready is asked for again when it is needed.
  table->FailCall("getDataMember");
  EXPECT_EQ(rowset.Attach(sources[2].Get(), "People"), S_FALSE);
  EXPECT_EQ(TextAt(0, 1), "name1");
  EXPECT_EQ(rowset.Attach(sources[2].Get(), "Nobody"), S_FALSE);
  EXPECT_TRUE(FAILED(rowset.EnsureColumnInfo()));
  EXPECT_EQ(rowset.Attach(MakeAdoRecordset(table).Get()), E_NOINTERFACE);
  EXPECT_EQ(rowset.RestartPosition(), E_FAIL);
}

TEST_F(RowsetTest, ColumnsAreCountedWithoutTheBookmarkAndForgottenOnRebinding) {
  for (const bool bookmarks : {true, false}) {
    table->bookmarks = bookmarks;
    table->fields[2].size = 0;
    Attach();
    EXPECT_EQ(rowset.GetColumnCount(), 0);
    ASSERT_EQ(rowset.EnsureAccessor(), S_OK);
    EXPECT_EQ(rowset.GetColumnCount(), 3);

    std::string name;
    DBLENGTH size = 0;
    rowset.GetColumnName(1, name);
    rowset.GetColumnSize(1, size);
    EXPECT_EQ(name, "Name");
    EXPECT_EQ(size, 12U);
    EXPECT_EQ(rowset.GetColumn(1)->id.name, L"Name");
    EXPECT_EQ(rowset.GetColumn(1)->defaultValue.ToString(), "Name?");
    EXPECT_EQ(rowset.GetColumn(2)->name, L"");
    for (const int outside : {-1, 3}) {
      EXPECT_EQ(rowset.GetColumnName(outside, name), E_FAIL);
      EXPECT_EQ(rowset.GetColumnText(CQVBookmark::First(), outside, name), E_FAIL);
      EXPECT_EQ(rowset.SetColumnText(outside, "x"), E_FAIL);
    }
  }
}

TEST_F(RowsetTest, ValuesReadAsTextAndNoneIsKept) {
  table->fields[2].isLong = true;
  Attach();
  Variant bytes;
  CQVBookmark::First().ToVariant(bytes);
  const struct {
    Variant value;
    std::string text;
  } cases[] = {{Variant::Null(), ""},
               {true, "True"},
               {false, "False"},
               {Typed(VT_BOOL, 1), "1"},
               {Typed(VT_ERROR, -5), "-5"},
               {42, "42"},
               {bytes, ""},
               {std::string(6000, 'x'), std::string(4999, 'x')},
               {MakeAdoConnection(table).Get(), ""}};
  for (const auto& [value, text] : cases) {
    table->typedValues["name1"] = value;
    EXPECT_EQ(TextAt(0, 1), text);
  }
  // The object in the second column and the stream in the third are counted among the live ones.
  EXPECT_EQ(TextAt(0, 0), "1");
  EXPECT_EQ(TextAt(0, 2), "");
  table->typedValues.clear();
}

TEST_F(RowsetTest, WhatCannotBeWrittenWholeFails) {
  table->fields[2].isLong = true;
  Attach();
  ASSERT_EQ(rowset.MoveToBookmark(BookmarkAt(1)), S_OK);
  ASSERT_EQ(rowset.RefreshCurrentRow(), S_OK);
  EXPECT_TRUE(FAILED(rowset.SetColumnText(2, "long")));
  EXPECT_TRUE(FAILED(rowset.SetColumnText(0, std::string(5000, 'x'))));
  EXPECT_EQ(rowset.SetColumnText(1, std::string(4999, 'x')), S_OK);
  EXPECT_EQ(rowset.SetColumnText(1, "twice"), S_OK);
  EXPECT_EQ(TextAt(0, 1), "name1");
  EXPECT_EQ(rowset.UpdateCurrentRow(), S_OK);
  EXPECT_EQ(table->Dump(), "1,name1,note1 2,twice,note2 3,name3,note3");

  Attach({.canChange = false});
  EXPECT_EQ(rowset.InsertRow(), E_NOINTERFACE);
  rowset.MoveToBookmark(BookmarkAt(0));
  rowset.SetColumnText(1, "x");
  EXPECT_EQ(rowset.UpdateCurrentRow(), E_NOINTERFACE);
  rowset.MoveToBookmark(BookmarkAt(0));
  EXPECT_EQ(rowset.DeleteCurrentRow(), E_NOINTERFACE);
}

TEST_F(RowsetTest, AFailedChangeShowsEveryErrorRecord) {
  MessageBoxLog boxes;
  Attach();
  table->errors = {"first", "second"};
  table->FailCall("InsertRow");
  EXPECT_EQ(rowset.InsertRow(), E_FAIL);
  EXPECT_THAT(boxes.Take(), ElementsAre("first", "second"));
}

TEST_F(RowsetTest, TheRowPositionTellsTheEnds) {
  const struct {
    DBPOSITIONFLAGS position;
    bool bof, eof;
  } cases[] = {{DBPOSITION_OK, false, false},
               {DBPOSITION_NOROW, true, true},
               {DBPOSITION_BOF, true, false},
               {DBPOSITION_EOF, false, true}};
  for (const auto& [position, bof, eof] : cases) {
    rowset.Attach(RowsetStandIn(table, {.position = position}).RowPosition().Get());
    bool flag = false;
    EXPECT_EQ(rowset.IsBOF(flag), S_OK);
    EXPECT_EQ(flag, bof) << position;
    EXPECT_EQ(rowset.IsEOF(flag), S_OK);
    EXPECT_EQ(flag, eof) << position;
  }
}

TEST_F(RowsetTest, BookmarksOfAnyLengthSurviveAVariant) {
  for (const bool isLong : {false, true}) {
    Attach({.longBookmarks = isLong});
    Variant stored;
    ASSERT_EQ(BookmarkAt(2).ToVariant(stored), S_OK);
    EXPECT_EQ(stored.vt, VT_ARRAY | VT_UI1);
    CQVBookmark back;
    EXPECT_EQ(back.FromVariant(stored), S_OK);
    EXPECT_EQ(back.FromVariant(Variant(3)), E_INVALIDARG);
    EXPECT_EQ(back, BookmarkAt(2));

    HROW row = DB_NULL_HROW;
    EXPECT_EQ(rowset.GetRowsByBookmark({&back, 1}, &row, nullptr), S_OK);
    EXPECT_EQ(rowset.ReleaseRows({&row, 1}), S_OK);
    CQVBookmark().ToVariant(stored);
    EXPECT_TRUE(stored.IsEmpty());
  }
}

TEST_F(RowsetTest, ListenersAreUnadvisedWhenTheSourceChanges) {
  const RowsetStandIn provider(table);
  rowset.Attach(provider.Object());
  EXPECT_EQ(rowset.AdviseListeners(), E_FAIL);
  const std::weak_ptr<WatchedSheet> nothing;
  rowset.SetListeners(provider.Object(), MakeCom<CQVRowsetNotify>(nothing),
                      MakeCom<CQVRowPositionChange>(nothing));
  EXPECT_EQ(rowset.AdviseListeners(), S_OK);
  EXPECT_TRUE(provider.HasSinks());
  provider.NotifyRows(DBREASON_ROW_INSERT);
  rowset.SetSource(nullptr);
  EXPECT_FALSE(provider.HasSinks());
}

}  // namespace
}  // namespace qv
