// Keeps the cell objects in step with the layout.
#include "grid/cell_object.h"
#include "grid/grid.h"

namespace qv {
namespace {

// Recalculates the layout, gathers the placed lines of both axes from it, and brings the cached
// cell objects into line with them before the scroll bars are updated. Objects are built again
// only when a rebuild is flagged or the lines differ from the cached ones. With no visible column
// both lists stay empty, rows included.
CGCOCache::Lines LinesOnScreen(const PerAxis<AxisLayout>& layout) {
  CGCOCache::Lines lines;
  if (layout.columns.VisibleCount() == 0) return lines;
  for (const Axis axis : kAxes) {
    for (const PlacedLine& placed : layout[axis].Lines()) lines[axis].push_back(placed.line);
  }
  return lines;
}

}  // namespace

std::shared_ptr<CQVGridCellObject> CQVGrid::GetCellObject(int row, int column) {
  if (!IsCellVisible({row, column}) || VisibleCount(Axis::Column) == 0) return nullptr;
  return cellCache_.Get({row, column});
}

void CQVGrid::UpdateCellCache(CacheUpdate update) {
  const auto alive = KeepAlive();
  trackingCell_.reset();
  RecalcLayout();
  if (update != CacheUpdate::LayoutOnly) UpdateCellObjects(update);
  UpdateScrollBars();
}

void CQVGrid::UpdateCellObjects(CacheUpdate update) {
  CGCOCache::Lines lines = LinesOnScreen(layout_);
  // The flag is cleared before the build, so one set while objects are being built still counts
  // for the next update. This path names no cell to keep.
  if (std::exchange(cacheNeedsRebuild_, false)) {
    cellCache_.BuildAll(std::move(lines));
    return;
  }
  if (lines != cellCache_.CachedLines()) {
    if (update == CacheUpdate::Shift) {
      cellCache_.Reshape(std::move(lines));
    } else {
      // Only the view has changed, which is no reason to lose what is being typed.
      cellCache_.BuildAll(std::move(lines), GetActiveEditCell().get());
    }
  }
  for (const auto& cell : cellCache_.Cells()) {
    if (cell->EditorWindow() && IsWindowVisible(cell->EditorWindow())) cell->PositionEditor();
  }
}

}  // namespace qv
