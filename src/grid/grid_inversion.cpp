// Shows the selection and the current cell by inverting them. Both cover the current cell, whose
// inside therefore stays upright within an inverted frame.
#include <algorithm>
#include <array>

#include "grid/axis_geometry.h"
#include "grid/grid.h"
#include "resources/resource.h"

namespace qv {
namespace {

// Outside list-box mode the inversion reaches over the closing grid line.
constexpr int kSelectionOverhang = 2;

// What a run of lines inverts among the undocked and among the docked lines.
std::array<PixelSpan, 2> InvertedSpans(const CQVGrid& grid, Axis axis, const CellRange& range) {
  const AxisLayout& layout = grid.Layout(axis);
  const int overhang = (grid.Settings().selectionMode & kSelectListBox) ? 0 : kSelectionOverhang;
  const auto within = [&](PixelSpan pixels, PixelSpan band) {
    if (pixels.IsEmpty()) return PixelSpan{};
    return PixelSpan{std::max(pixels.begin, band.begin), std::min(pixels.end + overhang, band.end)};
  };
  const int first = range.first[axis];
  const int last = range.last[axis];
  return {within(layout.UndockedPixels(first, last), layout.Area()),
          within(layout.DockedPixels(first, last), layout.DockedArea())};
}

template <typename Visit>
void ForEachInvertedRect(const CQVGrid& grid, const CellRange& range, Visit visit) {
  for (const PixelSpan rows : InvertedSpans(grid, Axis::Row, range)) {
    if (rows.IsEmpty()) continue;
    for (const PixelSpan columns : InvertedSpans(grid, Axis::Column, range)) {
      if (!columns.IsEmpty()) visit(RectOn(Axis::Row, rows, columns));
    }
  }
}

// The marks stay when the focus goes to another application, which leaves this thread without one.
bool ActsFocused(const CQVGrid& grid) {
  const HWND focus = GetFocus();
  return !focus || focus == grid.Hwnd() || grid.GetActiveEditCell();
}

Region BuildSelectionRegion(const CQVGrid& grid) {
  Region region = RectRegion({});
  const CQVGridSettings& settings = grid.Settings();
  if (!settings.showSelection || !(settings.hiliteNoFocus || ActsFocused(grid))) return region;
  const Selection& selection = grid.GetSelection();
  for (int i = 0; i < selection.Count(); ++i) {
    ForEachInvertedRect(grid, selection.At(i), [&](const RECT& rect) {
      CombineRgn(region.Get(), region.Get(), RectRegion(rect).Get(), RGN_OR);
    });
  }
  return region;
}

Region BuildCurrentCellRegion(CQVGrid& grid) {
  const bool shown = grid.Settings().showCurrentCell && ActsFocused(grid);
  return RectRegion(shown ? grid.GetCellInnerRect(grid.CurrentRow(), grid.CurrentColumn())
                          : RECT{});
}

// Drawing it again takes it away.
void FlipDropFeedback(CQVGrid& grid, HDC dc, const std::optional<RECT>& rect) {
  if (!rect) return;
  constexpr int kBar = 4;
  const SavedDc saved(dc);
  const RECT client = grid.GetClientRect();
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  RECT outer = Inflate(*rect, kBar / 2, kBar / 2);
  if (!IsEmpty(*rect)) {
    outer = Inflate(*rect, 1, 1);
    const RECT inner = Inflate(outer, -kBar, -kBar);
    if (!IsEmpty(inner)) ExcludeClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
  }
  SetBrushOrgEx(dc, 0, 0, nullptr);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  SelectObject(dc, grid.GetPatternBrush(IDB_DROP_FRAME));
  PatBlt(dc, outer.left, outer.top, Width(outer), Height(outer), PATINVERT);
}

}  // namespace

RECT CQVGrid::GetSelectionExtent(const CellRange& range) const {
  RECT extent{};
  ForEachInvertedRect(*this, range, [&](const RECT& rect) { extent = Union(extent, rect); });
  return extent;
}

void CQVGrid::RedrawSelection() {
  surface_.selection.Show(BuildSelectionRegion(*this), GetGridDC());
}

void CQVGrid::RedrawCurrentCell() {
  Region region = BuildCurrentCellRegion(*this);
  surface_.currentCell.Show(std::move(region), GetGridDC());
}

void CQVGrid::InvalidateRowMarks() {
  if (!settings_.showEditIndicators || FixedCount(Axis::Column) == 0) return;
  const int last = LineCount(Axis::Row) - 1;
  // The current row, the add row and the record being added in the row above it.
  for (const int row : {CurrentRow(), last - 1, last}) {
    if (row >= 0) InvalidateCell(row, 0);
  }
}

void CQVGrid::DrawDropFeedback(const std::optional<RECT>& rect) {
  if (rect == surface_.dropFeedback) return;
  FlipDropFeedback(*this, GetGridDC(), std::exchange(surface_.dropFeedback, rect));
  FlipDropFeedback(*this, GetGridDC(), rect);
}

// The window is brought up to date first, so that the part outside the clip agrees with the part
// being painted.
void CQVGrid::RepeatInversions(HDC dc) {
  RedrawSelection();
  RedrawCurrentCell();
  surface_.selection.Repeat(dc);
  surface_.currentCell.Repeat(dc);
  surface_.resizeLine.Repeat(dc);
  FlipDropFeedback(*this, dc, surface_.dropFeedback);
}

}  // namespace qv
