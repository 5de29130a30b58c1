// The objects that carry lists, requests and cell settings between a script and its controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "control/archive_block.h"
#include "control/automation/cell_settings_object.h"
#include "model/cell_data_map.h"
#include "model/valid_strings.h"
#include "support/container.h"

namespace qv {
namespace {

// Checks the objects a script can hold apart from the grid: lists of valid strings, database
// requests and copied cell settings. Most tests build such an object, assign it to cells, and then
// reload or close the control to see what was really stored and what the script's reference still
// does. Results are read back through automation, or through SavedModel where automation offers no
// way to see them. The grid has six rows and six columns, so cell indexes run from 0 to 5.
class RecordObjectsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    grid.Put("Rows", 6);
    grid.Put("Columns", 6);
  }

  static Value NewList(const char* entry) {
    Value list = CreateObjectOf(Build::kDao, "OCXVALIDSTRINGS");
    list.Call("SetValidString", entry);
    return list;
  }
  Value Sheet() const { return grid.Call("Sheet", 0); }
  Value Cell(int row, int column) const { return Sheet().Call("Cell", row, column); }
  static Value ListEntry(const Value& span) {
    return span.Call("GetValidStringObject").Call("GetValidString", 0);
  }

  // The model as the control saves it, for what has no automation member. Each build has a class
  // of its own, whose record begins like that of the in-memory one.
  std::unique_ptr<CCellDataMap> SavedModel() const {
    // Each call decodes a fresh copy, so a model fetched earlier does not show later changes to
    // the grid.
    const Bytes bytes = ArchiveFromGlobal(grid.GridSettings().byref).value();
    ArchiveReader saved(bytes);
    // The header is four bytes and then a run of bytes whose length is stored in the word before
    // it. It is dropped and replaced by the header of CCellDataMap, while the rest of the record
    // is copied unchanged.
    saved.ReadDword();
    saved.ReadRaw(saved.ReadWord());
    ArchiveWriter renamed;
    renamed.WriteObjectHeader(CCellDataMap::kClass);
    renamed.WriteRaw(saved.ReadRaw(saved.Remaining()));
    return ReadDataModel(renamed.Data());
  }

  // MaxTextLength of each cell in reading order.
  std::string Lengths(int top, int left, int bottom, int right) const {
    // The numbers are joined without a separator, so a result is clear only while each length has
    // one digit.
    std::string text;
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        text += Cell(row, column).Get("MaxTextLength").Text();
      }
    }
    return text;
  }
};

TEST_F(RecordObjectsTest, EachListHasItsOwnNameAndComesBackToItsCells) {
  const Value lists[] = {NewList("a"), NewList("b"), NewList("c"), NewList("d")};
  // The same list is registered twice and the later name wins, so "Old name" must not turn up
  // below.
  grid.Call("RegisterValidStringObject", "Old name", lists[0]);
  grid.Call("RegisterValidStringObject", "First", lists[0]);
  grid.Call("RegisterValidStringObject", "Second", lists[1]);
  grid.Call("RegisterValidStringObject", "", lists[2]);
  // The fourth list was never registered and gets its name on being assigned to a cell. The
  // generated names carry the list's position: VSO2 and VSO3 for the third and fourth.
  for (int i = 0; i < 4; ++i) Cell(1, i + 1).Call("SetValidStringObject", lists[i]);

  std::vector<std::string> names;
  for (const auto& list : SavedModel()->GetAllValidStrings()) names.push_back(list->Name());
  EXPECT_THAT(names, testing::ElementsAre("First", "Second", "VSO2", "VSO3"));
  grid.Reload();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ListEntry(Cell(1, i + 1)), std::string(1, "abcd"[i]));
}

TEST_F(RecordObjectsTest, TwoControlsShareAListThatOutlivesBoth) {
  const Value list = NewList("shared");
  HostedControl other(window, {});
  grid.Call("RegisterValidStringObject", "Mine", list);
  Cell(1, 1).Call("SetValidStringObject", list);
  other.Call("RegisterValidStringObject", "Theirs", list);
  grid.Reload();
  EXPECT_EQ(ListEntry(Cell(1, 1)), "shared");

  other.Close();
  grid.Close();
  // With both controls gone, refreshing must not reach for them, and the list still has its entry.
  list.Call("RefreshExternalData");
  EXPECT_EQ(list.Call("GetValidString", 0), "shared");
  // The script's reference to the list is enough to keep the library loaded.
  EXPECT_FALSE(CanUnloadNow(Build::kDao));
}

