// PrintReport as a script uses it, down to the paper.
#include <gmock/gmock.h>

#include <map>

#include "control/filled_sheet.h"
#include "framework/archive/file.h"
#include "framework/text.h"
#include "grid/clipboard.h"
#include "support/container.h"
#include "support/printer.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Prints sheets through the automation object to a test printer and examines the resulting pages
// as text, as word positions and as pixels. Fill gives each cell a text that names its row and
// column, so counting words shows whether a cell is missing or printed twice. Print confirms the
// dialog and collects the pages of one job, while Screen supplies pictures for tests in which
// printing must not disturb the window. In a page's text, "|" separates lines and blanks separate
// cells. Positions are on paper 612 wide and 792 high, measured from the top left.
class ControlReportTest : public ControlTest {
 protected:
  // How often each word of the text occurs, with any of the separators between words.
  static std::map<std::string, int> Count(std::string_view text, std::string_view separators) {
    std::map<std::string, int> times;
    for (std::size_t start = 0; start < text.size();) {
      // Without a further separator find_first_of gives npos, which min turns into the end of the
      // text. Neighbouring separators give an empty stretch, which is not counted: "f1 f2\r\nf1"
      // split at "\r\n " gives f1 twice and f2 once.
      const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
      if (end > start) ++times[std::string(text.substr(start, end - start))];
      start = end + 1;
    }
    return times;
  }
  // Every cell, headers included, gets a text such as "r2c3".
  static void Fill(const Value& sheet, int rows, int columns) {
    sheet.Put("FontName", "Arial");
    // The counts include the header row and column, so 4 rows are the header and rows 1 to 3.
    sheet.Put("NumRows", rows);
    sheet.Put("NumColumns", columns);
    sheet.Call("SetColWidth", 0, 70, 0);
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        sheet.Call("Cell", row, column).Put("Text", Printf("r%dc%d", row, column));
      }
    }
  }
  static std::vector<PrintedPage> Print(const Value& report, const std::string& name = {}) {
    // Must exist before PrintReport, which does not return until its dialog has been answered.
    const ConfirmDialogs confirm;
    report.Call("PrintReport");
    return TestPrinter::TakePages(name);
  }
  Value Sheet(int index = 0) { return grid.Call("Sheet", index); }
  Picture Screen() {
    // Paints whatever is still pending, so two pictures differ only if the content does.
    grid.Call("Refresh");
    PumpMessages();
    return Picture::OfWindow(grid.Window());
  }

  TestPrinter printer;
};

TEST_F(ControlReportTest, AScriptPrintsEveryCellOnceAndTheFrozenLinesOnEveryPage) {
  constexpr int kRows = 100;
  constexpr int kColumns = 16;
  Fill(Sheet(), kRows, kColumns);
  const ConfirmDialogs confirm;
  // Row 1 and column 1 are frozen, and the handlers force a new page at row 60 and at column 4.
  // Headings, footer and number belong on each page, the top caption on the first and the bottom
  // caption on the last.
  grid.RunScript(R"(
    Grid.Sheet(0).LockRow 1, True
    Grid.Sheet(0).LockColumn 1, True
    Set R = Grid.Sheet(0).Report
    R.Heading1 = "One": R.Heading2 = "Two": R.Heading3 = "Three"
    R.GridCaptionTop = "Top" & vbCrLf & "of three" & vbCrLf & "lines"
    R.GridCaptionBottom = "Bottom": R.Footer = "Foot": R.PageNoText = "Page "
    R.PrintReport
    Sub Grid_IsPageBreakRow(row, isBreak): isBreak = (row = 60): End Sub
    Sub Grid_IsPageBreakColumn(column, isBreak): isBreak = (column = 4): End Sub)");
  EXPECT_EQ(confirm.DialogsSeen(), 1);

  const auto pages = TestPrinter::TakePages("report");
  // At least three page widths of columns times at least three page heights of rows, since the
  // forced break at row 60 adds to the paper's own.
  ASSERT_GE(pages.size(), 9U);
  std::map<std::string, int> times;
  int pagesFromRow60 = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const bool last = i + 1 == pages.size();
    // The bottom caption may have a page of its own.
    if (last && pages[i].text == "One|Two|Three|Bottom|Foot|Page " + std::to_string(i + 1)) break;
    EXPECT_THAT(pages[i].text, StartsWith(i == 0 ? "One|Two|Three|Top|of three|lines|r0c0 r0c1 "
                                                 : "One|Two|Three|r0c0 r0c1 "));
    EXPECT_THAT(pages[i].text,
                EndsWith((last ? "|Bottom|Foot|Page " : "|Foot|Page ") + std::to_string(i + 1)));
    EXPECT_THAT(pages[i].text, HasSubstr("|r1c0 r1c1 "));
    for (const std::string& word : pages[i].Words()) ++times[word];
    // Counts the pages that start with row 60, one for each group of columns. That is how many
    // pages the sheet is wide.
    if (pages[i].text.find("r60c0") == std::string::npos) continue;
    ++pagesFromRow60;
    EXPECT_THAT(pages[i].text, testing::Not(HasSubstr("r59c")));
  }
  // The break at column 4 ends the first page after column 3. The second page repeats columns 0
  // and 1 and goes on with column 4, so pages run across before they run down.
  EXPECT_THAT(pages[0].text, HasSubstr("|r0c0 r0c1 r0c2 r0c3|"));
  EXPECT_THAT(pages[1].text, HasSubstr("|r0c0 r0c1 r0c4 "));
  EXPECT_GE(pagesFromRow60, 3);
  for (int row = 2; row < kRows; ++row) {
    // Column 1 is frozen, so each row shows it once per group of columns, while the cells outside
    // the frozen lines occur once in the whole job. A missing word counts as 0 here and fails as
    // well.
    EXPECT_EQ(times[Printf("r%dc1", row)], pagesFromRow60) << row;
    for (int column = 2; column < kColumns; ++column) {
      EXPECT_EQ(times[Printf("r%dc%d", row, column)], 1) << row << ", " << column;
    }
  }
}

