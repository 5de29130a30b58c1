/*
 * Tests the data source that holds the sheets, the named lists and menus, and the archive they are
 * saved to. Some tests edit sheets and lists directly; the others turn a source into bytes and
 * back. UseEveryRecord fills a source with many kinds of record, for the round trip through a file
 * and for the damage test. The last tests build archives by hand, which pins the byte layout and
 * the older versions independently of the writer.
 */
#include <vector>

#include "framework/archive/file.h"
#include "framework/com/variant.h"
#include "model/context_menu.h"
#include "model/sheet_fixture.h"
#include "model/valid_strings.h"
#include "support/archive_bytes.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using test::HandBytes;
using test::Saved;

class DataSource : public test::SheetFixture {
 protected:
  // Joins the names without a separator, so sheet order can be compared as one string.
  std::string Names() const {
    std::string names;
    for (int sheet = 0; sheet < source_.GetSheetCount(); ++sheet) {
      names += source_.GetSheetName(sheet);
    }
    return names;
  }

  // With an empty name the source picks one when the list is added, so the name must be read
  // afterwards.
  std::shared_ptr<CQVValidStrings> AddList(const std::string& name = {}) {
    auto list = std::make_shared<CQVValidStrings>(name);
    list->AddValidString("red", "1");
    source_.AddValidStrings(list);
    return list;
  }

  void UseEveryRecord() {
    // The class has to be registered so that loading can create its objects from the name in the
    // archive.
    RegisterRuntimeClass(CQVParamInfo::kClass);
    source_.SetShowTabs(false);
    source_.GridSettings().printCaption = "Whole";
    source_.AddSheet("Second");
    source_.SetGCOMappings(std::make_unique<CQVGCOMappings>(), 0);
    AddList();
    // This second unnamed list becomes VSO1, the name the round trip looks up.
    Format(1, 1).Set(kValidStringObject, AddList());
    auto menu = std::make_shared<CQVContextMenu>("Menu");
    AppendMenu(menu->Handle(), MF_STRING, 100, "Open");
    source_.AddContextMenu(menu);
    Sheet().GetDatabaseRequest().SetParam("p", std::make_unique<CQVParamInfo>("p"));
    Sheet().SetRowSettings(2, std::make_unique<CQVRowSettings>());
    Sheet().BindColumn(2, 5);
    Group({{4, 1}, {5, 2}});
    Sheet().SetCellText(1, 1, "text");
    Sheet().SetCellDataString(1, 1, "tag");
    Sheet().SetCellValue(1, 1, 5);
    Sheet().SetCellInt(2, 1, -7);
    Sheet().SetCellDouble(3, 1, 0.125);
    auto time = std::make_unique<CCellTime>();
    time->SetText("12/25/98");
    Sheet().SetCellData(1, 2, std::move(time));
    // One object is attached to cells on two sheets. After loading, both cells must again share a
    // single object, not hold two copies.
    const auto attached = std::make_shared<CQVParamInfo>();
    Sheet().SetCellObject(2, 2, attached);
    source_.SetCellObject(0, 0, attached, 1);
  }
};

// Index plus offset names the sheet to move before, counted before the sheet is taken out. So 0
// with 2 puts A before C, giving "BAC", and 1 with 1 changes nothing. Targets past either end stop
// there, INT_MAX must not overflow, and an index without a sheet is ignored.
TEST_F(DataSource, MovesSheets) {
  const struct {
    int index, offset;
    std::string_view order;
  } cases[] = {{0, 2, "BAC"}, {0, 3, "BCA"}, {2, -1, "ACB"},      {2, -5, "CAB"},
               {1, 0, "ABC"}, {1, 1, "ABC"}, {1, INT_MAX, "ACB"}, {3, -1, "ABC"}};
  for (const auto& [index, offset, order] : cases) {
    source_.ClearAll();
    for (const char* name : {"A", "B", "C"}) source_.AddSheet(name);
    source_.MoveSheet(index, offset);
    EXPECT_EQ(Names(), order) << index << ", " << offset;
    // The sheets have to move along with the names.
    EXPECT_EQ(source_.GetSheet(0)->GetName(), order.substr(0, 1));
  }
}