TEST_F(RecordObjectsTest, AListFromAnotherControlIsNotTakenForItsNamesake) {
  HostedControl other(window, {});
  const auto otherCell = [&](int row) { return other.Call("Sheet", 0).Call("Cell", row, 1); };
  // None of these lists is registered, so both controls generate names on their own and the same
  // name can stand for different lists.
  Cell(1, 1).Call("SetValidStringObject", NewList("a"));
  otherCell(1).Call("SetValidStringObject", NewList("b"));
  otherCell(2).Call("SetValidStringObject", NewList("c"));

  Cell(2, 1).Call("SetValidStringObject", otherCell(1).Call("GetValidStringObject"));
  Cell(3, 1).Call("SetValidStringObject", NewList("d"));
  // Here the foreign list arrives inside copied settings instead of as an object.
  Cell(4, 1).Put("CellSettings", otherCell(2).Get("CellSettings"));
  for (int row = 3; row <= 4; ++row) otherCell(row).Call("SetValidStringObject", NewList("e"));

  grid.Reload();
  other.Reload();
  for (int i = 0; i < 4; ++i) {
    // Rows 1 to 4 of the grid hold its own "a", the other control's "b", its own "d", and "c" from
    // the copied settings. The other control keeps "b" and "c" and adds two lists "e". A list
    // taken for its namesake would show up as a wrong letter.
    EXPECT_EQ(ListEntry(Cell(i + 1, 1)), std::string(1, "abdc"[i]));
    EXPECT_EQ(ListEntry(otherCell(i + 1)), std::string(1, "bcee"[i]));
  }
}

TEST_F(RecordObjectsTest, AListIsBoundByARequestOrADataLink) {
  const Value list = NewList("a");
  const Value request = CreateObjectOf(Build::kDao, "OCXDATABASEREQUEST");
  request.Put("SQL", "SELECT 1");
  // The last argument, 2, is saved as PathForm::Url, as the comparison below shows.
  request.Call("SetDatabaseFile", "shop.mdb", "a\\", "r\\", "u/", 2);
  grid.Call("RegisterValidStringObject", "List", list);
  const auto saved = [&] { return SavedModel()->LookupValidStrings("List"); };

  // A list is not a request, so this leaves the list unbound and raises no error.
  list.Call("SetDatabaseRequest", list);
  EXPECT_FALSE(saved()->IsBound());
  list.Call("SetDatabaseRequest", request);
  list.Put("DataLink", nullptr);  // There was none to take away.
  EXPECT_TRUE(saved()->IsBound());
  EXPECT_EQ(saved()->Request().sql, "SELECT 1");
  EXPECT_EQ(saved()->Request().databaseFile, (CQVFileIdentifier{"shop.mdb", "a\\", "r\\", "u/", "",
                                                                CQVFileIdentifier::PathForm::Url}));
  // The link takes the place of the earlier request. Removing it therefore leaves the list unbound
  // and does not bring the request back.
  list.Put("DataLink", request);
  list.Put("DataLink", nullptr);
  EXPECT_FALSE(saved()->IsBound());
}

TEST_F(RecordObjectsTest, ObjectsWithNothingBehindThemReadAsEmpty) {
  // The cell has no list, yet the script gets an object whose methods can be called and which
  // stores nothing.
  const Value noList = Cell(1, 1).Call("GetValidStringObject");
  EXPECT_EQ(noList.Call("SetValidString", "a"), 0);
  EXPECT_EQ(noList.Call("GetValidString", 0), "");
  noList.Call("RefreshExternalData");

  // Three ways for a sheet to vanish while a script holds its request. Closing comes last because
  // each round needs the open grid to insert a sheet.
  const std::function<void()> endings[] = {[&] { grid.Call("RemoveSheet", 1); },
                                           [&] { grid.Load(grid.Save()); }, [&] { grid.Close(); }};
  for (const auto& end : endings) {
    grid.Call("InsertNewSheet", 1, "second");
    const Value request = grid.Call("Sheet", 1).Call("GetDatabaseRequest");
    request.Put("RecordSource", "Items");
    // A second request object reads the value back, so it was stored in the sheet and not just in
    // the first object.
    EXPECT_EQ(grid.Call("Sheet", 1).Call("GetDatabaseRequest").Get("RecordSource"), "Items");
    end();
    // Writing to the orphaned request must do nothing. After the load an equal sheet exists again,
    // but the old object does not attach itself to it.
    request.Call("SetParamValue", "a", "b");
    EXPECT_EQ(request.Get("RecordSource"), "");
    EXPECT_EQ(request.Call("GetParameterCount"), 0);
  }
}