// Headers that fill the paper on their own are printed once, so that the data gets pages too.
TEST_F(ControlReportTest, EveryDataCellPrintsWhenAHeaderFillsThePaper) {
  const struct {
    const char* size;
    const char* header;
  } cases[] = {{"SetColWidth 0, 900, 0", "column"}, {"SetRowHeight 0, 1200, 0", "row"}};
  for (const auto& [size, header] : cases) {
    SCOPED_TRACE(header);
    Fill(Sheet(), 4, 4);
    grid.RunScript(std::string("Grid.Sheet(0).") + size);
    std::map<std::string, int> times;
    for (const PrintedPage& page : Print(Sheet().Call("Report"), std::string("header-") + header)) {
      for (const std::string& word : page.Words()) ++times[word];
    }
    for (int row = 1; row < 4; ++row) {
      for (int column = 1; column < 4; ++column) {
        EXPECT_EQ(times[Printf("r%dc%d", row, column)], 1) << row << ", " << column;
      }
    }
    // Puts both headers back to an ordinary size, so that each case has a single oversized one.
    // Fill would restore the column's width but not the row's height.
    grid.RunScript("Grid.Sheet(0).SetColWidth 0, 70, 0: Grid.Sheet(0).SetRowHeight 0, 18, 0");
  }
}

// A heading that wraps makes the header band as high as it needs, and the body starts below it.
TEST_F(ControlReportTest, NothingOverlapsAHeadingThatWraps) {
  Fill(Sheet(), 3, 2);
  const Value report = Sheet().Call("Report");
  report.Put("Heading1", std::string(18, ' ') +
                             "A long heading that goes on and on until it has "
                             "to wrap onto a second line of the page");
  report.Put("Heading2", "Second");
  report.Put("Heading3", "Confidential");
  report.Put("GridCaptionTop", "Caption");
  const std::vector<PrintedPage> pages = Print(report, "wrapped-heading");
  ASSERT_EQ(pages.size(), 1U);
  // Finds the first word with exactly this text, so "Second" is not confused with the "second"
  // inside the long heading. A missing word is reported and an empty one returned, which lets the
  // test go on.
  const auto box = [&](const std::string& text) {
    for (const PrintedWord& word : pages[0].words) {
      if (word.text == text) return word;
    }
    ADD_FAILURE() << text << " is not on the page: " << pages[0].text;
    return PrintedWord{};
  };
  // The words expected from top to bottom. "line" is on the wrapped part of the first heading, so
  // the second heading has to start below that and not below the first line.
  const PrintedWord order[] = {box("line"),    box("Second"), box("Confidential"),
                               box("Caption"), box("r0c0"),   box("r2c1")};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    // Positions grow downwards, so a word ends above the next when its bottom is no greater than
    // the other's top.
    EXPECT_LE(order[i - 1].bottom, order[i].top) << order[i - 1].text << " over " << order[i].text;
  }
}