TEST_F(DataSource, InsertsRenamesAndRemovesSheets) {
  source_.InsertSheet(0, "A");
  source_.SetSheetName(0, "B");
  // There is no sheet 5, so this does nothing.
  source_.RemoveSheet(5);
  EXPECT_EQ(Names(), "BSheet1");
  EXPECT_EQ(source_.GetSheetIndex("Sheet1"), 1);
  // Names are compared with case.
  EXPECT_EQ(source_.GetSheetIndex("sheet1"), -1);
  source_.RemoveSheet(1);
  EXPECT_EQ(Names(), "B");
  source_.ResetSheets();
  EXPECT_EQ(Names(), "Sheet1");
}

TEST_F(DataSource, ACopiedSheetIsIndependentAndKeepsItsLists) {
  const auto list = AddList("Colours");
  Format(1, 1).Set(kValidStringObject, list);
  FillColumn("a");
  source_.AddSheet("Copy");
  source_.SetCellText(5, 5, "old", 1);
  // Replaces the target's content, so "old" disappears, but leaves its name. The second FillColumn
  // then changes the original, and the copy must not follow.
  source_.CopySheet(0, 1);
  FillColumn("b");
  EXPECT_EQ(Names(), "Sheet1Copy");
  EXPECT_EQ(source_.GetCellText(1, 1, 1) + source_.GetCellText(5, 5, 1), "a");
  // The cells are copied but the list is shared: both sheets point to the same object.
  EXPECT_EQ(source_.GetCellSettings(1, 1, 1)->Get(kValidStringObject), list);
  EXPECT_EQ(source_.GetSheet(1)->Owner(), &source_);
}

// One list is registered when the unnamed one arrives. VSO1 is taken, so it gets VSO2.
TEST_F(DataSource, UnnamedListsGetUnusedNamesAndOutliveTheirRegistration) {
  const auto taken = AddList("VSO1");
  const auto unnamed = AddList();
  EXPECT_EQ(unnamed->Name(), "VSO2");
  EXPECT_EQ(source_.LookupValidStrings("VSO1"), taken);

  // Removal goes by the object, not by the name: another list called VSO1 removes nothing.
  source_.RemoveValidStrings(CQVValidStrings("VSO1"));
  EXPECT_EQ(source_.GetAllValidStrings().size(), 2U);
  source_.RemoveValidStrings(*taken);
  EXPECT_EQ(source_.LookupValidStrings("VSO1"), nullptr);
  // Clearing the source ends its ownership, but the test's own pointer keeps the list and its
  // strings alive. The owner must be reset, or it would point to a source that no longer holds the
  // list.
  source_.ClearAll();
  EXPECT_EQ(unnamed->Owner(), nullptr);
  EXPECT_EQ(unnamed->GetValidString(0), "red");
}

TEST_F(DataSource, TakesNoPositionOrLineSizesIntoItsOwnRecord) {
  Record().scrollPos = {5, 5};
  Record().docked = {1, 1};
  Record().hidden.rows.Set(3, 1);
  source_.SetGridSettings(Record());
  CQVGridSettings expected;
  expected.count = Record().count;
  // The first scrollable line is set again from the fixed lines, because the scroll position isn't
  // taken over.
  expected.fixed = expected.firstScrollable = Record().fixed;
  EXPECT_EQ(Saved(source_.GridSettings()), Saved(expected));
}

