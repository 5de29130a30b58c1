// Says what lies under the mouse, picks the cursor for it, and tracks the resizing of a line.
#include <algorithm>

#include "framework/ui/resources.h"
#include "grid/axis_geometry.h"
#include "grid/cell_object.h"
#include "grid/grid.h"

namespace qv {
namespace {

// Indexed by the axis being sized, so that one body of code serves rows and columns.
constexpr PerAxis<HitArea> kSizeArea{HitArea::SizeRow, HitArea::SizeColumn};
constexpr PerAxis<HitArea> kShowArea{HitArea::ShowRow, HitArea::ShowColumn};
// The column edge wins where both could be dragged.
constexpr std::array kColumnsFirst{Axis::Column, Axis::Row};

constexpr int kTrackingLineWidth = 2;
// The pixels of a line that hold no text.
constexpr int kLinePadding = 3;

// The cell whose own rectangle holds the point, merged or not.
CCellContext PlainCellAt(const CQVGrid& grid, POINT point) {
  const CellPos cell{grid.Layout(Axis::Row).LineAt(point.y),
                     grid.Layout(Axis::Column).LineAt(point.x)};
  // A point that misses the lines of either axis gives an empty context, which callers recognise
  // by its row alone.
  if (cell.row == kNoIndex || cell.column == kNoIndex) return {};
  return {HitArea::None, cell, grid.GetBlockRect(cell, CellRange::Of(cell))};
}

bool IsInHeader(const CQVGrid& grid, Axis axis, CellPos cell) {
  return cell[axis] < grid.FixedCount(axis);
}

// A hit on a hidden line that lies at `edge`.
CCellContext HiddenLineHit(Axis axis, CCellContext hit, int line, int edge) {
  hit.area = kShowArea[axis];
  hit.cell[axis] = line;
  // The rectangle has no extent along the axis: a resize that begins with it starts at size 0 and
  // counts from the edge.
  hit.rect = RectOn(axis, {edge, edge}, Along(Across(axis), hit.rect));
  return hit;
}

// Just past the end of a header, where a hidden last line can be pulled out.
std::optional<CCellContext> HitPastLastLine(const CQVGrid& grid, Axis axis, POINT point) {
  const AxisLayout& across = grid.Layout(Across(axis));
  const int edge = grid.Layout(axis).Area().end;
  const int at = Along(axis, point);
  const int last = grid.LineCount(axis) - 1;
  // The zone is half a sizing region deep and starts at the edge itself: with a region of 6 and an
  // edge at 200, it takes in 200 to 202. Across the axis the point must lie within the header.
  if (at < edge || at >= edge + grid.Settings().sizingRegionWidth / 2 ||
      Along(Across(axis), point) >= across.FixedEdge() || last < 0 ||
      !grid.Lines(axis).IsHidden(last)) {
    return std::nullopt;
  }
  const RECT header = RectOn(axis, {}, {across.Area().begin, across.FixedEdge()});
  return HiddenLineHit(axis, {HitArea::None, {0, 0}, header}, last, edge);
}

// A hit on one of the two edges that `hit`, a plain cell, has along the axis.
std::optional<CCellContext> HitOnEdge(CQVGrid& grid, Axis axis, CCellContext hit, POINT point) {
  const CQVGridSettings& settings = grid.Settings();
  // Unless the setting opens the whole grid to sizing, an edge can only be dragged inside the
  // header of the other axis: columns in the header rows, rows in the header columns.
  const bool inSizingBand =
      settings.sizeAcrossCells[axis] || IsInHeader(grid, Across(axis), hit.cell);
  if (!inSizingBand || !settings.resizable[axis] || hit.cell[axis] >= kDockedIndex) {
    return std::nullopt;
  }
  const int width = settings.sizingRegionWidth;
  const int at = Along(axis, point);
  const PixelSpan pixels = Along(axis, hit.rect);
  // Rows are low, so their zones are a little narrower than those of columns.
  const int reachBefore = axis == Axis::Row ? width - 2 : width;
  const int reachAfter = axis == Axis::Row ? width - 1 : width;
  // The zone before the far edge sizes this line itself. With a region of 6 and an edge at 100 it
  // starts at 94 for a column and at 96 for a row.
  if (pixels.end - at <= reachBefore) {
    hit.area = kSizeArea[axis];
    return hit;
  }
  // During a selection the zone behind the near edge is off, while the one at the far edge, tested
  // above, still counts.
  if (at - pixels.begin > reachAfter || grid.IsSelecting()) return std::nullopt;

  const auto canShow = [&](int line) {
    return line >= 0 && grid.Lines(axis).IsHidden(line) && !grid.IsLineProtected(axis, line);
  };
  // Nothing before this line is on screen to be sized, so the edge can only bring out the hidden
  // line directly before it.
  if (pixels.begin == grid.Layout(axis).Window().begin) {
    if (!canShow(hit.cell[axis] - 1)) return std::nullopt;
    return HiddenLineHit(axis, hit, hit.cell[axis] - 1, pixels.begin);
  }
  // The near edge is also the far edge of the line shown before, so that line is looked up one
  // pixel back.
  CCellContext before =
      PlainCellAt(grid, PointOn(axis, pixels.begin - 1, Along(Across(axis), point)));
  if (before.cell[axis] == kNoIndex) return std::nullopt;
  // The zone is shared. With a region of 6 and a column edge at 100, pixels 100 to 102 size the
  // line before, and 103 to 106 bring out the hidden line that follows it. Without such a line the
  // whole zone sizes the line before.
  if (at >= pixels.begin + width / 2 && canShow(before.cell[axis] + 1)) {
    return HiddenLineHit(axis, before, before.cell[axis] + 1, pixels.begin);
  }
  before.area = kSizeArea[axis];
  return before;
}

HitArea AreaOfCell(const CQVGrid& grid, CellPos cell) {
  const bool inHeaderRow = IsInHeader(grid, Axis::Row, cell);
  const bool inHeaderColumn = IsInHeader(grid, Axis::Column, cell);
  const PerAxis<bool> selectable = grid.Settings().selectable;
  // A header row stands for whole columns and a header column for whole rows. The corner is both,
  // so it needs both settings.
  if ((inHeaderRow && !selectable.columns) || (inHeaderColumn && !selectable.rows)) {
    return HitArea::NoSelection;
  }
  if (inHeaderRow) return inHeaderColumn ? HitArea::Corner : HitArea::ColumnHeader;
  return inHeaderColumn ? HitArea::RowHeader : HitArea::Cell;
}

HCURSOR CursorOf(HitArea area) {
  if (area == HitArea::None) return LoadCursor(nullptr, IDC_ARROW);
  // The number of an area is also the number of its cursor resource, so the two must change
  // together. An area without selection borrows the cursor of a plain cell.
  const HitArea shown = area == HitArea::NoSelection ? HitArea::Cell : area;
  return LoadCursorResource(static_cast<int>(shown));
}

// A size in pixels as the host is told of it while a line is being resized.
float InSheetUnits(CQVGrid& grid, Axis axis, int pixels) {
  if (grid.Settings().rowColUnits == SizeUnits::Pixels) return static_cast<float>(pixels);
  // Three pixels or fewer leave nothing for text and count as 0.
  const int forText = std::max(0, pixels - kLinePadding);
  if (axis == Axis::Row) {
    // Scaling by 100 keeps two decimals through the integer conversion. Where 4 pixels make 3
    // points, a row of 20 pixels leaves 17, goes in as 1700, comes back as 1275 and is told as
    // 12.75.
    return static_cast<float>(grid.Metrics().PixelsToPoints(forText * 100)) / 100;
  }
  // Columns are measured in average characters of the grid's font, each with a pixel of spacing:
  // at a width of 7 and no overhang, 59 pixels leave 56, which is 7 characters.
  const TEXTMETRIC font = grid.GridFontMetrics();
  return static_cast<float>(forText) /
         static_cast<float>(font.tmAveCharWidth + font.tmOverhang + 1);
}

}  // namespace

CCellContext CQVGrid::HitTest(POINT point) {
  CCellContext hit = PlainCellAt(*this, point);
  if (hit.cell.row == kNoIndex) return hit;
  if (const auto group = GetCellGroup(hit.cell.row, hit.cell.column, ShownSheet())) {
    // Only the position moves to the first cell of the merged block. The rectangle remains that of
    // the plain cell under the point.
    hit.cell = group->first;
  }
  return hit;
}

CCellContext CQVGrid::HitTestArea(POINT point) {
  // Edges are tested on the plain cell, so that lines inside a merged block keep their own edges.
  // The block counts only when no edge was hit.
  const CCellContext plain = PlainCellAt(*this, point);
  const bool onCell = plain.cell.row != kNoIndex;
  for (const Axis axis : kColumnsFirst) {
    // In the header rows only columns are sized.
    if (onCell && axis == Axis::Row && IsInHeader(*this, axis, plain.cell)) break;
    const auto edge =
        onCell ? HitOnEdge(*this, axis, plain, point) : HitPastLastLine(*this, axis, point);
    if (edge) return *edge;
  }
  if (!onCell) return {};
  CCellContext hit = HitTest(point);
  hit.area = AreaOfCell(*this, hit.cell);
  return hit;
}

void CQVGrid::SetGridCursor(UINT keys, POINT point) {
  // While the left button is held after a hit without selection, that hit stays in force, wherever
  // the mouse goes.
  if (!((keys & MK_LBUTTON) && hitContext_.area == HitArea::NoSelection)) {
    hitContext_ = HitTestArea(point);
  }
  SetCursor(overrideCursor_ ? overrideCursor_ : CursorOf(hitContext_.area));
}

void CQVGrid::BeginResize(const CCellContext& hit) {
  // An earlier resize is ended first even if this hit starts none, or its inverted line would stay
  // on screen.
  EndResize();
  const auto axis = ResizedAxis(hit.area);
  if (!axis) return;
  const PixelSpan pixels = Along(*axis, hit.rect);
  resize_ = {.axis = *axis,
             .line = hit.cell[*axis],
             .showsHiddenLine = hit.area == kShowArea[*axis],
             .start = pixels.begin,
             .press = pixels.end};
}

void CQVGrid::TrackResize(POINT point) {
  if (!resize_) return;
  // A copy, so that the values stay valid if a call below ends the resize.
  const LineResize resize = *resize_;
  const Axis axis = resize.axis;
  const AxisLayout& layout = layout_[axis];
  // Beyond the end of the window the line stays where it was last drawn, and no new size is told.
  if (Along(axis, point) > layout.Window().end) return;
  // The line stops at the start of the resized line, just as the size stops at 0.
  const int at = std::max(Along(axis, point), resize.start);
  const RECT line = RectOn(axis, {at, at + kTrackingLineWidth}, layout_[Across(axis)].Area());
  surface_.resizeLine.Show(RectRegion(line), GetGridDC());

  float size = InSheetUnits(*this, axis, ResizedPixels(resize, point));
  if (axis == Axis::Row) {
    OnChangeRowHeight(resize.line, size, settings_.rowColUnits);
  } else {
    OnChangeColWidth(resize.line, size, settings_.rowColUnits);
  }
}

int CQVGrid::ResizedPixels(const LineResize& resize, POINT point) const {
  // The size stops at the last pixel of the window. With a start at 100 and a window end at 400, a
  // point at 450 gives 299, and one at 90 gives 0.
  const int reach = std::min(Along(resize.axis, point), layout_[resize.axis].Window().end - 1);
  return std::max(0, reach - resize.start);
}

std::optional<LineResize> CQVGrid::EndResize() {
  // Showing an empty region inverts the old line once more, which removes it. A second call finds
  // no resize, draws nothing and returns nothing.
  if (resize_) surface_.resizeLine.Show(RectRegion({}), GetGridDC());
  return std::exchange(resize_, std::nullopt);
}

void CQVGrid::SetTrackingCell(const std::shared_ptr<CQVGridCellObject>& cell, bool relayout) {
  trackingCell_ = cell;
  // A null cell leaves the area of the last hit as it is.
  if (cell) hitContext_.area = HitArea::Cell;
  if (relayout) RecalcAndRedraw();
}

}  // namespace qv