// A header or a footer grows with its text only so far: the grid and the number keep their place.
TEST_F(ControlReportTest, AHeadingOrFooterLongerThanAPageIsCutAndTheGridAndTheNumberPrint) {
  std::string endless;
  for (int word = 0; word < 3000; ++word) endless += Printf("w%d ", word);
  for (const char* band : {"Heading1", "Footer"}) {
    SCOPED_TRACE(band);
    // Starts each band on a fresh control, so the long heading of the first round is not printed
    // along with the long footer of the second.
    grid.Open();
    Fill(Sheet(), 3, 2);
    const Value report = Sheet().Call("Report");
    report.Put(band, endless);
    report.Put("PageNoText", "Page ");
    const std::vector<PrintedPage> pages = Print(report, std::string("endless-") + band);
    ASSERT_EQ(pages.size(), 1U);
    const PrintedPage& page = pages[0];
    const auto box = [&](const std::string& text) {
      for (const PrintedWord& word : page.words) {
        if (word.text == text) return word;
      }
      ADD_FAILURE() << text << " is not on the page: " << page.text;
      return PrintedWord{};
    };
    const PrintedWord first = box("r0c0");
    const PrintedWord last = box("r2c1");
    // The text before the number ends in a blank, so "1" is a word of its own.
    const PrintedWord number = box("1");
    EXPECT_THAT(page.text, HasSubstr("w0 w1 w2"));
    // Shows that the text really was cut. The start of it must still be there, and more than 100
    // words of it.
    EXPECT_THAT(page.text, testing::Not(HasSubstr("w2999")));
    int cut = 0;
    // Starting values at the opposite ends of the page, so the first word found replaces both.
    double top = 792;
    double bottom = 0;
    for (const PrintedWord& word : page.words) {
      if (word.text[0] != 'w') continue;
      ++cut;
      top = std::min(top, word.top);
      bottom = std::max(bottom, word.bottom);
      // The footer has to fit between the last grid row and the page number, while a heading has
      // to end above the first cell.
      if (band == std::string("Footer")) {
        EXPECT_GE(word.top, last.bottom) << word.text;
        EXPECT_LE(word.bottom, number.top) << word.text;
      } else {
        EXPECT_LE(word.bottom, first.top) << word.text;
      }
    }
    EXPECT_GT(cut, 100);
    // Neither takes more than about a third of the paper.
    EXPECT_LT(band == std::string("Footer") ? 792 - top : bottom, 792 / 2);
    EXPECT_GE(number.top, last.bottom);
    // The number ends at least 18 above the lower edge, even with a footer that wants more room
    // than there is.
    EXPECT_LE(number.bottom, 792 - 18);
  }
}

// A block split between column pages shows on each page only within its own cells there, as it
// does on screen when it has scrolled under the header column.
TEST_F(ControlReportTest, AMergedBlockPrintsOnEachPageOnlyInItsOwnCells) {
  const auto box = [](const PrintedPage& page, const std::string& text) {
    for (const PrintedWord& word : page.words) {
      if (word.text == text) return word;
    }
    ADD_FAILURE() << text << " is not on the page: " << page.text;
    return PrintedWord{};
  };
  // Compares blue with red instead of asking for the exact colour, so smoothed edges of letters
  // count too. Black, grey and white have equal parts and do not.
  const auto blue = [](COLORREF color) { return GetBValue(color) > GetRValue(color) + 60; };
  // In the header row and in a data row.
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row);
    grid.Open();
    const Value sheet = Sheet();
    Fill(sheet, 4, 13);
    // Column 0 is 70 wide and the others 100, so each page holds the header column and six more: 1
    // to 6, then 7 to 12. The block over columns 4 to 9 is cut in the middle.
    for (int column = 1; column < 13; ++column) sheet.Call("SetColWidth", column, 100, 0);
    grid.RunScript(Printf(R"(
      Set S = Grid.Sheet(0)
      S.Cell(%d, 4).Text = "QuarterOneHeading with words that run on to the next page"
      S.Range(%d, 4, %d, 9).GroupCells
      S.Range(%d, 4, %d, 9).TextColor = vbBlue)",
                          row, row, row, row, row));
    const auto pages = Print(sheet.Call("Report"), Printf("split-block-%d", row));
    ASSERT_EQ(pages.size(), 2U);
    // On the first page the block's text begins right after column 3.
    EXPECT_THAT(pages[0].text, HasSubstr(Printf("r%dc3 QuarterOneHeading with", row)));
    // Page 2 begins with column 7, three columns into the block, where its text is near its end.
    EXPECT_THAT(pages[1].text, HasSubstr(Printf("page r%dc10", row)));
    EXPECT_THAT(pages[1].text, testing::Not(HasSubstr("Heading")));
    // Taken from row 2, which the block does not touch in either round, so the column's own text
    // marks where the data begins.
    const double firstDataColumn = box(pages[1], "r2c7").left;
    EXPECT_GT(firstDataColumn, box(pages[1], "r2c0").right);
    // The pixels show what the clip cuts off: no trace of the blue text over the header column.
    const LONG edge = static_cast<LONG>(firstDataColumn) - 3;
    EXPECT_EQ(pages[1].Count({0, 0, edge, 792}, blue), 0);
    EXPECT_GT(pages[1].Count({edge, 0, 612, 792}, blue), 0);
  }
}

