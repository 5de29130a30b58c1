// Scrolls the rows and the columns, and keeps the scroll bars in step.
#include <algorithm>
#include <utility>

#include "grid/axis_geometry.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "model/data_source.h"

namespace qv {
namespace {

// Turns scroll codes into a new first line, moves or repaints the view and keeps the bars' range
// and thumb in step. OnScrollMessage and, for the sheet on display, SetFirstShown lead to Scroll,
// which ends an edit, recalculates the layout, limits the target and stores it through
// UpdateSheet. It then tries ScrollPixels, invalidates the client area if that does not apply, and
// updates the cell cache last. ViewWatch objects nest through a counter in the grid, so that
// OnScrolled is raised by the outermost one, after the work is done.
bool NamesBar(int code, Axis axis) { return code == SB_BOTH || code == ScrollBarOf(axis); }

// A scroll bar as the platform's functions address it.
struct Bar {
  HWND window;
  int kind;

  SCROLLINFO Info() const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, kind, &info);
    return info;
  }
};

Bar BarOf(const CQVGrid& grid, Axis axis) {
  // SB_CTL makes the platform treat the handle as the bar itself; otherwise the handle is the
  // window that owns a standard bar.
  if (const HWND control = grid.GetScrollBarCtrl(axis)) return {control, SB_CTL};
  return {grid.Hwnd(), ScrollBarOf(axis)};
}

int LowestPosition(const CQVGrid& grid, Axis axis) { return grid.FrozenCount(axis); }

// Far enough to bring the last line wholly into view, if it is like those on screen.
int HighestPosition(const CQVGrid& grid, Axis axis) {
  const AxisLayout& layout = grid.Layout(axis);
  const int lowest = LowestPosition(grid, axis);
  const int lastLine = grid.LineCount(axis) - 1;
  // Hidden lines are not counted: on screen they make no room for others.
  const auto scrolling = std::ranges::count_if(
      layout.UndockedLines(), [&](const PlacedLine& placed) { return placed.line >= lowest; });
  // Once the last line is wholly in view, the present position is the highest, so the view cannot
  // move further down.
  const bool endInView = layout.AllFit() && layout.LastLine() >= lastLine;
  const std::int64_t highest = endInView ? grid.FirstShown(axis) : lastLine - scrolling + 2;
  // The lower limit is applied last, so it wins when all lines are frozen and the last line lies
  // below it.
  return std::max(lowest, std::min(SaturateToInt(highest), lastLine));
}

// Where a scroll code asks to go, before the range is applied.
std::int64_t ScrollTarget(const CQVGrid& grid, Axis axis, int code, int position) {
  const int from = std::max(grid.FirstShown(axis), LowestPosition(grid, axis));
  const LineSizes& lines = grid.Lines(axis);
  // Docked and frozen lines do not scroll, and one more line is taken off so that pages overlap.
  // With 20 visible lines, 1 docked and 2 frozen, a page is 16. It is at least 1, so that paging
  // moves even in a tiny window.
  const std::int64_t page =
      std::max<std::int64_t>(1, std::int64_t{grid.VisibleCount(axis)} - grid.DockedCount(axis) -
                                    grid.FrozenCount(axis) - 1);
  switch (code) {
    case SB_LINEUP:
      return from > 0 ? lines.NextVisible(from - 1, -1) : from;
    case SB_LINEDOWN: {
      const int shown = lines.NextVisible(from, 1);
      const int next = shown < kDockedIndex ? lines.NextVisible(shown + 1, 1) : shown;
      return next < grid.LineCount(axis) ? next : from;
    }
    case SB_PAGEUP:
      return from - page;
    case SB_PAGEDOWN:
      return from + page;
    case SB_THUMBPOSITION:
      return position;
    case SB_THUMBTRACK:
      // Without thumbScroll the view waits for the thumb to be released, which arrives as
      // SB_THUMBPOSITION.
      return grid.Settings().thumbScroll ? position : from;
    default:
      return from;
  }
}

