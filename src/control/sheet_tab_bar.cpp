/*
 * Places the scroll bars, the size box and the sheet tabs along the control's edges, and leaves
 * the rest to the grid through GetGridRect. Layout places the windows and calls LayoutHorzArea,
 * which divides the bottom edge between tabs and horizontal bar and, with tabs shown, measures
 * them again. Every change of the strip's position ends in ScrollTo, which keeps it in range.
 * Names may be set before Create, but tabs are measured only once the windows exist.
 */
#include "control/sheet_tab_bar.h"

#include <algorithm>

#include "framework/ui/resources.h"
#include "grid/grid.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr int kHorizontalBarId = 28052;
constexpr int kVerticalBarId = 28053;
constexpr int kSizeBoxId = 28054;
constexpr int kStripBarId = 28055;

constexpr int kFontPoints = 9;
// Added to the width of a tab's text.
constexpr int kTabPadding = 16;
// Each tab after the first begins this far before the end of the one to its left.
constexpr int kTabOverlap = 6;
constexpr int kSplitHandleWidth = 6;
// What the tab area may take beyond its tabs when the control grows.
constexpr int kTabAreaSlack = 64;
constexpr int kScrollStep = 10;

int ThumbWidth() { return GetSystemMetrics(SM_CXHTHUMB); }
int ThumbHeight() { return GetSystemMetrics(SM_CYVTHUMB); }
int StripBarWidth() { return 2 * ThumbWidth(); }
// With thumbs 17 pixels wide this is 34 + 4 = 38, and the minimum for the bar below is 51 + 4 =
// 55.
int MinTabAreaWidth() { return 2 * ThumbWidth() + ThumbWidth() / 4; }
int MinBarWidth() { return 3 * ThumbWidth() + ThumbWidth() / 4; }

Font TabFont(int height, int weight) {
  // A negative height asks for the height of the characters, without internal leading.
  return Font(CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                         "Arial"));
}