TEST_F(ControlReportTest, WithoutTextsThereAreTheGridAndTheNumberEachTime) {
  Fill(Sheet(), 2, 2);
  const Value report = Sheet().Call("Report");
  EXPECT_EQ(report.Get("PageNoText"), "");
  const auto print = [&] {
    EXPECT_THAT(Print(report),
                ElementsAre(testing::Field(&PrintedPage::text, "r0c0 r0c1|r1c0 r1c1|1")));
    // The window is found by its title among the children of the host.
    return FindWindowEx(window.Hwnd(), nullptr, nullptr, "QVReport");
  };
  const HWND first = print();
  // The second run must find the same hidden child window, so the control keeps one for its
  // reports and does not create another for each job.
  EXPECT_EQ(GetDlgCtrlID(first), 59748);
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_EQ(print(), first);
}

TEST_F(ControlReportTest, AnotherSheetPrintsWithItsOwnSizeAndLeavesTheScreenAlone) {
  grid.Call("InsertNewSheet", 1, "Short");
  Fill(Sheet(0), 100, 2);
  // Row 98 is hidden, so in the printed text row 97 is followed directly by row 99.
  Sheet(0).Call("ShowRow", 98, false);
  grid.Put("WantOnGetCellText", true);
  grid.On("OnGetCellText", [](Event& event) {
    // Arguments 0, 1 and 2 are row, column and sheet, and 3 is the text to show. The printed
    // "sheet0" proves that the handler is told the sheet being printed and not the active one.
    if (event[0] == 99 && event[1] == 1) event.Set(3, "sheet" + event[2].Text());
  });
  const Picture before = Screen();
  // Clears what filling and painting fired, so the check after printing sees the events of the
  // print job alone.
  grid.TakeEvents();

  const auto pages = Print(Sheet(0).Call("Report"));
  ASSERT_GE(pages.size(), 2U);
  EXPECT_THAT(pages.back().text, HasSubstr("|r97c0 r97c1|r99c0 sheet0|"));
  EXPECT_EQ(grid.TakeEventNames("OnActivateSheet SelChange"), "");
  EXPECT_EQ(grid.Get("ActiveSheet").Get("SheetIndex"), 1);
  // The active sheet has 2 rows and the printed one 100, so this would differ if printing had left
  // its own sheet selected.
  EXPECT_EQ(grid.Get("Rows"), 2);
  EXPECT_EQ(Screen(), before);
}

// Printing, like exporting and copying the whole sheet, first asks the host for all its rows.
TEST_F(ControlReportTest, ASheetFilledOnDemandIsPrintedExportedAndCopiedWhole) {
  constexpr int kRows = 150;
  const test::TempFolder folder;
  const std::string path = folder.Path("rows.txt");
  const auto printed = [&] {
    std::map<std::string, int> times;
    for (const PrintedPage& page : Print(Sheet().Call("Report"))) {
      for (const std::string& word : page.Words()) ++times[word];
    }
    return times;
  };
  const auto exported = [&] {
    Sheet().Call("Export", path, " ", "\r\n", true, true, false, false, false);
    const auto bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
  };
  const auto copied = [&] {
    Sheet().Call("CopyToClipboard");
    // A clipboard without text becomes an empty string, which then shows up as missing rows
    // instead of an exception.
    return ReadClipboardText(grid.Window()).value_or("");
  };
  const std::pair<const char*, std::function<std::map<std::string, int>()>> roads[] = {
      {"print", printed},
      {"export", [&] { return Count(exported(), "\r\n "); }},
      {"copy", [&] { return Count(copied(), "\r\n\t"); }}};
  for (const Build build : kBothBuilds) {
    for (const auto& [road, take] : roads) {
      SCOPED_TRACE(NameOf(build) + " " + road);
      FillOnDemand(grid, kRows);
      grid.Open({.build = build});
      Screen();
      // Without this the test would prove nothing: some rows must still be unfetched when the road
      // is taken.
      ASSERT_LT(grid.Get("Rows").Int(), kRows);
      std::map<std::string, int> times = take();
      for (int row = 1; row <= kRows; ++row) EXPECT_EQ(times[Printf("f%d", row)], 1) << row;
      // 150 rows and the header row, so the control has fetched the whole sheet by now.
      EXPECT_EQ(grid.Get("Rows"), kRows + 1);
    }
  }
}

