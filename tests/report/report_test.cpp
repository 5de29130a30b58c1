// Reports and their items on the test printer, whose page is 8 by 10.5 inches at 300 dots each.
#include "report/report.h"

#include <dlgs.h>
#include <gmock/gmock.h>

#include <cstring>

#include "framework/text.h"
#include "report/grid_item.h"
#include "report/report_preview.h"
#include "report/text_item.h"
#include "support/printer.h"

namespace qv {
namespace {

using testing::ElementsAre;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

class TestReport : public CQVReport {
 public:
  explicit TestReport(HWND owner) : CQVReport(owner) { Setup().margins = {50, 50, 50, 50}; }

  // Items flow unless `change` says otherwise.
  template <typename Item>
  void Add(
      Band band, ItemBox box = {}, std::function<void(Item&)> change = [](Item&) {}) {
    recipes_.emplace_back(band, [=, this](HDC dc) {
      auto item = std::make_unique<Item>();
      item->absolute = false;
      change(*item);
      AddItem(band, std::move(item), box, dc);
    });
  }
  template <typename Item = CQVTextItem>
  void AddText(Band band, const std::string& text, int points = 12, ItemBox box = {}) {
    Add<Item>(band, box, [=](Item& item) {
      std::strcpy(item.font.lfFaceName, "Arial");
      item.font.lfHeight = points;
      item.autoHeight = box.height == ItemBox::kToEdge;
      item.LoadText(text);
    });
  }
  void AddPages(int count) {
    for (int page = 1; page <= count; ++page) {
      if (page > 1) Add<CQVPageBreakItem>(Band::Body);
      AddText<CQVPageNumber>(Band::Body, "p");
    }
  }

  void OnPrint(HDC dc, const PrintInfo& info) override {
    CQVReport::OnPrint(dc, info);
    // With its job gone, the printer refuses the next page.
    if (info.currentPage == failingPage) EndDoc(dc);
    pagesDrawn.push_back(info.currentPage);
  }
  void OnEndPrinting() noexcept override { ++ended; }

  std::function<PrintChoice(PrintInfo&)> dialog;  // In place of the system's.
  std::optional<std::string> outputFile;          // In place of asking.
  int failingPage = 0;
  std::vector<int> pagesDrawn;
  int ended = 0;

 private:
  PrintChoice ShowPrintDialog(PrintInfo& info) override {
    return dialog ? dialog(info) : CQVReport::ShowPrintDialog(info);
  }
  std::optional<std::string> AskForOutputFile() override {
    return outputFile ? outputFile : CQVReport::AskForOutputFile();
  }
  void AddHeaderFooterItems(HDC dc) override {
    for (const auto& [band, add] : recipes_) {
      if (band != Band::Body) add(dc);
    }
  }
  void AddBodyItems(HDC dc) override {
    for (const auto& [band, add] : recipes_) {
      if (band == Band::Body) add(dc);
    }
  }

  std::vector<std::pair<Band, std::function<void(HDC)>>> recipes_;
};

class ReportTest : public testing::Test {
 protected:
  ReportTest() { report.CreateReportWindow(); }

  std::vector<PrintedPage> Print(const std::string& name = {}) {
    const ConfirmDialogs confirm;
    EXPECT_TRUE(report.Print());
    return TestPrinter::TakePages(name);
  }
  static std::vector<std::string> TextsOf(const std::vector<PrintedPage>& pages) {
    std::vector<std::string> texts;
    for (const PrintedPage& page : pages) texts.push_back(page.text);
    return texts;
  }
  void LayOut() {
    PrintInfo info;
    report.OnBeginPrinting(TestPrinter::OpenDc().Get(), info);
  }
  RECT PlaceOf(std::size_t page, std::size_t item) {
    return report.Pages().at(page).placements.at(item).data->rect;
  }

