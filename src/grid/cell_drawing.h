// Small pieces of drawing that the cell types share.
#pragma once

#include <optional>

#include "framework/platform.h"
#include "grid/cell_object.h"

namespace qv {

// The shadow of raised faces, and the colour of disabled text.
inline constexpr COLORREF kShadowColor = 0x808080;
inline constexpr COLORREF kHighlightColor = 0xFFFFFF;

// A cell with this border has no lines at all, not even grid lines.
inline constexpr CellBorder kBorderless{-1, -1, -1, -1};

// While it lives, keeps a merged group from painting over the fixed and locked cells under which
// it has scrolled. It does nothing for a cell that is not merged.
class GroupClip {
 public:
  GroupClip(const CQVGridCellObject& cell, const Canvas& canvas, RECT frame, int widenBy = 0);
  GroupClip(const GroupClip&) = delete;
  GroupClip& operator=(const GroupClip&) = delete;
  ~GroupClip();

 private:
  HDC dc_;
  int saved_ = 0;
};

// The part of a merged group's rectangle that has not scrolled under the frozen lines.
RECT UnscrolledPart(const CQVGridCellObject& cell, RECT rect);
// On a printer, the part of the rectangle that is on the page; elsewhere all of it.
RECT PartOnPage(const CQVGridCellObject& cell, const Canvas& canvas, const RECT& rect);
// Where a text and its picture are placed. A merged block keeps its place when part of it is on
// another page, as it does when it has scrolled under the frozen lines, and its group clip cuts it
// to its cells on this page.
RECT TextAreaOnPage(const CQVGridCellObject& cell, const Canvas& canvas, const RECT& textArea);

// The device's resolution over the screen's, rounded down for a screen length.
int ToDevice(const Canvas& canvas, Axis axis, int screenPixels);

// Selecting a font is costly even when it is already there, and a pen or a brush is selected for
// every cell. `type` is the object's, as GetCurrentObject takes it.
void UseObject(HDC dc, HGDIOBJ object, UINT type);
void UseFont(HDC dc, HFONT font);
void FillArea(HDC dc, const RECT& area, HBRUSH brush);
// Copies the top left of `bitmap`, unscaled, into `target`.
void CopyBitmap(HDC dc, const RECT& target, HBITMAP bitmap, DWORD rasterOperation = SRCCOPY);

}  // namespace qv
