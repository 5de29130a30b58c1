#include "report/report.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace qv {
namespace {

constexpr int kReportWindowId = 59748;
// A header or a footer grows with its items up to this part of the page, so that the body keeps
// the rest.
constexpr int kBandShareOfPage = 3;

// Marks the printer's own paper, copies and quality as chosen, and returns its orientation.
std::optional<short> AdoptDeviceMode(const PrintInfo& info) {
  const LockedMemory memory(info.deviceMode.Get());
  if (memory.Bytes().size() < offsetof(DEVMODE, dmColor)) return std::nullopt;
  auto* mode = reinterpret_cast<DEVMODE*>(memory.Bytes().data());
  mode->dmFields |= DM_ORIENTATION;
  if (!info.preview) mode->dmFields |= DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY;
  // These two would override the paper size, so they count only where the driver has set them.
  if (!info.preview && mode->dmPaperLength > 0 && mode->dmPaperWidth > 0) {
    mode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  }
  return mode->dmOrientation;
}

}  // namespace

bool CQVReport::CreateReportWindow() {
  savedActiveWindow_ = GetFocus();
  return CreateHiddenWindow(ModalOwner(owner_));
}

bool CQVReport::CreateHiddenWindow(HWND parent) {
  if (Hwnd()) return true;
  return parent && CreateHwnd({.text = "QVReport",
                               .rect = ClientRect(parent),
                               .parent = parent,
                               .id = kReportWindowId});
}

// The window stands for a new document, which has no title.
std::string CQVReport::DocumentTitle() const { return Hwnd() ? "" : PrintView::DocumentTitle(); }

bool CQVReport::OnPreparePrinting(PrintInfo& info) {
  if (!info.TakeDefaultPrinter() && ShowPrintDialog(info) != PrintChoice::Confirmed) return false;
  const std::optional<short> orientation = AdoptDeviceMode(info);
  if (info.preview) return info.OpenPrinter();
  setup_.orientation = orientation.value_or(setup_.orientation);

  PrintChoice choice = ShowPrintDialog(info);
  if (choice == PrintChoice::Failed) {
    // One more try, with whatever printer the dialog finds by itself.
    info.deviceMode.Reset();
    info.deviceNames.Reset();
    choice = ShowPrintDialog(info);
  }
  return choice == PrintChoice::Confirmed;
}

void CQVReport::OnBeginPrinting(HDC dc, PrintInfo& info) {
  const SIZE dpi = Resolution(dc);
  const RECT paper{0, 0, DotsToHundredths(GetDeviceCaps(dc, HORZRES), dpi.cx),
                   DotsToHundredths(GetDeviceCaps(dc, VERTRES), dpi.cy)};
  const RECT& margins = setup_.margins;
  pageRect_ = Inset(paper, margins.left, margins.top, margins.right, margins.bottom);

  pages_.clear();
  for (BandContents& band : bands_) band = {pageRect_, {}, {}};
  Contents(Band::Header).rect.bottom = pageRect_.top + setup_.headerHeight;
  Contents(Band::Footer).rect.top = pageRect_.bottom - setup_.footerHeight;

  AddHeaderFooterItems(dc);
  CalcBands(dc);
  AddBodyItems(dc);
  Paginate(dc, info);
}

void CQVReport::AddItem(Band band, std::unique_ptr<CQVReportItem> item, ItemBox box, HDC dc) {
  const RECT& bandRect = BandRect(band);
  if (item->absolute) {
    box.left += bandRect.left;
    box.top += bandRect.top;
  }
  if (box.right == ItemBox::kToEdge) box.right = bandRect.right;
  if (box.height == ItemBox::kToEdge) box.height = Height(bandRect);
  item->SetItemRect(box, dc);
  if (item->PrepareItem(dc)) Contents(band).items.push_back(std::move(item));
}

// The setup gives the bands their least heights. Their items may take more, a heading that wraps
// for one, up to a share of the page, and the body lies between them.
void CQVReport::CalcBands(HDC dc) {
  FitRepeatedBand(Band::Header, dc);
  FitRepeatedBand(Band::Footer, dc);
  RECT body{pageRect_.left, BandRect(Band::Header).bottom, pageRect_.right,
            BandRect(Band::Footer).top};
  // An absolute item may lie outside its band, and the body keeps clear of it too.
  const int dpi = Resolution(dc).cy;
  for (const Band band : {Band::Header, Band::Footer}) {
    CPage page{1, {}};
    PlaceRepeatedItems(band, dc, page);
    for (const CPage::Placement& placement : page.placements) {
      const RECT& rect = placement.data->rect;
      if (rect == RECT{}) continue;
      if (band == Band::Header) {
        body.top = std::max<LONG>(body.top, DotsToHundredths(rect.bottom, dpi));
      } else {
        body.bottom = std::min<LONG>(body.bottom, DotsToHundredths(rect.top, dpi));
      }
    }
  }
  Contents(Band::Body).rect = Inset(body, 0, setup_.headerGap, 0, setup_.footerGap);
}

