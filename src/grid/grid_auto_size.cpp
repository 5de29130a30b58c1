// Grows rows and columns to their contents, and rescales them for another device.
#include <algorithm>
#include <map>

#include "grid/axis_geometry.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "model/data_source.h"

namespace qv {
namespace {

// The size that each measured line should have.
using WantedSizes = PerAxis<std::map<int, int>>;

// Calls `visit` for the lines whose cells are measured: all that are shown when the control takes
// the sheet's size, else those on screen.
template <typename Visit>
void ForEachMeasuredLine(const CQVGrid& grid, Axis axis, Visit visit) {
  if (grid.Settings().autoSizeControl[axis]) {
    for (int line = grid.Lines(axis).NextVisible(0, 1); line < grid.LineCount(axis);
         line = grid.Lines(axis).NextVisible(line + 1, 1)) {
      visit(line);
    }
    return;
  }
  // By index, because measuring fires events that can lay the grid out again.
  for (std::size_t i = 0; i < grid.Layout(axis).UndockedLines().size(); ++i) {
    visit(grid.Layout(axis).UndockedLines()[i].line);
  }
}

void Measure(CQVGrid& grid, CellPos pos, const Canvas& canvas, WantedSizes& wanted) {
  auto cell = grid.CellCache().Find(pos);
  if (!cell) cell = grid.CellCache().CreateCell(pos);
  const PerAxis<bool> autoSize{cell->Look().autoSizeRowHeight, cell->Look().autoSizeColumnWidth};
  if (!autoSize.rows && !autoSize.columns) return;
  const CellRange block = cell->IsGrouped() ? cell->Look().group : CellRange::Of(pos);
  if (block.first != pos) return;
  const std::optional<SIZE> extent = cell->CalcExtent(canvas);
  if (!extent) return;

  for (const Axis axis : kAxes) {
    if (!autoSize[axis]) continue;
    const LineSizes& sizes = grid.Lines(axis);
    const int present = sizes.Pixels(pos[axis]);
    // The other lines of a merged block give their share.
    const std::int64_t others = sizes.Extent(block.first[axis], block.last[axis]) - present;
    int& best = wanted[axis][pos[axis]];
    best = std::max({best, present, grid.Settings().defaultSizePixels[axis],
                     SaturateToInt(Along(axis, *extent) - others)});
  }
}

template <typename Change>
void ChangeEverySheet(CQVGrid& grid, Change change) {
  change(grid.Template());
  for (int sheet = 0; sheet < grid.GetSheetCount(); ++sheet) grid.UpdateSheet(sheet, change);
  grid.UpdateSheet(kCurrentSheet, change);
  if (grid.DataSource()) grid.DataSource()->SetGridSettings(grid.Template());
}

}  // namespace

void CQVGrid::StoreRowHeight(int row, float height) { StoreLinePixels(Axis::Row, row, height); }

void CQVGrid::StoreColWidth(int column, float width) {
  StoreLinePixels(Axis::Column, column, width);
}

bool CQVGrid::AutoSizeCells(const Canvas& canvas) {
  const int sheet = ShownSheet();
  WantedSizes wanted;
  ForEachMeasuredLine(*this, Axis::Row, [&](int row) {
    ForEachMeasuredLine(*this, Axis::Column, [&](int column) {
      Measure(*this, {row, column}, canvas, wanted);
    });
  });
  if (sheet != ShownSheet()) return false;

  // Everything is read before anything is stored: each store renews the index of the sizes.
  WantedSizes changes;
  for (const Axis axis : kAxes) {
    const auto sizeOf = [&](int line) {
      const auto changed = changes[axis].find(line);
      return changed == changes[axis].end() ? Lines(axis).Pixels(line) : changed->second;
    };
    for (const auto& [line, size] : wanted[axis]) {
      if (size == Lines(axis).Pixels(line)) continue;
      const int growth = size - sizeOf(line);
      changes[axis][line] = size;
      const bool nextPays = axis == Axis::Column && settings_.autoSizeColumns &&
                            line + 1 < LineCount(axis) && !Lines(axis).IsHidden(line + 1);
      if (nextPays) changes[axis][line + 1] = std::max(0, sizeOf(line + 1) - growth);
    }
  }
  for (const auto& [row, height] : changes.rows) StoreRowHeight(row, static_cast<float>(height));
  for (const auto& [column, width] : changes.columns) {
    StoreColWidth(column, static_cast<float>(width));
  }
  return !changes.rows.empty() || !changes.columns.empty();
}

// The cells on screen took the flags when they were made, so they are made again.
void CQVGrid::SetAutoSizeRowHeight(bool on, int sheet) {
  if (UpdateSheet(sheet, [on](CQVGridSettings& settings) { settings.autoSizeLines.rows = on; })) {
    MarkCacheForRebuild();
  }
}

void CQVGrid::SetAutoSizeColumnWidth(bool on, int sheet) {
  if (UpdateSheet(sheet,
                  [on](CQVGridSettings& settings) { settings.autoSizeLines.columns = on; })) {
    MarkCacheForRebuild();
  }
}

void CQVGrid::SetAutoSizeControlHeight(bool on) {
  ChangeEverySheet(*this, [on](CQVGridSettings& settings) { settings.autoSizeControl.rows = on; });
}

void CQVGrid::SetAutoSizeControlWidth(bool on) {
  ChangeEverySheet(*this,
                   [on](CQVGridSettings& settings) { settings.autoSizeControl.columns = on; });
}

void CQVGrid::SetAutoSizeVisibleOnly(bool on) {
  ChangeEverySheet(*this, [on](CQVGridSettings& settings) { settings.autoSizeVisibleOnly = on; });
}

void CQVGrid::ScaleToDevice(HDC dc) {
  RestoreScreenScale();
  screenScale_ = {settings_.sizesPixels, settings_.defaultSizePixels, metrics_};
  const DeviceMetrics device = DeviceMetrics::Of(dc);
  for (const Axis axis : kAxes) {
    const auto scaled = [&](int size) {
      return MulDiv(size, device.dpi[axis], metrics_.dpi[axis]);
    };
    for (const auto& [line, size] : screenScale_->sizes[axis]) {
      settings_.sizesPixels[axis].Set(line, scaled(size));
    }
    settings_.defaultSizePixels[axis] = scaled(settings_.defaultSizePixels[axis]);
  }
  metrics_ = device;
  ForgetLineIndex();
}

void CQVGrid::RestoreScreenScale() {
  if (!screenScale_) return;
  settings_.sizesPixels = std::move(screenScale_->sizes);
  settings_.defaultSizePixels = screenScale_->defaultSizes;
  metrics_ = screenScale_->metrics;
  screenScale_.reset();
  ForgetLineIndex();
}

LONG CQVGrid::AutoSizedExtent(Axis axis, LONG present) const {
  constexpr int kMargin = 6;
  constexpr int kLargestWindow = 32767;
  if (!settings_.autoSizeControl[axis]) return present;
  // Columns that share the window's width follow the window, so it cannot follow them as well:
  // each would resize the other for ever.
  if (axis == Axis::Column && settings_.autoSizeColumns) return present;
  const std::int64_t cells = Lines(axis).Offset(LineCount(axis));
  return static_cast<LONG>(std::min<std::int64_t>(cells + kMargin, kLargestWindow));
}

}  // namespace qv
