// How the control's area is shared between the grid, the scroll bars and the tabs, and its drawing.
#include <algorithm>
#include <utility>

#include "control/ole_control.h"
#include "framework/ui/gdi.h"
#include "grid/axis_geometry.h"
#include "report/printer_grid.h"

namespace qv {
namespace {

bool IsLikeScreen(HDC dc) {
  const DeviceMetrics device = DeviceMetrics::Of(dc);
  const DeviceMetrics screen = DeviceMetrics::OfScreen();
  return device.resolution.columns == screen.resolution.columns && device.dpi == screen.dpi;
}

void PrintFirstPage(CQVGrid& source, HDC dc, const RECT& bounds) {
  CQVGridRpt printed;
  printed.AttachSourceGrid(dc, source);
  printed.Paginate(bounds, {}, 1);
  printed.PrintPage(dc, printed.Pages().front());
}

}  // namespace

// The control's client area, which it knows also without a window.
RECT CQVOleControl::InnerRect() const {
  const SIZE size = GetControlSize();
  const int frame = Stock().FrameThickness();
  return {0, 0, std::max(0L, size.cx - frame), std::max(0L, size.cy - frame)};
}

RECT CQVOleControl::GetClientRect() const {
  RECT client = InnerRect();
  if (!Hwnd()) return client;
  const bool withBars = IsUserMode() && !drawingWithoutBars_;
  if (withBars && settings_.scrollBar.rows) client.right -= GetSystemMetrics(SM_CXHTHUMB) + 1;
  if ((withBars && settings_.scrollBar.columns) || GetShowTabs()) {
    client.bottom -= GetSystemMetrics(SM_CYVTHUMB) + 1;
  }
  return {0, 0, std::max(0L, client.right), std::max(0L, client.bottom)};
}

void CQVOleControl::LayoutEdges() {
  if (!tabBar_.IsCreated()) return;
  const Edges edges{SizeOf(ClientRect(Hwnd())), settings_.scrollBar, GetShowTabs(), IsUserMode()};
  if (std::exchange(edges_, edges) == edges) return;
  tabBar_.SetUserMode(edges.userMode);
  tabBar_.SetShowTabs(edges.showTabs);
  for (const Axis axis : kAxes) tabBar_.ShowScrollBars(ScrollBarOf(axis), edges.scrollBars[axis]);
  tabBar_.Layout();
  InvalidateRect(Hwnd(), nullptr, FALSE);
}

HWND CQVOleControl::GetScrollBarCtrl(Axis axis) const {
  return tabBar_.GetScrollBarCtrl(ScrollBarOf(axis));
}

void CQVOleControl::RecalcGridRect() {
  LayoutEdges();
  RecalcFixedAreas(GetGridDC());
  if (IsReady()) UpdateCellCache(CacheUpdate::LayoutOnly);
}

void CQVOleControl::ShowScrollBar(Axis axis, bool show, bool enable) {
  HWND bar = GetScrollBarCtrl(axis);
  if (!bar) return;
  show = show && IsUserMode();
  // Every layout asks, and a bar that is told what it is already still draws itself again.
  const LONG style = GetWindowLong(bar, GWL_STYLE);
  const bool shown = (style & WS_VISIBLE) != 0;
  const bool enabled = (style & WS_DISABLED) == 0;
  if (shown != show || (show && enabled != enable)) CQVGrid::ShowScrollBar(axis, show, enable);
}

bool CQVOleControl::AutoSizeControl() {
  const SIZE present = GetControlSize();
  const SIZE size{AutoSizedExtent(Axis::Column, present.cx),
                  AutoSizedExtent(Axis::Row, present.cy)};
  if (size == present) return false;
  SetControlSize(size);
  return true;
}

void CQVOleControl::HandleSize(const Message& message) {
  const int width = LOWORD(message.lParam);
  const int height = HIWORD(message.lParam);
  if (width == 0 || height == 0) return;
  // A host may size the window behind its container's back.
  const int frame = Stock().FrameThickness();
  SetControlSize({width + frame, height + frame});
  if (!Hwnd()) return;
  LayoutEdges();
  OnSize(static_cast<UINT>(message.wParam), width, height);
}

void CQVOleControl::HandlePaint() {
  const PaintDc dc(Hwnd());
  PaintEverything(dc.Get());
}

void CQVOleControl::PaintEverything(HDC dc) {
  const RECT cells = GetClientRect();
  if (RectVisible(dc, &cells)) OnPaint(dc);
  PaintEdgeBackground(dc);
  tabBar_.Paint(dc);
}

// What shows where a scroll bar is hidden: in design mode, or for want of anything to scroll.
void CQVOleControl::PaintEdgeBackground(HDC dc) {
  const SavedDc saved(dc);
  const RECT cells = GetClientRect();
  for (const RECT& done : {cells, tabBar_.GetTabAreaRect()}) {
    ExcludeClipRect(dc, done.left, done.top, done.right, done.bottom);
  }
  const RECT inner = InnerRect();
  FillBackground(inner, dc);
  if (!GetShowTabs()) return;
  const RECT band{0, cells.bottom, inner.right, inner.bottom};
  FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  FillSolid(dc, {band.left, band.top, band.right, band.top + 1}, RGB(0, 0, 0));
}

void CQVOleControl::OnDraw(HDC dc, const RECT& bounds) {
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  if (!DataSource() || (!Hwnd() && !IsReady())) ShowModel();
  if (!IsLikeScreen(dc)) {
    PrintFirstPage(*this, dc, bounds);
    return;
  }

  const SavedDc saved(dc);
  IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  OffsetWindowOrgEx(dc, -bounds.left, -bounds.top, nullptr);
  {
    // A picture has no scroll bars, so the cells get their room.
    const ScopedValue withoutBars(drawingWithoutBars_, true);
    RecalcLayout();
    PaintEverything(dc);
  }
  if (!Hwnd()) return;
  UpdateCellCache(CacheUpdate::Shift);
  InvalidateRect(Hwnd(), nullptr, FALSE);
}

}  // namespace qv
