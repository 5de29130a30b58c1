/*
 * Limits cell drawing to the visible part of the grid and wraps the GDI calls that cells repeat.
 * PartInGrid and UnscrolledPart work out rectangles, and GroupClip turns both into a clip region
 * for as long as it lives. The fill, font and bitmap helpers leave their selections and colours in
 * the DC, so restoring it is up to the caller.
 */
#include "grid/cell_drawing.h"

#include <algorithm>

#include "framework/ui/gdi.h"
#include "grid/grid.h"

namespace qv {
namespace {

bool IsDocked(const CQVGridCellObject& cell) {
  return cell.Grid().IsDocked(Axis::Row, cell.Row()) ||
         cell.Grid().IsDocked(Axis::Column, cell.Column());
}

RECT PartInGrid(const CQVGridCellObject& cell, const RECT& rect) {
  return IsDocked(cell) ? rect : Intersect(rect, cell.Grid().GetGridRect());
}

}  // namespace

GroupClip::GroupClip(const CQVGridCellObject& cell, const Canvas& canvas, RECT frame, int widenBy)
    : dc_(canvas.dc) {
  if (!cell.IsGrouped() || canvas.kind == Canvas::Kind::Tip) return;
  frame = UnscrolledPart(cell, PartInGrid(cell, frame));
  // Saved before the clip is narrowed, so the destructor can bring the old region back. Where the
  // constructor returned early, saved_ is still 0 and nothing is restored.
  saved_ = SaveDC(dc_);
  IntersectClipRect(dc_, frame.left, frame.top, frame.right + widenBy, frame.bottom);
}

GroupClip::~GroupClip() {
  if (saved_ != 0) RestoreDC(dc_, saved_);
}

RECT UnscrolledPart(const CQVGridCellObject& cell, RECT rect) {
  const CQVGrid& grid = cell.Grid();
  const auto raise = [&](Axis axis, LONG& begin, LONG end) {
    if (cell.Anchor()[axis] < grid.FrozenCount(axis)) return;
    // Capping at the far edge keeps the rectangle from turning inside out: with the scroll edge at
    // 40, a span from -30 to 100 becomes 40 to 100, and one from -30 to 25 becomes 25 to 25, which
    // is empty.
    begin = std::min(std::max<LONG>(begin, grid.Layout(axis).ScrollEdge()), end);
  };
  raise(Axis::Column, rect.left, rect.right);
  raise(Axis::Row, rect.top, rect.bottom);
  return rect;
}

RECT PartOnPage(const CQVGridCellObject& cell, const Canvas& canvas, const RECT& rect) {
  return canvas.IsPrinting() ? PartInGrid(cell, rect) : rect;
}

RECT TextAreaOnPage(const CQVGridCellObject& cell, const Canvas& canvas, const RECT& textArea) {
  return cell.IsGrouped() ? textArea : PartOnPage(cell, canvas, textArea);
}

int ToDevice(const Canvas& canvas, Axis axis, int screenPixels) {
  if (!canvas.IsPrinting()) return screenPixels;
  static const PerAxis<int> kScreenDpi = DeviceMetrics::OfScreen().dpi;
  // Two screen pixels at 96 dpi become 2 * 600 / 96 = 12 on a 600 dpi printer.
  const int dpi = DeviceMetrics::Of(canvas.dc).dpi[axis];
  // An old-style metafile has no resolution.
  return dpi > 0 ? SaturateToInt(std::int64_t{screenPixels} * dpi / kScreenDpi[axis])
                 : screenPixels;
}

void UseObject(HDC dc, HGDIOBJ object, UINT type) {
  if (object && GetCurrentObject(dc, type) != object) SelectObject(dc, object);
}

void UseFont(HDC dc, HFONT font) { UseObject(dc, font, OBJ_FONT); }

void FillArea(HDC dc, const RECT& area, HBRUSH brush) {
  if (IsRectEmpty(&area)) return;
  SelectObject(dc, brush);
  PatBlt(dc, area.left, area.top, Width(area), Height(area), PATCOPY);
}

void CopyBitmap(HDC dc, const RECT& target, HBITMAP bitmap, DWORD rasterOperation) {
  if (!bitmap) return;
  const OwnedDc source(CreateCompatibleDC(nullptr));
  const ScopedSelect selected(source.Get(), bitmap);
  // A monochrome bitmap takes the target's colours.
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  BitBlt(dc, target.left, target.top, Width(target), Height(target), source.Get(), 0, 0,
         rasterOperation);
}

}  // namespace qv