void CQVReport::FitRepeatedBand(Band band, HDC dc) {
  const int dpi = Resolution(dc).cy;
  const int least = band == Band::Header ? setup_.headerHeight : setup_.footerHeight;
  const std::vector<RECT> rects = PlacedRects(band, dc);
  BandContents& contents = Contents(band);
  const int top = HundredthsToDots(contents.rect.top, dpi);
  int end = top;
  for (const RECT& rect : rects) end = std::max<int>(end, rect.bottom);
  contents.roomAfter.clear();
  for (const RECT& rect : rects)
    contents.roomAfter.push_back(rect == RECT{} ? 0 : end - rect.bottom);

  const int most = std::max(least, Height(pageRect_) / kBandShareOfPage);
  // Rounded up, so that the band is never a dot short of its items.
  const int wanted = ((end - top) * kHundredthsPerInch + dpi - 1) / dpi;
  const int height = std::clamp(wanted, least, most);
  if (band == Band::Header) {
    contents.rect.bottom = pageRect_.top + height;
  } else {
    contents.rect.top = pageRect_.bottom - height;
  }
}

std::vector<RECT> CQVReport::PlacedRects(Band band, HDC dc) {
  std::vector<RECT> rects;
  BandLayout layout = StartBand(band, dc, CPage{1, {}});
  layout.rect.bottom = std::numeric_limits<int>::max() / 2;
  for (const auto& item : Contents(band).items) {
    item->ResetLayout();
    rects.push_back(item->CalcRect(layout));
  }
  return rects;
}

void CQVReport::Paginate(HDC dc, PrintInfo& info) {
  const auto& body = Contents(Band::Body).items;
  if (!body.empty()) body.front()->ResetLayout();
  for (std::size_t next = 0; next < body.size();) {
    CPage page{static_cast<int>(pages_.size()) + 1, {}};
    PlaceRepeatedItems(Band::Header, dc, page);
    next = PlaceBodyItems(next, dc, page);
    PlaceRepeatedItems(Band::Footer, dc, page);
    pages_.push_back(std::move(page));
  }
  info.pageCount = static_cast<int>(pages_.size());
}

BandLayout CQVReport::StartBand(Band band, HDC dc, const CPage& page) const {
  const RECT rect = HundredthsToDots(BandRect(band), Resolution(dc));
  return {dc, band, rect, TopLeft(rect), page.number};
}

void CQVReport::PlaceRepeatedItems(Band band, HDC dc, CPage& page) {
  BandLayout layout = StartBand(band, dc, page);
  const LONG bottom = layout.rect.bottom;
  const BandContents& contents = Contents(band);
  for (std::size_t i = 0; i < contents.items.size(); ++i) {
    CQVReportItem& item = *contents.items[i];
    // In a full band an item is cut where the items after it begin.
    const int after = i < contents.roomAfter.size() ? contents.roomAfter[i] : 0;
    layout.rect.bottom = std::max(layout.position.y, bottom - after);
    item.ResetLayout();
    const RECT rect = item.CalcRect(layout);
    page.placements.push_back({&item, item.CreateExtraData(rect)});
  }
}

std::size_t CQVReport::PlaceBodyItems(std::size_t first, HDC dc, CPage& page) {
  const auto& items = Contents(Band::Body).items;
  BandLayout layout = StartBand(Band::Body, dc, page);
  std::size_t index = first;
  do {
    CQVReportItem& item = *items[index];
    if (const RECT rect = item.CalcRect(layout); rect != RECT{}) {
      page.placements.push_back({&item, item.CreateExtraData(rect)});
    }
    if (item.IsContinued() || ++index == items.size()) break;
    items[index]->ResetLayout();
  } while (!items[index]->StartsPage());
  return index;
}

void CQVReport::OnPrint(HDC dc, const PrintInfo& info) {
  if (info.currentPage < 1 || info.currentPage > std::ssize(pages_)) return;
  for (const auto& [item, data] : pages_[info.currentPage - 1].placements) {
    item->Draw(dc, *data, info.currentPage);
  }
}

}  // namespace qv
