// Sends the mouse and the keyboard to the tab bar, to a cell or to the grid, and follows the focus.
// Passing a message on fires a stock event, whose handler may close the control.
#include "control/ole_control.h"
#include "grid/cell_object.h"
#include "grid/message_routing.h"
#include "model/context_menu.h"

namespace qv {
namespace {

using CellPointer = std::shared_ptr<CQVGridCellObject>;

bool HoldsFocus(HWND window) {
  const HWND focus = GetFocus();
  return window && focus && (focus == window || IsChild(window, focus));
}

}  // namespace

HWND CQVOleControl::FocusedEditor() const {
  const auto cell = GetActiveEditCell();
  const HWND editor = cell ? cell->EditorWindow() : nullptr;
  return HoldsFocus(editor) ? editor : nullptr;
}

// A click that has taken the keys from the editor, without moving to another cell, leaves the
// cell as a move would: what was typed is stored, or refused and kept in its editor. A click that
// has opened the cell's list has given the keys to the list, and the edit goes on there.
void CQVOleControl::EndEditTakenByClick(HWND editor) {
  if (!editor || !Hwnd() || HoldsFocus(editor)) return;
  if (const auto cell = GetActiveEditCell();
      cell && cell->EditorWindow() == editor && !cell->HasFocusedPopup()) {
    cell->EndEdit();
  }
}

void CQVOleControl::HandleLButtonDown(const Message& message) {
  const HWND editor = FocusedEditor();
  PassOn(message);
  if (!Hwnd()) return;
  SetCapture(Hwnd());
  SetFocus(Hwnd());
  if (!Hwnd()) return;

  const POINT point = message.Point();
  pressedCell_ = HitTest(point).cell;
  if (Contains(tabBar_.GetTabAreaRect(), point)) {
    tabBar_.OnLButtonDown(point);
  } else {
    RouteMouse(*this, message.id, message.Keys(), point);
  }
  EndEditTakenByClick(editor);
}

void CQVOleControl::HandleLButtonUp(const Message& message) {
  ReleaseMouse();
  PassOn(message);
  if (!Hwnd()) return;
  if (tabBar_.IsDragging()) {
    tabBar_.OnLButtonUp();
  } else {
    RouteMouse(*this, message.id, message.Keys(), message.Point());
  }
}

// The second press of a double-click can land on another cell than the first, when the first has
// scrolled the view under the pointer: there it is first the press that it would have been.
void CQVOleControl::HandleLButtonDblClk(const Message& message) {
  if (HitTest(message.Point()).cell != pressedCell_) {
    HandleLButtonDown({WM_LBUTTONDOWN, message.wParam, message.lParam});
    if (!Hwnd()) return;
  }
  RouteMouse(*this, message.id, message.Keys(), message.Point());
  PassOn(message);
}

void CQVOleControl::HandleMouseMove(const Message& message) {
  PassOn(message);
  if (!Hwnd()) return;
  const POINT point = message.Point();
  const bool gridHasMouse = GetTrackingCell() || IsSelecting() || GetResize();
  if (tabBar_.IsDragging() || (!gridHasMouse && Contains(tabBar_.GetTabAreaRect(), point))) {
    tabBar_.OnMouseMove(point);
  } else {
    RouteMouse(*this, message.id, message.Keys(), point);
  }
}

void CQVOleControl::HandleRButtonDown(const Message& message) {
  const HWND editor = FocusedEditor();
  SetCapture(Hwnd());
  SetFocus(Hwnd());
  RouteMouse(*this, message.id, message.Keys(), message.Point());
  EndEditTakenByClick(editor);
  if (!Hwnd()) return;
  PassOn(message);
}

void CQVOleControl::HandleRButtonUp(const Message& message) {
  ReleaseCapture();
  SetFocus(Hwnd());
  if (!Hwnd()) return;
  const POINT point = message.Point();
  if (CellAt(*this, point) || Contains(GetGridRect(), point)) {
    RouteMouse(*this, message.id, message.Keys(), point);
    PassOn(message);
  } else if (const auto menu = GetContextMenu(kCurrentSheet)) {
    const POINT onScreen = MapPoint(point, Hwnd(), nullptr);
    TrackPopupMenu(menu->Handle(), TPM_LEFTALIGN | TPM_LEFTBUTTON, onScreen.x, onScreen.y, 0,
                   Hwnd(), nullptr);
  }
}

void CQVOleControl::ReleaseMouse() {
  const ScopedValue releasing(releasingMouse_, true);
  ReleaseGridMouse(*this);
}

// A message box or another window has taken the mouse, so the button's release will not be seen.
void CQVOleControl::HandleCaptureLost() {
  if (releasingMouse_) return;
  ReleaseMouse();
  EndSelecting();
  EndResize();
  if (tabBar_.IsDragging()) tabBar_.OnLButtonUp();
}

void CQVOleControl::HandleSetCursor() {
  if (GetResize() || IsSelecting() || IsCellInvalid()) return;
  const POINT point = CursorPosition(Hwnd());
  if (const CellPointer cell = CellAt(*this, point)) {
    cell->OnSetCursor(0, point);
  } else {
    SetGridCursor(0, point);
  }
}

void CQVOleControl::SetGridCursor(UINT keys, POINT point) {
  if (IsUserMode()) {
    CQVGrid::SetGridCursor(keys, point);
  } else {
    SetCursor(GetOverrideCursor() ? GetOverrideCursor() : LoadCursor(nullptr, IDC_ARROW));
  }
}

bool CQVOleControl::StartDrag(POINT point) {
  if (!dragDrop_.StartDrag(point)) return false;
  // The drop has taken the button's release, for which the pressed cell is waiting.
  trackingCell_.reset();
  return true;
}

bool CQVOleControl::PreTranslateMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  const bool isClipboardKey = message.hwnd == Hwnd() && IsCtrlCommand();
  switch (message.wParam) {
    // A container would use these to move between controls, or to delete this one.
    case VK_TAB:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE:
      SendMessage(Hwnd(), WM_KEYDOWN, message.wParam, message.lParam);
      return true;
    case 'C':
      if (isClipboardKey) Copy();
      return isClipboardKey;
    case 'V':
      if (isClipboardKey) Paste();
      return isClipboardKey;
    case 'X':
      if (isClipboardKey) Cut();
      return isClipboardKey;
    default:
      return false;
  }
}