TEST_F(DataSource, EveryRecordSurvivesAFileAndSavesToTheSameBytes) {
  UseEveryRecord();
  const Bytes bytes = WriteDataModel(source_);
  const test::TempFolder folder;
  WriteFileBytes(folder.Path("model.qvs"), bytes);
  CCellDataMap loaded;
  loaded.LoadGridSettings(folder.Path("model.qvs"));

  EXPECT_EQ(WriteDataModel(loaded), bytes);
  EXPECT_TRUE(loaded.IsLoaded());
  EXPECT_EQ(loaded.GetSheet(1)->Owner(), &loaded);
  // Compares pointers: the cell must use the registered list, not a second one of the same name.
  EXPECT_EQ(loaded.GetCellSettings(1, 1, 0)->Get(kValidStringObject),
            loaded.LookupValidStrings("VSO1"));
  EXPECT_EQ(loaded.GetCellDataString(1, 1, 0), "tag");
  // A cell value isn't saved, unlike the tag on the same cell.
  EXPECT_TRUE(loaded.GetCellValue(1, 1, 0).IsEmpty());
  EXPECT_EQ(loaded.GetCellDouble(3, 1, 0), 0.125);
  // Just a date was given, and it reads back with the time 12:01:01.
  EXPECT_EQ(loaded.GetCellText(1, 2, 0), "12/25/98 12:01:01");
  ASSERT_NE(loaded.GetCellObject(2, 2, 0), nullptr);
  EXPECT_EQ(loaded.GetCellObject(2, 2, 0), loaded.GetCellObject(0, 0, 1));
  EXPECT_THROW(loaded.LoadGridSettings(folder.Path("missing.qvs")), FileException);
}

// Each possible cut must be refused, down to no bytes at all. Each byte is also inverted in turn:
// such an archive may still load, but then rows must insert and delete without trouble. If it is
// refused, source_ must refuse it too and keep its content, which the comparison after the loop
// proves for all refusals at once.
TEST_F(DataSource, DamageIsRefusedOrHarmlessAndARefusalChangesNothing) {
  UseEveryRecord();
  const Bytes whole = Saved(source_);
  const auto read = [](CCellDataMap& target, const Bytes& bytes) {
    ArchiveReader reader(bytes);
    target.Deserialize(reader);
  };
  for (std::size_t at = 0; at < whole.size(); ++at) {
    ASSERT_THROW(read(source_, Bytes(whole.begin(), whole.begin() + at)), ArchiveException) << at;
    Bytes damaged = whole;
    damaged[at] ^= 0xFF;
    try {
      CCellDataMap scratch;
      read(scratch, damaged);
      scratch.InsertRows(1, 1, 0);
      scratch.DeleteRows(1, 1, 0);
    } catch (const ArchiveException&) {
      ASSERT_THROW(read(source_, damaged), ArchiveException) << at;
    }
  }
  EXPECT_EQ(Saved(source_), whole);
  EXPECT_FALSE(source_.IsLoaded());
}

// A sheet "S" up to the cells of its only column, 2.
HandBytes SheetWithCells(int count, int version = 0) {
  HandBytes bytes;
  bytes.NewClass("CSheet", 1).U16({version}).Str({"S"}).Then(Saved(CQVDatabaseRequest()));
  // The last three numbers are one column, its number 2, and the count of cells to follow. The
  // count is written as given, so a test can promise more cells than it adds.
  return bytes.U8({0, 0}).I32({0, 0, 1, 2, count});
}

// Version 1 added the grid settings at the end, and version 2 the count of menus after the count
// of lists. The number of names is a parameter so that it can disagree with the single sheet.
Bytes Root(int version, const Bytes& sheet, int names = 1) {
  HandBytes bytes;
  bytes.NewClass("CCellDataMap", 1).U16({version}).U8({1}).I32({0});
  if (version >= 2) bytes.I32({0});
  bytes.U16({1}).Then(sheet).U16({names});
  for (int name = 0; name < names; ++name) bytes.Str({"S"});
  if (version >= 1) bytes.Then(Saved(CQVGridSettings()));
  return bytes;
}

