/*
 * Paints a header cell from cached objects of the grid, so nothing is deleted here. ApplySettings
 * settles the face colour and its brush, which DrawBackground uses for the face and
 * DrawRowIndicator for the white of its marks. DrawContent places a picture first and the caption
 * in the room that is left; only an empty caption makes way for a row mark. On paper the lines are
 * black and the white highlight is left out.
 */
#include "grid/header_cell.h"

#include <array>

#include "framework/ui/gdi.h"
#include "grid/cell_drawing.h"
#include "grid/grid.h"
#include "resources/resource.h"

namespace qv {
namespace {

// An L-shaped line through three points.
void DrawCorner(HDC dc, HGDIOBJ pen, const std::array<POINT, 3>& points) {
  SelectObject(dc, pen);
  Polyline(dc, points.data(), static_cast<int>(points.size()));
}

bool ShowsRowIndicators(const CQVGrid& grid) {
  // An open editor counts like the focus, so the marks stay while the user types in a cell.
  return grid.Settings().showEditIndicators && grid.FixedCount(Axis::Column) > 0 &&
         (grid.HasFocus() || grid.GetActiveEditCell()) && !grid.IsDesignMode();
}

bool IsBeingEdited(const CQVGrid& grid, int row) {
  // The add row is the last one and the record being added stands just before it: with 10 rows,
  // the add row is 9 and the record is row 8.
  const bool beingAdded = grid.Settings().showAddRow && row == grid.GetAddRowState().row &&
                          row == grid.LineCount(Axis::Row) - 2;
  return beingAdded || (row == grid.CurrentRow() && grid.IsRowModified());
}

}  // namespace

void CQVHeaderCell::ApplySettings() {
  CQVGridCellObject::ApplySettings();
  // A cell with a back colour of its own keeps it; only an automatic one follows the grid's
  // setting.
  if (!look_.autoBackColor) return;
  look_.backColor = ToRgb(Grid().Settings().fixedCellColor);
  backBrush_ = Grid().GetBrush(look_.backColor);
}

void CQVHeaderCell::DrawBackground(const Canvas& canvas, const RECT& frame) {
  const HDC dc = canvas.dc;
  const RECT r = PartOnPage(*this, canvas, frame);
  const GroupClip clip(*this, canvas, r, 1);
  const bool flat = look_.border == kBorderless;
  const HGDIOBJ shadow =
      canvas.IsPrinting() ? GetStockObject(BLACK_PEN) : Grid().GetPen(PS_SOLID, 1, kShadowColor);
  SelectObject(dc, backBrush_);
  SelectObject(dc, flat ? GetStockObject(NULL_PEN) : shadow);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  if (flat) return;

  if (!canvas.IsPrinting()) {
    DrawCorner(dc, GetStockObject(WHITE_PEN),
               {{{r.left + 1, r.bottom - 2}, {r.left + 1, r.top + 1}, {r.right, r.top + 1}}});
  }
  // A second shadow line inside the outline deepens the lower right edge. In a face from 0 to 20
  // the outline ends at 19 and this line lies at 18. On screen it is left out when grid lines are
  // drawn.
  if (canvas.IsPrinting() || !Grid().Settings().gridLines) {
    DrawCorner(dc, shadow,
               {{{r.left, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top}}});
  }
}

void CQVHeaderCell::DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) {
  // The font has to fit the printer's context, so it is made before any text is drawn there.
  if (canvas.IsPrinting()) CreateDrawFont(canvas.dc);
  const RECT area = DrawPicture(canvas, TextAreaOnPage(*this, canvas, textArea));
  const std::string text = Grid().GetCellTextForDisplay(Anchor().row, Anchor().column);
  if (text.empty()) {
    if (Column() == 0 && ShowsRowIndicators(Grid())) DrawRowIndicator(canvas, frame);
    return;
  }
  // Without a window the check is skipped, since IsWindowEnabled fails for a null handle and the
  // caption would turn grey.
  const bool disabled = Grid().Hwnd() && !IsWindowEnabled(Grid().Hwnd());
  DrawCellText(canvas, text, frame, area, TextFormat(), disabled ? kShadowColor : look_.textColor);
}

void CQVHeaderCell::DrawRowIndicator(const Canvas& canvas, const RECT& frame) const {
  CQVGrid& grid = Grid();
  const auto draw = [&](int bitmapId, int inset, int size) {
    // The mark must not cover the lines of the face.
    const SavedDc saved(canvas.dc);
    const RECT face = Inset(frame, 2, 2, 1, 1);
    IntersectClipRect(canvas.dc, face.left, face.top, face.right, face.bottom);
    const RECT mark = RectAt({frame.left + inset, frame.top + inset}, {size, size});
    // The mark's white takes the colour of the selected brush.
    SelectObject(canvas.dc, backBrush_);
    CopyBitmap(canvas.dc, mark, grid.GetBitmap(bitmapId), MERGECOPY);
  };
  const CellRange selected = grid.GetSelection().At(0);
  if (grid.Settings().showAddRow && Row() == grid.LineCount(Axis::Row) - 1) {
    draw(IDB_NEW_ROW, 2, 12);
  } else if (IsBeingEdited(grid, Row())) {
    // The test for fixed rows sits inside this branch, so an edited fixed row gets no mark at all
    // instead of falling through to the current row's.
    if (Row() >= grid.FixedCount(Axis::Row)) draw(IDB_EDITED_ROW, 0, 16);
  } else if (Row() == grid.CurrentRow() && selected.first == selected.last) {
    draw(IDB_CURRENT_ROW, 2, 12);
  }
}

}  // namespace qv
