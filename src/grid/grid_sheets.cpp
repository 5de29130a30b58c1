// Keeping the grid and the sheets' records in step, and switching between sheets.
#include <algorithm>

#include "framework/scope.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "model/data_source.h"
#include "model/gco_mappings.h"

namespace qv {
namespace {

// The auto-size flags do not travel between the grid and a record: their setters write both.
void CopyExceptAutoSize(const CQVGridSettings& from, CQVGridSettings& to) {
  const PerAxis<bool> lines = to.autoSizeLines;
  const PerAxis<bool> control = to.autoSizeControl;
  const bool visibleOnly = to.autoSizeVisibleOnly;
  to.Copy(from);
  to.autoSizeLines = lines;
  to.autoSizeControl = control;
  to.autoSizeVisibleOnly = visibleOnly;
}

// Brings the scroll bars to the position that the grid has taken from a record.
void ScrollToOwnPosition(CQVGrid& grid) {
  for (const Axis axis : kAxes) {
    grid.SetFirstShown(axis, grid.FirstShown(axis), false, grid.ShownSheet());
  }
}

void SaveIntoCurrentSheet(const CQVGrid& grid) {
  grid.SaveGridSettings(grid.GetGridSettings(kCurrentSheet));
  grid.SaveGCOMappings(grid.GetGCOMappings(kCurrentSheet));
}

}  // namespace

bool CQVGrid::HasSheet(int sheet) const {
  sheet = ResolveSheet(sheet);
  return sheet >= 0 && sheet < GetSheetCount();
}

void CQVGrid::SaveGridSettings(CQVGridSettings* record) const {
  if (record == nullptr) return;
  CopyExceptAutoSize(settings_, *record);
  record->defaultCellType = cellTypes_.Default().name;
  SaveSelection(*record);
}

void CQVGrid::TakeAutoSizeFlags(const CQVGridSettings* record) {
  if (record == nullptr) return;
  settings_.autoSizeLines = record->autoSizeLines;
  settings_.autoSizeControl = record->autoSizeControl;
  settings_.autoSizeVisibleOnly = record->autoSizeVisibleOnly;
}

void CQVGrid::LoadSettings(const CQVGridSettings& record) {
  CopyExceptAutoSize(record, settings_);
  settings_.selection.clear();
  ForgetLineIndex();
  const CellClass* named = LookupCellClass(record.defaultCellType);
  SetGridDefaultCellType(named != nullptr ? *named : cellTypes_.Default(), false);
}

void CQVGrid::RestoreGridSettings(const CQVGridSettings* record) {
  if (record == nullptr) return;
  LoadSettings(*record);
  RestoreSelection(*record);
  SetCellInvalid(false);
  sheetMenu_ = LookupContextMenu(settings_.contextMenu);
  // A grid without a window has a font too, once its container has drawn it.
  if (Hwnd() != nullptr || gridFont_ != nullptr) CreateGdiObjects(settings_.font);
  if (ready_) ScrollToOwnPosition(*this);
}

void CQVGrid::SaveGCOMappings(CQVGCOMappings* record) const {
  if (record != nullptr) cellTypes_.Save(*record);
}

void CQVGrid::RestoreGCOMappings(const CQVGCOMappings* record) {
  if (record == nullptr) return;
  cellTypes_.Restore(*record);
  SetGridDefaultCellType(cellTypes_.Default(), false);
}

void CQVGrid::InitSheetSettings() {
  for (int sheet = 0; sheet < GetSheetCount(); ++sheet) {
    if (GetGridSettings(sheet) == nullptr) {
      auto record = std::make_unique<CQVGridSettings>();
      record->Copy(template_);
      SetGridSettings(std::move(record), sheet);
    }
    if (GetGCOMappings(sheet) == nullptr) {
      auto mappings = std::make_unique<CQVGCOMappings>();
      SaveGCOMappings(mappings.get());
      SetGCOMappings(std::move(mappings), sheet);
    }
  }
}

bool CQVGrid::CanLeaveSheet() {
  const auto keepAlive = KeepAlive();
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  if (IsEditMode() || GetActiveEditCell()) {
    ClearCurrentCell();
  } else if (const auto cell = GetActiveCell(); cell && cell->IsEditing()) {
    cell->EndEdit();  // An editor that is always open does not put the grid in edit mode.
  }
  if (IsCellInvalid()) return false;
  if (CommitAddRow()) return true;

  // As when the user leaves the row: back to the failing cell, which can then be corrected.
  SetCellInvalid(false);
  SetCurrentCell(InvalidCell().row, InvalidCell().column);
  return false;
}

bool CQVGrid::ActivateSheet(int sheet) {
  sheet = ResolveSheet(sheet);
  const auto keepAlive = KeepAlive();
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  // Leaving a sheet fires events whose handlers may move or remove the one asked for.
  const HeldSheet asked(*this, sheet);
  const auto exists = [&] {
    if (dataSource_ == nullptr) return sheet >= 0;
    const std::optional<int> now = asked.Index();
    if (now) sheet = *now;
    return now && HasSheet(sheet);
  };
  if (!exists() || !CanLeaveSheet()) return false;

  if (dataSource_ == nullptr) {
    shownSheet_ = sheet;
    ready_ = true;
    RecalcAndRedraw();
    return true;
  }
  if (AllowActivateSheet(sheet) && exists()) {
    ShowSheet(sheet);
    return true;
  }
  // A refusal leaves the old sheet, which has to be shown if it never was.
  if (!ready_ && parkedSheets_.empty()) ShowSheet(shownSheet_);
  return false;
}

void CQVGrid::ShowSheet(int sheet) {
  const ScopedValue switching(switchingSheet_, true);
  LeaveSheetFor(sheet);
  if (GetGridSettings(shownSheet_) == nullptr) {
    ResetSheet();
    ready_ = false;
    auto record = std::make_unique<CQVGridSettings>();
    SaveGridSettings(record.get());
    SetGridSettings(std::move(record), shownSheet_);
  }
  RestoreGridSettings(GetGridSettings(shownSheet_));
  ready_ = true;
  OnActivateSheet(shownSheet_);
  if (Hwnd() != nullptr) ScrollToOwnPosition(*this);
  RecalcAndRedraw();
}

void CQVGrid::LeaveSheetFor(int sheet) {
  // Editors close while their sheet is still the current one. The host hears of that, and may
  // remove sheets.
  cellCache_.Clear();
  ready_ = false;
  parkedSheets_.clear();
  shownSheet_ = std::clamp(sheet, 0, std::max(0, GetSheetCount() - 1));
}

void CQVGrid::OnActivateSheet(int sheet) {
  if (dataSource_ != nullptr) dataSource_->OnSheetActivated(ResolveSheet(sheet));
}

bool CQVGrid::RemoveSheet(int sheet) {
  sheet = ResolveSheet(sheet);
  const auto keepAlive = KeepAlive();
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  const auto removable = [&] { return HasSheet(sheet) && GetSheetCount() > 1; };
  if (!removable() || !CanLeaveSheet()) return false;
  cellCache_.Clear();
  if (!removable()) return false;

  dataSource_->RemoveSheet(sheet);
  if (removalsAt_.size() <= static_cast<std::size_t>(sheet)) removalsAt_.resize(sheet + 1);
  ++removalsAt_[sheet];
  OnSheetRemoved(sheet);
  LeaveSheetFor(sheet);
  RestoreGridSettings(GetGridSettings(shownSheet_));
  ActivateSheet(shownSheet_);
  return true;
}

std::uint64_t CQVGrid::RemovalsAt(int sheet) const {
  return sheet >= 0 && static_cast<std::size_t>(sheet) < removalsAt_.size() ? removalsAt_[sheet]
                                                                            : 0;
}

bool CQVGrid::InsertSheet(int index, const std::string& name) {
  index = ResolveSheet(index);
  const auto keepAlive = KeepAlive();
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  const auto fits = [&] {
    return dataSource_ != nullptr && index >= 0 && index <= GetSheetCount();
  };
  if (!fits() || !CanLeaveSheet()) return false;
  cellCache_.Clear();
  if (!fits()) return false;

  SaveIntoCurrentSheet(*this);
  dataSource_->InsertSheet(index, name);
  OnSheetInserted(index, name);
  ShowNewSheet(index);
  return true;
}

int CQVGrid::AddSheet(const std::string& name) {
  const auto keepAlive = KeepAlive();
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  if (!CanLeaveSheet() || dataSource_ == nullptr) return kNoIndex;

  SaveIntoCurrentSheet(*this);
  const int index = dataSource_->AddSheet(name);
  OnSheetAdded(name);
  ShowNewSheet(index);
  return index;
}

void CQVGrid::ShowNewSheet(int sheet) {
  LeaveSheetFor(sheet);
  InitSheetSettings();
  ResetSheet();
  SaveIntoCurrentSheet(*this);
  RecalcAndRedraw();
}

void CQVGrid::MoveSheet(int sheet, int offset) {
  sheet = ResolveSheet(sheet);
  const auto keepAlive = KeepAlive();
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  if (!HasSheet(sheet) || !CanLeaveSheet() || !HasSheet(sheet)) return;

  offset = std::min(offset, GetSheetCount() - sheet);
  const CQVGridSettings* shownBefore = GetGridSettings(shownSheet_);
  dataSource_->MoveSheet(sheet, offset);
  OnSheetMoved(sheet, offset);
  // A record belongs to one sheet, so it tells whether another sheet has taken the shown index.
  const bool stayed = shownBefore != nullptr && GetGridSettings(shownSheet_) == shownBefore;
  if (!stayed || !parkedSheets_.empty()) ShowSheet(shownSheet_);
}

int CQVGrid::GetSheetCount() const {
  return dataSource_ != nullptr ? dataSource_->GetSheetCount() : 0;
}

std::string CQVGrid::GetSheetName(int sheet) const {
  return dataSource_ != nullptr ? dataSource_->GetSheetName(ResolveSheet(sheet)) : std::string();
}

void CQVGrid::SetSheetName(int sheet, const std::string& name) {
  sheet = ResolveSheet(sheet);
  if (dataSource_ != nullptr) dataSource_->SetSheetName(sheet, name);
  OnSheetRenamed(sheet, name);
}

}  // namespace qv
