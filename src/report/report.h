// A report lays items out on printed pages: a header and a footer on each, and between them a body
// that flows from page to page. It is paginated once for a job; printing a page replays the result.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/ui/printing.h"
#include "report/report_item.h"

namespace qv {

// In hundredths of an inch.
struct PageSetup {
  short orientation = DMORIENT_PORTRAIT;
  RECT margins{};
  // When both are 0, the items of the header and the footer decide.
  int headerHeight = 0;
  int footerHeight = 0;
  // Between those bands and the body.
  int headerGap = 0;
  int footerGap = 0;
};

struct CPage {
  struct Placement {
    CQVReportItem* item = nullptr;
    std::unique_ptr<CExtraData> data;
  };

  int number = 0;  // From 1.
  std::vector<Placement> placements;
};

class CQVReport : public PrintView {
 public:
  explicit CQVReport(HWND owner = nullptr) : owner_(owner) {}

  HWND Owner() const { return owner_; }
  PageSetup& Setup() { return setup_; }
  // The window that was active when the report's was made.
  HWND SavedActiveWindow() const { return savedActiveWindow_; }

  // The window is never shown. It ties the report's dialogs to the application.
  virtual bool CreateReportWindow();
  virtual void PrintPages() {}

  // In hundredths of an inch, once a job has begun: the paper within the margins, and its parts.
  const RECT& PageRect() const { return pageRect_; }
  const RECT& BandRect(Band band) const { return bands_[static_cast<int>(band)].rect; }
  const std::vector<CPage>& Pages() const { return pages_; }

  bool OnPreparePrinting(PrintInfo& info) override;
  void OnBeginPrinting(HDC dc, PrintInfo& info) override;
  void OnPrint(HDC dc, const PrintInfo& info) override;

 protected:
  // A derived report makes its items in these two, anew for every job.
  virtual void AddHeaderFooterItems(HDC /*dc*/) {}
  virtual void AddBodyItems(HDC /*dc*/) {}
  // Places the item within the band, and appends it unless it declines. An absolute item's box is
  // measured from the band's corner.
  void AddItem(Band band, std::unique_ptr<CQVReportItem> item, ItemBox box, HDC dc);

  virtual void CalcBands(HDC dc);
  virtual void Paginate(HDC dc, PrintInfo& info);

  void SetOwner(HWND owner) { owner_ = owner; }
  bool CreateHiddenWindow(HWND parent);
  std::string DocumentTitle() const override;

 private:
  struct BandContents {
    RECT rect{};
    std::vector<std::unique_ptr<CQVReportItem>> items;
    // For each item of a header or footer, in dots: what the items after it take, which it leaves
    // them when the band is full.
    std::vector<int> roomAfter;
  };

  BandContents& Contents(Band band) { return bands_[static_cast<int>(band)]; }
  BandLayout StartBand(Band band, HDC dc, const CPage& page) const;
  // Where each of the band's items lies on a page, in device units, with all the room it wants.
  std::vector<RECT> PlacedRects(Band band, HDC dc);
  // Gives a header or footer the height that its items want, within its share of the page.
  void FitRepeatedBand(Band band, HDC dc);
  void PlaceRepeatedItems(Band band, HDC dc, CPage& page);
  // Returns the index of the item that the next page begins with.
  std::size_t PlaceBodyItems(std::size_t first, HDC dc, CPage& page);

  HWND owner_;
  HWND savedActiveWindow_ = nullptr;
  PageSetup setup_;
  RECT pageRect_{};
  std::array<BandContents, 3> bands_;
  std::vector<CPage> pages_;
};

}  // namespace qv
