#include "control/automation/line_objects.h"

#include <algorithm>

#include "control/automation/cell_settings_object.h"
#include "grid/grid.h"
#include "grid/span_walk.h"

namespace qv {
namespace {

// The first line that fails ends the walk, so it costs no more than what is stored or on screen.
bool AllLines(LineRun lines, const auto& test) {
  for (std::int64_t line = lines.first; line <= lines.last; ++line) {
    if (!test(static_cast<int>(line))) return false;
  }
  return true;
}

Bounds BoundsOf(Axis axis, LineRun lines) {
  Bounds bounds;
  bounds[axis] = lines;
  return bounds;
}

}  // namespace

LineObject::LineObject(SheetAddress address, Axis axis, LineRun lines)
    : SpanObject(std::move(address), BoundsOf(axis, lines)), axis_(axis) {}

LineRun LineObject::LinesOn(const CQVGrid& grid, int sheet) const {
  const CellRange block = BlockOn(grid, sheet);
  return {block.first[axis_], block.last[axis_]};
}

short LineObject::GetScreenIndex() const {
  return static_cast<short>(Grid()->Layout(axis_).ScreenIndex(GetFirst()));
}

void LineObject::Show(bool show) {
  const auto grid = Grid();
  const auto [first, last] = LinesOn(*grid, SheetIndex());
  ForEachLineToStore(
      *grid, axis_, first, last, SheetIndex(),
      [&](int line) { grid->ShowLine(axis_, line, show, false, SheetIndex()); },
      [&] {
        if (grid->IsCurrentSheet(SheetIndex())) grid->RecalcAndRedraw();
      });
}

bool LineObject::IsHidden() const {
  const auto grid = Grid();
  return grid->SheetSettings(SheetIndex()) && HasControl() &&
         AllLines(LinesOn(*grid, SheetIndex()),
                  [&](int line) { return grid->IsLineHidden(axis_, line, SheetIndex()); });
}

bool LineObject::IsVisible() const {
  const auto grid = Grid();
  return grid->IsCurrentSheet(SheetIndex()) && HasControl() &&
         AllLines(LinesOn(*grid, SheetIndex()),
                  [&](int line) { return grid->IsLineVisible(axis_, line); });
}

bool LineObject::IsSelected() const {
  const auto grid = Grid();
  const CQVGridSettings* sheet = grid->SheetSettings(SheetIndex());
  if (!sheet) return false;
  const bool shown = grid->IsCurrentSheet(SheetIndex());
  std::vector<LineRun> selected;
  for (const CellRange& range : shown ? grid->GetSelection().Rects() : sheet->selection) {
    if (range == Selection::kPlaceholder) continue;
    selected.push_back({range.first[axis_], range.last[axis_]});
  }
  const LineRun lines = LinesOn(*grid, SheetIndex());
  return std::ranges::any_of(MergeRuns(std::move(selected)), [&](LineRun run) {
    return run.Contains(lines.first) && run.Contains(lines.last);
  });
}

short LineObject::Select(bool exclusive) {
  const auto grid = Grid();
  LineRun lines = LinesOn(*grid, kCurrentSheet);
  lines.first = std::max(lines.first, 0);
  // Each line becomes a rectangle of its own.
  RequireStorable(std::int64_t{lines.last} - lines.first + 1);
  if (HasControl()) grid->SelectLines(axis_, lines, exclusive ? 0 : grid->GetSelection().Count());
  return static_cast<short>(grid->GetSelection().Count() - 1);
}

bool LineObject::Lock(bool lock) {
  const auto grid = Grid();
  grid->LockLines(axis_, LinesOn(*grid, SheetIndex()).last, lock, SheetIndex());
  return true;
}

bool LineObject::IsLocked() const {
  const auto grid = Grid();
  const CQVGridSettings* sheet = grid->SheetSettings(SheetIndex());
  return grid->HasSheet(SheetIndex()) && sheet &&
         LinesOn(*grid, SheetIndex()).last <
             std::int64_t{sheet->fixed[axis_]} + sheet->locked[axis_];
}

bool LineObject::IsProtected() const {
  const auto grid = Grid();
  const auto isProtected = [&](int line) {
    return grid->IsLineProtected(axis_, line, SheetIndex());
  };
  return isProtected(GetFirst()) && AllLines(LinesOn(*grid, SheetIndex()), isProtected);
}

float LineObject::GetSize(short units) const {
  return Grid()->GetLineSize(axis_, GetFirst(), static_cast<SizeUnits>(units), SheetIndex());
}

void LineObject::SetSize(float size, short units) {
  const auto grid = Grid();
  const auto [first, last] = LinesOn(*grid, SheetIndex());
  grid->SetLineSizes(axis_, first, last, size, static_cast<SizeUnits>(units), SheetIndex());
}

void LineObject::Delete() {
  const auto grid = Grid();
  const CellRange block = BlockOn(*grid, SheetIndex());
  grid->DeleteLines(axis_, GetFirst(), SaturateToInt(block.Count(axis_)), true, SheetIndex());
}

int LineObject::Move(int before) {
  const auto grid = Grid();
  const auto [first, last] = LinesOn(*grid, SheetIndex());
  grid->MoveLines(axis_, first, last, before, true, SheetIndex());
  return 0;
}

void LineObject::Copy(int before) {
  const auto grid = Grid();
  const auto [first, last] = LinesOn(*grid, SheetIndex());
  grid->CopyLines(axis_, first, last, before, true, SheetIndex());
}

void LineObject::SetOCXClassName(const std::string& name) {
  const auto grid = Grid();
  const auto [first, last] = LinesOn(*grid, SheetIndex());
  grid->SetLineOCXClassName(axis_, first, last, name, SheetIndex());
}

std::optional<CQVCellSettings> LineObject::Effective(const CQVGrid& grid) const {
  const auto [first, last] = LinesOn(grid, SheetIndex());
  return grid.GetLineRangeSettings(axis_, first, last, SheetIndex());
}

void LineObject::Format(CQVGrid& grid, const CQVCellSettings& change, int sheet) {
  const auto [first, last] = LinesOn(grid, sheet);
  grid.FormatLines(axis_, first, last, change, sheet);
}

std::string LineObject::CellTypeName(const CQVGrid& grid) const {
  const CQVCellSettings* own = grid.GetLineSettings(axis_, GetFirst(), SheetIndex());
  if (own && own->Has(kCellType)) return own->Get(kCellType);
  return grid.GetDefaultCellType(grid.GetGCOMappings(SheetIndex()) ? SheetIndex()
                                                                   : grid.ShownSheet());
}

void LineObject::StoreCellType(CQVGrid& grid, std::string_view name) {
  const auto [first, last] = LinesOn(grid, SheetIndex());
  grid.SetLineCellType(axis_, first, last, name, SheetIndex());
}

ComPtr<COCXCellSettings> LineObject::TakeSnapshot(const CQVGrid& grid) const {
  const auto [first, last] = LinesOn(grid, SheetIndex());
  return MakeCom<COCXCellSettings>(grid, axis_, first, last, SheetIndex());
}

void LineObject::ApplySnapshot(CQVGrid& grid, const COCXCellSettings& snapshot) {
  const auto [first, last] = LinesOn(grid, SheetIndex());
  snapshot.ApplyToLines(grid, axis_, first, last, SheetIndex());
}

bool CQVColumn::Sort(bool ascending, bool ascending1, bool ascending2, bool ascending3,
                     bool callBack) {
  const auto grid = Grid();
  const auto [first, last] = LinesOn(*grid, kCurrentSheet);
  const auto sort = grid->NewSort(callBack);
  sort->SetMajorKey(first, ascending);
  const bool minorAscending[] = {ascending1, ascending2, ascending3};
  for (int key = 1; key <= std::ssize(minorAscending) && std::int64_t{first} + key <= last; ++key) {
    sort->SetMinorKey(key, first + key, minorAscending[key - 1]);
  }
  return sort->DoSort();
}

}  // namespace qv
