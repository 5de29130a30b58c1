/*
 * Converts an item's box to dots, places it at the current position, and draws frames and pictures
 * from the recorded rectangle. SetItemRect has to come before CalcRect, which starts from its
 * result. CalcRect either moves the position on or marks the item continued and returns an empty
 * rectangle.
 */
#include "report/report_item.h"

namespace qv {

void CQVReportItem::SetItemRect(const ItemBox& box, HDC dc) {
  rect_ = HundredthsToDots({box.left, box.top, box.right, box.height}, Resolution(dc));
  // The bottom holds a height until here: at 300 dpi, top 50 and height 25 become 150 and 75, so
  // the bottom is 225.
  rect_.bottom += rect_.top;
}

RECT CQVReportItem::PlacedRect(const BandLayout& layout) const {
  if (absolute) return rect_;
  RECT rect = Offset(rect_, layout.position.x, layout.position.y);
  // The right edge is fixed on the paper, so the horizontal shift is undone.
  rect.right = rect_.right;
  return rect;
}

bool CQVReportItem::WaitsForNextPage(const BandLayout& layout, const RECT& rect) const {
  if (layout.band != Band::Body || layout.IsAtTop()) return false;
  if (!keepHeight) return rect.bottom > layout.rect.bottom;
  const int needed = HundredthsToDots(*keepHeight, Resolution(layout.dc).cy);
  return needed > 0 && rect.top + needed > layout.rect.bottom;
}

RECT CQVReportItem::CalcRect(BandLayout& layout) {
  const RECT rect = PlacedRect(layout);
  continued_ = WaitsForNextPage(layout, rect);
  if (continued_) return {};
  SetCurrentPos(layout, {rect.left, rect.bottom});
  return rect;
}

std::unique_ptr<CExtraData> CQVReportItem::CreateExtraData(const RECT& rect) {
  return std::make_unique<CExtraData>(rect);
}

void CQVBorderItem::Draw(HDC dc, const CExtraData& data, int /*pageNumber*/) {
  // The box shrinks by the shadow so that both stay within the recorded rectangle: width 100 and
  // shadow 4 give a box of 96.
  const RECT box = Inset(data.rect, 0, 0, shadow.x, shadow.y);
  if (shadow != POINT{}) {
    const RECT cast = Offset(box, shadow.x, shadow.y);
    FillRect(dc, &cast, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  const Pen outline(CreatePenIndirect(&pen));
  const Brush fill(CreateSolidBrush(fillColor));
  const ScopedSelect selectedPen(dc, outline.Get());
  const ScopedSelect selectedBrush(dc, fill.Get());
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
}

void CQVBitmapItem::Draw(HDC dc, const CExtraData& data, int /*pageNumber*/) {
  if (bitmap.IsEmpty()) {
    RECT rect = data.rect;
    DrawText(dc, "No Bitmap assigned", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    bitmap.DrawWithPalette(dc, data.rect);
  }
}

}  // namespace qv
