// A hosted control whose first sheet is to be bound to a database, as a host would use it.
#pragma once

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <string>

#include "model/database_request.h"
#include "support/container.h"

namespace qv {

class BoundControl {
 protected:
  void OpenControl(Build build, bool userMode = true) {
    grid.Open({.build = build, .userMode = userMode, .bounds = {0, 0, 700, 300}});
    grid.Put("DefaultCellType", "CQVEditCell");
  }

  Value Sheet(int sheet = 0) const { return grid.Call("Sheet", sheet); }
  Value Request(int sheet = 0) const { return Sheet(sheet).Call("GetDatabaseRequest"); }
  static void NameSource(const Value& request, RecordSourceType kind, const std::string& source,
                         RecordsetType type) {
    request.Put("RecordSourceType", kind);
    request.Put(kind == RecordSourceType::Sql ? "SQL" : "RecordSource", source);
    request.Put("RecordsetType", type);
  }

  // Binds a second sheet, through `name`, to a table "t" of 200 numbered records while the first,
  // of 7 rows, is shown: reading the hidden one fetches for it alone.
  void ExpectAHiddenSheetKeepsItsRows(const std::function<void(const Value& request)>& name) {
    grid.Put("Rows", 7);
    grid.Call("InsertNewSheet", 1, "Bound");
    grid.Call("ActivateSheet", 0);
    name(Request(1));
    Sheet(1).Call("RefreshExternalData");
    EXPECT_EQ(Text(59, 2, 1), "n59");
    EXPECT_THAT((std::array{Rows(0), Rows(1)}), testing::ElementsAre(7, 121));
    EXPECT_EQ(grid.Get("Columns"), 2);
  }

  // Saves a workbook whose sheets are bound through `name`, 0 and 2 to a table "t" of records 1
  // "n1" to 5 "n5" and 1 to a table "u" of 1 "p1" to 5 "p5", and loads it into a new control: the
  // sheets that are not shown yet act on their tables at once. `show` reads the database.
  void ExpectALoadedWorkbookActsOnTheTablesOfSheetsNotShown(
      Build build, const std::string& path,
      const std::function<void(const Value& request, const std::string& table)>& name,
      const std::function<std::string(const std::string& sql)>& show) {
    grid.Call("InsertNewSheet", 1, "Items");
    grid.Call("InsertNewSheet", 2, "Notes");
    for (const int sheet : {0, 1, 2}) name(Request(sheet), sheet == 1 ? "u" : "t");
    grid.Call("ActivateSheet", 0);
    grid.Call("SaveGridSettings", false, path);
    OpenControl(build);
    grid.Call("LoadGridSettings", path);
    PumpMessages();

    grid.Call("SetCellText", 2, 2, 1, "Written");
    EXPECT_EQ(show("SELECT name FROM u ORDER BY id"), "p1 Written p3 p4 p5");
    EXPECT_EQ(grid.Call("GetRangeText", 1, 1, 3, 2, 1, ",", "/").Text(), "1,p1/2,Written/3,p3");
    int row = 0;
    int column = 0;
    EXPECT_TRUE(
        Sheet(2).Call("Seek", "n4", &row, &column, true, false, true, 0, false, false).Bool());
    EXPECT_EQ(std::to_string(row) + "," + std::to_string(column), "4,2");
    Sheet(2).Call("DeleteRow", 1, 1);
    EXPECT_EQ(show("SELECT id FROM t ORDER BY id"), "2 3 4 5");
    EXPECT_EQ(Rows(2), 5);

    grid.Call("ActivateSheet", 1);
    EXPECT_EQ(Text(2, 2, 1) + " " + std::to_string(Rows(1)), "Written 6");
    grid.Call("ActivateSheet", 2);
    EXPECT_EQ(Text(1, 2, 2), "n2");
  }

  int Rows(int sheet = 0) const {
    PumpMessages();
    return Sheet(sheet).Get("NumRows").Int();
  }
  std::string Text(int row, int column, int sheet = 0) const {
    return grid.Call("GetCellText", row, column, sheet).Text();
  }
  void Set(int row, int column, const std::string& text) const {
    grid.Call("SetCellText", row, column, 0, text);
  }
  // The data columns' texts, joined by commas.
  std::string RowText(int row) const {
    std::string text;
    for (int column = 1; column < grid.Get("Columns").Int(); ++column) {
      text += (column > 1 ? "," : "") + Text(row, column);
    }
    return text;
  }
  // The texts below the header, joined by blanks; "-" for an empty one.
  std::string ColumnText(int column) const {
    std::string text;
    for (int row = 1; row < Rows(); ++row) {
      const std::string cell = Text(row, column);
      text += (row > 1 ? " " : "") + (cell.empty() ? "-" : cell);
    }
    return text;
  }

  void GoTo(int row, int column) {
    grid.Focus();
    grid.Call("SetCurrentCell", row, column, true);
    PumpMessages();
  }
  // Replaces the cell's text at the keyboard, and leaves it for its neighbour.
  void Type(int row, int column, const std::string& text) {
    GoTo(row, column);
    PressKey(VK_F2);
    SendMessage(GetFocus(), EM_SETSEL, 0, -1);
    TypeText(text);
    GoTo(row, column == 1 ? 2 : 1);
  }
  // The middle of a cell of a sheet that is not scrolled, for the mouse.
  static POINT Middle(const HostedControl& control, int row, int column) {
    const Value sheet = control.Call("Sheet", 0);
    constexpr int kPixels = 0;
    const auto offset = [&](const char* member, int line) {
      int pixels = sheet.Call(member, line, kPixels).Int() / 2;
      for (int before = 0; before < line; ++before)
        pixels += sheet.Call(member, before, kPixels).Int();
      return pixels;
    };
    return {offset("GetColWidth", column), offset("GetRowHeight", row)};
  }
  // Drags the scroll box as far down as it goes.
  void DragToEnd() const {
    for (HWND bar = nullptr; (bar = FindWindowEx(grid.Window(), bar, "SCROLLBAR", nullptr));) {
      if ((GetWindowLong(bar, GWL_STYLE) & SBS_VERT) == 0) continue;
      SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
      GetScrollInfo(bar, SB_CTL, &info);
      const int end = info.nMax - std::max(0, static_cast<int>(info.nPage) - 1);
      SendMessage(grid.Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, end),
                  reinterpret_cast<LPARAM>(bar));
    }
    PumpMessages();
  }

  // "a=x b=y" for a list whose strings a and b have the values x and y.
  static std::string Entries(const Value& list) {
    std::string text;
    for (int index = 0; !list.Call("GetValidString", index).Text().empty(); ++index) {
      text += (index > 0 ? " " : "") + list.Call("GetValidString", index).Text() + "=" +
              list.Call("GetItemDataString", index).Text();
    }
    return text;
  }

  // The message box since the last call, of which there must be exactly one.
  std::string OneMessage() {
    PumpMessages();
    const std::vector<std::string> texts = messages.Take();
    if (texts.size() != 1) ADD_FAILURE() << "Messages: " << testing::PrintToString(texts);
    return texts.empty() ? "" : texts[0];
  }
  void ExpectNoMessage() { EXPECT_THAT(messages.Take(), testing::IsEmpty()); }

  MessageBoxLog messages;
  TestFrame window;
  HostedControl grid{window};
};

// Fills a table (id, name) with 1 "n1" to `count`.
inline std::string InsertNumbered(const std::string& table, int count) {
  return "INSERT INTO " + table +
         "(id, name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) + ") SELECT i, 'n' || i FROM n";
}

}  // namespace qv
