// Lays the lines out in the window, answers where cells lie, and invalidates them.
#include <algorithm>

#include "framework/ui/geometry.h"
#include "grid/axis_geometry.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "model/data_source.h"

namespace qv {
namespace {

// From a cell's frame to its text.
constexpr RECT kTextInsets{2, 2, 3, 1};

// The smallest span that holds both, with whatever lies between them: {10, 20} and {50, 60} give
// {10, 60}. An empty span is passed over, since its coordinates would otherwise stretch the
// result.
PixelSpan Join(PixelSpan a, PixelSpan b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.begin, b.begin), std::max(a.end, b.end)};
}

// A run of lines can lie partly among the docked lines. The join then takes in the space between
// the two parts as well.
PixelSpan Covered(const AxisLayout& layout, int first, int last) {
  return Join(layout.UndockedPixels(first, last), layout.DockedPixels(first, last));
}

// What to repaint for the lines. Lines past the last one on screen may just have been removed, so
// they stand for the empty space there.
PixelSpan Damaged(const AxisLayout& layout, int first, int last) {
  const PixelSpan covered = Covered(layout, first, last);
  const bool reachesPastEnd = last > layout.LastLine() && first <= layout.Bands().count;
  if (!reachesPastEnd) return covered;
  return Join(covered, {layout.Area().end, layout.DockedArea().begin});
}

// The pixels that a block takes along one axis, given those of one of its lines.
PixelSpan BlockPixels(const AxisLayout& layout, const LineSizes& sizes, const PlacedLine& known,
                      int first, int last) {
  // Works outwards from the one line whose pixels are known: the extent of the lines before it is
  // taken off its start, and that of the lines after it is added to its end.
  const AxisBands& bands = layout.Bands();
  const auto extent = [&](int from, int to) -> std::int64_t {
    if (from > to) return 0;
    std::int64_t pixels = sizes.Extent(from, to);
    // A block that starts among the frozen lines closes up over the lines scrolled out of it.
    const int gapFirst = std::max(from, bands.frozen);
    const int gapLast = std::min(to, bands.firstScrolling - 1);
    if (first < bands.frozen && gapFirst <= gapLast) pixels -= sizes.Extent(gapFirst, gapLast);
    return pixels;
  };
  // The comparison also keeps known.line + 1 from overflowing when the known line is the largest
  // index. The sums are 64-bit and are clamped only when turned into pixels.
  const std::int64_t after = known.line < last ? extent(known.line + 1, last) : 0;
  return {ClampPixel(known.pixels.begin - extent(first, known.line - 1)),
          ClampPixel(known.pixels.end + after)};
}

}  // namespace

// Without a window the rectangle is all zero, which callers treat as empty.
RECT CQVGrid::GetClientRect() const {
  RECT client{};
  if (Hwnd()) ::GetClientRect(Hwnd(), &client);
  return client;
}

void CQVGrid::InitGrid() {
  CreateGdiObjects(settings_.font);
  OnGridFontCreated();
  ApplyScrollBarFlags();
  PlaceCurrentCell({});
  SetCurrentCell(kNoIndex, kNoIndex, 0, ScrollOption::Always, ScrollOption::Always);
}

void CQVGrid::OnSize(UINT type, int width, int height) {
  if (type != SIZE_RESTORED || width == 0 || height == 0) return;
  // A repeated report of the same size ends here, so it neither commits an edit nor repaints.
  if (width == windowSize_.cx && height == windowSize_.cy) return;
  const auto alive = KeepAlive();
  windowSize_ = {width, height};
  // The layout is renewed before the visibility test below, so that IsCellVisible answers for the
  // new size.
  RecalcFixedAreas(GetGridDC());

  // Text being typed is committed when its cell is about to go.
  const auto edited = GetActiveEditCell();
  // With shared column widths the edit is ended in any case, because the columns are about to be
  // refitted.
  if (edited && (settings_.autoSizeColumns || !IsCellVisible(edited->Position()))) {
    edited->EndEdit();
  }

  UpdateCellCache(CacheUpdate::LayoutOnly);
  if (settings_.autoSizeColumns) FitColumnsToRect(GetClientRect());
  if (IsReady()) {
    UpdateCellCache();
    RecalcGridRect();
  }
  // Docked lines and shared widths move with the window's edge.
  InvalidatePixels(GetClientRect());
}