Bytes IntCell(int version) {
  HandBytes bytes;
  // The row comes first as the cell's key and again inside the cell with the column. From version
  // 2 on the tag and further fields stand before the value, 42.
  bytes.I32({3}).NewClass("CCellInt", 1).U16({version}).I32({3, 2}).Str({""}).U8({0, 0});
  if (version >= 2) bytes.Str({"tag"}).U8({0}).I32({0}).Str({""});
  return bytes.U16({0}).I32({42});
}

TEST(DataModelArchive, WritesTheDocumentedBytesAndReadsOlderVersions) {
  CCellDataMap source;
  source.SetSheetName(0, "S");
  source.SetCellInt(3, 2, 42, 0);
  source.SetCellDataString(3, 2, "tag", 0);
  // Saving has to give exactly these bytes. A failure here means that the format has changed and
  // needs a new version number.
  EXPECT_EQ(WriteDataModel(source), Root(2, SheetWithCells(1).Then(IntCell(2))));

  for (const int version : {0, 1, 2}) {
    // The cell record keeps its own version, so a version 1 cell, which has no tag, loads under
    // each root version.
    const auto loaded = ReadDataModel(Root(version, SheetWithCells(1).Then(IntCell(1))));
    EXPECT_EQ(loaded->GetCellText(3, 2, 0), "42") << version;
    EXPECT_EQ(loaded->GetCellDataString(3, 2, 0), "");
    EXPECT_EQ(loaded->GetMaxRow(0), 3);
  }
}

TEST(DataModelArchive, NamesTheUnnamedListsAndMenusOfAnArchive) {
  // The name is empty both in the archive's entry and in the list itself, so the loader has to
  // number them: VSO0, then VSO1.
  const Bytes list = HandBytes().Str({""}).Then(Saved(CQVValidStrings()));
  HandBytes bytes;
  bytes.NewClass("CCellDataMap", 1).U16({2}).U8({1}).I32({2}).Then(list).Then(list);
  bytes.I32({1}).Str({""}).Then(Saved(CQVContextMenu())).U16({0, 0}).Then(Saved(CQVGridSettings()));
  const auto loaded = ReadDataModel(Bytes(bytes));
  EXPECT_EQ(loaded->LookupValidStrings("VSO0")->Name(), "VSO0");
  EXPECT_EQ(loaded->LookupValidStrings("VSO1")->Owner(), loaded.get());
  EXPECT_NE(loaded->LookupContextMenu("CM0"), nullptr);
}

TEST(DataModelArchive, RefusesWhatCannotBeTrusted) {
  // Classes and objects share one numbering from 1. The root takes 1 for its class and 2 for
  // itself, the sheet 3 and 4, the first cell 5 and 6. Writing 6 as the second cell refers back to
  // the first, which would give one cell two places.
  constexpr int kFirstCellIndex = 6;
  const std::pair<std::string_view, Bytes> cases[] = {
      {"unknown root version", Root(3, SheetWithCells(0))},
      {"unknown sheet version", Root(2, SheetWithCells(0, 1))},
      {"unknown cell version", Root(2, SheetWithCells(1).Then(IntCell(3)))},
      {"null sheet", Root(2, HandBytes().U16({0}))},
      {"null cell", Root(2, SheetWithCells(1).I32({3}).U16({0}))},
      {"cell with two owners",
       Root(2, SheetWithCells(2).Then(IntCell(2)).I32({4}).U16({kFirstCellIndex}))},
      {"more names than sheets", Root(2, SheetWithCells(0), 2)},
      {"huge count", Root(2, SheetWithCells(INT_MAX))},
      {"another class", SheetWithCells(0)},
  };
  // Each case spoils one thing in an otherwise valid archive, so a failure points to a single
  // check. INT_MAX cells are promised with none behind them, so the count must not be believed
  // before reading.
  for (const auto& [what, bytes] : cases) {
    EXPECT_THROW(ReadDataModel(bytes), ArchiveException) << what;
  }
}

}  // namespace
}  // namespace qv
