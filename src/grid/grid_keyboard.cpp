// What the keys do to the current cell. Where they lead is KeyNavigator's business.
#include <algorithm>
#include <optional>
#include <utility>

#include "framework/ui/window.h"
#include "grid/cell_object.h"
#include "grid/cell_tip.h"
#include "grid/grid.h"
#include "grid/key_navigator.h"
#include "model/data_source.h"
#include "model/database_request.h"

namespace qv {
namespace {

void ScrollForKey(CQVGrid& grid, const KeyMove& move) {
  for (const Axis axis : {Axis::Column, Axis::Row}) {
    if (const auto line = move.scrollTo[axis]) {
      grid.Scroll(axis, SB_THUMBPOSITION, *line);
      grid.OnAutoScroll(axis, SB_THUMBPOSITION, *line);
    }
    const int push = move.push[axis];
    if (push == 0 || grid.IsDocked(axis, move.target[axis])) continue;
    // The last line on screen is usually cut, so going forwards looks one line ahead.
    const int watched = SaturateToInt(std::int64_t{move.target[axis]} + (push > 0 ? 1 : 0));
    if (grid.IsLineVisible(axis, watched)) continue;
    const int code = push > 0 ? SB_LINEDOWN : SB_LINEUP;
    grid.OnAutoScroll(axis, code, kNoIndex);
    grid.Scroll(axis, code);
  }
}

void TabOut(CQVGrid& grid, bool backwards) {
  if (grid.Settings().tabControlStyle != 0) {
    if (!grid.SetCurrentCell(kNoIndex, kNoIndex)) return;
  } else if (const auto cell = grid.GetCurrentCellObject()) {
    cell->EndEdit();
  }
  if (grid.IsCellInvalid()) return;
  grid.InvalidateEditIndicator(grid.CurrentRow());

  const HWND window = grid.Hwnd();
  const HWND parent = window ? GetParent(window) : nullptr;
  if (!parent) return;
  if (const HWND next = GetNextDlgTabItem(parent, window, backwards)) SetFocus(next);
}

// Whether more than the current cell, or in a list box its row, is selected.
bool SelectsMoreThanCurrent(const CQVGrid& grid) {
  const Selection& selection = grid.GetSelection();
  if ((grid.Settings().selectionMode & kSelectListBox) != 0) return selection.Count() > 1;
  return selection.Last() != CellRange::Of(grid.CurrentCell());
}

// A bound sheet reads its records as they are needed, and its last row may be the add row of the
// moment, which the next read turns into a record. Before a key goes there, or past it into the
// docked rows, the sheet reads what the key needs: everything for Ctrl+End and Ctrl+Down, the next
// records for any other. True when that brought rows.
bool ReadOnFor(CQVGrid& grid, UINT key, int held, int row) {
  // The docked rows follow the last record, once every record has been read.
  const bool pastLast =
      grid.IsDocked(Axis::Row, row) && !grid.IsDocked(Axis::Row, grid.CurrentRow());
  if ((row != grid.LineCount(Axis::Row) - 1 && !pastLast) || row == grid.CurrentRow()) return false;
  CQVDataSource* source = grid.DataSource();
  const int sheet = grid.ShownSheet();
  const CQVDatabaseRequest* request = grid.GetDatabaseRequest(sheet);
  const CQVGridSettings* record = grid.GetGridSettings(sheet);
  if (!source || !record || !request || grid.IsSwitchingSheet()) return false;
  if (!request->HasLiveSource() && !source->GetSheetRecordset(sheet)) return false;

  const int before = record->count.rows;
  // Reading the last record makes the sheet read the records after it, when there are any.
  const auto readAfterLast = [&] {
    const CQVGridSettings* now = grid.GetGridSettings(sheet);
    if (!now || !grid.IsCurrentSheet(sheet)) return false;
    const int count = now->count.rows;
    const int last = count - 1 - (now->showAddRow ? 1 : 0);
    if (last < now->fixed.rows) return false;
    source->GetCellText(last, std::max(0, now->fixed.columns), sheet);
    now = grid.GetGridSettings(sheet);
    return now != nullptr && now->count.rows > count;
  };
  if ((held & kCtrlHeld) != 0 && (key == VK_END || key == VK_DOWN)) {
    // A source that cannot go to its last record at once is read through block by block.
    if (!source->FillCache(sheet)) grid.ReadRecordsThrough(kWholeLine, sheet);
  } else {
    readAfterLast();
  }
  record = grid.GetGridSettings(sheet);
  if (!record || !grid.IsCurrentSheet(sheet)) return false;
  if (record->count.rows != grid.LineCount(Axis::Row))
    grid.SetNumRows(record->count.rows, false, sheet);
  return record->count.rows != before;
}

}  // namespace

int HeldKeys() {
  const auto bit = [](int key, int held) { return IsKeyDown(key) ? held : 0; };
  return bit(VK_SHIFT, kShiftHeld) | bit(VK_CONTROL, kCtrlHeld) | bit(VK_MENU, kAltHeld);
}

void CQVGrid::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/) {
  // A tip never has the focus, so it does not see the key itself.
  CQVCellTip::Close();
  const bool plain = std::exchange(current_.plainKey, std::nullopt) == key;
  const int held = plain ? 0 : HeldKeys();
  if ((held & kAltHeld) != 0 || key == VK_SHIFT || key == VK_CONTROL) return;
  const auto alive = KeepAlive();

  if (key == VK_ESCAPE) {
    if (!CancelAddRow()) SetCurrentCell(kNoIndex, kNoIndex);
    return;
  }
  if (key == VK_DELETE) {
    DeleteSelection();
    return;
  }
  if (CurrentCell() == CellPos{}) {
    const auto first = KeyNavigator::FirstUnprotectedCell(*this);
    if (first && SetCurrentCell(first->row, first->column)) {
      OnSetCurrentCell(CurrentRow(), CurrentColumn());
    }
    return;
  }

  std::optional<KeyMove> move = KeyNavigator(*this, key, held).Move();
  if (move && ReadOnFor(*this, key, held, move->target.row)) {
    move = KeyNavigator(*this, key, held).Move();
  }
  if (!move) return;
  const bool shift = (held & kShiftHeld) != 0;
  if (move->leavesGrid) {
    TabOut(*this, shift);
    return;
  }

  if (const auto cell = GetCurrentCellObject(); cell && IsEditMode()) {
    cell->Deactivate();
    if (IsCellInvalid()) return;
  }
  ScrollForKey(*this, *move);

  const bool extend = shift && key != VK_TAB && (settings_.selectionMode & kSelectExtended) != 0;
  const CellPos target = move->target;
  if (target == CurrentCell() && !(extend && !move->blocked && SelectsMoreThanCurrent(*this))) {
    return;
  }
  SetCurrentCell(target.row, target.column, extend ? MK_SHIFT : 0);
  UpdateHostWindow();
  OnSetCurrentCell(CurrentRow(), CurrentColumn());
}

}  // namespace qv