// False when the text is refused, which keeps its cell on screen.
bool EndEditBeforeScrolling(CQVGrid& grid) {
  const auto cell = grid.GetCellObject(grid.CurrentRow(), grid.CurrentColumn());
  // A list can be open without an editor.
  if (!cell || (!cell->IsEditing() && cell != grid.GetActiveEditCell())) return true;
  cell->EndEdit();
  // Paints what the end of the edit has invalidated before any pixels are moved.
  if (grid.Hwnd()) UpdateWindow(grid.Hwnd());
  return !grid.IsCellInvalid();
}

// Merged blocks are drawn to fit the view, and editors cover pixels: neither can just be moved.
bool PixelsCanMove(const CGCOCache& cache) {
  return std::ranges::none_of(
      cache.Cells(), [](const auto& cell) { return cell->IsGrouped() || cell->EditorWindow(); });
}

}  // namespace

CQVGrid::ViewWatch::ViewWatch(CQVGrid& grid)
    : grid_(grid),
      outermost_(grid.viewWatches_++ == 0),
      sheet_(grid.ShownSheet()),
      first_{grid.FirstShown(Axis::Row), grid.FirstShown(Axis::Column)} {}

void CQVGrid::ViewWatch::Release() {
  // Lowers the grid's counter once, however often it is called.
  if (std::exchange(released_, true)) return;
  --grid_.viewWatches_;
}

void CQVGrid::ViewWatch::Report() {
  if (released_) return;
  // Released before the events go out, so that a scroll made by a handler has an outermost watch
  // of its own and is reported too.
  Release();
  // First lines of two different sheets cannot be compared, so a switch of sheet is not reported
  // as scrolling.
  if (!outermost_ || grid_.ShownSheet() != sheet_) return;
  for (const Axis axis : kAxes) {
    if (grid_.FirstShown(axis) != first_[axis]) grid_.OnScrolled(axis);
  }
}

void CQVGrid::OnScrollMessage(Axis axis, WPARAM wParam) {
  const int code = LOWORD(wParam);
  int position = HIWORD(wParam);
  if (Hwnd() && (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)) {
    // A message that a program sent does not come with a thumb to ask.
    const int tracked = BarOf(*this, axis).Info().nTrackPos;
    if (LOWORD(tracked) == position) position = tracked;
  }
  Scroll(axis, code, position);
}

// Returns true if the whole client area was invalidated, not whether the view moved; SetFirstShown
// relies on this to avoid asking for a second repaint.
bool CQVGrid::Scroll(Axis axis, int code, int position) {
  const bool isVertical = axis == Axis::Row;
  // A vertical scroll without a bar, or one that is just ending, still goes on to end the edit and
  // is turned away further down.
  if (!isVertical && (!settings_.scrollBar[axis] || code == SB_ENDSCROLL)) return false;
  const auto alive = KeepAlive();
  ViewWatch watch(*this);
  if (!EndEditBeforeScrolling(*this)) return false;

  // Kept to learn whether the screen still shows the current layout. If recalculation changes it,
  // the pixels on screen are out of date and cannot be shifted.
  const PerAxis<AxisLayout> onScreen = layout_;
  RecalcLayout();
  if (layout_[axis].Window().IsEmpty()) return false;
  const int highest = HighestPosition(*this, axis);
  // Dragging the thumb to the very end gives the data source a chance to fill its cache. If it
  // reports true, this scroll stops without storing a position.
  if (isVertical && code == SB_THUMBPOSITION && position == highest && !IsSwitchingSheet() &&
      DataSource() && DataSource()->FillCache(ShownSheet())) {
    return false;
  }
  if (code == SB_ENDSCROLL || !settings_.scrollBar[axis]) return false;

  const int from = FirstShown(axis);
  const int to =
      std::max(LowestPosition(*this, axis),
               std::min(highest, SaturateToInt(ScrollTarget(*this, axis, code, position))));
  UpdateSheet(ShownSheet(), [&](CQVGridSettings& settings) { settings.scrollPos[axis] = to; });
  const bool screenIsCurrent = onScreen == layout_;
  if (to == from && screenIsCurrent) {
    // Nothing moved, but the thumb may have been dragged away and has to go back.
    RecalcScrollRange(axis);
    return false;
  }
  const bool oneLine = code == SB_LINEUP || code == SB_LINEDOWN || std::abs(to - from) == 1;
  const bool repaintsAll = !(oneLine && screenIsCurrent && ScrollPixels(axis, from, to));
  if (repaintsAll) {
    surface_.patternShift[axis] = 0;
    InvalidatePixels(GetClientRect());
  }
  // Has to follow ScrollPixels, which judges by the cells and the layout that are still on screen.
  UpdateCellCache(oneLine ? CacheUpdate::Shift : CacheUpdate::Full);
  if (!isVertical && Hwnd() && IsReady()) UpdateWindow(Hwnd());
  watch.Report();
  return repaintsAll;
}

