/*
 * Paints the strip of sheet tabs and tells whether a point falls on a tab. Paint draws the visible
 * tabs into an off-screen bitmap, copies that over in one step, then adds the edge and the split
 * handle directly. The bitmap's origin is shifted by the scroll position, so tabs draw at their
 * unscrolled rectangles. PaintTabs must set brush, font and, for the active tab, background colour
 * before a tab draws itself.
 */
#include <array>

#include "control/sheet_tab_bar.h"
#include "grid/grid.h"

namespace qv {
namespace {

// How much narrower a tab is at each end of its bottom edge.
constexpr int kSlant = 8;
// Dims the colour of a sheet that is not the active one.
constexpr COLORREF kInactiveMask = RGB(192, 192, 192);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

void DrawOutline(HDC dc, const RECT& tab) {
  const std::array<POINT, 4> corners{{{tab.left, 0},
                                      {tab.right, 0},
                                      {tab.right - kSlant, tab.bottom - 1},
                                      {tab.left + kSlant, tab.bottom - 1}}};
  const ScopedSelect pen(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, corners.data(), corners.size());
}

void DrawLine(HDC dc, POINT from, POINT to, COLORREF color) {
  const ScopedSelect pen(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, color);
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
}

void DrawName(HDC dc, const CQVSheetTab& tab) {
  RECT bounds = tab.rect;
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, tab.name.data(), static_cast<int>(tab.name.size()), &bounds,
           DT_CENTER | DT_NOPREFIX);
}

}  // namespace

void CQVSheetTab::Draw(HDC dc) const {
  DrawOutline(dc, rect);
  // LineTo leaves out its end point. For a tab from 0 to 100 with a bottom of 20, foot is 91: the
  // slanted shadow heads for (91, 19) but stops in row 18, where the second line runs left to x =
  // 8.
  const int foot = rect.right - kSlant - 1;
  DrawLine(dc, {rect.right - 2, 1}, {foot, rect.bottom - 1}, kGrey);
  DrawLine(dc, {foot, rect.bottom - 2}, {rect.left + kSlant - 1, rect.bottom - 2}, kGrey);
  DrawName(dc, *this);
}

void CQVSheetTab::DrawActive(HDC dc) const {
  DrawOutline(dc, rect);
  // Without its top edge the tab is one piece with the sheet above it.
  DrawLine(dc, {rect.left + 1, 0}, {rect.right, 0}, GetBkColor(dc));
  DrawName(dc, *this);
}

bool CQVSheetTab::Contains(POINT point) const {
  if (point.y < 0 || point.y >= rect.bottom) return false;
  // The check above also rules out a bottom of zero, which MulDiv could not divide by. With a
  // bottom of 20, a point at y = 10 needs to be 4 pixels in from either side.
  const int inset = MulDiv(kSlant, point.y, rect.bottom);
  return point.x >= rect.left + inset && point.x < rect.right - inset;
}

void CQVSheetTabBar::Paint(HDC dc) const {
  const RECT strip = StripRect();
  if (IsEmpty(strip)) return;

  const OffscreenDc buffer(ClientDc(Control()).Get(), SizeOf(strip));
  SetWindowOrgEx(buffer.Get(), scroll_, 0, nullptr);
  PaintTabs(buffer.Get(), RectAt({scroll_, 0}, SizeOf(strip)));
  BitBlt(dc, strip.left, strip.top, Width(strip), Height(strip), buffer.Get(), scroll_, 0, SRCCOPY);

  // The edge runs on above the bar that scrolls the tabs.
  FillSolid(dc, {0, strip.top, strip.left, strip.top + 1}, kBlack);
  if (IsHorizontalShown()) PaintSplitHandle(dc);
}

void CQVSheetTabBar::PaintTabs(HDC dc, const RECT& visible) const {
  const auto sheetColor = [this](int sheet) {
    const CQVGridSettings* settings = grid_.SheetSettings(sheet);
    return ToRgb((settings ? *settings : grid_.Settings()).backColor);
  };
  const ScopedSelect brush(dc, GetStockObject(DC_BRUSH));
  const ScopedSelect font(dc, font_.Get());
  FillSolid(dc, visible, GetSysColor(COLOR_BTNFACE));

  const int count = static_cast<int>(tabs_.size());
  for (int i = 0; i < count; ++i) {
    if (i == activeTab_ || IsEmpty(Intersect(tabs_[i].rect, visible))) continue;
    // The mask keeps the top two bits of each channel, so 255 becomes 192 and 100 becomes 64.
    SetDCBrushColor(dc, sheetColor(i) & kInactiveMask);
    tabs_[i].Draw(dc);
  }
  // Has to follow the inactive tabs, whose top edges it covers, and precede the active one, which
  // wipes its own stretch of the line.
  FillSolid(dc, {visible.left, 0, visible.right, 1}, kBlack);

  if (activeTab_ < 0 || activeTab_ >= count) return;
  const ScopedSelect bold(dc, boldFont_.Get());
  SetDCBrushColor(dc, sheetColor(activeTab_));
  SetBkColor(dc, sheetColor(activeTab_));
  tabs_[activeTab_].DrawActive(dc);
}

void CQVSheetTabBar::PaintSplitHandle(HDC dc) const {
  const RECT handle = SplitHandleRect();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  int x = handle.right;
  // Columns run from right to left. With handle.right at 100, grey lands on 99, white on 97, black
  // on 96 and the second face column on 95.
  for (const COLORREF color : {kGrey, face, kWhite, kBlack, face}) {
    --x;
    FillSolid(dc, {x, handle.top + 1, x + 1, handle.bottom}, color);
  }
  FillSolid(dc, {x + 1, handle.top, handle.right, handle.top + 1}, kBlack);
}

}  // namespace qv
