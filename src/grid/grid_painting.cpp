// Paints the grid, through an off-screen bitmap where it can, and lends out its GDI objects.
#include "framework/ui/geometry.h"
#include "grid/cell_painter.h"
#include "grid/grid.h"
#include "model/grid_messages.h"

namespace qv {
namespace {

// Draws into an off-screen bitmap as large as the client area and copies the clipped part to the
// caller's device context. OnPaint first brings cell objects and automatic sizes up to date and
// then calls PaintGrid, while PaintGridDirect draws straight on the device it is given. Handlers
// may paint or change the grid in the middle of a paint, so PaintGrid compares a paint number and
// the layout at its end. Fonts, pens and brushes come from surface_.objects, and GetGridDC keeps
// one device context for the window until the window changes or DeleteCachedDCs drops it.
RECT ClipWithin(HDC dc, const RECT& client) {
  RECT box{};
  if (GetClipBox(dc, &box) == ERROR || IsEmpty(box)) return client;
  return Intersect(box, client);
}

// A metafile should hold the drawing, not a picture of it.
bool HoldsPixels(HDC dc) {
  const DWORD type = GetObjectType(dc);
  return type == OBJ_DC || type == OBJ_MEMDC;
}

}  // namespace

void CQVGrid::OnPaint(HDC dc) {
  const auto alive = KeepAlive();
  const CurrentSheetOverride onShownSheet(*this, ShownSheet());
  // A rebuild that nobody asked to see yet must not close the editor.
  if (!cacheNeedsRebuild_) {
    UpdateCellObjects(CacheUpdate::Shift);
  } else if (!GetActiveEditCell()) {
    UpdateCellCache();
  }
  if (AutoSizeCells({GetGridDC()})) {
    InvalidatePixels(GetClientRect());
    // Nothing is drawn in this pass if the control itself was resized; the area invalidated above
    // is left to a later paint.
    if (AutoSizeControl()) return;
    UpdateCellCache(CacheUpdate::Shift);
  }
  PaintGrid(dc);
}

void CQVGrid::PaintGrid(HDC dc) {
  const RECT client = GetClientRect();
  const RECT clip = ClipWithin(dc, client);
  if (IsEmpty(clip)) return;

  // The bitmap is taken out while in use: an event's handler can cause a paint inside this one.
  std::unique_ptr<OffscreenDc> buffer = std::move(surface_.backBuffer);
  const SIZE size{client.right, client.bottom};
  // A paint nested in another finds no bitmap here and makes its own, as does the first paint
  // after a resize.
  if (!buffer || buffer->Size() != size) {
    buffer = std::make_unique<OffscreenDc>(ClientDc(nullptr).Get(), size);
  }
  // Metafiles are drawn on directly, and so is a screen for which no bitmap could be made.
  const HDC target = HoldsPixels(dc) && *buffer ? buffer->Get() : dc;

  // A nested PaintGrid raises the counter again, which the comparison at the end detects.
  const unsigned paint = ++surface_.paints;
  const PerAxis<AxisLayout> layout = layout_;
  {
    const SavedDc saved(target);
    IntersectClipRect(target, clip.left, clip.top, clip.right, clip.bottom);
    FillBackground(clip, target);
    if (gridFont_) SelectObject(target, gridFont_);
    CellPainter painter(*this, {target}, dc, clip, surface_.patternShift);
    painter.PaintUndocked();
    painter.PaintDocked();
    RepeatInversions(target);
  }
  if (target != dc) {
    BitBlt(dc, clip.left, clip.top, Width(clip), Height(clip), target, clip.left, clip.top,
           SRCCOPY);
  }
  surface_.backBuffer = std::move(buffer);
  // What was drawn before a handler changed the grid is out of date.
  if (paint != surface_.paints || layout != layout_) InvalidatePixels(client);
}

void CQVGrid::PaintGridDirect(HDC dc) {
  const auto alive = KeepAlive();
  const Canvas canvas{dc, Canvas::Kind::Printer};
  UpdateCellObjects(CacheUpdate::Shift);
  if (AutoSizeCells(canvas)) UpdateCellCache(CacheUpdate::Shift);

  const SavedDc saved(dc);
  const RECT client = GetClientRect();
  FillBackground(client, dc);
  PrepareDevice(dc);
  CellPainter(*this, canvas, dc, ClipWithin(dc, client)).PaintUndocked();
  PaintOutline(dc, GetGridRect());
}

void CQVGrid::PrepareDevice(HDC dc) {
  if (gridFont_) SelectObject(dc, gridFont_);
  SelectObject(dc, GetGridPen());
  SelectObject(dc, GetBrush(settings_.backColor));
  SetBkColor(dc, settings_.backColor);
  SetTextColor(dc, settings_.textColor);
}

void CQVGrid::PaintOutline(HDC dc, const RECT& cells) {
  if (!settings_.gridOutline) return;
  const SavedDc saved(dc);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  // Rectangle leaves out its right and bottom edges, so cells from 0 to 100 get their side lines
  // at -1 and 100, just outside the cells.
  const RECT outline = Inflate(cells, 1, 1);
  Rectangle(dc, outline.left, outline.top, outline.right, outline.bottom);
}

void CQVGrid::FillBackground(const RECT& rect, HDC dc) {
  FillRect(dc, &rect, GetBrush(settings_.hwndBackColor));
}

void CQVGrid::CreateGdiObjects(const LOGFONT& font) {
  settings_.gridLineWidth = {1, 1};
  gridFont_ = GetFont(font);
  const HDC dc = GetGridDC();
  // GetGridDC selects the font only into a context it creates; one that was already cached still
  // holds the earlier font.
  if (gridFont_) SelectObject(dc, gridFont_);
  if (settings_.rowColUnits == SizeUnits::Chars) {
    // Cleared so that it is derived again, from the new font's characters.
    settings_.defaultSizePixels.columns = 0;
  }
  RecalcFixedAreas(dc);
}

HPEN CQVGrid::GetGridPen() { return GetPen(PS_SOLID, 1, ToRgb(settings_.gridLineColor)); }

HFONT CQVGrid::GetFont(const LOGFONT& font) { return surface_.objects.GetFont(font); }

HBRUSH CQVGrid::GetBrush(COLORREF color) { return surface_.objects.GetBrush(color); }

HPEN CQVGrid::GetPen(int style, int width, COLORREF color) {
  return surface_.objects.GetPen(style, width, color);
}

HBITMAP CQVGrid::GetBitmap(int id) { return surface_.objects.GetBitmap(id); }

HBRUSH CQVGrid::GetPatternBrush(int id) { return surface_.objects.GetPatternBrush(id); }

HDC CQVGrid::GetGridDC() {
  auto& cached = surface_.windowDC;
  if (!cached || cached->Window() != Hwnd()) {
    cached = std::make_unique<CQVGridDC>(Hwnd());
    if (gridFont_) SelectObject(cached->Handle(), gridFont_);
    // Posted, not sent, so that the handler cannot run before the caller has received the handle.
    if (Hwnd()) PostMessage(Hwnd(), Messages().clearCachedDCs, 0, 0);
  }
  return cached->Handle();
}

void CQVGrid::DeleteCachedDCs() { surface_.windowDC.reset(); }

}  // namespace qv
