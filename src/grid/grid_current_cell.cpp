// Moving the current cell, and the state of its editor.
#include <algorithm>

#include "grid/cell_object.h"
#include "grid/grid.h"
#include "grid/selection_gestures.h"

namespace qv {
namespace {

std::weak_ptr<CQVGridCellObject> Watch(CQVGridCellObject* cell) {
  if (!cell || cell->IsDisposed()) return {};
  return cell->weak_from_this();
}

}  // namespace

bool CQVGrid::SetCurrentCell(int row, int column, UINT keys, ScrollOption rowScroll,
                             ScrollOption columnScroll) {
  const auto alive = KeepAlive();
  // The last line stands for every line in a selection, so no address past the sheet may get there.
  if (!IsCellAddress({row, column})) return false;
  if (!MoveCurrentCell({row, column}, keys, {rowScroll, columnScroll})) return false;
  if (CellPos{row, column} == CellPos{}) return true;

  CellPos chosen{row, column};
  OnSelChange(chosen.row, chosen.column);
  // The handler may have resized the sheet as well as chosen a cell.
  if (chosen != CellPos{row, column} && IsCellAddress(chosen)) {
    MoveCurrentCell(chosen, 0, {});
    InvalidateEditIndicator(CurrentRow());
  }
  return true;
}

bool CQVGrid::IsCellAddress(CellPos cell) const {
  return std::ranges::all_of(kAxes, [&](Axis axis) {
    const int line = cell[axis];
    return line == kNoIndex || (line >= 0 && line < LineCount(axis)) || IsDocked(axis, line);
  });
}

bool CQVGrid::MoveCurrentCell(CellPos cell, UINT keys, PerAxis<ScrollOption> scroll) {
  if (!LeaveCurrentCell()) return false;
  current_.activeCell.reset();
  SetCellInvalid(false);

  if (cell == CellPos{}) {
    InvalidateSelection();
    InvalidateEditIndicator(CurrentRow());
    selection_.Clear();
    current_.position = {};
    current_.listAnchorRow = kNoIndex;
    RedrawSelection();
    RedrawCurrentCell();
    return true;
  }

  // A new record that is refused when the current cell leaves it keeps the current cell.
  const bool leavesRecord = addRow_.IsPending() && cell.row != addRow_.row;
  SelectionGestures(*this).Click(cell, keys, scroll);
  ActivateCurrentCell();
  if ((settings_.selectionMode & kSelectListBox) != 0) RedrawCurrentCell();
  if (leavesRecord && addRow_.IsPending() && CurrentRow() == addRow_.row) EditRefusedRecord();
  return true;
}

// The failing cell's editor opens again on the text typed there, to be corrected or given up. A
// host that moves the current cell while the user is elsewhere does not get the focus taken.
void CQVGrid::EditRefusedRecord() {
  const HWND focus = GetFocus();
  if (!Hwnd() || (focus != Hwnd() && !IsChild(Hwnd(), focus))) return;
  const auto cell = GetCurrentCellObject();
  if (!cell || cell->IsDisposed() || cell->IsEditing() || IsCellInvalid()) return;
  cell->BeginEdit();
}

bool CQVGrid::LeaveCurrentCell() {
  auto cell = GetCurrentCellObject();
  if (!cell) return true;
  if (cell->Look().editEvent != EditEvent::Always) {
    cell->ShowEditor(false, true);
    UpdateHostWindow();
  }
  if (IsCellInvalid()) {
    current_.activeCell.reset();
    ActivateCurrentCell();
    return false;
  }

  // The commit may have let the host replace the object.
  cell = GetCurrentCellObject();
  const bool wasEditing = cell && cell->IsEditing();
  if (!cell || (cell != GetActiveCell() && !wasEditing)) return true;
  cell->Deactivate();
  if (IsCellInvalid()) {
    SetCellInvalid(false);
    current_.activeCell.reset();
    ActivateCurrentCell();
    return false;
  }
  if (wasEditing) UpdateHostWindow();
  return true;
}

void CQVGrid::ActivateCurrentCell() {
  const auto cell = GetCurrentCellObject();
  if (!cell || cell == GetActiveCell()) return;
  cell->Activate();
  if (cell->Position() == CurrentCell() && !cell->IsDisposed()) SetActiveCell(cell.get());
}

bool CQVGrid::ClearCurrentCell() {
  const auto alive = KeepAlive();
  if (const auto cell = GetCurrentCellObject()) cell->EndEdit();
  return !IsCellInvalid() && SetCurrentCell(kNoIndex, kNoIndex);
}

void CQVGrid::OnSelChange(int& row, int& /*column*/) {
  current_.rowModified = false;
  if (!settings_.showEditIndicators || FixedCount(Axis::Column) == 0) return;
  InvalidateEditIndicator(row);
  // A click on a column header, or a record that could not be left, ends in another row.
  if (row != CurrentRow()) InvalidateEditIndicator(CurrentRow());
  UpdateHostWindow();
}

void CQVGrid::SetActiveCell(CQVGridCellObject* cell) { current_.activeCell = Watch(cell); }

void CQVGrid::SetActiveEditCell(CQVGridCellObject* cell) {
  const bool hadEditor = GetActiveEditCell() != nullptr;
  current_.editCell = Watch(cell);
  // Without the focus, an open editor is what keeps the row marks.
  if (!HasFocus() && hadEditor != (cell != nullptr)) InvalidateRowMarks();
}

void CQVGrid::ForgetCurrentCellObject(const CQVGridCellObject& cell) {
  if (GetActiveCell().get() == &cell) current_.activeCell.reset();
  if (GetActiveEditCell().get() == &cell) {
    current_.editCell.reset();
    SetEditMode(false);
  }
}

void CQVGrid::SetEditMode(bool editing) {
  current_.editing = editing;
  if (editing) return;
  current_.rowModified = false;
  InvalidateEditIndicator(CurrentRow());
}

void CQVGrid::MarkRowModified() {
  current_.rowModified = true;
  InvalidateEditIndicator(CurrentRow());
}

void CQVGrid::UpdateHostWindow() {
  if (Hwnd()) UpdateWindow(Hwnd());
}

}  // namespace qv
