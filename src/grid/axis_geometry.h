// Points and rectangles seen along one axis: rows run along y, columns along x.
#pragma once

#include "framework/platform.h"
#include "grid/axis_layout.h"

namespace qv {

inline int Along(Axis axis, POINT point) { return axis == Axis::Row ? point.y : point.x; }

inline int Along(Axis axis, SIZE size) { return axis == Axis::Row ? size.cy : size.cx; }

inline PixelSpan Along(Axis axis, const RECT& rect) {
  return axis == Axis::Row ? PixelSpan{rect.top, rect.bottom} : PixelSpan{rect.left, rect.right};
}

inline POINT PointOn(Axis axis, int along, int across) {
  return axis == Axis::Row ? POINT{across, along} : POINT{along, across};
}

inline RECT RectOn(Axis axis, PixelSpan along, PixelSpan across) {
  return axis == Axis::Row ? RECT{across.begin, along.begin, across.end, along.end}
                           : RECT{along.begin, across.begin, along.end, across.end};
}

// SB_VERT scrolls the rows, SB_HORZ the columns.
constexpr int ScrollBarOf(Axis axis) { return axis == Axis::Row ? SB_VERT : SB_HORZ; }

}  // namespace qv
