// Adding, removing, moving, copying, hiding and locking lines. The data source goes first, through
// a hook that may run the host and may refuse; the grid follows only what has really happened.
#include <algorithm>

#include "framework/ui/message_box.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "grid/pending_record.h"
#include "grid/span_walk.h"
#include "model/gco_mappings.h"
#include "model/sheet.h"

namespace qv {
namespace {

int LimitOf(const CQVGridSettings& sheet, Axis axis) {
  return FirstReservedLine(sheet.docked[axis]);
}

bool CanGrow(const CQVGridSettings& sheet, Axis axis, int count) {
  return count >= 1 && std::int64_t{sheet.count[axis]} + count <= LimitOf(sheet, axis);
}

// A type is stored with every line. Throws before anything has changed when there is no room.
void RequireRoomForTypes(std::string_view cellType, int count) {
  if (!cellType.empty()) RequireStorable(count);
}

// Should memory run out all the same, the new lines go again, and with them what they were given.
void TypeNewLines(CQVGrid& grid, Axis axis, std::string_view cellType, int first, int count,
                  int sheet) {
  if (cellType.empty()) return;
  try {
    grid.SetLineCellType(axis, first, first + count - 1, cellType, sheet);
  } catch (const std::bad_alloc&) {
    // The settings go first, which gives back the memory that the deletion needs.
    for (int line = first; line < first + count; ++line) {
      if (axis == Axis::Row) {
        grid.SetRowSettings(line, nullptr, sheet);
      } else {
        grid.SetColumnSettings(line, nullptr, sheet);
      }
    }
    grid.DeleteLines(axis, first, count, false, sheet);
    throw;
  }
}

bool HasBlockAndTarget(const CQVGridSettings& sheet, Axis axis, int first, int last, int before) {
  return first >= 0 && last < sheet.count[axis] && before >= 0 && before <= sheet.count[axis];
}

void CopyLineState(const CQVGridSettings& from, CQVGridSettings& to, Axis axis) {
  to.hidden[axis] = from.hidden[axis];
  to.sizesPixels[axis] = from.sizesPixels[axis];
  to.sizesChars[axis] = from.sizesChars[axis];
  if (axis == Axis::Column) to.columnWidthsScreen = from.columnWidthsScreen;
}

void ShiftKeys(CQVMapIntToInt& map, int first, int delta, int limit) {
  if (delta > 0) {
    map.InsertKeys(first, delta, limit - 1);
  } else {
    map.DeleteKeys(first, -delta, limit - 1);
  }
}

// Runs a hook by which the sheet renumbers its lines, and with them the sizes in its record. The
// hook's event may move the sheet, whose index then follows it, or remove it, which ends the
// change.
template <typename Hook>
bool Restructure(CQVGrid& grid, Axis axis, int& sheet, Hook hook) {
  // Automatic sizes are only in the working copy.
  if (CQVGridSettings* record = grid.GetGridSettings(sheet); record && grid.IsCurrentSheet(sheet)) {
    CopyLineState(grid.Settings(), *record, axis);
  }
  const HeldSheet asked(grid, sheet);
  const bool changed = hook();
  const std::optional<int> now = asked.Index();
  if (!now) return false;
  sheet = *now;
  if (!changed) return false;
  if (!grid.IsCurrentSheet(sheet)) return grid.SheetSettings(sheet) != nullptr;

  if (const CQVGridSettings* record = grid.GetGridSettings(sheet)) {
    grid.UpdateSheet(sheet, [&](CQVGridSettings& target) { CopyLineState(*record, target, axis); });
  }
  grid.ForgetLineIndex();
  grid.MarkCacheForRebuild();
  return true;
}

void SetCount(CQVGrid& grid, Axis axis, std::int64_t count, int sheet) {
  grid.UpdateSheet(sheet, [&](CQVGridSettings& target) {
    target.count[axis] = std::max(0, SaturateToInt(count));
    const int highest = std::max(target.firstScrollable[axis], target.count[axis] - 1);
    target.scrollPos[axis] = std::min(target.scrollPos[axis], highest);
  });
}

void ChangeCount(CQVGrid& grid, Axis axis, int delta, int sheet) {
  SetCount(grid, axis, std::int64_t{grid.SheetSettings(sheet)->count[axis]} + delta, sheet);
}

// Makes what the sheet does not keep follow inserted (delta > 0) or deleted lines.
void ShiftGridState(CQVGrid& grid, Axis axis, int first, int delta, int sheet) {
  const int limit = LimitOf(*grid.SheetSettings(sheet), axis);
  if (CQVGCOMappings* mappings = grid.GetGCOMappings(sheet)) {
    ShiftKeys(mappings->lineTypes[axis], first, delta, limit);
  }
  if (!grid.IsCurrentSheet(sheet)) return;
  grid.ShiftCellTypes(axis, first, delta);

  const bool wasAdding = grid.GetAddRowState().active;
  if (axis == Axis::Row) grid.ShiftAddRow(first, delta);
  // When a new record is given up from its own row, the current cell stays there, on the add row
  // that takes its place. Any other deletion moves it, or leaves no current cell.
  const bool gaveUpRecord = wasAdding && !grid.GetAddRowState().active;
  const bool staysOnAddRow =
      gaveUpRecord && grid.CurrentRow() == grid.LineCount(Axis::Row) - 1 && grid.CurrentRow() >= 0;
  if (!staysOnAddRow) grid.ShiftSelection(axis, first, delta);

  if (CQVGridSettings* record = grid.GetGridSettings(sheet)) {
    grid.SaveSelection(*record);
    return;
  }
  grid.UpdateSheet(sheet, [&](CQVGridSettings& target) {
    for (CQVMapIntToInt* map : LineStateMaps(target, axis)) ShiftKeys(*map, first, delta, limit);
  });
  grid.ForgetLineIndex();
}

// An open editor belongs to a position that another cell may have taken.
void CancelEdit(CQVGrid& grid) {
  if (const auto cell = grid.GetActiveEditCell()) cell->CancelEdit();
}

void ShowChange(CQVGrid& grid, bool redraw, int sheet) {
  if (!grid.IsCurrentSheet(sheet)) return;
  if (redraw) grid.RecalcAndRedraw();
  grid.OnStructureChanged();
}

void FinishRestructuring(CQVGrid& grid, bool redraw, int sheet) {
  if (grid.IsCurrentSheet(sheet)) CancelEdit(grid);
  ShowChange(grid, redraw, sheet);
}

void ReportFailedDeletion(CQVGrid& grid, int sheet) {
  if (!grid.IsCurrentSheet(sheet) || !grid.DataSource()) return;
  const std::optional<DataError> error = grid.DataSource()->GetLastDataError();
  if (!error) return;
  if (!error->reported && !error->message.empty()) ShowMessage(grid.Hwnd(), error->message, MB_OK);
  grid.RecalcAndRedraw();
}

// Deleting columns also ends a selection that is on screen at or behind them.
void DropDisturbedSelection(CQVGrid& grid, int firstColumn) {
  const CellRange selected = grid.GetSelection().At(0);
  if (selected.last.column < firstColumn) return;
  const RECT shown = grid.GetSelectionExtent(selected);
  if (!IsRectEmpty(&shown)) grid.SetCurrentCell(kNoIndex, kNoIndex);
}

}  // namespace

bool CQVGrid::AddLines(Axis axis, std::string_view cellType, int count, bool redraw, int sheet) {
  sheet = ResolveSheet(sheet);
  const auto alive = KeepAlive();
  const CQVGridSettings* addressed = SheetSettings(sheet);
  if (!addressed || !CanGrow(*addressed, axis, count)) return false;
  RequireRoomForTypes(cellType, count);

  const int first = addressed->count[axis];
  SetCount(*this, axis, first + count, sheet);
  if (axis == Axis::Row && IsCurrentSheet(sheet) && IsEditMode()) CancelEdit(*this);
  TypeNewLines(*this, axis, cellType, first, count, sheet);

  // The cells above new rows keep their objects. Columns may have to share the width anew.
  const bool keepsCells = axis == Axis::Row && IsCurrentSheet(sheet);
  if (keepsCells && redraw && IsReady()) {
    UpdateCellCache(CacheUpdate::Shift);
    RecalcGridRect();
    UpdateGrid();
  }
  ShowChange(*this, redraw && !keepsCells, sheet);
  axis == Axis::Row ? OnAddRow(count, sheet) : OnAddColumn(count, sheet);
  return true;
}

bool CQVGrid::InsertLines(Axis axis, std::string_view cellType, int before, int count, bool redraw,
                          int sheet) {
  sheet = ResolveSheet(sheet);
  const auto alive = KeepAlive();
  const CQVGridSettings* addressed = SheetSettings(sheet);
  if (!addressed || !CanGrow(*addressed, axis, count)) return false;
  if (before < std::max(0, addressed->fixed[axis]) || before > addressed->count[axis]) return false;
  RequireRoomForTypes(cellType, count);

  const auto insert = [&] {
    return axis == Axis::Row ? OnInsertRow(before, count, sheet)
                             : OnInsertColumn(before, count, sheet);
  };
  if (!Restructure(*this, axis, sheet, insert)) return false;
  ChangeCount(*this, axis, count, sheet);
  ShiftGridState(*this, axis, before, count, sheet);
  TypeNewLines(*this, axis, cellType, before, count, sheet);
  FinishRestructuring(*this, redraw, sheet);
  return true;
}

bool CQVGrid::DeleteLines(Axis axis, int first, int count, bool redraw, int sheet) {
  sheet = ResolveSheet(sheet);
  const auto alive = KeepAlive();
  const CQVGridSettings* addressed = SheetSettings(sheet);
  const bool isRow = axis == Axis::Row;
  if (!addressed || count < 1 || (first < 0 && !isRow)) return false;
  const int deletable = addressed->count[axis] - (isRow && addressed->showAddRow ? 1 : 0);
  const int end = std::min(deletable, SaturateToInt(std::int64_t{first} + count));
  if (isRow) first = std::max({first, addressed->fixed.rows, 0});
  if (first >= end) return false;
  count = end - first;

  const auto remove = [&] {
    return isRow ? OnDeleteRow(first, count, sheet) : OnDeleteColumn(first, count, sheet);
  };
  if (!Restructure(*this, axis, sheet, remove)) {
    if (isRow) ReportFailedDeletion(*this, sheet);
    return false;
  }
  if (const CQVGridSettings* record = GetGridSettings(sheet); record && isRow) {
    SetCount(*this, axis, record->count.rows, sheet);  // The data source has lowered it.
  } else {
    const int left = SheetSettings(sheet)->count[axis];
    SetCount(*this, axis, std::max(std::min(first, left), left - count), sheet);
  }
  ShiftGridState(*this, axis, first, -count, sheet);
  if (!isRow && IsCurrentSheet(sheet)) {
    CancelEdit(*this);
    DropDisturbedSelection(*this, first);
  }
  FinishRestructuring(*this, redraw, sheet);
  return true;
}

bool CQVGrid::MoveLines(Axis axis, int first, int last, int before, bool redraw, int sheet) {
  sheet = ResolveSheet(sheet);
  const auto alive = KeepAlive();
  if (last < first) std::swap(first, last);
  const CQVGridSettings* addressed = SheetSettings(sheet);
  if (!addressed || !HasBlockAndTarget(*addressed, axis, first, last, before)) return false;
  if (first <= before && before <= last) return false;
  if (!DataSource()) return true;
  // The host hears of no move that the sheet refuses.
  if (!DataSource()->TakesLineMoves(axis, sheet)) return false;

  const auto move = [&] {
    return axis == Axis::Row ? OnMoveRow(first, last, before, sheet)
                             : OnMoveColumn(first, last, before, sheet);
  };
  if (!Restructure(*this, axis, sheet, move)) return false;
  if (axis == Axis::Row && IsCurrentSheet(sheet)) {
    const int pending = GetAddRowState().row;
    FollowPendingRecord(*this, LineMap::Move(first, last, before).Map(pending).value_or(pending));
  }
  FinishRestructuring(*this, redraw, sheet);
  return true;
}

bool CQVGrid::CopyLines(Axis axis, int first, int last, int before, bool redraw, int sheet) {
  sheet = ResolveSheet(sheet);
  const auto alive = KeepAlive();
  if (last < first) std::swap(first, last);
  const CQVGridSettings* addressed = SheetSettings(sheet);
  if (!addressed || !HasBlockAndTarget(*addressed, axis, first, last, before)) return false;
  const int count = last - first + 1;
  if (!CanGrow(*addressed, axis, count)) return false;
  if (!DataSource()) return true;

  const auto copy = [&] {
    return axis == Axis::Row ? OnCopyRow(first, last, before, sheet)
                             : OnCopyColumn(first, last, before, sheet);
  };
  if (!Restructure(*this, axis, sheet, copy)) return false;
  ChangeCount(*this, axis, count, sheet);
  if (axis == Axis::Row && IsCurrentSheet(sheet) && GetAddRowState().row >= before) {
    FollowPendingRecord(*this, GetAddRowState().row + count);
  }
  FinishRestructuring(*this, redraw, sheet);
  return true;
}

void CQVGrid::BindColumn(int firstColumn, int fieldOrdinal, int count, bool redraw, int sheet) {
  sheet = ResolveSheet(sheet);
  const auto alive = KeepAlive();
  SetColumnBinding(firstColumn, fieldOrdinal, count, sheet);
  if (!IsCurrentSheet(sheet)) return;
  if (CQVGridSettings* record = GetGridSettings(sheet)) {
    SaveSelection(*record);
    RestoreGridSettings(record);
  }
  if (!redraw) return;
  SetCurrentCell(kNoIndex, kNoIndex);
  ShowChange(*this, true, sheet);
}

void CQVGrid::ShowLine(Axis axis, int line, bool show, bool redraw, int sheet) {
  if (line < 0) return;
  sheet = ResolveSheet(sheet);
  const auto alive = KeepAlive();
  SetLineHidden(axis, line, !show, sheet);
  if (IsCurrentSheet(sheet) && CurrentCell()[axis] == line) SetCurrentCell(kNoIndex, kNoIndex);
  ShowChange(*this, redraw, sheet);
}

void CQVGrid::LockLines(Axis axis, int last, bool lock, int sheet) {
  const auto alive = KeepAlive();
  ViewWatch watch(*this);
  const bool shown = UpdateSheet(sheet, [&](CQVGridSettings& target) {
    const int frozen = std::max(target.fixed[axis], lock ? std::min(last, kDockedIndex) + 1 : 0);
    target.locked[axis] = frozen - target.fixed[axis];
    target.firstScrollable[axis] = frozen;
    target.scrollPos[axis] = frozen;
  });
  if (!shown) return;
  Scroll(axis, SB_THUMBPOSITION, FrozenCount(axis));
  RecalcAndRedraw();
  watch.Report();
}

void CQVGrid::ClearDataAndFormats(int sheet) {
  if (dataSource_ == nullptr) return;
  sheet = ResolveSheet(sheet);
  dataSource_->ClearSheet(sheet);
  // The sizes, hidden flags and types of lines go with the lines' settings. Kept, they would come
  // back on new lines, and every later change of structure would have to move them.
  UpdateSheet(sheet, [](CQVGridSettings& target) {
    for (const Axis axis : kAxes) {
      for (CQVMapIntToInt* map : LineStateMaps(target, axis)) map->Clear();
    }
  });
  if (CQVGCOMappings* mappings = GetGCOMappings(sheet)) {
    mappings->lineTypes = {};
    mappings->blocks.clear();
  }
  if (IsCurrentSheet(sheet)) {
    ClearCellTypeMappings();
    ForgetLineIndex();
  }
}

void CQVGrid::ResetSheet() {
  const auto alive = KeepAlive();
  ClearCellTypeMappings();
  SetReady(false);
  CQVGrid::InitCellTypes();
  InitCellTypes();
  RestoreGridSettings(&Template());
  ClearSelectionRects();
  PlaceCurrentCell({});
  SetReady(true);
  if (Hwnd()) CreateGdiObjects(settings_.font);
  OnGridFontCreated();
  RecalcGridRect();
}

}  // namespace qv
