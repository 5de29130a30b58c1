#include "cells/editing_cell.h"

#include <algorithm>
#include <utility>

#include "grid/cell_tip.h"
#include "grid/grid.h"
#include "model/grid_messages.h"

namespace qv {

EditingCell::~EditingCell() {
  if (editor_) editor_->Retire(nullptr);
}

void EditingCell::Activate() {
  if (look_.editEvent == EditEvent::OnSetFocus && !IsEditing()) ShowEditor(true, true);
  if (!IsDisposed()) Grid().SetActiveCell(this);
}

void EditingCell::Deactivate() {
  if (IsEditing()) ShowEditor(false, true);
  if (!Grid().IsCellInvalid()) Grid().SetActiveCell(nullptr);
}

void EditingCell::BeginEdit() {
  ShowEditor(true, true);
  if (!IsDisposed()) Grid().SetActiveCell(this);
}

void EditingCell::EndEdit() {
  if (!Grid().IsCellInvalid()) ShowEditor(false, true);
}

void EditingCell::CancelEdit() {
  if (!IsEditing()) return;
  Grid().SetCellInvalid(false);
  SetModified(false);
  ShowEditor(false, true);
}

void EditingCell::ShowEditor(bool show, bool takeFocus) {
  if (IsDisposed()) return;
  const auto self = shared_from_this();
  if (closing_) {
    // The host, told that the editor closes, moves on (to another sheet, say): the typed text is
    // stored where it was typed before that takes effect.
    if (!show && IsEditing() && IsModified()) Commit(CellPlace(*this));
    return;
  }
  if (show) {
    Open(takeFocus);
  } else if (IsEditing()) {
    Close();
  }
}

void EditingCell::Open(bool takeFocus) {
  CQVGrid& grid = Grid();
  if (!CanOpen() || !IsOnScreen() || !grid.Hwnd()) return;
  CQVCellTip::CloseFor(*this);
  if (look_.editEvent != EditEvent::Always) grid.SetEditMode(true);
  if (!IsEditing()) {
    CreateEditor(grid.Hwnd());
  } else if (IsModified()) {
    SetModified(false);
    grid.OnSetCurrentCell(Row(), Column());
  }
  if (!IsEditing()) {
    LeaveEditMode();
    return;
  }

  // Each of these steps can fire an event whose handler closes the editor again.
  openedText_ = TextToEdit();
  if (!IsEditing()) return;
  LoadEditor(openedText_);
  if (!IsEditing()) return;
  SetModified(false);
  TellHost(EditorEvent::Activated);
  if (IsEditing()) RevealEditor(takeFocus);
}

void EditingCell::Close() {
  CQVGrid& grid = Grid();
  {
    const ScopedValue closing(closing_, true);
    const CellPlace place(*this);
    TellHost(EditorEvent::Deactivated);
    if (IsEditing() && IsModified()) Commit(place);
  }
  if (StaysOpen()) {
    LeaveEditMode();
    return;
  }
  refused_ = grid.IsCellInvalid();
  if (refused_ && IsEditing() && !IsDisposed()) {
    OnCommitRefused();
    grid.InvalidateSelection();
    return;
  }

  const RECT covered =
      IsEditing() ? MapRect(WindowRect(EditorWindow()), nullptr, grid.Hwnd()) : RECT{};
  LeaveEditMode();
  DestroyEditor();
  if (const HWND window = grid.Hwnd()) {
    const RECT stale = Union(Inset(covered, 0, -1, 0, 0), GetCellRect(true));
    InvalidateRect(window, &stale, FALSE);
    UpdateWindow(window);
  }
}

void EditingCell::Commit(const CellPlace& place) {
  CQVGrid& grid = Grid();
  if (!place.StillHolds()) return;
  SetModified(false);
  const std::string text = GetText();
  const bool valid = ValidateText(text);
  grid.SetCellInvalid(!valid);
  if (!place.StillHolds()) return;
  if (valid) grid.StoreCellText(Anchor().row, Anchor().column, text);
  grid.OnSetCurrentCell(Row(), Column());
}

// Unless the host has opened another cell's editor meanwhile.
void EditingCell::LeaveEditMode() {
  const auto edited = Grid().GetActiveEditCell();
  if (!edited || edited->Anchor() == Anchor() || edited->Look().editEvent == EditEvent::Always) {
    Grid().ClearEditingFlag();
  }
}

void EditingCell::CreateEditor(HWND parent) {
  if (IsEditing() || IsDisposed()) return;
  CQVGrid& grid = Grid();
  editor_ = MakeEditor(parent);
  if (!IsEditing()) return;
  SetModified(false);
  const auto anchor = IsGrouped() ? grid.GetCellObject(Anchor().row, Anchor().column) : nullptr;
  grid.SetActiveEditCell(anchor ? anchor.get() : this);
  LoadValidStrings();
  if (IsEditing()) TellHost(EditorEvent::Created);
}

void EditingCell::DestroyEditor() {
  if (!editor_ || closing_) return;
  CQVGrid& grid = Grid();
  {
    const ScopedValue closing(closing_, true);
    TellHost(EditorEvent::Destroyed);
  }
  if (grid.IsCellInvalid() && IsEditing() && !IsDisposed()) return;
  // With the refused text gone, there is nothing left to correct.
  if (std::exchange(refused_, false)) grid.SetCellInvalid(false);
  if (look_.editEvent != EditEvent::Always) LeaveEditMode();

  const auto editor = std::exchange(editor_, nullptr);
  RetireOtherWindows();
  editor->Retire(grid.Hwnd());
  const auto edited = grid.GetActiveEditCell();
  if (edited && edited->Anchor() == Anchor() && !edited->IsEditing())
    grid.SetActiveEditCell(nullptr);
}

void EditingCell::PositionEditor() { PlaceEditor(GetEditRect()); }

void EditingCell::PlaceEditor(const RECT& rect, SIZE atLeast) {
  RECT shown = ClipToBand(rect);
  if (!IsEmpty(shown)) {
    shown.right = std::max(shown.right, shown.left + atLeast.cx);
    shown.bottom = std::max(shown.bottom, shown.top + atLeast.cy);
  }
  const HWND window = EditorWindow();
  if (window && MapRect(WindowRect(window), nullptr, Grid().Hwnd()) != shown) {
    PlaceWindow(window, shown);
  }
}

RECT EditingCell::GetEditRect() const { return Inset(GetCellRect(true), 2, 2, 1, 1); }

std::string EditingCell::GetText() {
  return IsEditing() ? WindowText(EditorWindow()) : std::string();
}

void EditingCell::OnLButtonUp(UINT flags, POINT point) {
  if (IsCurrentCell() && Grid().GetSelection().Count() == 1 &&
      OpensOn(EditEvent::OnLButtonUp, point)) {
    ShowEditor(true, true);
  }
  Grid().OnLButtonUp(flags, point);
}

void EditingCell::LeaveWithKey(UINT key, LPARAM keyData, bool plain) {
  ShowEditor(false, true);
  const HWND window = Grid().Hwnd();
  if (Grid().IsCellInvalid() || !window) return;
  SetFocus(window);
  if (plain) Grid().TakeNextKeyPlain(key);
  PostMessage(window, WM_KEYDOWN, key, keyData);
}

void EditingCell::OnEditorLostFocus(HWND newFocus) {
  CQVGrid& grid = Grid();
  // While closing, the focus goes to the message box that says why the text is refused.
  if (closing_ || look_.editEvent == EditEvent::Always || !newFocus || KeepsFocusInGrid(newFocus) ||
      grid.GetActiveCell().get() != this) {
    return;
  }
  const bool modified = IsModified();
  if (modified) ShowEditor(false, true);
  const bool refused = modified && grid.IsCellInvalid();
  grid.SetCellInvalid(false);
  if (!refused && grid.Hwnd()) {
    PostMessage(grid.Hwnd(), Messages().gcoLostFocus, 0, reinterpret_cast<LPARAM>(newFocus));
  }
}

bool EditingCell::TakeOverEditing() {
  if (!IsCurrentCell() && !Grid().SetCurrentCell(Row(), Column())) return false;
  if (IsEditing()) Grid().SetActiveEditCell(this);
  return IsEditing();
}

std::string EditingCell::TextToEdit() { return FormatValue(FetchText()); }

void EditingCell::LoadEditor(const std::string& text) {
  editor_->SetTextQuietly(text);
  PositionEditor();
}

void EditingCell::RevealEditor(bool takeFocus) {
  const HWND window = EditorWindow();
  ShowWindow(window, SW_SHOWNA);
  if (takeFocus) SetFocus(window);
}

void EditingCell::OnCommitRefused() {
  SetModified(true);
  SetFocus(EditorWindow());
}

void EditingCell::TellHost(EditorEvent event) {
  switch (event) {
    case EditorEvent::Created:
      return Grid().OnCellCreateHwnd(Row(), Column(), this, EditorWindow(), nullptr);
    case EditorEvent::Activated:
      return Grid().OnCellActivate(Row(), Column(), this, EditorWindow(), nullptr);
    case EditorEvent::Deactivated:
      return Grid().OnCellDeactivate(Row(), Column(), this, EditorWindow(), nullptr);
    case EditorEvent::Destroyed:
      return Grid().OnCellDestroyHwnd(Row(), Column(), this, EditorWindow(), nullptr);
  }
}

bool EditingCell::KeepsFocusInGrid(HWND window) const {
  const HWND grid = Grid().Hwnd();
  return window == grid || IsChild(grid, window) || GetWindow(window, GW_OWNER) == grid;
}

WindowOptions EditingCell::EditorOptions(HWND parent, const char* className, DWORD style) {
  return {.className = className,
          .style = (style | WS_CHILD) & ~(WS_VISIBLE | WS_POPUP),
          .parent = parent,
          .id = FreeChildId(parent)};
}

RECT EditingCell::ClipToBand(const RECT& rect) const {
  const auto band = [this](Axis axis) -> PixelSpan {
    const AxisLayout& layout = Grid().Layout(axis);
    const int line = Anchor()[axis];
    if (Grid().IsDocked(axis, line)) return layout.Window();
    if (line < layout.Bands().fixed) return {layout.Area().begin, layout.FixedEdge()};
    return {line < layout.Bands().frozen ? layout.FixedEdge() : layout.ScrollEdge(),
            layout.Area().end};
  };
  const PixelSpan x = band(Axis::Column);
  const PixelSpan y = band(Axis::Row);
  return Intersect(rect, {x.begin, y.begin, x.end, y.end});
}

void EditingCell::DrawUnderInsetEditor(const Canvas& canvas, const RECT& frame,
                                       const RECT& textArea) {
  ShowPermanentEditor(canvas);
  if (canvas.IsScreen() && IsWindowVisible(EditorWindow())) {
    DrawPicture(canvas, textArea);
  } else {
    CQVGridCellObject::DrawContent(canvas, frame, textArea);
  }
}

bool EditingCell::OpenForTyping(UINT character, TypingSelection selection) {
  CQVGrid& grid = Grid();
  const CellRange self = IsGrouped() ? look_.group : CellRange::Of(Position());
  const bool selectsOthers =
      selection == TypingSelection::OnlyThisCell &&
      !(grid.GetSelection().Count() > 0 && grid.GetSelection().At(0) == self);
  if (!IsCurrentCell() || selectsOthers) {
    if (!grid.SetCurrentCell(Row(), Column())) return false;
    grid.OnSetCurrentCell(Row(), Column());
    if (IsDisposed()) return false;
    grid.SetActiveCell(this);
  }
  // Making it current again scrolls to it.
  if (!IsOnScreen()) grid.SetCurrentCell(Row(), Column());
  if (character == VK_TAB || character == VK_RETURN || character == VK_ESCAPE) return false;
  ShowEditor(true, true);
  return IsEditing() && GetFocus() == EditorWindow();
}

}  // namespace qv
