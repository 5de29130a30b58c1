/*
 * Shows a cell's full content in a popup over the cell when the cell is too small for it, at most
 * one per thread. ShowTip measures the cell, creates the window and records it in showing;
 * OnHwndDestroyed clears that again, whichever way the tip goes. While open, the tip takes the
 * mouse capture, passes clicks and keys to the grid window, and closes once the pointer leaves it.
 * The cell is held weakly and draws itself into the tip.
 */
#include "grid/cell_tip.h"

#include <algorithm>
#include <utility>

#include "framework/ui/gdi.h"
#include "grid/cell_object.h"
#include "grid/grid.h"

namespace qv {
namespace {

constexpr UINT kWatchIntervalMs = 100;
constexpr DWORD kDoubleClickMs = 500;
constexpr int kScreenMargin = 6;

thread_local CQVCellTip* showing = nullptr;

// The right edge of the screen that the point is on.
int ScreenRight(POINT point) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfo(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcMonitor.right;
}

}  // namespace

CQVCellTip::CQVCellTip(const std::shared_ptr<CQVGridCellObject>& cell)
    : cell_(cell), gridWindow_(cell->Grid().Hwnd()) {}

bool CQVCellTip::ShowTip(const std::shared_ptr<CQVGridCellObject>& cell, std::string text) {
  const HWND gridWindow = cell->Grid().Hwnd();
  if (showing || !gridWindow || cell->IsDisposed()) return false;
  const std::optional<SIZE> needed = cell->CalcExtent({cell->Grid().GetGridDC()});
  // Measuring asks the host for the text, and the host can do anything meanwhile.
  if (!needed || showing || cell->IsDisposed()) return false;
  const RECT rect = cell->GetCellRect(true);
  // Being too large in one direction is enough: a cell of 80 by 20 gets a tip for content of 120
  // by 16, but not for 80 by 20.
  if (IsEmpty(rect) || needed->cx == 0 ||
      (needed->cx <= Width(rect) && needed->cy <= Height(rect))) {
    return false;
  }

  POINT at = MapPoint(TopLeft(rect), gridWindow, nullptr);
  // Moves the tip left where it would pass the right edge: on a screen ending at 1920, a cell at
  // 1850 that needs 200 pixels starts at 1920 - 6 - 200 = 1714.
  at.x = std::min(at.x, ScreenRight(at) - kScreenMargin - needed->cx);
  const auto tip = std::make_shared<CQVCellTip>(cell);
  if (!tip->CreateHwnd({.text = std::move(text),
                        .style = WS_POPUP,
                        .extendedStyle = WS_EX_PALETTEWINDOW,
                        .rect = RectAt(at, {needed->cx, needed->cy + 1})})) {
    return false;
  }
  showing = tip.get();
  ShowWindow(tip->Hwnd(), SW_SHOWNOACTIVATE);
  // With the capture, moves outside the tip reach it too and can close it; the timer checks the
  // pointer when no move arrives.
  SetCapture(tip->Hwnd());
  SetTimer(tip->Hwnd(), kCellTipTimer, kWatchIntervalMs, nullptr);
  return true;
}

HWND CQVCellTip::Showing() { return showing ? showing->Hwnd() : nullptr; }

void CQVCellTip::Close() {
  if (showing) showing->DestroyHwnd();
}

void CQVCellTip::CloseFor(const CQVGridCellObject& cell) {
  if (showing && showing->cell_.lock().get() == &cell) Close();
}

LRESULT CQVCellTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto gridParam = reinterpret_cast<WPARAM>(gridWindow_);
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      CloseUnlessOver(PointFromLParam(lParam));
      if (Hwnd()) SendMessage(gridWindow_, WM_SETCURSOR, gridParam, 0);
      return 0;
    case WM_TIMER:
      if (wParam == kCellTipTimer) CloseUnlessOver(CursorPosition(Hwnd()));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnLButtonDown(wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      ForwardClick(message, wParam, lParam);
      return 0;
    case WM_RBUTTONDBLCLK:
      ForwardClick(WM_RBUTTONDOWN, wParam, lParam);
      return 0;
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_KEYUP:
      DestroyHwnd();
      return SendMessage(gridWindow_, message, wParam, lParam);
    case WM_SETCURSOR:
      return SendMessage(gridWindow_, WM_SETCURSOR, gridParam, lParam);
    default:
      return DefaultProc(message, wParam, lParam);
  }
}

void CQVCellTip::OnHwndDestroyed() {
  if (showing == this) showing = nullptr;
  SharedWindow::OnHwndDestroyed();
}

void CQVCellTip::Paint() {
  // Made before the cell is looked up, so that the update region is validated even when the cell
  // is gone; otherwise WM_PAINT would keep coming.
  const PaintDc paint(Hwnd());
  const auto cell = cell_.lock();
  if (!cell) return;
  CQVGrid& grid = cell->Grid();
  const auto owner = grid.KeepAlive();
  const HDC dc = paint.Get();
  const SavedDc saved(dc);

  // The cell draws at its place in the grid, only larger. The window's extra row of pixels holds
  // the grid line below it.
  const POINT origin = TopLeft(cell->GetCellRect(true));
  const RECT rect = RectAt(origin, SizeOf(ClientRect(Hwnd())));
  SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
  const Canvas canvas{dc, Canvas::Kind::Tip};
  FillSolid(dc, rect, cell->Look().backColor);
  cell->DrawBackground(canvas, rect);
  cell->DrawContent(canvas, rect, grid.GetTextRect(rect));

  if (!grid.IsCellSelected(cell->Row(), cell->Column())) return;
  if (grid.Settings().showSelection) InvertRect(dc, &rect);
  if (grid.Settings().showCurrentCell && cell->IsCurrentCell()) {
    const RECT inner = Inflate(rect, -1, -1);
    // When the selection was inverted as well, this turns the inside back and leaves a one-pixel
    // inverted frame.
    InvertRect(dc, &inner);
  }
}

void CQVCellTip::OnLButtonDown(WPARAM keys, LPARAM point) {
  const auto now = static_cast<DWORD>(GetMessageTime());
  // Clicks at 1000 and 1400 ms are 400 apart and make a double click. The unsigned difference
  // stays right when the message time wraps around.
  const bool second = lastClickMs_ && now - *lastClickMs_ <= kDoubleClickMs;
  if (!second) lastClickMs_ = now;
  ForwardClick(second ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, keys, point);
  if (Hwnd()) RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CQVCellTip::ForwardClick(UINT message, WPARAM keys, LPARAM point) {
  const POINT inGrid = MapPoint(PointFromLParam(point), Hwnd(), gridWindow_);
  SendMessage(gridWindow_, message, keys, MAKELPARAM(inGrid.x, inGrid.y));
  // Handling the click may have closed the tip or moved the capture, so it is taken back only
  // while the window exists.
  if (Hwnd()) SetCapture(Hwnd());
}

void CQVCellTip::CloseUnlessOver(POINT point) {
  if (!Contains(ClientRect(Hwnd()), point) || !IsWindowVisible(gridWindow_)) DestroyHwnd();
}

}  // namespace qv