TEST_F(ControlReportTest, NothingIsPrintedWithoutConsentAPrinterASheetOrAWindow) {
  grid.Call("InsertNewSheet", 1, "Other");
  const Picture before = Screen();
  {
    const DialogDriver cancel([](HWND dialog) { PressButton(dialog, IDCANCEL); });
    // The three attempts show one dialog between them. The first is cancelled there, while a sheet
    // that does not exist and a control without a window end before any dialog opens.
    Sheet(0).Call("Report").Call("PrintReport");
    Sheet(7).Call("Report").Call("PrintReport");
    const HostedControl windowless(window, {.activate = false});
    windowless.Call("Sheet", 0).Call("Report").Call("PrintReport");
    EXPECT_EQ(cancel.DialogsSeen(), 1);
    EXPECT_FALSE(TestPrinter::HasOutput());
  }
  // The block above has ended, so the cancelling driver is gone and cannot answer for
  // ConfirmDialogs. The one message below is about the missing printer.
  RemoveTestPrinter();
  MessageBoxLog systemsComplaints;
  const ConfirmDialogs confirm;
  Sheet(0).Call("Report").Call("PrintReport");
  EXPECT_EQ(systemsComplaints.Take().size(), 1U);
  EXPECT_FALSE(TestPrinter::HasOutput());
  // Neither the cancelled job nor the failed one may leave the sheet it wanted to print selected.
  EXPECT_EQ(grid.Get("ActiveSheet").Get("SheetIndex"), 1);
  EXPECT_EQ(Screen(), before);
}

TEST_F(ControlReportTest, AHandlerMayPrintAgainReloadOrCloseTheControlInTheMiddleOfAJob) {
  const SavedState blank = grid.Save();
  // Declared outside the loop because the first action calls it by reference, and each round gives
  // it the report of a newly opened control.
  Value report;
  const std::function<void()> actions[] = {[&] { report.Call("PrintReport"); },
                                           [&] { grid.Load(blank); }, [&] { grid.Close(); }};
  for (const auto& action : actions) {
    // The action of an earlier round may have replaced the sheet or closed the control.
    grid.Open();
    Fill(Sheet(), 70, 2);
    grid.Put("WantOnGetCellText", true);
    report = Sheet().Call("Report");
    int calls = 0;
    grid.On("OnGetCellText", [&](Event& event) {
      // The action runs at the first request for row 30 only. A nested print that asked for that
      // row again would otherwise start the next one without end.
      if (event[0] == 30 && calls++ == 0) action();
    });
    // In each case the job under way finishes with its two pages. The nested call adds none, and
    // neither new content nor closing cuts the job short.
    EXPECT_EQ(Print(report).size(), 2U);
    EXPECT_GT(calls, 0);
    // The handler refers to calls and action, which end with this round.
    grid.On("OnGetCellText", nullptr);
  }
}

