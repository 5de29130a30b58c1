/*
 * Checks copying, cutting, pasting and deleting on a small sheet of letters, together with the
 * plain range text calls that bypass the clipboard. Tests select cells, run the command and
 * compare the sheet as one short string, with message boxes caught and answered by a log. Reset
 * brings back the starting letters wherever a test runs several cases.
 */
#include "grid/clipboard.h"

#include "support/input_test.h"

namespace qv {
namespace {

class ClipboardTest : public InputTest {
 protected:
  ClipboardTest() {
    // Both counts include the header, which leaves six rows and three columns of data.
    grid.SetNumRows(7, false, kCurrentSheet);
    grid.SetNumColumns(4, true, kCurrentSheet);
    Reset();
  }

  void Reset() { grid.SetRangeText("a\tb\tc\rd\te\tf\rg\th\ti\r\t\t\r\t\t\r\t\t", 1, 1, 6, 3); }
  // The first rows of data, as "a,b,c|d,e,f".
  std::string Cells(int rows = 3) { return grid.GetRangeText({{1, 1}, {rows, 3}}, {",", "|"}); }
  // Throws if the clipboard holds no text, which ends the test as a failure.
  std::string Clipboard() { return ReadClipboardText(grid.Hwnd()).value(); }
  void Paste(std::string_view text) {
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(WriteClipboardText(grid.Hwnd(), text));
    grid.Paste();
  }