bool HasVisibleStyle(const Window& bar) {
  // Reads the window's own style bit, since IsWindowVisible would also be false whenever a parent
  // is hidden.
  return (GetWindowLong(bar.Hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void Show(const Window& bar, bool show) { ShowWindow(bar.Hwnd(), show ? SW_SHOWNA : SW_HIDE); }

}  // namespace

HWND CQVSheetTabBar::Control() const { return grid_.Hwnd(); }

void CQVSheetTabBar::Create(bool vertical, bool horizontal) {
  const int fontHeight = grid_.Metrics().PointsToPixels(kFontPoints);
  font_ = TabFont(fontHeight, FW_NORMAL);
  boldFont_ = TabFont(fontHeight, FW_BOLD);

  const auto create = [this](Window& bar, DWORD style, int id) {
    bar.CreateHwnd(
        {.className = "SCROLLBAR", .style = WS_CHILD | style, .parent = Control(), .id = id});
  };
  create(verticalBar_, SBS_VERT | SBS_RIGHTALIGN, kVerticalBarId);
  create(horizontalBar_, SBS_HORZ | SBS_BOTTOMALIGN, kHorizontalBarId);
  create(sizeBox_, SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN | WS_DISABLED, kSizeBoxId);
  create(stripBar_, SBS_HORZ | SBS_BOTTOMALIGN, kStripBarId);

  // The flags go first, because GetGridRect takes the vertical bar's width off when that bar is
  // shown.
  verticalOn_ = vertical;
  horizontalOn_ = horizontal;
  const int width = Width(GetGridRect());
  tabAreaWidth_ = width / 2;
  barWidth_ = width - tabAreaWidth_;
  scroll_ = 0;
  Layout();
}

void CQVSheetTabBar::ShowScrollBars(int bar, bool show) {
  bool changed = false;
  // std::exchange stores the new flag and returns the old one, so `changed` records a real
  // difference.
  if (bar == SB_HORZ || bar == SB_BOTH) changed |= std::exchange(horizontalOn_, show) != show;
  if (bar == SB_VERT || bar == SB_BOTH) changed |= std::exchange(verticalOn_, show) != show;
  if (!IsCreated()) return;
  // Hides the window's own standard scroll bars; the child windows do their work.
  ShowScrollBar(Control(), SB_BOTH, FALSE);
  if (changed || !IsEveryBarAsFlagged()) Layout();
}

bool CQVSheetTabBar::IsEveryBarAsFlagged() const {
  return HasVisibleStyle(verticalBar_) == IsVerticalShown() &&
         HasVisibleStyle(horizontalBar_) == IsHorizontalShown() &&
         HasVisibleStyle(sizeBox_) == IsSizeBoxShown() &&
         HasVisibleStyle(stripBar_) == IsStripBarShown();
}

bool CQVSheetTabBar::IsScrollBarOn(int bar) const {
  return bar == SB_HORZ ? horizontalOn_ : bar == SB_VERT && verticalOn_;
}

HWND CQVSheetTabBar::GetScrollBarCtrl(int bar) const {
  if (bar == SB_HORZ) return horizontalBar_.Hwnd();
  return bar == SB_VERT ? verticalBar_.Hwnd() : nullptr;
}

void CQVSheetTabBar::Layout() {
  if (!IsCreated()) return;
  const RECT client = ClientRect(Control());
  // The grid stops one pixel above the bar area. With a client height of 300 and thumbs 17 high,
  // the grid ends at 282 and the vertical bar at 283, just where the size box begins.
  const int barBottom = GetGridRect().bottom + (IsHorizontalShown() ? 1 : 0);
  PlaceWindow(verticalBar_.Hwnd(),
              {client.right - ThumbWidth() - 1, client.top, client.right, barBottom});
  PlaceWindow(sizeBox_.Hwnd(), {client.right - ThumbWidth(), client.bottom - ThumbHeight(),
                                client.right, client.bottom});
  LayoutHorzArea();

  Show(verticalBar_, IsVerticalShown());
  Show(horizontalBar_, IsHorizontalShown());
  Show(sizeBox_, IsSizeBoxShown());
}

void CQVSheetTabBar::RefreshLayout() {
  if (!IsCreated()) return;
  Layout();
  RedrawWindow(Control(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CQVSheetTabBar::LayoutHorzArea() {
  if (!IsCreated()) return;
  const RECT grid = GetGridRect();
  const int bottom = ClientRect(Control()).bottom;
  const int top = bottom - ThumbHeight() - 1;
  if (!horizontalOn_) barWidth_ = 0;
  // Comes before the early return, so that the strip's scroll bar is also brought up to date when
  // the tabs are off.
  Show(stripBar_, IsStripBarShown());
  if (!showTabs_) {
    PlaceWindow(horizontalBar_.Hwnd(), {0, top, grid.right, bottom});
    return;
  }

  ShareBottomEdge(Width(grid));
  PlaceWindow(horizontalBar_.Hwnd(),
              {grid.right - barWidth_, top, grid.right + (IsVerticalShown() ? 1 : 0), bottom});
  PlaceWindow(stripBar_.Hwnd(), {0, top + 1, StripBarWidth(), bottom});
  scroll_ = std::min(scroll_, MaxScroll());
  RecalcTabs();
}

// Makes the two widths add up to `width`. With spare room, the tabs take what they need plus the
// slack and the bar gets the rest: for width 600, a bar of 200 and tabs totalling 186, the tab
// area becomes 250 and the bar 350. Otherwise the tabs keep their width until the bar would fall
// below its minimum: at width 300 with 17-pixel thumbs, the bar gets 55 and the tabs 245. Below
// that minimum the bar takes everything.
void CQVSheetTabBar::ShareBottomEdge(int width) {
  if (barWidth_ + tabAreaWidth_ < width) {
    tabAreaWidth_ = std::min(width - barWidth_, totalTabWidth_ + kTabAreaSlack);
    barWidth_ = width - tabAreaWidth_;
  } else {
    barWidth_ = std::min(std::max(width - tabAreaWidth_, MinBarWidth()), width);
    tabAreaWidth_ = width - barWidth_;
  }
}

RECT CQVSheetTabBar::GetGridRect() const {
  if (!Control()) return {};
  RECT rect = ClientRect(Control());
  if (IsVerticalShown()) rect.right = std::max<LONG>(0, rect.right - ThumbWidth() - 1);
  // Tabs take up the bottom edge even without a horizontal bar.
  if (IsHorizontalShown() || showTabs_) {
    rect.bottom = std::max<LONG>(0, rect.bottom - ThumbHeight() - 1);
  }
  return rect;
}

RECT CQVSheetTabBar::GetTabAreaRect() const {
  if (!showTabs_ || !IsCreated()) return {};
  // Without a horizontal bar the tabs may run to the client's edge, or to the size box if there is
  // one.
  const RECT client = ClientRect(Control());
  const int right = IsHorizontalShown() ? GetGridRect().right - barWidth_
                                        : client.right - (IsSizeBoxShown() ? ThumbWidth() : 0);
  return {StripBarWidth(), client.bottom - ThumbHeight() - 1, right, client.bottom};
}

RECT CQVSheetTabBar::StripRect() const {
  RECT strip = GetTabAreaRect();
  // GetTabAreaRect always leaves room for the strip's scroll bar; without that bar the tabs begin
  // at the edge.
  if (!IsStripBarShown()) strip.left = 0;
  return strip;
}

RECT CQVSheetTabBar::SplitHandleRect() const {
  if (!showTabs_ || !IsHorizontalShown()) return {};
  RECT handle = GetTabAreaRect();
  handle.left = handle.right - kSplitHandleWidth;
  return handle;
}

void CQVSheetTabBar::InvalidateTabArea() const {
  RECT area = GetTabAreaRect();
  // Includes the space to the left of the tabs, where the strip's scroll bar goes.
  area.left = 0;
  if (!IsEmpty(area)) InvalidateRect(Control(), &area, FALSE);
}

void CQVSheetTabBar::SetTabs(const std::vector<std::string>& names) {
  tabs_.clear();
  for (const std::string& name : names) tabs_.push_back({.name = name});
  RecalcTabs();
}

void CQVSheetTabBar::RecalcTabs() {
  if (!IsCreated()) return;
  const ClientDc dc(Control());
  int right = 0;
  for (CQVSheetTab& tab : tabs_) {
    // Rectangles are in strip coordinates, before scrolling. Texts 40 and 30 pixels wide give tabs
    // from 0 to 56 and from 50 to 102, and a total of 108.
    const int left = std::max(0, right - kTabOverlap);
    right += TextExtent(dc.Get(), tab.name).cx + kTabPadding;
    tab.rect = {left, 0, right, ThumbHeight()};
  }
  totalTabWidth_ = right + kTabOverlap;
  ScrollTo(scroll_);
}

// Far enough for the last tab to end inside the strip.
int CQVSheetTabBar::MaxScroll() const {
  if (!IsStripBarShown()) return 0;
  return std::max(0, totalTabWidth_ - std::max(0, Width(StripRect())));
}

void CQVSheetTabBar::ScrollTo(int position) {
  const int limit = MaxScroll();
  scroll_ = std::clamp(position, 0, limit);
  const SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, limit, 0, scroll_, 0};
  SetScrollInfo(stripBar_.Hwnd(), SB_CTL, &info, FALSE);
  // With nothing to scroll, both flags are set and both arrows go grey.
  EnableScrollBar(stripBar_.Hwnd(), SB_CTL,
                  (scroll_ == 0 ? ESB_DISABLE_LEFT : 0) | (limit == 0 ? ESB_DISABLE_RIGHT : 0));
  InvalidateTabArea();
}

void CQVSheetTabBar::SelectTab(int index) {
  if (!IsCreated()) return;
  activeTab_ = index;
  if (index < 0 || index >= std::ssize(tabs_)) return;
  const RECT& tab = tabs_[index].rect;
  const int visible = Width(StripRect());
  // Up to half the padding may be cut off before the strip moves. With 200 pixels visible and no
  // scrolling, a tab from 180 to 260 gives 260 - 200 + 16 = 76. The minimum below keeps the left
  // end in view when a tab is wider than the strip.
  if (tab.right > visible + scroll_ + kTabPadding / 2) scroll_ = tab.right - visible + kTabPadding;
  ScrollTo(std::min<int>(scroll_, tab.left));
}

int CQVSheetTabBar::HitTestTab(POINT point) const {
  const RECT strip = StripRect();
  const POINT inStrip{point.x - strip.left + scroll_, point.y - strip.top};
  // Where neighbours overlap and both contain the point, the left one wins. The result is -1 when
  // no tab is hit.
  const auto hit = std::find_if(tabs_.begin(), tabs_.end(),
                                [&](const CQVSheetTab& tab) { return tab.Contains(inStrip); });
  return hit == tabs_.end() ? -1 : static_cast<int>(hit - tabs_.begin());
}

void CQVSheetTabBar::OnLButtonDown(POINT point) {
  // Tested before the tabs, because the handle lies within the tab area.
  if (Contains(SplitHandleRect(), point)) {
    SetCapture(Control());
    dragging_ = true;
  } else if (const int tab = HitTestTab(point); tab >= 0) {
    grid_.ActivateSheet(tab);
  }
}

void CQVSheetTabBar::OnMouseMove(POINT point) {
  if (dragging_) {
    tabAreaWidth_ = std::max<int>(point.x + kSplitHandleWidth / 2, MinTabAreaWidth());
    // The widths now fill the edge exactly, so ShareBottomEdge only enforces the bar's minimum,
    // which stops a drag too far to the right.
    barWidth_ = Width(GetGridRect()) - tabAreaWidth_;
    LayoutHorzArea();
  }
  const bool overHandle = dragging_ || Contains(SplitHandleRect(), point);
  SetCursor(overHandle ? LoadCursorResource(IDC_CURSOR_SPLIT) : LoadCursor(nullptr, IDC_ARROW));
}

void CQVSheetTabBar::OnLButtonUp() {
  // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
  dragging_ = false;
  ReleaseCapture();
}

void CQVSheetTabBar::OnTabScroll(int code, int position) {
  if (tabs_.empty()) return;
  const RECT strip = StripRect();
  // Probes 9 pixels in, beyond the 6 of overlap, so that a tab scrolled exactly to the left edge
  // is found and not the one before it. If nothing is hit, -1 makes both line steps go to the
  // first tab.
  const int first = HitTestTab({strip.left + kTabPadding / 2 + 1, strip.top + 1});
  const int last = static_cast<int>(tabs_.size()) - 1;

  int target = scroll_;
  if (code == SB_LINEUP) target = tabs_[std::max(first - 1, 0)].rect.left;
  if (code == SB_LINEDOWN) target = tabs_[std::min(first + 1, last)].rect.left;
  if (code == SB_THUMBPOSITION) target = position;
  if (code == SB_TOP) EnableScrollBar(stripBar_.Hwnd(), SB_CTL, ESB_DISABLE_LEFT);
  if (code == SB_BOTTOM) EnableScrollBar(stripBar_.Hwnd(), SB_CTL, ESB_DISABLE_RIGHT);

  // The strip slides to its place. A repaint can reach the host, which may change the tabs.
  const auto remaining = [&] { return std::clamp(target, 0, MaxScroll()) - scroll_; };
  // The distance is worked out anew for each step, and a target beyond the limit is cut back to
  // it. A distance of 25 takes steps of 10, 10 and 5. UpdateWindow paints each step at once;
  // otherwise the steps would merge into one jump.
  while (IsCreated() && remaining() != 0) {
    ScrollTo(scroll_ + std::clamp(remaining(), -kScrollStep, kScrollStep));
    UpdateWindow(Control());
  }
}

}  // namespace qv
