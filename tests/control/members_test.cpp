// The control's own properties and methods.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/text.h"
#include "support/container.h"

namespace qv {
namespace {

// The largest 32-bit int, used to show that ranges and codes at the limit do not overflow.
constexpr int kLargest = 2147483647;

class MembersTest : public ControlTest {
 protected:
  // One letter for each sheet, which is its name and the text of its first cell.
  void MakeSheets(std::string_view names) {
    grid.Open();
    for (int sheet = 0; sheet < std::ssize(names); ++sheet) {
      const std::string name(1, names[sheet]);
      grid.Call("InsertNewSheet", sheet + 1, name);
      grid.Call("SetCellText", 1, 1, sheet + 1, name);
    }
    // The sheet that Open created sat at index 0 throughout. Removing it last moves the new ones
    // down by one, so "abc" ends up at indexes 0 to 2.
    grid.Call("RemoveSheet", 0);
  }

  // The first cell of each sheet, and after the colon that of the current one.
  std::string Sheets() {
    // The letters come from the cells and show the order, while the part after the colon is the
    // name of the current sheet. "abc:b" means three sheets with the second one current.
    std::string texts;
    for (int sheet = 0; sheet < grid.Get("NumSheets").Int(); ++sheet) {
      texts += grid.Call("GetCellText", 1, 1, sheet).Text();
    }
    return texts + ":" + grid.Get("CurrentSheet").Text();
  }

  // Into the current sheet, from the first data cell on: "a,b;c,d".
  void Fill(const std::string& text, int sheet = 0) {
    const int rows = static_cast<int>(Split(text, ";").size());
    // Row 0 and column 0 are headings, so "a;b;c" needs 4 rows, and two data columns need 3. Both
    // puts go to the current sheet while the text goes to the given one, so the two must be the
    // same.
    grid.Put("Rows", rows + 1);
    grid.Put("Columns", 3);
    grid.Call("SetRangeText", 1, 1, rows, 2, sheet, text, ",", ";");
  }