TEST_F(RecordObjectsTest, SettingsAreHandedOutInReadingOrderAndTheLastOnesRepeat) {
  // Gives cells (1,1), (1,2), (2,1) and (2,2) the lengths 1, 2, 3 and 4.
  for (int i = 0; i < 4; ++i) Cell(1 + i / 2, 1 + i % 2).Put("MaxTextLength", i + 1);
  const Value four = Sheet().Call("Range", 1, 1, 2, 2).Get("CellSettings");
  const Value target = Sheet().Call("Range", 4, 1, 5, 3);
  target.Put("CellSettings", four);
  // Six cells take four settings: row 4 gets 1, 2, 3 and row 5 gets 4, 4, 4, as the last one
  // repeats.
  EXPECT_EQ(Lengths(4, 1, 5, 3), "123444");
  // A null object, an object of another kind and the settings of a reversed range carry nothing to
  // hand out, so the target keeps what it has.
  for (const Value& useless : {Value(static_cast<IUnknown*>(nullptr)), Sheet(),
                               Sheet().Call("Range", 2, 2, 1, 1).Get("CellSettings")}) {
    target.Put("CellSettings", useless);
  }
  EXPECT_EQ(Lengths(4, 1, 5, 3), "123444");
  target.Put("CellSettings", Cell(1, 2).Get("CellSettings"));
  EXPECT_EQ(Lengths(4, 1, 5, 3), "222222");

  // A whole column counts as one taker, so columns 3, 4 and 5 get 1, 2 and 3, and the fourth
  // setting is left over.
  Sheet().Call("Columns", 3, 5).Put("CellSettings", four);
  EXPECT_EQ(Lengths(3, 3, 3, 5), "123");
  // The span ends one below the largest int, so its settings cannot be gathered column by column.
  // Row 3 takes the first of them, the 3 of column 5, for the whole row.
  Sheet().Call("Row", 3).Put("CellSettings",
                             Sheet().Call("Columns", 5, 2147483646).Get("CellSettings"));
  EXPECT_EQ(Lengths(3, 1, 3, 2), "33");

  // The envelope: its length, the number of objects, and the objects.
  const HGLOBAL envelope = static_cast<COCXCellSettings*>(four.Object())->Envelope();
  const Bytes bytes = ArchiveFromGlobal(envelope).value();
  // The extra four bytes are the length in front of the archive, which ArchiveFromGlobal leaves
  // out.
  EXPECT_EQ(bytes.size() + 4, GlobalSize(envelope));
  ArchiveReader archive(bytes);
  // Stops the test on a wrong count, because the loop below reads exactly four objects.
  ASSERT_EQ(archive.ReadInt(), 4);
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(archive.ReadOwned<CQVCellSettings>()->Get(kMaxTextLength), i);
  EXPECT_EQ(archive.Remaining(), 0U);
}

TEST_F(RecordObjectsTest, SettingsCarryTheTypeMaskAndListButNotTheGroup) {
  constexpr int kEditCell = 1;
  // The type is set on the column and not on the cell. Copying to (4,4) and to the other control
  // shows that settings carry what a cell inherits as well.
  Sheet().Call("Column", 1).Put("CellType", kEditCell);
  Cell(1, 1).Call("SetInputMask", "###");
  Cell(1, 1).Call("SetValidStringObject", NewList("listed"));
  Sheet().Call("Range", 1, 1, 2, 1).Call("GroupCells");
  HostedControl other(window, {.bounds = {0, 300, 500, 600}});
  const Value elsewhere = other.Call("Sheet", 0).Call("Cell", 1, 1);

  const Value settings = Cell(1, 1).Get("CellSettings");
  // The source is among the targets, so assigning settings to their own cell must not undo its
  // group.
  for (const Value& target : {Cell(1, 1), Cell(4, 4), elsewhere})
    target.Put("CellSettings", settings);
  other.Reload();
  // The other control's cell is fetched anew after the reload instead of going through elsewhere.
  for (const Value& target : {Cell(1, 1), Cell(4, 4), other.Call("Sheet", 0).Call("Cell", 1, 1)}) {
    std::string mask;
    target.Call("GetInputMask", &mask);
    EXPECT_EQ(mask, "###");
    EXPECT_EQ(target.Get("CellType"), kEditCell);
    EXPECT_EQ(ListEntry(target), "listed");
  }
  const auto model = SavedModel();
  EXPECT_EQ(model->GetCellSettings(1, 1, 0)->Group(), (CellRange{{1, 1}, {2, 1}}));
  EXPECT_FALSE(model->GetCellSettings(4, 4, 0)->IsGrouped());

  // The copy is an edit cell on screen too, and can be typed in.
  grid.Focus();
  grid.Call("SetCurrentCell", 4, 4, false);
  TypeText("1x2");
  PressKey(VK_RETURN);
  // The mask takes digits only, so "x" is dropped and "12" remains. What the mask adds after the
  // digits is left open.
  EXPECT_THAT(grid.Call("GetCellText", 4, 4, 0).Text(), testing::StartsWith("12"));
}

TEST_F(RecordObjectsTest, AssigningSettingsToThemselvesChangesNothingOnScreen) {
  for (int row = 0; row < 3; ++row) grid.Call("SetCellText", row, 1, 0, "text");
  // One coloured cell lies in all three spans, so settings handed back in a wrong order, or spread
  // over a whole line, would move or widen the yellow.
  Cell(2, 1).Put("BackColor", RGB(255, 255, 0));
  // Brings the window up to date first, or a pending repaint would count as a difference.
  grid.Call("Refresh");
  const Picture before = Picture::OfWindow(grid.Window());
  for (const Value& span : {Sheet().Call("Columns", 0, 2), Sheet().Call("Rows", 0, 2),
                            Sheet().Call("Range", 0, 0, 3, 3)}) {
    span.Put("CellSettings", span.Get("CellSettings"));
    PumpMessages();
    EXPECT_EQ(Picture::OfWindow(grid.Window()).Difference(before), RECT{});
  }
}

}  // namespace
}  // namespace qv