TEST_F(ControlReportTest, EveryCellTypeAndAPicturePrint) {
  constexpr int kTypes = 20;
  constexpr COLORREF kRed = RGB(255, 0, 0);
  const Value sheet = Sheet();
  sheet.Put("FontName", "Arial");
  // Row 0 is the header, rows 1 to 20 take one type each, row 21 the picture and row 22 the merged
  // block.
  sheet.Put("NumRows", kTypes + 3);
  sheet.Put("NumColumns", 4);
  for (int column = 1; column < 4; ++column) sheet.Call("SetColWidth", column, 150, 0);
  const Value list = CreateObjectOf(Build::kDao, "OCXVALIDSTRINGS");
  list.Call("SetValidString", "42");
  list.Call("SetValidString", "7");
  for (int type = 0; type < kTypes; ++type) {
    const int row = type + 1;
    sheet.Call("SetRowHeight", row, 34, 0);
    sheet.Call("Cell", row, 1).Put("Text", Printf("type%d", type));
    for (const int column : {2, 3}) {
      const Value cell = sheet.Call("Cell", row, column);
      cell.Put("CellType", type);
      // In column 2 the types 2 to 6 get the list, whose first entry is the "42" stored in the
      // cell. Column 3 shows the same types without a list.
      if (type >= 2 && type <= 6 && column == 2) cell.Call("SetValidStringObject", list);
      cell.Put("MaxValue", 100);
      if (column == 3) cell.Put("EditEvent", 4);
      // Type 12 gets a date and type 5 a "1" in column 3, so these cells differ from the "42" the
      // others print.
      cell.Put("Text", type == 12 ? "12/31/1999" : type == 5 && column == 3 ? "1" : "42");
    }
  }
  OffscreenDc square(ClientDc(nullptr).Get(), {32, 32});
  FillSolid(square.Get(), {0, 0, 32, 32}, kRed);
  PICTDESC description{};
  description.cbSizeofstruct = sizeof description;
  description.picType = PICTYPE_BITMAP;
  // The picture is created as the owner of the bitmap, so the handle is detached here and must not
  // be freed a second time.
  description.bmp.hbitmap = square.TakeBitmap().Detach();
  ComPtr<IDispatch> picture;
  ASSERT_EQ(OleCreatePictureIndirect(&description, IID_IDispatch, TRUE, picture.PutVoid()), S_OK);
  grid.On("OnGetCellBitmap", [&](Event& event) {
    // Only the cell (21,1) gets the picture, so red on the page comes from this one square.
    if (event[0] == kTypes + 1 && event[1] == 1) event.Set(2, picture);
  });
  sheet.Call("SetRowHeight", kTypes + 1, 40, 0);
  grid.RunScript(R"(
    Set S = Grid.Sheet(0)
    S.Cell(21, 1).Text = "picture"
    S.Cell(21, 2).SetFillPattern 7, vbBlue
    S.Cell(21, 3).SetCellBorder 6, 5, 2, 4
    S.Cell(21, 3).BackColor = vbYellow
    S.Cell(22, 1).Text = "merged"
    S.Cell(22, 1).FontItalic = True
    S.Range(22, 1, 22, 3).GroupCells)");

  const auto pages = Print(sheet.Call("Report"), "cell-types");
  ASSERT_EQ(pages.size(), 1U);
  for (const int type : {0, 1, 2, 3, 4, 7, 10, 11, 14, 15, 16, 19}) {
    // The blank after the number keeps type1 from being satisfied by the line of type11.
    EXPECT_THAT(pages[0].text, testing::ContainsRegex(Printf("type%d 42", type)));
  }
  // The block covers columns 1 to 3, so its text stands alone on the line.
  EXPECT_THAT(pages[0].text, HasSubstr("|picture|merged|"));
  // The square of 32 by 32 pixels comes out as 16 by 16 on the page, which is 256, with 40 allowed
  // for blurred edges.
  EXPECT_NEAR(pages[0].Count(kRed), 16 * 16, 40);
}

TEST_F(ControlReportTest, AnEmbeddedControlPrintsItselfOnlyForTheSheetOnScreen) {
  constexpr COLORREF kEmbeddedHeaders = RGB(191, 191, 191);  // As PostScript rounds it.
  ControlClassId(Build::kOdbc);
  grid.RunScript(R"(
    Set S = Grid.Sheet(0)
    S.FixedCellColor = vbYellow
    S.SetColWidth 1, 200, 0
    S.SetRowHeight 1, 100, 0
    S.Cell(1, 1).OCXClassName = "QUORVEXODBC.QuorvexOdbcCtrl.1"
    S.Cell(1, 1).EditEvent = 4
    S.Cell(1, 1).Text = "instead")");
  // Paints the sheet, so the cell with the embedded control has been on screen before the first
  // print.
  Screen();
  EXPECT_GT(Print(Sheet().Call("Report"), "embedded").at(0).Count(kEmbeddedHeaders), 300);
  grid.Call("InsertNewSheet", 1, "Other");
  // The new sheet is on screen now, so the cell falls back to its own text and the embedded
  // control is not drawn. The "1" is the page number.
  EXPECT_EQ(Print(Sheet().Call("Report")).at(0).text, "instead|1");
}

}  // namespace
}  // namespace qv
