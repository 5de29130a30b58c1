/*
 * Tests the stored form and the limits of string lists and context menus. Objects built in memory
 * are saved and compared with hand-written bytes, and such bytes are loaded and saved again. A
 * list pairs its strings with item data by index, and a menu wraps a Win32 handle that the tests
 * fill through AppendMenu.
 */
#include <gtest/gtest.h>

#include "model/context_menu.h"
#include "model/valid_strings.h"
#include "support/archive_bytes.h"

namespace qv {
namespace {

using test::HandBytes;
using test::Loaded;
using test::Saved;

HandBytes ListHead() {
  return HandBytes().U16({0}).Str({"Sizes"}).U8({1}).Then(Saved(CQVDatabaseRequest{}));
}

TEST(ValidStringsTest, EntriesOutsideTheListAreNeitherReadNorWritten) {
  CQVValidStrings list("Sizes");
  EXPECT_EQ(list.AddValidString("A"), 0);
  EXPECT_EQ(list.AddValidString("B"), 1);
  ASSERT_NE(list.GetItemDataPtr(0), nullptr);
  EXPECT_EQ(*list.GetItemDataPtr(0), "");
  list.SetItemDataString("2", 1);
  EXPECT_EQ(*list.GetItemDataPtr(1), "2");
  for (const int index : {-1, 2}) {
    // Writes at -1 and 2 are dropped; an x that got through would show in the saved bytes below.
    list.SetItemDataString("x", index);
    EXPECT_FALSE(list.GetValidString(index) || list.GetItemDataString(index) ||
                 list.GetItemDataPtr(index));
  }
  const Bytes record = ListHead().U16({2}).Str({"A", "B"}).U16({2}).Str({"", "2"});
  EXPECT_EQ(Saved(list), record);
  EXPECT_EQ(Saved(Loaded<CQVValidStrings>(record)), record);
}

TEST(ValidStringsTest, EveryLoadedStringHasAValue) {
  const auto list =
      Loaded<CQVValidStrings>(ListHead().U16({2}).Str({"A", "B"}).U16({1}).Str({"1"}));
  EXPECT_EQ(list.GetValidString(1), "B");
  EXPECT_EQ(list.GetItemDataString(0), "1");
  EXPECT_EQ(list.GetItemDataString(1), "");
}

TEST(ContextMenuTest, ItemsAreStoredAndSubmenusComeBackAsSeparators) {
  const auto record = [](int version, int submenuId) -> Bytes {
    // A submenu is saved with the id -1, which Win32 reports for an item that opens one, and loads
    // as a separator with id 0. The 300-character text is cut to 255, a length that needs the
    // marker 0xFF and a 16-bit count instead of a single byte.
    return HandBytes()
        .U16({version})
        .Str({"Edit"})
        .I32({0})
        .U16({4})
        .I32({100})
        .Str({"Open"})
        .I32({0})
        .Str({""})
        .I32({submenuId})
        .Str({""})
        .I32({101})
        .U8({0xFF})
        .U16({255})
        .Text(std::string(255, 'x'));
  };
  const CQVContextMenu menu("Edit");
  AppendMenu(menu.Handle(), MF_STRING, 100, "Open");
  AppendMenu(menu.Handle(), MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu.Handle(), MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "More");
  AppendMenu(menu.Handle(), MF_STRING, 101, std::string(300, 'x').c_str());
  EXPECT_EQ(Saved(menu), record(1, -1));
  for (const int version : {0, 1}) {
    EXPECT_EQ(Saved(Loaded<CQVContextMenu>(record(version, -1))), record(1, 0));
  }
}

TEST(ContextMenuTest, AMenuThatStoresNoItemsLoadsEmptyAndIsDestroyedWithItsObject) {
  const Bytes record = HandBytes().U16({1}).Str({"Edit"}).I32({1});
  // Declared outside the block so that the handle can be checked after its owner is gone.
  HMENU handle = nullptr;
  {
    const auto menu = Loaded<CQVContextMenu>(record);
    handle = menu.Handle();
    EXPECT_EQ(GetMenuItemCount(handle), 0);
    AppendMenu(handle, MF_STRING, 100, "Open");
    EXPECT_EQ(Saved(menu), record);
  }
  EXPECT_FALSE(IsMenu(handle));
}

}  // namespace
}  // namespace qv
