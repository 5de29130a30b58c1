#include "grid/cell_painter.h"

#include <set>

#include "framework/ui/gdi.h"
#include "framework/ui/geometry.h"
#include "grid/axis_geometry.h"
#include "grid/cell_object.h"
#include "grid/grid.h"

namespace qv {
namespace {

// Whether the context's clip leaves out part of `area`. A clip that is complex only outside it, as
// where child windows are cut out of a paint, spares asking about every cell.
bool ClipCutsInto(HDC dc, const Canvas& canvas, const RECT& area) {
  RECT box{};
  if (GetClipBox(dc, &box) != COMPLEXREGION) return false;
  const DWORD type = GetObjectType(dc);
  // A metafile or a printer would record the test.
  if (!canvas.IsScreen() || (type != OBJ_DC && type != OBJ_MEMDC)) return true;
  const SavedDc saved(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  return GetClipBox(dc, &box) != SIMPLEREGION || box != area;
}

// A copy, because making a missing cell object can fire an event that lays the grid out again.
std::vector<PlacedLine> LinesOf(const AxisLayout& layout, bool docked) {
  const auto lines = docked ? layout.DockedLines() : layout.UndockedLines();
  return {lines.begin(), lines.end()};
}

}  // namespace

CellPainter::CellPainter(CQVGrid& grid, const Canvas& canvas, HDC destination, const RECT& clip,
                         PerAxis<int> patternShift)
    : grid_(grid),
      canvas_(canvas),
      clip_(clip),
      complexClip_(ClipCutsInto(destination, canvas, clip) ? destination : nullptr),
      patternShift_(patternShift) {
  SetBrushOrgEx(canvas_.dc, 0, 0, nullptr);
}

void CellPainter::PaintUndocked() { PaintLayer({.rows = false, .columns = false}); }

void CellPainter::PaintDocked() {
  PaintLayer({.rows = false, .columns = true});
  PaintLayer({.rows = true, .columns = false});
  PaintLayer({.rows = true, .columns = true});
  for (const Axis axis : kAxes) PaintSeparator(axis);
}

bool CellPainter::Shows(const RECT& rect) const {
  return !IsEmpty(Intersect(rect, clip_)) && (!complexClip_ || RectVisible(complexClip_, &rect));
}

std::vector<CellPainter::Item> CellPainter::Collect(Layer docked) const {
  const auto rows = LinesOf(grid_.Layout(Axis::Row), docked.rows);
  const auto columns = LinesOf(grid_.Layout(Axis::Column), docked.columns);
  std::vector<Item> items;
  std::set<CellPos> blocksSeen;
  for (const PlacedLine& row : rows) {
    for (const PlacedLine& column : columns) {
      const CellPos pos{row.line, column.line};
      const auto cell = grid_.CellCache().Get(pos);
      if (!cell) continue;
      RECT rect = RectOn(Axis::Row, row.pixels, column.pixels);
      if (cell->IsGrouped()) {
        // A block is drawn by the first of its cells on screen, even if the clip leaves that out.
        if (!blocksSeen.insert(cell->Look().group.first).second) continue;
        rect = grid_.GetBlockRect(pos, cell->Look().group);
      }
      const int overhang = cell->HasBorder() ? kBorderOverhang : 0;
      if (Shows(Inflate(CQVGrid::GetCellFrameRect(rect), overhang, overhang)))
        items.push_back({pos, rect});
    }
  }
  return items;
}

void CellPainter::PaintLayer(Layer docked) {
  const std::vector<Item> items = Collect(docked);
  for (const Item& item : items) PaintBackground(item);
  for (const Item& item : items) PaintForeground(item);
}

// Cells are looked up at each step, since drawing the one before may have replaced them.
void CellPainter::PaintBackground(const Item& item) {
  const auto cell = grid_.CellCache().Find(item.pos);
  if (!cell) return;
  AlignPatterns(item.pos);
  cell->DrawBackground(canvas_, CQVGrid::GetCellFrameRect(item.rect));
}

void CellPainter::PaintForeground(const Item& item) {
  const auto cell = grid_.CellCache().Find(item.pos);
  if (!cell) return;
  const RECT frame = CQVGrid::GetCellFrameRect(item.rect);
  if (cell->HasBorder()) cell->DrawBorder(canvas_, frame);
  if (!Shows(frame)) return;
  const RECT text = canvas_.IsPrinting() ? grid_.GetTextRectForDevice(canvas_.dc, item.rect)
                                         : grid_.GetTextRect(item.rect);
  cell->DrawContent(canvas_, frame, text);
}

// Patterns move with the lines that scroll, so that scrolled pixels match freshly painted ones.
void CellPainter::AlignPatterns(CellPos pos) {
  const auto origin = [&](Axis axis) {
    const bool scrolls = pos[axis] >= grid_.FrozenCount(axis) && !grid_.IsDocked(axis, pos[axis]);
    return scrolls ? (kPatternSize - patternShift_[axis]) % kPatternSize : 0;
  };
  const POINT wanted{origin(Axis::Column), origin(Axis::Row)};
  if (wanted.x == brushOrigin_.x && wanted.y == brushOrigin_.y) return;
  brushOrigin_ = wanted;
  SetBrushOrgEx(canvas_.dc, wanted.x, wanted.y, nullptr);
}

// A black and a white line along the inner edge of the docked band.
void CellPainter::PaintSeparator(Axis axis) {
  const PixelSpan band = grid_.Layout(axis).DockedArea();
  if (band.IsEmpty()) return;
  const AxisLayout& across = grid_.Layout(Across(axis));
  const auto line = [&](int at, COLORREF color) {
    for (const PixelSpan length : {across.Area(), across.DockedArea()}) {
      const RECT rect = RectOn(axis, {at, at + 1}, length);
      FillRect(canvas_.dc, &rect, grid_.GetBrush(color));
    }
  };
  line(band.begin, RGB(0, 0, 0));
  line(band.begin + 1, RGB(255, 255, 255));
}

}  // namespace qv
