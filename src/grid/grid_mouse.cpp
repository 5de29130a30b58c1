// The mouse buttons and the timers: selecting, resizing, starting a drag, menus and tips.
#include <algorithm>
#include <utility>

#include "framework/ui/window.h"
#include "grid/axis_geometry.h"
#include "grid/cell_object.h"
#include "grid/cell_tip.h"
#include "grid/grid.h"
#include "grid/selection_gestures.h"
#include "model/context_menu.h"

namespace qv {
namespace {

using Gesture = MouseState::Gesture;

// How long the button must rest on the selection to pick it up.
constexpr DWORD kDragDelayMs = 750;
// Applies when the press itself has just made the selection, not when it landed on an existing
// one.
constexpr DWORD kDragDelayAfterSelectingMs = 600;

bool IsSelectingArea(HitArea area) {
  return area == HitArea::RowHeader || area == HitArea::ColumnHeader || area == HitArea::Corner ||
         area == HitArea::Cell;
}

// Whether the left button stays down and the mouse still for the delay. Other messages wait.
bool RestsFor(HWND window, POINT point, DWORD delayMs) {
  if (!IsKeyDown(VK_LBUTTON)) return false;
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    // Messages are looked at without being removed, so a release or a real movement stays queued
    // for the normal handlers.
    while (PeekMessage(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE)) {
      const bool stayed = message.message == WM_MOUSEMOVE && message.hwnd == window &&
                          message.lParam == MAKELPARAM(point.x, point.y);
      if (!stayed) return false;
      // Takes the unmoved WM_MOUSEMOVE off the queue. Left there, it would be found again on each
      // pass and the inner loop would not end.
      PeekMessage(&message, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
    }
    // Unsigned subtraction gives the right time even when the tick count wraps round to zero in
    // between.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= delayMs) return true;
    // Sleeps until input arrives or the rest of the delay runs out. The return above guarantees
    // that delayMs - elapsed is above zero.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, delayMs - elapsed, QS_MOUSE | QS_POSTMESSAGE);
  }
}

// The corner can be selected but not dragged, and nothing is picked up during a resize, an edit or
// in design mode.
bool CanPickUp(const CQVGrid& grid, const CCellContext& hit) {
  return IsSelectingArea(hit.area) && hit.area != HitArea::Corner && grid.Hwnd() &&
         grid.Settings().oleDragAndDrop && !grid.GetResize() && !grid.IsEditMode() &&
         !grid.IsDesignMode() && grid.GetSelection().Contains(hit.cell);
}

void StartResize(CQVGrid& grid, const CCellContext& hit, POINT point) {
  if (const auto edited = grid.GetActiveEditCell()) edited->ShowEditor(false, true);
  // Closing the editor may leave the cell invalid, and then no resize begins.
  if (grid.IsCellInvalid()) return;
  grid.BeginResize(hit);
  const auto& resize = grid.GetResize();
  if (!resize || !grid.Hwnd()) return;
  // Moves the pointer onto the pressed edge along the resized axis and leaves its other coordinate
  // alone, so the drag is measured from the edge itself.
  POINT edge = PointOn(resize->axis, resize->press, Along(Across(resize->axis), point));
  ClientToScreen(grid.Hwnd(), &edge);
  SetCursorPos(edge.x, edge.y);
}

void FinishResize(CQVGrid& grid, const LineResize& resize, POINT point) {
  if (const auto cell = grid.GetCurrentCellObject()) cell->EndEdit();

  const Axis axis = resize.axis;
  const PixelSpan client = Along(axis, grid.GetClientRect());
  // The button can be released outside the window, so the position is held within the client area.
  const int release = std::max(client.begin, std::min(Along(axis, point), client.end));
  // A column can be dragged down to no width and still be shown; a row cannot.
  const bool hidesAtStart = axis == Axis::Row || resize.showsHiddenLine;
  // With the line starting at 100, a release at 99 hides it. A release at exactly 100 hides a row,
  // or a line that was being brought out of hiding, but leaves an ordinary column shown.
  if (release < resize.start || (release == resize.start && hidesAtStart)) {
    grid.ShowLine(axis, resize.line, false, false, kCurrentSheet);
  } else {
    const int size = grid.ResizedPixels(resize, PointOn(axis, release, 0));
    grid.SetLineSize(axis, resize.line, static_cast<float>(size), false, SizeUnits::Pixels,
                     kCurrentSheet);
    // The size is set before the line is shown, so it appears at its new size.
    if (resize.showsHiddenLine) grid.ShowLine(axis, resize.line, true, false, kCurrentSheet);
  }
  grid.UpdateCellCache();
  grid.UpdateGrid(grid.GetClientRect());
  grid.OnStructureChanged();
}

// Activates the current cell if the click left it as the only thing selected.
void SettleCurrentCell(CQVGrid& grid) {
  const auto cell = grid.GetCurrentCellObject();
  if (!cell || cell == grid.GetActiveCell()) return;
  const Selection& selection = grid.GetSelection();
  if ((grid.Settings().selectionMode & kSelectListBox) == 0) {
    // Outside list-box mode the first selected range must be exactly the current cell; a wider
    // range leaves the cell inactive.
    if (selection.At(0) == CellRange::Of(grid.CurrentCell())) grid.ActivateCurrentCell();
    return;
  }
  const bool alone = selection.Count() == 1;
  if (alone) grid.ActivateCurrentCell();
  const bool inHeader = grid.CurrentColumn() < grid.FixedCount(Axis::Column);
  // In a list box the current cell keeps its row but gives up its column when the selection is not
  // a single range, or when the click fell on a row header while the current cell is shown.
  if (!alone || (inHeader && grid.Settings().showCurrentCell)) {
    grid.PlaceCurrentCell({grid.CurrentRow(), kNoIndex});
  }
  grid.RedrawCurrentCell();
}

// Scrolls until a line that the edge of the cell area cuts is shown whole. False if none is needed.
bool ScrollCutLineIntoView(CQVGrid& grid, Axis axis, int line) {
  const AxisLayout& layout = grid.Layout(axis);
  const auto pixels = layout.Pixels(line);
  const int firstShown = grid.FirstShown(axis);
  // A line at or before the first one shown gains nothing from scrolling forwards.
  if (!pixels || grid.IsDocked(axis, line) || line <= firstShown) return false;
  int cut = pixels->end - layout.Area().end;
  if (cut <= 0) return false;

  const LineSizes& sizes = grid.Lines(axis);
  int first = sizes.NextVisible(firstShown, 1);
  for (; cut > 0 && first < line; first = sizes.NextVisible(first + 1, 1)) {
    cut -= sizes.Pixels(first);
  }
  grid.OnAutoScroll(axis, SB_LINEDOWN, first - firstShown);
  grid.Scroll(axis, SB_THUMBPOSITION, first);
  return true;
}

void RevealClickedCell(CQVGrid& grid, CellPos cell, bool reselect) {
  const auto current = grid.GetCurrentCellObject();
  // Remembered before the scrolling and reselecting below, which may end the edit; the editor is
  // then shown again at the end.
  const bool wasEditing = current && current->IsEditing();
  const bool scrolledColumns = ScrollCutLineIntoView(grid, Axis::Column, cell.column);
  // Kept as a separate statement so that the rows are scrolled even when the columns already were.
  const bool scrolledRows = ScrollCutLineIntoView(grid, Axis::Row, cell.row);
  if (!scrolledColumns && !scrolledRows) return;

  if (reselect) {
    grid.SetCurrentCell(cell.row, cell.column);
  } else {
    grid.ActivateCurrentCell();
  }
  // The cell object is fetched again, since selecting the cell may have replaced the one held
  // above.
  if (const auto again = grid.GetCurrentCellObject(); again && wasEditing) {
    again->ShowEditor(true, true);
  }
}

void ShowCellTip(CQVGrid& grid) {
  const CellPos position = grid.HitContext().cell;
  const auto cell = grid.GetCellObject(position.row, position.column);
  if (!cell || cell->IsEditing() || CQVCellTip::IsShowing()) return;
  // The tip is dropped if the mouse is no longer over the recorded cell.
  if (grid.HitTest(CursorPosition(grid.Hwnd())).cell != position) return;
  ReleaseCapture();
  std::string text = grid.GetCellTipText(position.row, position.column);
  // GetCellTipText runs in between and may lead to the cell being disposed of, so this is tested
  // before the tip is attached.
  if (!cell->IsDisposed()) CQVCellTip::ShowTip(cell, std::move(text));
}

}  // namespace

// A press on an existing selection may first become a drag. Failing that it is an ordinary press:
// it starts a resize or moves the current cell, and then a cell that was not selected before gets
// its own chance to be dragged.
void CQVGrid::OnLButtonDown(UINT keys, POINT point) {
  const auto alive = KeepAlive();
  EndSelecting();
  const CCellContext hit = HitTestArea(point);
  const auto pickUp = [&](DWORD delayMs) {
    // A host may have selected from any index, the most negative included.
    const CellPos corner = selection_.FirstInUse().first;
    // Records where inside the selection it was gripped: a press on row 7 of a selection starting
    // at row 5 gives 2.
    mouse_.dragOffset = {SaturateToInt(std::int64_t{hit.cell.row} - corner.row),
                         SaturateToInt(std::int64_t{hit.cell.column} - corner.column)};
    return RestsFor(Hwnd(), point, delayMs) && StartDrag(point);
  };

  // Must be asked before SetCurrentCell changes the selection. It also spares the user a second
  // wait further down.
  const bool wasSelected = CanPickUp(*this, hit);
  if (wasSelected && pickUp(kDragDelayMs)) return;

  SetHitContext(hit);
  // Tells OnLButtonUp that the stored hit context belongs to this press.
  mouse_.sawPress = true;
  if (ResizedAxis(hit.area)) StartResize(*this, hit, point);
  if (!IsSelectingArea(hit.area)) return;

  const bool moved = SetCurrentCell(hit.cell.row, hit.cell.column, keys);
  OnSetCurrentCell(hit.cell.row, hit.cell.column);
  // When the current cell could not be moved, the host has still been told of the click, but no
  // selecting gesture begins.
  if (!moved) return;
  if (!wasSelected && CanPickUp(*this, hit) && pickUp(kDragDelayAfterSelectingMs)) return;
  mouse_.anchor = hit.cell;
  // Only the next mouse move with the button down turns this into Selecting, so a plain click does
  // not drag out a range.
  mouse_.gesture = Gesture::Pressed;
}

void CQVGrid::OnMouseMove(UINT keys, POINT point) {
  const auto alive = KeepAlive();
  // Each move cancels the pending tip and the last branch starts the wait anew, so a tip appears
  // only once the mouse rests.
  if (Hwnd()) KillTimer(Hwnd(), kCellTipTimer);
  const bool buttonDown = (keys & MK_LBUTTON) != 0;
  if (buttonDown && mouse_.gesture == Gesture::Pressed) mouse_.gesture = Gesture::Selecting;
  // Another window took the mouse, and the release with it.
  if (!buttonDown && GetCapture() != Hwnd()) EndSelecting();

  if (GetResize()) {
    if (!IsCellInvalid()) TrackResize(point);
  } else if (IsSelecting()) {
    if (buttonDown && !IsCellInvalid()) SelectionGestures(*this).DragSelect(keys, point);
  } else if (mouse_.tipsEnabled && Hwnd() && IsCellVisible(HitTest(point).cell)) {
    SetTimer(Hwnd(), kCellTipTimer, mouse_.tipDelayMs, nullptr);
  }
}

void CQVGrid::OnLButtonUp(UINT keys, POINT point) {
  const auto alive = KeepAlive();
  if (Hwnd()) KillTimer(Hwnd(), kAutoScrollTimer);
  EndSelecting();
  const CCellContext released = HitTestArea(point);
  // A release whose press was not seen here is judged by where it happened. The exchange clears
  // the flag, so that the press is used once.
  const CCellContext hit = std::exchange(mouse_.sawPress, false) ? HitContext() : released;

  // The release that ends a resize is not reported as a cell click.
  if (const auto resize = EndResize()) {
    FinishResize(*this, *resize, point);
    return;
  }
  if (IsCellInvalid()) return;

  SettleCurrentCell(*this);
  // Fetched after SettleCurrentCell, which may have activated or moved the current cell.
  const auto clicked = GetCellObject(hit.cell.row, hit.cell.column);
  OnCellClick(kLeftButton, HeldKeys(), hit.cell.row, hit.cell.column, clicked.get());
  // The click handler may have left the grid without a current cell, and then there is nothing to
  // reveal.
  if (!GetCurrentCellObject()) return;

  // Clicking the cell once more would undo a toggle, an extension or a drag.
  const int mode = settings_.selectionMode;
  const bool toggles = (mode & kSelectListBox) != 0 && (mode & kSelectMultiple) != 0;
  const bool plainClick = (keys & (MK_SHIFT | MK_CONTROL)) == 0 && released.cell == hit.cell;
  // With a modifier, in a multiple-selection list box or after a drag, the cell is only
  // reactivated after scrolling, not selected again.
  RevealClickedCell(*this, hit.cell, plainClick && !toggles && IsSelectingArea(hit.area));
}

void CQVGrid::OnLButtonDblClk(UINT /*keys*/, POINT point) {
  const auto alive = KeepAlive();
  const CellPos hit = HitTest(point).cell;
  if (!IsCellVisible(hit) || IsCellInvalid()) return;
  const auto cell = GetCellObject(hit.row, hit.column);
  OnCellDblClick(kLeftButton, HeldKeys(), hit.row, hit.column, cell.get());
}

void CQVGrid::OnRButtonUp(UINT /*keys*/, POINT point) {
  const auto alive = KeepAlive();
  const CellPos hit = HitTest(point).cell;
  const auto cell = GetCellObject(hit.row, hit.column);
  if (!cell) return;

  const auto menu = GetCellContextMenu(hit.row, hit.column, cell->Look().contextMenu);
  if (menu && Hwnd()) {
    ClientToScreen(Hwnd(), &point);
    // Shows an arrow while the menu is open and puts the previous cursor back afterwards.
    const HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_ARROW));
    TrackPopupMenu(menu->Handle(), TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, 0, Hwnd(),
                   nullptr);
    SetCursor(cursor);
  }
  // Messages were dispatched while the menu was open.
  const auto clicked = GetCellObject(hit.row, hit.column);
  OnCellClick(kRightButton, HeldKeys(), hit.row, hit.column, clicked.get());
}

void CQVGrid::OnTimer(UINT_PTR id) {
  if (!Hwnd()) return;
  const auto alive = KeepAlive();
  const POINT cursor = CursorPosition(Hwnd());
  if (id == kCellTickTimer) {
    const CellPos hit = HitTest(cursor).cell;
    // Passes the tick to the cell under the mouse as a press with no keys held.
    if (const auto cell = GetCellObject(hit.row, hit.column)) cell->OnLButtonDown(0, cursor);
  } else if (id == kAutoScrollTimer && IsSelecting()) {
    // Posts a move at the present position, so that selecting goes on while the mouse is held
    // still.
    PostMessage(Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cursor.x, cursor.y));
  } else if (id == kAutoScrollTimer) {
    // Once selecting has ended, the timer stops itself on its next tick.
    KillTimer(Hwnd(), id);
  } else if (id == kCellTipTimer) {
    // Killed first, so the tip is tried once for each rest of the mouse.
    KillTimer(Hwnd(), id);
    ShowCellTip(*this);
  }
}

}  // namespace qv