bool CQVGrid::ScrollPixels(Axis axis, int from, int to) {
  if (!Hwnd() || cacheNeedsRebuild_ || !PixelsCanMove(cellCache_)) return false;
  const PixelSpan band{layout_[axis].ScrollEdge(), layout_[axis].DockedArea().begin};
  const std::int64_t distance = Lines(axis).Extent(std::min(from, to), std::max(from, to) - 1);
  if (distance >= band.Size()) return false;
  const int by = static_cast<int>(to > from ? -distance : distance);
  // The remainder can be negative, as `by` can; adding kPatternSize first keeps the result in
  // range. If the size were 8, a shift of 2 and a move of -20 would give (2 + 8 + 4) % 8 = 6.
  const int shift = (surface_.patternShift[axis] + kPatternSize - by % kPatternSize) % kPatternSize;
  // Back at the start the patterns lie as they did before any scrolling.
  if (to == LowestPosition(*this, axis) && shift != 0) return false;
  surface_.patternShift[axis] = shift;

  const PixelSpan across = layout_[Across(axis)].Window();
  const RECT rect = RectOn(axis, band, across);
  const POINT offset = PointOn(axis, by, 0);
  // What was waiting to be painted moves too.
  const Region damage = RectRegion({});
  // The update region has to be read before the scroll adds to it. Its moved copy is added
  // afterwards, and the original area stays marked as well.
  GetUpdateRgn(Hwnd(), damage.Get(), FALSE);
  OffsetRgn(damage.Get(), offset.x, offset.y);
  // Using the band as both scroll and clip rectangle keeps the frozen and docked lines in place.
  ScrollWindowEx(Hwnd(), offset.x, offset.y, &rect, &rect, nullptr, nullptr, SW_INVALIDATE);
  InvalidateRgn(Hwnd(), damage.Get(), FALSE);
  for (InvertedRegion* region :
       {&surface_.selection, &surface_.currentCell, &surface_.resizeLine}) {
    // The recorded inversions follow the pixels, so that they still match what is inverted on
    // screen.
    region->Scroll(rect, offset);
  }
  // Grid lines and borders hang over both ends of the band: repaint there, and where they went.
  const int movedEnd = by < 0 ? band.end + by : band.begin + by;
  for (const int seam : {band.begin, band.end, movedEnd}) {
    InvalidatePixels(RectOn(axis, {seam, seam + 1}, across));
  }
  return true;
}

void CQVGrid::SetFirstShown(Axis axis, int line, bool redraw, int sheet) {
  const CQVGridSettings* addressed = SheetSettings(sheet);
  if (!addressed) return;
  const auto alive = KeepAlive();
  ViewWatch watch(*this);
  const bool isCurrent = IsCurrentSheet(sheet);
  const RECT client = GetClientRect();
  if (isCurrent && settings_.scrollBar[axis] && !IsEmpty(client)) {
    const int before = FirstShown(axis);
    const unsigned paints = surface_.paints;
    const bool repaintsAll = Scroll(axis, SB_THUMBPOSITION, line);
    // A scroll that moved has just made the cell objects, which only remain to be painted. Most
    // scrolls have asked for that already, unless an event's handler painted in the meantime.
    if (redraw && FirstShown(axis) != before) {
      if (!repaintsAll || paints != surface_.paints || GetClientRect() != client) {
        InvalidatePixels(client);
      }
      // Returns before RecalcAndRedraw, which remains for calls that did not move the view.
      return watch.Report();
    }
  } else {
    const int lowest =
        SaturateToInt(std::int64_t{addressed->fixed[axis]} + addressed->locked[axis]);
    const int clamped = std::max(lowest, std::min(line, addressed->count[axis] - 1));
    UpdateSheet(sheet, [&](CQVGridSettings& settings) { settings.scrollPos[axis] = clamped; });
  }
  if (isCurrent && redraw) RecalcAndRedraw();
  watch.Report();
}