  std::string Block(int top, int bottom, int sheet = 0) {
    // Reads columns 1 and 2, so a row whose second cell is empty still ends in a comma: "a,".
    return grid.Call("GetRangeText", top, 1, bottom, 2, sheet, ",", ";").Text();
  }
};

TEST_F(MembersTest, CodesAreTranslatedAndUnknownOnesIgnored) {
  const struct {
    const char* property;
    // The cases share one grid, so an ignored code reads as the value put before it: ScrollBars 7
    // leaves 1. Other codes are translated, as ScrollBars 4 reads as 0 and SelectionMode 9 as 3.
    // Negative counts become 0.
    int put, read;
  } cases[] = {{"ScrollBars", 1, 1},      {"ScrollBars", 7, 1},      {"ScrollBars", 4, 0},
               {"DisableNoScroll", 2, 2}, {"DisableNoScroll", 4, 2}, {"DisableNoScroll", 0, 0},
               {"SelectionMode", 1, 1},   {"SelectionMode", 9, 3},   {"NumSheets", 5, 1},
               {"DefaultCellID", 1, 1},   {"DefaultCellID", 13, 1},  {"DefaultCellID", kLargest, 1},
               {"Rows", -4, 0},           {"DockedRows", -1, 0}};
  for (const auto& [property, put, read] : cases) {
    grid.Put(property, put);
    EXPECT_EQ(grid.Get(property), read) << property << " = " << put;
  }
}

// A refused put says why in words, not as a bare number.
TEST_F(MembersTest, ARefusedPutSaysWhy) {
  const Value cell = grid.Call("Sheet", 0).Call("Cell", 1, 1);
  const Value sheet = grid.Call("Sheet", 0);
  // A sheet is an object but not a font, and a cell's Tag cannot hold an object. The two refusals
  // have different texts.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { grid.Put("Appearance", 7); }, "Invalid property value."},
      {[&] { grid.Put("BorderStyle", 5); }, "Invalid property value."},
      {[&] { grid.Put("Font", sheet); }, "Invalid property value."},
      {[&] { cell.Put("Tag", sheet); }, "Type mismatch."}};
  for (const auto& [put, why] : cases) EXPECT_EQ(ErrorTextOf(put), why);
}

TEST_F(MembersTest, SelectionModeAndListboxModeKeepEachOther) {
  grid.Put("ListboxMode", true);
  EXPECT_EQ(grid.Get("SelectionMode"), 2);
  EXPECT_EQ(grid.Get("ColSelect"), false);
  grid.Call("SetCurrentCell", 1, 1, false);
  // Changing the mode also drops the current cell, which is why the row reads as -1 below, but it
  // does not switch the list box mode off.
  grid.Put("SelectionMode", 3);
  EXPECT_EQ(grid.Get("ListboxMode"), true);
  int row = 0;
  int column = 0;
  grid.Call("GetCurrentCell", &row, &column);
  EXPECT_EQ(row, -1);
  grid.Put("ListboxMode", false);
  EXPECT_EQ(grid.Get("SelectionMode"), 3);
}

TEST_F(MembersTest, APutBelongsToTheCurrentSheetAndToLaterOnes) {
  grid.Call("InsertNewSheet", 1, "second");
  grid.Put("GridLines", false);
  grid.Put("DefaultColumnWidth", 21);
  grid.Put("DockedRows", 2);
  // Reads the three values in one string. CInt turns True into -1, so "-1 10 0" is a sheet that
  // still has its defaults.
  const auto values = [&] {
    return grid.RunScript(
        "Result = CInt(Grid.GridLines) & \" \" & Grid.DefaultColumnWidth & \" \" & "
        "Grid.DockedRows");
  };
  // The puts above went to the second sheet, which was current. The third is made after them and
  // takes them over, while the first keeps its own values.
  grid.Call("InsertNewSheet", 2, "third");
  EXPECT_EQ(values(), "0 21 2");
  grid.Call("ActivateSheet", 0);
  EXPECT_EQ(values(), "-1 10 0");
  grid.Call("ActivateSheet", 1);
  EXPECT_EQ(values(), "0 21 2");
}

TEST_F(MembersTest, WithoutAWindowEveryPutIsKept) {
  grid.Open({.activate = false});
  EXPECT_EQ(grid.Query<IPersistStreamInit>()->IsDirty(), S_FALSE);
  grid.Put("Rows", 9);
  // The first put alone must mark the control as changed, with no window there to take part.
  EXPECT_EQ(grid.Query<IPersistStreamInit>()->IsDirty(), S_OK);
  grid.Put("ClipHeadings", true);
  grid.Site().Activate();
  EXPECT_EQ(grid.Get("Rows"), 9);
  EXPECT_EQ(grid.Get("ClipHeadings"), true);
}

TEST_F(MembersTest, ColoursAndTheFontShowAtOnceAndOnLaterSheets) {
  constexpr OLE_COLOR kLink = 0x80000000 | COLOR_HOTLIGHT;
  constexpr OLE_COLOR kCaption = 0x80000000 | COLOR_ACTIVECAPTION;
  // Taken before the font grows, to show that the default row height follows the font.
  const int height = grid.Get("DefaultRowHeight").Int();
  grid.Put("Rows", 4);
  grid.Put("Columns", 4);
  grid.Put("GridLineColor", kLink);
  grid.Put("HeaderCellColor", kCaption);
  grid.Put("HwndBackColor", RGB(0, 90, 0));
  grid.Put("BackColor", RGB(200, 220, 255));
  grid.Put("ForeColor", RGB(200, 0, 0));
  grid.Get("Font").Put("Name", "Arial");
  grid.Get("Font").Put("Size", 18);
  grid.Call("SetCellText", 1, 1, 0, "Mill");
  PumpMessages();
  const Picture first = Picture::OfWindow(grid.Window());
  first.Save("member_colours");
  EXPECT_GT(first.Count(RGB(200, 0, 0)), 0);
  EXPECT_GT(grid.Get("DefaultRowHeight").Int(), height);
  // The sheet that was current during the put reads back the resolved colour, whereas the sheet
  // added later reads back the system colour code itself.
  EXPECT_EQ(grid.Get("GridLineColor"), GetSysColor(COLOR_HOTLIGHT));

  grid.Call("InsertNewSheet", 1, "second");
  PumpMessages();
  const Picture second = Picture::OfWindow(grid.Window());
  EXPECT_EQ(grid.Get("GridLineColor"), kLink);
  EXPECT_EQ(grid.Call("ActiveSheet").Get("FontSize"), 18);
  for (const COLORREF color : {GetSysColor(COLOR_HOTLIGHT), GetSysColor(COLOR_ACTIVECAPTION),
                               RGB(0, 90, 0), RGB(200, 220, 255)}) {
    // More than 100 pixels means that the colour fills an area and is not a chance match. The text
    // colour needs just one, as smoothed letters may have few pixels of the pure colour.
    EXPECT_GT(first.Count(color), 100) << color;
    EXPECT_GT(second.Count(color), 100) << color;
  }
}

// Columns that share the window's width cannot also set it: with both switched on, a column that
// grew to its text made the window follow the columns and the columns the window, for ever.
TEST_F(MembersTest, ColumnsThatShareTheWidthLeaveTheWindowItsOwn) {
  grid.Put("Columns", 4);
  grid.Put("AutoSizeColumns", true);
  grid.Call("SetAutoSizeControlWidth", true);
  grid.Call("Sheet", 0).Call("SetAutoSizeColumnWidth", true);
  grid.Call("SetCellText", 1, 1, 0, "a text that widens its column well past the next one");
  grid.Call("SetCellText", 1, 3, 0, "another text as wide as that");
  // A width of 20 is far less than the columns need, so any attempt to fit the window to them
  // would show in the final width.
  grid.Site().SetBounds(RectAt(TopLeft(grid.Site().Bounds()), {20, 300}));
  // Handles at most 1000 messages and reports whether the queue ran empty. A plain pump would hang
  // here if window and columns kept resizing each other.
  const auto settles = [] {
    MSG message;
    for (int handled = 0; handled < 1000; ++handled) {
      if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) return true;
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    return false;
  };
  EXPECT_TRUE(settles());
  EXPECT_EQ(SizeOf(WindowRect(grid.Window())).cx, 20);
}

TEST_F(MembersTest, MousePointerZeroBringsTheGridsOwnCursorBack) {
  const auto cursorWith = [&](int pointer) {
    grid.Put("MousePointer", pointer);
    MouseMove(grid.Window(), {60, 30});
    // Sends what Windows sends when the mouse moves over the client area, so the grid sets its
    // cursor during the call and GetCursor can read it.
    SendMessage(grid.Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(grid.Window()),
                MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  HCURSOR own = cursorWith(0);
  EXPECT_EQ(cursorWith(11), LoadCursor(nullptr, IDC_WAIT));
  // 99 is no known pointer and leaves the wait cursor from the put before.
  EXPECT_EQ(cursorWith(99), LoadCursor(nullptr, IDC_WAIT));
  EXPECT_EQ(cursorWith(0), own);
}

TEST_F(MembersTest, SheetIndexesOutOfRangeDoNothingAndPositionsAreClamped) {
  // Each case starts from "abc:b". Where a sheet is named, -1 stands for the current one, so
  // RemoveSheet -1 takes b away. A target position is clamped to the ends and counted before the
  // sheet is taken out: moving 0 to 2 puts a in front of c. After a move the current index stays
  // 1, so another sheet may become current, while an inserted or copied sheet becomes current
  // itself.
  const std::pair<const char*, const char*> cases[] = {
      {"ActivateSheet 9", "abc:b"},
      {"ActivateSheet -1", "abc:b"},
      {"RemoveSheet 9", "abc:b"},
      {"RemoveSheet -1", "ac:c"},
      {"InsertNewSheet -2, \"n\": Grid.SetCellText 1, 1, 0, \"n\"", "nabc:n"},
      {"InsertNewSheet 9, \"n\": Grid.SetCellText 1, 1, 3, \"n\"", "abcn:n"},
      {"MoveSheet 0, 9", "bca:c"},
      {"MoveSheet 0, 2", "bac:a"},
      {"MoveSheet -1, -7", "bac:a"},
      {"MoveSheet 9, 0", "abc:b"},
      {"CopySheet 0, 9", "abca:a"},
      {"CopySheet 2, 0", "cabc:c"},
      {"CopySheet -1, 1", "abbc:b"},
      {"CopySheet 9, 0", "abc:b"},
      {"ClearSheet 9, True, True", "abc:b"},
      {"CurrentSheet = \"c\"", "abc:c"},
      {"CurrentSheet = \"x\"", "abc:b"}};
  for (const auto& [call, result] : cases) {
    // Built anew for each case, since the calls change the order and number of the sheets.
    MakeSheets("abc");
    grid.Call("ActivateSheet", 1);
    grid.RunScript(std::string("Grid.") + call);
    EXPECT_EQ(Sheets(), result) << call;
  }
}

TEST_F(MembersTest, AHostThatStaysOnACopiedSheetSeesItsRows) {
  grid.Call("Sheet", 0).Put("NumRows", 7);
  // The handler sets the event's answer while the copy is being made current. The grid must by
  // then know the copy's 7 rows and not show the count of another sheet.
  grid.On("OnActivateSheet", [](Event& event) { event.Set(1, true); });
  grid.Call("CopySheet", 0, 1);
  EXPECT_EQ(grid.Call("ActivateSheet", -1), 1);
  EXPECT_EQ(grid.Get("Rows"), 7);
}

TEST_F(MembersTest, ClearSheetLeavesNoRowBehindAndNoOtherSheetChanged) {
  // Without either flag the heading text and its bold font stay. Clearing the headings removes the
  // text but keeps the font. Clearing the settings removes everything, row 0 included, even with
  // the headings flag off.
  const struct {
    bool headings, settings;
    int rows;
    const char* left;
    bool bold;
  } cases[] = {{false, false, 1, "h,;,;,;,", true},
               {true, false, 1, ",;,;,;,", true},
               {false, true, 0, ",;,;,;,", false}};
  for (const auto& [headings, settings, rows, left, bold] : cases) {
    grid.Open();
    Fill("a;b;c");
    const Value sheet = grid.Call("Sheet", 0);
    sheet.Call("Cell", 0, 1).Put("Text", "h");
    sheet.Call("Cell", 0, 1).Put("FontBold", true);
    // A locked row must be cleared like the others.
    sheet.Call("Row", 1).Call("Lock", true);
    grid.Call("InsertNewSheet", 1, "other");
    // The inserted sheet is current now, so the row count lands on it. Its 3 rows, one heading and
    // two of data, must survive the clearing of sheet 0.
    Fill("x;y", 1);

    grid.Call("ClearSheet", 0, headings, settings);
    EXPECT_EQ(sheet.Get("NumRows"), rows);
    EXPECT_EQ(Block(0, 3), left);
    EXPECT_EQ(sheet.Call("Cell", 0, 1).Get("FontBold"), bold);
    EXPECT_EQ(grid.Get("Rows"), 3);
    EXPECT_EQ(Block(1, 2, 1), "x,;y,");
  }
}

TEST_F(MembersTest, TextMembersTakeAnyIndex) {
  Fill("a,b;c,d");
  // Empty separators stand for a tab between cells and a line break between rows.
  EXPECT_EQ(grid.Call("GetRangeText", 1, 1, 2, 2, 0, "", ""), "a\tb\r\nc\td");
  EXPECT_EQ(grid.Call("GetRangeText", 1, 1, kLargest - 5, 70000, 0, ",", ";"), "a,b;c,d");
  // Rows before 0 are skipped without adding separators. What is left is the empty heading of row
  // 0 and then "a".
  EXPECT_EQ(grid.Call("GetRangeText", -kLargest, 1, 1, 1, 0, ",", ";"), ";a");
  EXPECT_EQ(Block(2, 1), "");
  for (const int sheet : {-1, 4}) {
    grid.Call("SetCellText", 1, 1, sheet, "x");
    grid.Call("SetRangeText", 1, 1, 1, 1, sheet, "x", "", "");
    EXPECT_EQ(grid.Call("GetCellText", 1, 1, sheet), "");
    // A sheet that does not exist gives empty cells, but the separator between the two columns
    // asked for is still written.
    EXPECT_EQ(Block(1, 1, sheet), ",");
  }
  grid.Call("SetRangeText", 2, 2, kLargest, kLargest, 0, "e", "", "");
  // The difference between these limits does not fit in an int. The single x belongs to the top
  // left corner of the range, which lies outside the grid, so no cell changes.
  grid.Call("SetRangeText", -kLargest, -kLargest, kLargest, kLargest, 0, "x", "", "");
  EXPECT_EQ(Block(1, 2), "a,b;c,e");
}

TEST_F(MembersTest, SortsAndSearchesAreKeptToBeRepeated) {
  Fill("b,1;a,2;b,3");
  // Nothing has been sorted or sought yet, so the repeating calls must leave the rows alone and
  // report false.
  grid.Call("ReSort");
  EXPECT_EQ(grid.Call("SeekNext"), false);
  EXPECT_EQ(grid.Call("ReplaceNext"), false);
  EXPECT_EQ(Block(1, 3), "b,1;a,2;b,3");

  grid.Call("Sort", 1, true, 2, false, -1, true, -1, true, false);
  EXPECT_EQ(Block(1, 3), "a,2;b,3;b,1");
  grid.Call("SetCellText", 1, 1, 0, "z");
  // Uses the kept keys, column 1 upwards and column 2 downwards. The row that now starts with z
  // moves from first to last, and b,3 stays ahead of b,1.
  grid.Call("ReSort");
  EXPECT_EQ(Block(1, 3), "b,3;b,1;z,2");

  int row = 0;
  int column = 0;
  // "B" matches "b", and with these flags just the first match is replaced. The search is kept, so
  // ReplaceNext goes on to the second row.
  EXPECT_EQ(
      grid.Call("Replace", "B", "c", &row, &column, true, false, true, 0, false, false, false), 1);
  EXPECT_EQ(Block(1, 3), "c,3;b,1;z,2");
  EXPECT_EQ(grid.Call("ReplaceNext"), true);
  EXPECT_EQ(Block(1, 3), "c,3;c,1;z,2");
}

TEST_F(MembersTest, SeekGoesOnThroughTheFollowingSheetsOnly) {
  MakeSheets("abc");
  const auto seekFromSecond = [&](const char* text) {
    // Set again before each search, because a hit on a later sheet makes that sheet current.
    grid.Call("ActivateSheet", 1);
    int row = 0;
    int column = 0;
    const bool found =
        grid.Call("Seek", text, &row, &column, true, false, true, 0, false, false).Bool();
    return found ? Printf("%s %d %d", grid.Get("CurrentSheet").Text().c_str(), row, column) : "";
  };
  EXPECT_EQ(seekFromSecond("c"), "c 1 1");
  // The only "a" is on the sheet before the starting one, and the search does not wrap round to
  // it.
  EXPECT_EQ(seekFromSecond("a"), "");
}

}  // namespace
}  // namespace qv
