// What a drop at a point would do to the sheet. The feedback and the drop itself both follow it.
#pragma once

#include <optional>

#include "framework/platform.h"
#include "grid/selection.h"

namespace qv {

class CQVGrid;

// Bits of the drag styles. The move and always-overlay bits decide nothing.
inline constexpr int kDragOverlay = 1;
inline constexpr int kDragInsert = 2;
inline constexpr int kDragCopy = 4;
inline constexpr int kDragAlwaysInsert = 32;
inline constexpr int kDragAlwaysCopy = 64;

struct DropPlan {
  enum class Action {
    Overlay,    // the text is written over the cells
    Insert,     // into new lines of `axis`
    Rearrange,  // the selected lines of `axis` are themselves moved or copied
    Append,     // each line of the text becomes a record, through the add row
  };

  Action action = Action::Overlay;
  Axis axis = Axis::Row;
  // The block's first cell. Along `axis`, new lines come before it.
  CellPos target;
  PerAxis<int> size;
  WholeLines whole;

  // Without what lies beyond the sheet.
  CellRange BlockWithin(const CQVGrid& grid) const;
};

// For a block of `size` cells, which is the grid's own selection when `internal`. Nothing where no
// cell can be dropped on.
std::optional<DropPlan> PlanDrop(CQVGrid& grid, POINT point, DWORD keys, PerAxis<int> size,
                                 bool internal);

// The frame around the block, or an empty rectangle along the edge where lines are inserted.
RECT CalcFeedbackRect(const CQVGrid& grid, const DropPlan& plan);

// Pasting skips protected cells, and nobody sees what is stored beyond the sheet. Either would
// lose text that is moved.
bool HitsProtectedCell(const CQVGrid& grid, const DropPlan& plan);
bool OverhangsSheet(const CQVGrid& grid, const DropPlan& plan);

}  // namespace qv