void CQVGrid::ShowScrollBar(Axis axis, bool show, bool enable) {
  if (!Hwnd()) return;
  const Bar bar = BarOf(*this, axis);
  ::ShowScrollBar(bar.window, bar.kind, show);
  if (show) EnableScrollBar(bar.window, bar.kind, enable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void CQVGrid::ApplyScrollBarFlags() {
  for (const Axis axis : kAxes) {
    ShowScrollBar(axis, settings_.scrollBar[axis], NamesBar(settings_.disableNoScroll, axis));
  }
}

void CQVGrid::UpdateScrollBars() {
  if (!Hwnd()) return;
  for (const Axis axis : kAxes) {
    if (!settings_.scrollBar[axis]) {
      ShowScrollBar(axis, false, false);
      continue;
    }
    RecalcScrollRange(axis);
    // Reads the layout that RecalcScrollRange has just brought up to date, so the order matters. A
    // bar that is not needed is hidden, or shown disabled if disableNoScroll names it.
    const bool needed = !layout_[axis].AllFit() || VisibleCount(axis) < LineCount(axis);
    ShowScrollBar(axis, needed || NamesBar(settings_.disableNoScroll, axis), needed);
  }
}

void CQVGrid::SetScrollBarVisible(int code, bool visible, bool apply) {
  for (const Axis axis : kAxes) {
    // Bars that the code does not name keep their state, whereas SetScrollBars switches them off.
    if (NamesBar(code, axis)) settings_.scrollBar[axis] = visible;
  }
  const auto alive = KeepAlive();
  if (apply) ApplyScrollBarFlags();
  if (apply && Hwnd() && IsWindowVisible(Hwnd())) {
    RepaintNow();
  } else {
    UpdateCellCache();
  }
}

void CQVGrid::RepaintNow() {
  const auto alive = KeepAlive();
  RecalcGridRect();
  UpdateGrid();
  if (Hwnd()) UpdateWindow(Hwnd());
}

void CQVGrid::SetScrollBars(int code, bool redraw, int sheet) {
  const bool isCurrent = UpdateSheet(sheet, [code](CQVGridSettings& settings) {
    for (const Axis axis : kAxes) settings.scrollBar[axis] = NamesBar(code, axis);
  });
  if (!isCurrent) return;
  const auto alive = KeepAlive();
  SetScrollBarVisible(code, true, redraw);
  if (redraw) RecalcAndRedraw();
}

void CQVGrid::SetDisableNoScroll(int code, bool redraw, int sheet) {
  const bool isCurrent =
      UpdateSheet(sheet, [code](CQVGridSettings& settings) { settings.disableNoScroll = code; });
  if (!isCurrent || !redraw) return;
  UpdateCellCache(CacheUpdate::LayoutOnly);
  RepaintNow();
}

int CQVGrid::RecalcScrollRange(Axis axis, bool redraw) {
  if (!Hwnd()) return 0;
  RecalcLayout();
  const int highest = HighestPosition(*this, axis);
  if (!settings_.scrollBar[axis]) return highest;

  const Bar bar = BarOf(*this, axis);
  SCROLLINFO info = bar.Info();
  const int lowest = LowestPosition(*this, axis);
  // The bar is touched only if something differs, which spares needless redrawing.
  if (info.nMin != lowest || info.nMax != highest || info.nPos != FirstShown(axis)) {
    // SIF_DISABLENOSCROLL makes the platform disable a bar with nothing to scroll where it would
    // otherwise remove it.
    info.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = lowest;
    info.nMax = highest;
    info.nPos = FirstShown(axis);
    SetScrollInfo(bar.window, bar.kind, &info, redraw);
  }
  return highest;
}

std::pair<int, int> CQVGrid::GetScrollRange(Axis axis) const {
  if (!Hwnd()) return {};
  const SCROLLINFO info = BarOf(*this, axis).Info();
  return {info.nMin, info.nMax};
}

}  // namespace qv