  TestPrinter printer;
  TestFrame frame;
  TestReport report{frame.Hwnd()};
};

TEST_F(ReportTest, TheBodyLiesBetweenTheBandsAndClearOfTheirItems) {
  report.Setup().headerGap = 5;
  report.Setup().footerGap = 7;
  const auto fixed = [](CQVBorderItem& item) { item.absolute = true; };
  report.Add<CQVBorderItem>(Band::Header, {.top = 30, .height = 40}, fixed);
  report.Add<CQVBorderItem>(Band::Footer, {.top = -60, .height = 20}, fixed);
  report.Add<CQVBorderItem>(Band::Footer, {.height = 20});
  LayOut();
  EXPECT_EQ(report.PageRect(), (RECT{50, 50, 750, 1000}));
  EXPECT_EQ(report.BandRect(Band::Body), (RECT{50, 125, 750, 933}));
  EXPECT_TRUE(report.Pages().empty());

  // The footer's item that lies above its band still keeps the body clear of it.
  report.Setup().headerHeight = 100;
  LayOut();
  EXPECT_EQ(report.BandRect(Band::Body), (RECT{50, 155, 750, 933}));
}

TEST_F(ReportTest, AnItemWaitsForTheNextPageWhenItsKeepHeightDoesNotFit) {
  const auto add = [&](int height, std::optional<int> keep) {
    report.Add<CQVBitmapItem>(Band::Body, {.height = height},
                              [=](CQVBitmapItem& item) { item.keepHeight = keep; });
  };
  add(2000, {});  // Taller than any page.
  add(900, {});
  add(10, 60);
  add(1000, 20);
  add(1000, 0);
  LayOut();
  std::vector<std::size_t> counts;
  for (const CPage& page : report.Pages()) counts.push_back(page.placements.size());
  EXPECT_THAT(counts, ElementsAre(1, 1, 3));
}

TEST_F(ReportTest, EveryKindOfItemPrints) {
  OffscreenDc red(ClientDc(nullptr).Get(), {4, 4});
  FillSolid(red.Get(), {0, 0, 4, 4}, kRed);
  const Bitmap bitmap = red.TakeBitmap();
  report.Setup().headerHeight = report.Setup().footerHeight = 50;
  report.AddText(Band::Header, "R&D");
  report.AddText<CQVPageNumber>(Band::Footer, "No. ");
  report.Add<CQVPageBreakItem>(Band::Body);
  report.Add<CQVBorderItem>(Band::Body, {.right = 250, .height = 100}, [](CQVBorderItem& item) {
    item.fillColor = kYellow;
    item.shadow = {25, 25};
  });
  report.AddText(Band::Body, "Boxed", 12, {.height = 120});
  report.Add<CQVBitmapItem>(Band::Body, {.right = 150, .height = 100}, [&](CQVBitmapItem& item) {
    item.bitmap.CreateFromBitmap(ClientDc(nullptr).Get(), bitmap.Get());
  });
  report.Add<CQVBitmapItem>(Band::Body, {.height = 50});
  report.Add<CQVQuorvexGridItem>(Band::Body);
  report.AddText(Band::Body, "After");
  report.Add<CQVPageBreakItem>(Band::Body);
  report.Add<CQVPageBreakItem>(Band::Body);
  report.AddText(Band::Body, "Last");

  const auto pages = Print("report-items");
  ASSERT_THAT(TextsOf(pages), ElementsAre("R&D|Boxed|No Bitmap assigned|After|No. 1", "R&D|No. 2",
                                          "R&D|Last|No. 3"));
  EXPECT_NEAR(pages[0].Count(kRed), 48 * 48, 200);
  EXPECT_NEAR(pages[0].Count(kYellow), 92 * 44, 500);
  EXPECT_GT(pages[0].Count(RGB(0, 0, 0)), 4 * (92 + 44) * 2 / 3);
  EXPECT_EQ(TopLeft(PlaceOf(0, 2)), TopLeft(PlaceOf(0, 1))) << "a border takes no room";
  EXPECT_FALSE(IsEmpty(PlaceOf(0, 5)));
  EXPECT_EQ(PlaceOf(0, 6).top, PlaceOf(0, 5).bottom) << "text goes on below the grid";
}

TEST_F(ReportTest, ALongTextFlowsOverPagesWithoutLosingOrSplittingAWord) {
  std::vector<std::string> words;
  std::string text;
  for (int i = 0; i < 330; ++i) {
    words.push_back(Printf("word%d", i));
    text += words.back() + (i < 270 ? " " : "\r\n");
  }
  report.AddText(Band::Body, text, 24);
  const auto pages = Print();
  EXPECT_EQ(pages.size(), 5U);
  std::vector<std::string> printed;
  for (const PrintedPage& page : pages) {
    for (const std::string& word : page.Words()) printed.push_back(word);
  }
  EXPECT_EQ(printed, words);
}

TEST_F(ReportTest, ATextThatMovesToTheNextPageIsPrintedThere) {
  report.AddText(Band::Body, "First", 12, {.height = 900});
  report.AddText(Band::Body, "Second", 12, {.height = 945});
  report.AddText(Band::Body, "Third");
  EXPECT_THAT(TextsOf(Print()), ElementsAre("First", "Second", "Third"));
}

TEST_F(ReportTest, AWordTallerThanTheBodyGetsAPageOfItsOwn) {
  report.Setup().margins.bottom = 990;
  report.AddText(Band::Body, "one two three", 24);
  LayOut();
  EXPECT_EQ(report.Pages().size(), 3U);
}

TEST_F(ReportTest, AGridDoesNotBeginWhereItsFirstRowWouldBeCutOff) {
  report.AddText(Band::Body, "Caption", 12, {.height = 945});
  report.Add<CQVQuorvexGridItem>(Band::Body);
  LayOut();
  EXPECT_EQ(report.Pages().size(), 2U);
  EXPECT_EQ(PlaceOf(1, 0).top, 150);
}

TEST_F(ReportTest, TheRangeOfPagesIsClampedAndMayRunBackwards) {
  report.AddPages(4);
  const struct {
    int from, to;
    std::vector<int> pages;
  } cases[] = {{2, 3, {2, 3}}, {3, 90, {3, 4}}, {9, 2, {4, 3, 2}}, {0, 0, {1}}};
  for (const auto& range : cases) {
    report.dialog = [&](PrintInfo& info) {
      info.fromPage = range.from;
      info.toPage = range.to;
      return PrintChoice::Confirmed;
    };
    EXPECT_TRUE(report.Print());
    EXPECT_EQ(std::exchange(report.pagesDrawn, {}), range.pages);
  }
}

TEST_F(ReportTest, TheDialogsChooseThePagesAndTheFile) {
  report.AddPages(4);
  const std::string file = TestPrinter::OutputFile() + ".prn";
  const DialogDriver user([&](HWND dialog) {
    if (WindowText(dialog) == "Print to File") {
      SetDlgItemText(dialog, GetDlgItem(dialog, cmb13) ? cmb13 : edt1, file.c_str());
    } else {
      CheckDlgButton(dialog, chx1, BST_CHECKED);
      CheckRadioButton(dialog, rad1, rad3, rad3);
      SetDlgItemInt(dialog, edt1, 2, FALSE);
      SetDlgItemInt(dialog, edt2, 3, FALSE);
    }
    PressButton(dialog, IDOK);
  });
  EXPECT_TRUE(report.Print());
  EXPECT_EQ(user.DialogsSeen(), 2);
  ASSERT_TRUE(MoveFile(file.c_str(), TestPrinter::OutputFile().c_str()));
  EXPECT_THAT(TextsOf(TestPrinter::TakePages()), ElementsAre("p2", "p3"));
}

TEST_F(ReportTest, AFailingDialogIsTriedOnceMoreWithoutThePrintersSettings) {
  report.AddPages(1);
  std::vector<bool> hadSettings;
  report.dialog = [&](PrintInfo& info) {
    hadSettings.push_back(info.deviceMode || info.deviceNames);
    return PrintChoice::Failed;
  };
  EXPECT_FALSE(report.Print());
  EXPECT_THAT(hadSettings, ElementsAre(true, false));
  EXPECT_FALSE(TestPrinter::HasOutput());
}

TEST_F(ReportTest, AJobThatCannotStartSaysSoAndAFailingPageEndsIt) {
  report.AddPages(3);
  const struct {
    const char* failure;
    std::function<PrintChoice(PrintInfo&)> dialog;
    int failingPage;
    std::vector<std::string> messages;
    std::vector<int> pagesDrawn;
    int ended;  // How often the job was wound up.
  } cases[] = {
      {"no printer context",
       [](PrintInfo& info) {
         info.deviceNames.Reset();
         return PrintChoice::Confirmed;
       },
       0,
       {"The print job could not be started."},
       {},
       0},
      {"a page", [](PrintInfo&) { return PrintChoice::Confirmed; }, 2, {}, {1, 2}, 1},
  };
  for (const auto& [failure, dialog, failingPage, messages, pagesDrawn, ended] : cases) {
    SCOPED_TRACE(failure);
    MessageBoxLog log;
    report.dialog = dialog;
    report.failingPage = failingPage;
    report.ended = 0;
    EXPECT_FALSE(report.Print());
    EXPECT_EQ(log.Take(), messages);
    EXPECT_EQ(std::exchange(report.pagesDrawn, {}), pagesDrawn);
    EXPECT_EQ(report.ended, ended);
  }
}

TEST_F(ReportTest, APreviewShowsThePageAndTakesTheReportsWindowWithIt) {
  report.Add<CQVBorderItem>(Band::Body, {.height = 475},
                            [](CQVBorderItem& item) { item.fillColor = kYellow; });
  report.AddPages(1);
  CQVReportPreview preview(report);
  ASSERT_TRUE(preview.Open(frame.Hwnd()));
  PumpMessages();
  const Picture shown = Picture::OfWindow(preview.Hwnd());
  shown.Save("report-preview");
  EXPECT_NEAR(Width(shown.BoundsOf(kYellow)), Width(shown.BoundsOf(RGB(255, 255, 255))) * 7 / 8, 6);
  SendMessage(preview.Hwnd(), WM_COMMAND, PreviewView::kCloseCommand, 0);
  EXPECT_FALSE(preview.Hwnd() || report.Hwnd() || TestPrinter::HasOutput());

  report.CreateReportWindow();
  ASSERT_TRUE(preview.Open(frame.Hwnd()));
  const ConfirmDialogs confirm;
  SendMessage(preview.Hwnd(), WM_COMMAND, PreviewView::kPrintCommand, 0);
  EXPECT_FALSE(preview.Hwnd() || report.Hwnd());
  EXPECT_THAT(TextsOf(TestPrinter::TakePages()), ElementsAre("p1"));
}

}  // namespace
}  // namespace qv
