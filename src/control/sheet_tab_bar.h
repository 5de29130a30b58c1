// The control's edges: the sheet tabs along the bottom, and the scroll bars around the grid. It is
// not a window. It draws on the control's, and the control hands it the messages that concern it.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/gdi.h"
#include "framework/ui/window.h"
#include "model/indexes.h"

namespace qv {

class CQVGrid;

struct CQVSheetTab {
  std::string name;
  RECT rect{};  // In the strip, before it is scrolled.

  // The outline is filled with the context's brush and the name written in its font.
  void Draw(HDC dc) const;
  void DrawActive(HDC dc) const;
  bool Contains(POINT point) const;
};

class CQVSheetTabBar {
 public:
  explicit CQVSheetTabBar(CQVGrid& grid) : grid_(grid) {}

  // Makes the scroll bars as children of the grid's window. Until then there is nothing to lay out.
  void Create(bool vertical, bool horizontal);
  bool IsCreated() const { return stripBar_.Hwnd() != nullptr; }
  // In design mode no scroll bar is shown, whatever its flag. Takes effect at the next layout.
  void SetUserMode(bool userMode) { userMode_ = userMode; }
  bool GetShowTabs() const { return showTabs_; }
  // Takes effect at the next layout.
  void SetShowTabs(bool show) { showTabs_ = show; }

  // `bar` is SB_HORZ or SB_VERT, and for ShowScrollBars also SB_BOTH. Any other names no bar.
  void ShowScrollBars(int bar, bool show);
  bool IsScrollBarOn(int bar) const;
  HWND GetScrollBarCtrl(int bar) const;
  bool IsTabScrollBar(HWND window) const { return window && window == stripBar_.Hwnd(); }

  // Places the four bars, shows or hides each, and invalidates the tab area.
  void Layout();
  // The same, and redraws the whole control at once.
  void RefreshLayout();
  // Shares the bottom edge between the tabs and the horizontal bar.
  void LayoutHorzArea();
  // What the bars and tabs leave of the client area.
  RECT GetGridRect() const;
  RECT GetTabAreaRect() const;

  void SetTabs(const std::vector<std::string>& names);
  const std::vector<CQVSheetTab>& Tabs() const { return tabs_; }
  void RecalcTabs();
  // Makes the tab the active one and scrolls it into view.
  void SelectTab(int index);
  // The tab at a client point, or -1.
  int HitTestTab(POINT point) const;

  void Paint(HDC dc) const;

  // Whether the handle between the tabs and the horizontal bar is being dragged.
  bool IsDragging() const { return dragging_; }
  void OnLButtonDown(POINT point);
  void OnMouseMove(POINT point);
  void OnLButtonUp();
  void OnTabScroll(int code, int position);

 private:
  HWND Control() const;
  bool IsHorizontalShown() const { return userMode_ && horizontalOn_; }
  bool IsVerticalShown() const { return userMode_ && verticalOn_; }
  bool IsSizeBoxShown() const { return IsVerticalShown() && (horizontalOn_ || showTabs_); }
  bool IsStripBarShown() const { return userMode_ && showTabs_; }
  bool IsEveryBarAsFlagged() const;
  void ShareBottomEdge(int width);
  RECT SplitHandleRect() const;
  // The part of the tab area, or in design mode of the whole bottom edge, that shows tabs.
  RECT StripRect() const;
  int MaxScroll() const;
  void ScrollTo(int position);
  void InvalidateTabArea() const;
  void PaintTabs(HDC dc, const RECT& visible) const;
  void PaintSplitHandle(HDC dc) const;

  CQVGrid& grid_;
  Window verticalBar_;
  Window horizontalBar_;
  Window sizeBox_;
  Window stripBar_;
  bool verticalOn_ = false;
  bool horizontalOn_ = false;
  bool showTabs_ = true;
  bool userMode_ = true;

  // The two shares of the bottom edge. The tabs' includes the bar that scrolls them.
  int tabAreaWidth_ = 0;
  int barWidth_ = 0;
  bool dragging_ = false;

  std::vector<CQVSheetTab> tabs_;
  int activeTab_ = 0;
  int totalTabWidth_ = 0;
  int scroll_ = 0;
  Font font_;
  Font boldFont_;
};

}  // namespace qv
