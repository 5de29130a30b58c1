// Appending a record through the add row, the last row of a sheet that has ShowAddRow set.
#include <utility>

#include "grid/cell_object.h"
#include "grid/grid.h"
#include "model/data_source.h"
#include "model/grid_messages.h"

namespace qv {
namespace {

void EndAddRow(CQVGrid& grid) {
  grid.SetAddRowState(false, AddRowPhase::Start);
  grid.SetAddRowIndex(0);
  grid.ReleaseHeldRowCount();
}

void InvalidateWindow(const CQVGrid& grid) {
  if (grid.Hwnd() != nullptr) InvalidateRect(grid.Hwnd(), nullptr, FALSE);
}

}  // namespace

void CQVGrid::SetAddRowState(bool active, AddRowPhase phase) {
  addRow_.active = active;
  addRow_.phase = phase;
  addRow_.sheet = ShownSheet();
  if (dataSource_ == nullptr) return;
  dataSource_->SetEditMode(active, phase);
  dataSource_->SetNewRecordSheet(addRow_.sheet);
}

void CQVGrid::SetAddRowIndex(int row) {
  addRow_.row = row;
  if (dataSource_ != nullptr) dataSource_->SetNewRecordRow(row);
}

bool CQVGrid::StartsAddRow(int row) const {
  return settings_.showAddRow && !addRow_.active && row >= 0 && row == LineCount(Axis::Row) - 1;
}

void CQVGrid::BeginAddRow(int row, int column, const std::string& text) {
  const auto keepAlive = KeepAlive();
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  SetAddRowState(true, AddRowPhase::Start);
  SetAddRowIndex(row);
  // A handler may move the new row, or delete it and so end the record.
  for (int other = FixedCount(Axis::Column); other < LineCount(Axis::Column); ++other) {
    const std::string defaultText = GetDefaultCellText(addRow_.row, other);
    if (addRow_.active) StoreCellText(addRow_.row, other, defaultText);
    if (!addRow_.active) return;
  }
  SetAddRowState(true, AddRowPhase::Pending);
  StoreCellText(addRow_.row, column, text);
  AddRows({}, 1, true, kCurrentSheet);
  OnVScroll(SB_LINEDOWN);
  InvalidateRows(addRow_.row, addRow_.row + 1);
  if (Hwnd() != nullptr) UpdateWindow(Hwnd());
}

bool CQVGrid::CommitAddRow() {
  if (!addRow_.IsPending()) return true;
  const auto keepAlive = KeepAlive();
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  const auto step = [this](AddRowPhase phase) {
    if (!addRow_.active) return;
    SetAddRowState(true, phase);
    StoreCellText(addRow_.row, kCommitColumn, {});
  };
  step(AddRowPhase::CreateRecord);
  // A record that could not be created is not filled, which would clear the reason.
  NoteStoreError();
  if (!IsCellInvalid()) step(AddRowPhase::FillRecord);
  NoteStoreError();
  if (!IsCellInvalid()) {
    step(AddRowPhase::StoreRecord);
    NoteStoreError();
  }
  if (!addRow_.active) return true;

  if (!IsCellInvalid()) {
    InvalidateWindow(*this);
    EndAddRow(*this);
    return true;
  }
  // An error of the record as a whole names no cell that the user could be sent to.
  if (cellError_.cell.row < 0) cellError_.cell.row = addRow_.row;
  if (cellError_.cell.column < 0) {
    cellError_.cell.column = std::max(CurrentColumn(), FixedCount(Axis::Column));
  }
  SetAddRowState(true, AddRowPhase::Pending);
  if (dataSource_ != nullptr) dataSource_->ClearLastDataError();
  return false;
}

void CQVGrid::CommitAddRowBeforeMove(int& row, int& column) {
  if (!settings_.showAddRow || addRow_.row < FixedCount(Axis::Row) || addRow_.row == row) return;
  const auto keepAlive = KeepAlive();
  if (CommitAddRow()) return;
  SetCellInvalid(false);
  row = InvalidCell().row;
  column = InvalidCell().column;
  InvalidateRows(row, row);
}

bool CQVGrid::CancelAddRow() {
  if (!settings_.showAddRow || !addRow_.IsPending() || CurrentRow() != addRow_.row) return false;
  const auto keepAlive = KeepAlive();
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  DeleteRows(addRow_.row, 1, true, kCurrentSheet);
  InvalidateWindow(*this);
  EndAddRow(*this);
  RecalcAndRedraw();
  return true;
}

void CQVGrid::GiveUpAddRow() {
  if (!addRow_.active) return;
  if (IsEditMode() && CurrentRow() == addRow_.row) {
    if (const auto cell = GetActiveEditCell()) cell->CancelEdit();
  }
  SetCellInvalid(false);
  EndAddRow(*this);
  if (dataSource_ != nullptr) dataSource_->NewRowBuffer().clear();
  InvalidateWindow(*this);
}

void CQVGrid::ShiftAddRow(int first, int delta) {
  if (!addRow_.active || addRow_.row < first) return;
  const std::int64_t row = std::int64_t{addRow_.row} + delta;
  if (row < first) {
    EndAddRow(*this);  // The record's own row was deleted.
  } else {
    SetAddRowIndex(SaturateToInt(row));
  }
}

void CQVGrid::SetRecordRowCount(int count, bool redraw, int sheet) {
  const auto keepAlive = KeepAlive();
  const int before = LineCount(Axis::Row);
  // While a record is typed its rows are the grid's: a count that reading brought meanwhile would
  // close its editor, and put records where it is. It is taken once the record is done with.
  if (IsCurrentSheet(sheet) && addRow_.active && addRow_.sheet == ShownSheet()) {
    if (count != before) rowCountHeld_ = true;
    return;
  }
  const bool onAddRow = IsCurrentSheet(sheet) && settings_.showAddRow && !addRow_.active &&
                        CurrentRow() >= FixedCount(Axis::Row) && CurrentRow() == before - 1;
  SetNumRows(count, redraw, sheet);
  if (!onAddRow || !IsCurrentSheet(sheet) || addRow_.active) return;
  const int addRow = LineCount(Axis::Row) - 1;
  if (addRow == CurrentRow() || addRow < FixedCount(Axis::Row)) return;
  SetCurrentCell(addRow, CurrentColumn());
}

void CQVGrid::ReleaseHeldRowCount() {
  if (!std::exchange(rowCountHeld_, false) || Hwnd() == nullptr) return;
  PostMessage(Hwnd(), Messages().cacheUpdate, ShownSheet(), LineCount(Axis::Row));
}

void CQVGrid::OnCellTextChanged(int row, int column, const std::string& text) {
  MarkRowModified();
  if (StartsAddRow(row)) BeginAddRow(row, column, text);
}

void CQVGrid::OnCellSelChange(int row, int column, CQVGridCellObject& /*cell*/,
                              const std::vector<ListChoice>& choices,
                              bool& /*showDisplayStrings*/) {
  if (!StartsAddRow(row)) return;
  std::string text;
  for (const ListChoice& choice : choices) text += choice.text + '\t';
  if (!text.empty()) text.pop_back();

  const auto keepAlive = KeepAlive();
  BeginAddRow(row, column, text);
  // Appending the row has closed the editor, and may have replaced the cell object.
  if (const auto current = GetCellObject(CurrentRow(), CurrentColumn())) {
    SetActiveCell(current.get());
    SetActiveEditCell(current.get());
    current->ShowEditor(true, true);
  }
}

}  // namespace qv