  MessageBoxLog messages;
};

TEST(TextBlock, MeasuresLinesAndFields) {
  const struct {
    const char* text;
    PerAxis<int> size;
  } cases[] = {{"", {0, 1}},         {"a", {1, 1}},      {"x\ty\r\n", {2, 2}},
               {"a\rb\t\t", {2, 3}}, {"a\nb\n", {2, 1}}, {"\r\n\r\nc", {3, 1}}};
  for (const auto& [text, size] : cases) EXPECT_EQ(MeasureTextBlock(text), size) << text;
}

TEST_F(ClipboardTest, CopiesTheSelectedCellsInReadingOrder) {
  grid.StoreCellText(2, 0, "head");
  Select({{2, 2}, {3, 3}});
  grid.SetSelectionRect({{1, 1}, {2, 2}}, {1, 1}, 1, true);
  grid.Copy();
  // The two selections share cell (2, 2), which is copied once. Rows go from top to bottom
  // whichever was selected first, and unselected cells leave no gap.
  EXPECT_EQ(Clipboard(), "a\tb\r\nd\te\tf\r\nh\ti");

  grid.SelectRow(2, 0);
  grid.Copy();
  EXPECT_EQ(Clipboard(), "d\te\tf");
  grid.SetSheetValue(&CQVGridSettings::clipHeadings, true, false, kCurrentSheet);
  grid.Copy();
  EXPECT_EQ(Clipboard(), "head\td\te\tf");

  Select({{5, 1}, {5, 1}});
  grid.Copy();
  // Copying an empty cell also removes the text that was on the clipboard before.
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(ClipboardTest, CutSparesProtectedCellsAndNeverTakesPasswords) {
  grid.SetCellSetting(1, 1, kProtected, true);
  grid.SetLineSetting(Axis::Column, 2, 2, kInputMask, "Password");
  // The cell's own empty mask lifts the column's password mask, so this one can be cut.
  grid.SetCellSetting(2, 2, kInputMask, "");
  Select({{1, 1}, {2, 3}});
  grid.Cut();
  // What stays in the protected cell does not go along as well.
  EXPECT_EQ(Clipboard(), "\t\tc\r\nd\te\tf");
  EXPECT_EQ(Cells(), "a,b,|,,|g,h,i");
  PressKey(VK_DELETE);
  // Delete does clear the password, but the protected cell still keeps its text.
  EXPECT_EQ(Cells(), "a,,|,,|g,h,i");
  // Their fields are passed over, revealing and wiping nothing.
  Select({{3, 1}, {4, 3}});
  grid.Paste();
  // Empty fields in ordinary text would blank their targets. Here g and h stay, because the fields
  // come from cells the cut had left alone.
  EXPECT_EQ(Cells(4), "a,,|,,|g,h,c|d,e,f");
}

TEST_F(ClipboardTest, ABusyClipboardIsReportedAndLosesNothing) {
  Select({{1, 1}, {1, 3}});
  // The frame holds the clipboard open, so both commands fail to open it. Cut has to write before
  // it clears, or the letters would be lost here.
  ASSERT_TRUE(OpenClipboard(frame.Hwnd()));
  grid.Cut();
  grid.Paste();
  CloseClipboard();
  EXPECT_EQ(messages.Take(), std::vector<std::string>(2, "Cannot open the Clipboard"));
  EXPECT_EQ(Cells(1), "a,b,c");
}

TEST_F(ClipboardTest, PastesWhatFitsAndAsksAboutTheRest) {
  constexpr int kNotAsked = 0;
  const struct {
    CellRange selected;
    const char* text;
    // Yes fills only the selected cells, No writes the whole block and Cancel changes nothing. A
    // line break at the end counts as a further row when deciding whether to ask: "x" with one
    // fits two selected rows and blanks the second. The last case starts in the header, which is
    // passed over, so 1 goes into row 1 and 3 is left out.
    int answer;
    const char* cells;
  } cases[] = {
      {{{1, 1}, {3, 3}}, " p \tq\r\nr\t", kNotAsked, "p,q,c|r,,f|g,h,i"},
      {{{1, 1}, {1, 2}}, "x\ty\r\n", IDNO, "x,y,c|d,e,f|g,h,i"},
      {{{1, 1}, {2, 1}}, "x\r\n", kNotAsked, "x,b,c|,e,f|g,h,i"},
      {{{2, 2}, {2, 2}}, "1\t2\r\n3\t4", IDYES, "a,b,c|d,1,f|g,h,i"},
      {{{2, 2}, {2, 2}}, "1\t2\r\n3\t4", IDNO, "a,b,c|d,1,2|g,3,4"},
      {{{2, 2}, {2, 2}}, "1\t2\r\n3\t4", IDCANCEL, "a,b,c|d,e,f|g,h,i"},
      {{{0, 1}, {2, 1}}, "1\r\n2\r\n3", IDYES, "1,b,c|2,e,f|g,h,i"},
  };
  for (const auto& [selected, text, answer, cells] : cases) {
    Reset();
    Select(selected);
    // If a box appears where none should, Cancel keeps the paste from happening and the comparison
    // below fails.
    messages.AnswerWith(answer == kNotAsked ? IDCANCEL : answer);
    Paste(text);
    EXPECT_EQ(Cells(), cells) << text;
    EXPECT_EQ(messages.Take().size(), answer == kNotAsked ? 0U : 1U) << text;
  }

  Reset();
  grid.SetCellSetting(1, 2, kProtected, true);
  Select({{1, 1}, {1, 3}});
  Paste("1\t2\t3");
  // The field for the protected cell is skipped without shifting the ones after it.
  EXPECT_EQ(Cells(1), "1,b,3");
}

TEST_F(ClipboardTest, PastingIntoTheAddRowAppendsRecordsUntilOneIsRefused) {
  grid.SetShowAddRow(true, true, kCurrentSheet);
  const int first = grid.LineCount(Axis::Row) - 1;
  grid.SelectRow(first, 0);
  Paste("1\t2\r\n3\t4\r\n");
  // Each pasted line becomes a record and a new, empty add row follows it, which is the last one
  // here.
  EXPECT_EQ(grid.GetRangeText({{first, 1}, {kWholeLine, 2}}, {",", "|"}), "1,2|3,4|,");
  EXPECT_FALSE(grid.GetAddRowState().active);

  // The second paste starts at first + 2, so its second line is the one refused.
  const int refused = first + 3;
  grid.On("StoreCellText", [&] {
    const AddRowState& state = grid.GetAddRowState();
    if (state.row == refused && state.phase == AddRowPhase::FillRecord) {
      grid.Source().SetLastDataError({{refused, 2}, 1, "", true});
    }
  });
  grid.SelectRow(first + 2, 0);
  Paste("5\r\n6\r\n7");
  // 5 was added, 6 stays in its row as a pending record, and 7 is never pasted.
  EXPECT_EQ(grid.GetRangeText({{first, 1}, {kWholeLine, 1}}, {",", "|"}), "1|3|5|6|");
  EXPECT_EQ(grid.CurrentCell(), (CellPos{refused, 2}));
  EXPECT_TRUE(grid.GetAddRowState().IsPending());
  EXPECT_TRUE(messages.Take().empty());
}

TEST_F(ClipboardTest, RangeTextIsStoredAsItIs) {
  grid.SetCellSetting(1, 1, kProtected, true);
  grid.SetRangeText(" 1 \t2\textra\r3\r", 1, 1, 3, 2);
  // Unlike a paste, this overwrites the protected cell and keeps the spaces. The field beyond the
  // range is dropped, and cells for which the text has no field keep their content.
  EXPECT_EQ(Cells(), " 1 ,2,c|3,e,f|g,h,i");
  // The last two numbers are counts, not an end position: two rows and two columns from (2, 2). A
  // single colon is ordinary text, as the separator here is a double one.
  grid.SetRangeText("x:y::z<>w", 2, 2, 2, 2, kCurrentSheet, {"::", "<>"});
  EXPECT_EQ(Cells(), " 1 ,2,c|3,x:y,z|g,w,i");

  grid.AddSheet("Second");
  grid.ActivateSheet(0);
  grid.TakeLog();
  grid.SetRangeText("other", 1, 1, 1, 1, 1);
  EXPECT_EQ(grid.Source().GetCellText(1, 1, 1), "other");
  EXPECT_EQ(grid.TakeLog(), "");
}

TEST_F(ClipboardTest, DeleteRemovesOnlyWholeLinesAndEachOnce) {
  grid.FillWithAddresses();
  ClickCell(0, 2);
  ClickCell(5, 0, kCtrl);
  grid.SelectRow(2, 2);
  grid.SelectRow(2, 3);
  grid.TakeLog();
  PressKey(VK_DELETE);
  // Rows go from the bottom up, so deleting row 5 doesn't move row 2. Row 2 is selected twice but
  // deleted once, and the selected column stays because rows are selected too.
  EXPECT_EQ(grid.TakeLog(), "OnDeleteRow(5, 1, 0); OnDeleteRow(2, 1, 0)");
  EXPECT_EQ(grid.ColumnText(2), "r1c2 r3c2 r4c2 r6c2");
  EXPECT_EQ(grid.CurrentCell(), (CellPos{2, kNoIndex}));
  EXPECT_EQ(Selected(), "");

  ClickCell(0, 1);
  ClickCell(0, 3, kCtrl);
  PressKey(VK_DELETE);
  EXPECT_EQ(grid.GetRangeText({{1, 1}, {1, kWholeLine}}), "r1c2");

  ClickCell(0, 0);
  PressKey(VK_DELETE);
  // With everything selected the rows are deleted and the columns stay; the header row is kept.
  EXPECT_EQ(grid.Settings().count, (PerAxis<int>{1, 2}));
}

}  // namespace
}  // namespace qv
