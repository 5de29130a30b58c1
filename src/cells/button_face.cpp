/*
 * Paints the button straight onto a screen canvas, whereas for a printing one the same pixel
 * routine fills an offscreen bitmap of screen size, which is then stretched over the button's
 * area.
 */
#include "cells/button_face.h"

#include "framework/ui/dib.h"
#include "framework/ui/gdi.h"
#include "grid/cell_drawing.h"

namespace qv {
namespace {

void DrawInPixels(HDC dc, const RECT& button, HBITMAP glyph, SIZE glyphSize) {
  const RECT face = Inset(button, 0, 1, 0, 0);
  if (IsEmpty(face)) return;
  const SavedDc saved(dc);
  IntersectClipRect(dc, face.left, face.top, face.right, face.bottom);
  FillSolid(dc, face, GetSysColor(COLOR_BTNFACE));
  DrawBevel(dc, Inset(face, 1, 1, 0, 0), kHighlightColor, GetSysColor(COLOR_BTNSHADOW));

  const RECT inside = Inflate(face, -2, -2);
  const POINT at{inside.left + (Width(inside) - glyphSize.cx) / 2 + 1,
                 inside.top + (Height(inside) - glyphSize.cy) / 2 + 1};
  // MERGECOPY ANDs the bitmap with the selected brush, so white leaves its colours unchanged where
  // another brush would tint them.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  CopyBitmap(dc, RectAt(at, glyphSize), glyph, MERGECOPY);
}

}  // namespace

void DrawButtonFace(const Canvas& canvas, const RECT& button, HBITMAP glyph, SIZE glyphSize) {
  if (!canvas.IsPrinting()) {
    DrawInPixels(canvas.dc, button, glyph, glyphSize);
    return;
  }
  // Paper gets an enlarged picture of the button that the screen would show.
  const ClientDc screen(nullptr);
  const SIZE from = Resolution(canvas.dc);
  const SIZE to = Resolution(screen.Get());
  // At a resolution of 600 on paper and 96 on screen, a width of 100 becomes 16.
  const SIZE size{MulDiv(Width(button), to.cx, from.cx), MulDiv(Height(button), to.cy, from.cy)};
  OffscreenDc picture(screen.Get(), size);
  if (!picture) return;
  // The top of -1 makes up for the row that DrawInPixels skips, so the face fills the bitmap from
  // row 0.
  DrawInPixels(picture.Get(), {0, -1, size.cx, size.cy}, glyph, glyphSize);
  PrintBitmap(canvas.dc, picture.TakeBitmap().Get(), Inset(button, 0, 1, 0, 0));
}

}  // namespace qv
