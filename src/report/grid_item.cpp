/*
 * Spreads a printer grid over the pages of a report. PrepareItem must come first, as the other
 * steps use the grid it creates. CalcRect then places the next grid page, CreateExtraData records
 * that page and counts it as placed, and Draw prints it. The records point into the grid's own
 * page list, so it must stay unchanged until they are drawn.
 */
#include "report/grid_item.h"

#include "report/printer_grid.h"

namespace qv {

CQVQuorvexGridItem::CQVQuorvexGridItem() = default;

CQVQuorvexGridItem::~CQVQuorvexGridItem() = default;

std::unique_ptr<CQVGridRpt> CQVQuorvexGridItem::CreateGridRpt(HDC /*dc*/) {
  return std::make_unique<CQVGridRpt>();
}

bool CQVQuorvexGridItem::PrepareItem(HDC dc) {
  if (!grid_) grid_ = CreateGridRpt(dc);
  if (!grid_->IsPrepared()) grid_->BeginPrinting(dc);
  return true;
}

const CQVGridRptPage* CQVQuorvexGridItem::NextPage() const {
  return pagesPlaced_ < grid_->Pages().size() ? &grid_->Pages()[pagesPlaced_] : nullptr;
}

RECT CQVQuorvexGridItem::CalcRect(BandLayout& layout) {
  // The grid is cut into pages once, when there is room to start. Returning early leaves the list
  // empty, so the next call tries again.
  if (grid_->Pages().empty()) {
    RECT rect = PlacedRect(layout);
    rect.bottom = layout.rect.bottom;
    // In less room than this the first row would be cut off, and never printed whole.
    const bool cramped = layout.band == Band::Body && !layout.IsAtTop() &&
                         layout.rect.bottom - rect.top < grid_->FirstPageMinimumHeight();
    continued_ = cramped || WaitsForNextPage(layout, rect);
    if (continued_) return {};
    grid_->Paginate(layout.rect, {rect.left - layout.rect.left, rect.top - layout.rect.top});
  }
  const CQVGridRptPage* page = NextPage();
  // Worked out before the count can rise below: with 3 pages and 1 placed, 2 < 3 means that
  // another follows this one.
  continued_ = pagesPlaced_ + 1 < grid_->Pages().size();
  if (!page) return {};
  // A page without a size leaves no record, and must still be got past.
  if (page->rect == RECT{} && layout.band == Band::Body) ++pagesPlaced_;
  SetCurrentPos(layout, {page->rect.left, page->rect.bottom});
  return page->rect;
}

std::unique_ptr<CExtraData> CQVQuorvexGridItem::CreateExtraData(const RECT& rect) {
  auto data = std::make_unique<CGridExtraData>(rect, NextPage());
  ++pagesPlaced_;
  return data;
}

void CQVQuorvexGridItem::Draw(HDC dc, const CExtraData& data, int /*pageNumber*/) {
  if (const CQVGridRptPage* page = static_cast<const CGridExtraData&>(data).page) {
    grid_->PrintPage(dc, *page);
  }
}

}  // namespace qv
