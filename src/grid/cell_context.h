// What lies under a point of the grid, and a row or column that is being resized with the mouse.
#pragma once

#include <optional>

#include "framework/platform.h"
#include "model/indexes.h"

namespace qv {

// The values are also the resource ids of the cursors shown over these areas.
enum class HitArea {
  None = 0,
  SizeColumn = 28001,
  SizeRow = 28002,
  RowHeader = 28003,
  ColumnHeader = 28004,
  Corner = 28005,
  Cell = 28006,
  NoSelection = 28009,  // a header whose line may not be selected
  ShowColumn = 28011,   // just past the edge where a hidden column lies
  ShowRow = 28012,
};

// The axis whose lines are resized by dragging in the area, if any.
constexpr std::optional<Axis> ResizedAxis(HitArea area) {
  if (area == HitArea::SizeRow || area == HitArea::ShowRow) return Axis::Row;
  if (area == HitArea::SizeColumn || area == HitArea::ShowColumn) return Axis::Column;
  return std::nullopt;
}

struct CCellContext {
  HitArea area = HitArea::None;
  CellPos cell;
  RECT rect{-1, -1, -1, -1};
};

// Positions are client pixels along the axis.
struct LineResize {
  Axis axis = Axis::Row;
  int line = kNoIndex;
  bool showsHiddenLine = false;
  int start = 0;  // the line's top or left edge, which the drag cannot pass
  int press = 0;  // the edge that was grabbed
};

}  // namespace qv