void CQVOleControl::HandleKeyDown(const Message& message) {
  if (HWND focus = GetFocus(); focus && focus != Hwnd()) {
    SendMessage(focus, WM_KEYDOWN, message.wParam, message.lParam);
    return;
  }
  if (IsSelecting()) return;

  const auto key = static_cast<UINT>(message.wParam);
  const UINT repeat = LOWORD(message.lParam);
  const UINT flags = HIWORD(message.lParam);
  // Without a current cell a key makes one current, and has not chosen it to type into.
  charOfKeyThatChoseCell_ = false;
  if (CurrentCell() == CellPos{} && key != VK_ESCAPE) {
    OnKeyDown(key, repeat, flags);
    if (!Hwnd()) return;
    charOfKeyThatChoseCell_ = CurrentCell() != CellPos{};
    PassOn(message);
    return;
  }
  if (key == VK_ESCAPE) {
    if (const CellPointer cell = GetCurrentCellObject()) cell->CancelEdit();
    CancelAddRow();
    PassOn(message);
    OnKeyDown(key, repeat, flags);
    return;
  }
  RouteKeyDown(*this, key, repeat, flags);
  PassOn(message);
}

void CQVOleControl::HandleKeyUp(const Message& message) {
  if (IsSelecting()) return;
  // The press of this key is what brought the focus here.
  if (message.wParam == VK_TAB && CurrentCell() == CellPos{}) OnKeyDown(VK_TAB);
  PassOn(message);
}

void CQVOleControl::HandleChar(const Message& message) {
  if (IsSelecting() || IsCtrlCommand() || std::exchange(charOfKeyThatChoseCell_, false)) return;
  RouteChar(*this, static_cast<UINT>(message.wParam), LOWORD(message.lParam),
            HIWORD(message.lParam));
  PassOn(message);
}

void CQVOleControl::HandleSetFocus(const Message& message) {
  SetHasFocus(true);
  InvalidateRowMarks();
  if (IsCellInvalid()) return;
  RedrawSelection();
  RedrawCurrentCell();
  PassOn(message);
}

void CQVOleControl::HandleKillFocus(const Message& message) {
  SetHasFocus(false);
  InvalidateRowMarks();
  if (IsCellInvalid()) return;
  HWND next = reinterpret_cast<HWND>(message.wParam);
  if (next && !IsEditMode()) {
    // An editor that is always open is no reason to store a record that is still being filled in.
    // A record that is refused stays pending, and its cells can be corrected.
    if (!IsChild(Hwnd(), next) && !CommitAddRow()) SetCellInvalid(false);
    RedrawSelection();
    RedrawCurrentCell();
  }
  PassOn(message);
}

}  // namespace qv