void CQVGrid::RecalcLayout() {
  RECT client = GetClientRect();
  // A client area empty in one direction only is reduced to all zeros, so that both axes are laid
  // out as empty.
  if (IsEmpty(client)) client = {};
  for (const Axis axis : kAxes) {
    // An axis that does not repeat its frozen lines is laid out with neither fixed nor frozen
    // ones, whatever its counts say.
    const bool repeats = RepeatsFrozenLines(axis);
    const AxisBands bands{.count = LineCount(axis),
                          .fixed = repeats ? FixedCount(axis) : 0,
                          .frozen = repeats ? FrozenCount(axis) : 0,
                          .docked = DockedCount(axis),
                          .firstScrolling = FirstShown(axis)};
    layout_[axis] = AxisLayout(bands, Lines(axis), Along(axis, client));
  }
}

void CQVGrid::RecalcFixedAreas(HDC dc) {
  // Default sizes come first because the layout is computed from the line sizes.
  DeriveDefaultSizes(dc);
  RecalcLayout();
}

void CQVGrid::RecalcAndRedraw() {
  if (!IsReady()) return;
  const auto alive = KeepAlive();
  MarkCacheForRebuild();
  if (settings_.autoSizeColumns) {
    UpdateCellCache();
    FitColumnsToRect(GetClientRect());
  }
  RecalcGridRect();
  UpdateGrid();
}

void CQVGrid::UpdateGrid(const RECT& rect) {
  // An empty rectangle stands for the whole client area.
  InvalidatePixels(IsEmpty(rect) ? GetClientRect() : rect);
  // A hidden window is only marked for painting; its cell cache is not brought up to date here.
  if (Hwnd() && IsWindowVisible(Hwnd())) UpdateCellCache();
}

void CQVGrid::ReloadSheet() {
  // A sheet that has no settings yet gets its own copy of the template, so that later changes to
  // it do not alter the template.
  if (!GetGridSettings(ShownSheet())) {
    SetGridSettings(std::make_unique<CQVGridSettings>(Template()), ShownSheet());
  }
  RestoreGridSettings(GetGridSettings(ShownSheet()));
  RebuildGrid();
}

void CQVGrid::RebuildGrid() {
  MarkCacheForRebuild();
  if (DataSource()) showTabs_ = DataSource()->ShowTabs();
  RecalcAndRedraw();
}

RECT CQVGrid::GetGridRect() const {
  return RectOn(Axis::Row, layout_.rows.Area(), layout_.columns.Area());
}

RECT CQVGrid::GetScrollingRect() const {
  const RECT grid = GetGridRect();
  return {layout_.columns.ScrollEdge(), layout_.rows.ScrollEdge(), grid.right, grid.bottom};
}

int CQVGrid::LineAtScreenIndex(Axis axis, int index) const {
  const int frozen = FrozenCount(axis);
  return index < frozen ? index : SaturateToInt(std::int64_t{index} + FirstShown(axis) - frozen);
}

RECT CQVGrid::GetCellRect(int row, int column, bool withSpan) {
  const CellPos cell{row, column};
  const auto object = withSpan ? GetCellObject(row, column) : nullptr;
  return GetBlockRect(cell,
                      object && object->IsGrouped() ? object->Look().group : CellRange::Of(cell));
}

// The cell anchors the block and must be on screen along both axes; otherwise the result is empty,
// even if other cells of the block are showing.
RECT CQVGrid::GetBlockRect(CellPos cell, const CellRange& block) const {
  PerAxis<PixelSpan> spans;
  for (const Axis axis : kAxes) {
    const auto pixels = layout_[axis].Pixels(cell[axis]);
    if (!pixels) return {};
    // A single line already has its exact pixels, so no sizes need adding up.
    const bool single = block.first[axis] == block.last[axis];
    spans[axis] = single ? *pixels
                         : BlockPixels(layout_[axis], Lines(axis), {cell[axis], *pixels},
                                       block.first[axis], block.last[axis]);
  }
  return RectOn(Axis::Row, spans.rows, spans.columns);
}

RECT CQVGrid::GetCellInnerRect(int row, int column) {
  const RECT outer = GetCellRect(row, column, true);
  if (IsEmpty(outer)) return {};
  const CellPos cell{row, column};
  PerAxis<PixelSpan> band;
  for (const Axis axis : kAxes) {
    const AxisLayout& layout = layout_[axis];
    // A docked cell is clipped to the docked area and any other to the main area, so a merged
    // block cannot spill from one into the other.
    band[axis] = IsDocked(axis, cell[axis]) ? layout.DockedArea() : layout.Area();
    if (IsDocked(axis, cell[axis])) continue;
    // While cells or whole lines along this axis are selected, the inner rectangle starts no
    // earlier than the fixed edge and so stays off the headers.
    if (selection_.IsCellRange() || selection_.IsWhole(axis)) band[axis].begin = layout.FixedEdge();
  }
  // A cell from 100 to 150 keeps 102 to 149 before clipping, which leaves its edges outside the
  // inner rectangle.
  return Intersect(Inset(outer, 2, 2, 1, 1), RectOn(Axis::Row, band.rows, band.columns));
}

// A merged block can be wider or taller than any screen, up to the largest coordinate.
RECT CQVGrid::GetCellFrameRect(const RECT& cell) {
  return {cell.left, cell.top, SaturateToInt(std::int64_t{cell.right} + 1),
          SaturateToInt(std::int64_t{cell.bottom} + 1)};
}

RECT CQVGrid::GetTextRect(const RECT& cell) const {
  return Inset(GetCellFrameRect(cell), kTextInsets.left, kTextInsets.top, kTextInsets.right,
               kTextInsets.bottom);
}

// The insets are scaled from the grid's resolution to the device's. From 96 to 600 dpi, an inset
// of 2 becomes 1200 / 96 = 12 in whole pixels. Multiplying before dividing keeps the fraction from
// being lost early.
RECT CQVGrid::GetTextRectForDevice(HDC dc, const RECT& cell) const {
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  const auto x = [&](LONG pixels) { return pixels * dpiX / metrics_.dpi.columns; };
  const auto y = [&](LONG pixels) { return pixels * dpiY / metrics_.dpi.rows; };
  return Inset(GetCellFrameRect(cell), x(kTextInsets.left), y(kTextInsets.top),
               x(kTextInsets.right), y(kTextInsets.bottom));
}

// Reads only the left and top of rect, in client coordinates, and fills in the rest. The height
// comes back as zero; the return value is the number of rows to show.
int CQVGrid::GetDropDownRect(const CQVGrid& popup, RECT& rect) const {
  POINT onScreen{rect.left, rect.top};
  if (Hwnd()) ClientToScreen(Hwnd(), &onScreen);
  // Columns are added for as long as they begin on the screen, which is what a layout does.
  const AxisLayout columns({.count = popup.LineCount(Axis::Column)}, popup.Lines(Axis::Column),
                           {onScreen.x, GetSystemMetrics(SM_CXSCREEN) - 1});
  const auto lines = columns.Lines();
  // The layout ran in screen coordinates, so its origin is taken off again. With rect.left at 20,
  // the origin at 320 and the last column ending at 520, right becomes 220.
  rect.right = rect.left + (lines.empty() ? 0 : lines.back().pixels.end - onScreen.x);
  rect.bottom = rect.top;
  return settings_.dropDownRows;
}

RECT CQVGrid::GetRangeRect(const CellRange& range) const {
  const RECT rect = RectOn(Axis::Row, Covered(layout_.rows, range.first.row, range.last.row),
                           Covered(layout_.columns, range.first.column, range.last.column));
  // A range with pixels along one axis only would give a degenerate rectangle; it is returned as
  // all zeros.
  return IsEmpty(rect) ? RECT{} : rect;
}

// The lines are invalidated across their full length, from index 0 to kWholeLine on the other
// axis.
void CQVGrid::InvalidateLines(Axis axis, int first, int last) {
  const CellPos from = CellPos::On(axis, first, 0);
  const CellPos to = CellPos::On(axis, last, kWholeLine);
  InvalidateCells(from.row, from.column, to.row, to.column);
}

void CQVGrid::InvalidateCells(int top, int left, int bottom, int right) {
  if (!Hwnd()) return;
  const RECT rect =
      RectOn(Axis::Row, Damaged(layout_.rows, top, bottom), Damaged(layout_.columns, left, right));
  if (IsEmpty(rect)) return;
  InvalidatePixels(rect);
  // A merged block is drawn as a whole.
  CellRange done;
  for (const auto& cell : cellCache_.CellsIn({{top, left}, {bottom, right}})) {
    // Neighbouring cells of one block share its range, so comparing with the last one handled
    // skips most repeats. A block met again later is merely invalidated twice.
    if (!cell->IsGrouped() || cell->Look().group == done) continue;
    done = cell->Look().group;
    InvalidatePixels(GetRangeRect(done));
  }
}

void CQVGrid::InvalidateCell(int row, int column) {
  if (IsCellVisible({row, column})) InvalidateCells(row, column, row, column);
}

void CQVGrid::InvalidatePixels(const RECT& rect) const {
  if (!Hwnd() || IsEmpty(rect)) return;
  // Borders are drawn beyond the cell, so the area is widened; otherwise remains of an old border
  // would stay on screen.
  const RECT withBorders = Inflate(GetCellFrameRect(rect), kBorderOverhang, kBorderOverhang);
  InvalidateRect(Hwnd(), &withBorders, FALSE);
}

}  // namespace qv
