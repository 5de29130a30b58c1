// The control's window procedure, and the messages by which cells and data sources reach the grid.
#include "control/ole_control.h"
#include "control/sheet_commands.h"
#include "grid/cell_object.h"
#include "grid/editor_commands.h"
#include "grid/message_routing.h"
#include "model/data_source.h"
#include "model/database_request.h"
#include "model/grid_messages.h"

namespace qv {
namespace {

void SetRowCountFromSource(CQVGrid& grid, int count, int sheet) {
  // Records may have been deleted, or read anew, since the message was posted.
  const CQVDatabaseRequest* request = grid.GetDatabaseRequest(sheet);
  const CQVGridSettings* record = grid.GetGridSettings(sheet);
  // A sheet counts as bound if its request has a live source or the data source holds a recordset
  // for it. Only then is there a row count more recent than the one in the message.
  const bool isBound =
      request && (request->HasLiveSource() || grid.DataSource()->GetSheetRecordset(sheet));
  // The posted count gives way to the record's present one: if 500 was posted and 480 rows are
  // left, 480 is used. An unbound sheet takes the posted count.
  if (isBound && record) count = record->count.rows;

  // Decided before the count changes, since the calls below may themselves alter the first row
  // shown. With row 40 at the top and 30 rows left, nothing of the old view remains.
  const bool viewIsGone = grid.IsCurrentSheet(sheet) && grid.FirstShown(Axis::Row) >= count;
  if (isBound) {
    grid.SetRecordRowCount(count, true, sheet);
  } else {
    grid.SetNumRows(count, true, sheet);
  }
  // Scrolls back to the first row that is not frozen: with 2 frozen rows that is row 2, as rows
  // count from 0.
  if (viewIsGone) grid.SetTopRow(grid.FrozenCount(Axis::Row), true, sheet);
}

void RestoreFromRecord(CQVGrid& grid, int sheet) {
  CQVGridSettings* record = grid.GetGridSettings(sheet);
  // Only the sheet on display has its settings loaded in the grid. For another one, or one without
  // a record, there is nothing to restore.
  if (!record || !grid.IsCurrentSheet(sheet)) return;
  // The record's own selection is older than the one on screen.
  grid.SaveSelection(*record);
  // Must follow the saving of the selection. The other way round, the older selection in the
  // record would replace what the user sees selected.
  grid.RestoreGridSettings(record);
  grid.RecalcAndRedraw();
}

}  // namespace

LRESULT CQVOleControl::WindowProc(UINT id, WPARAM wParam, LPARAM lParam) {
  // A handler that shows a dialog lets messages in while a call works on another sheet.
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  const Message message{id, wParam, lParam};
  // clang-format off
  switch (id) {
    case WM_CREATE:        HandleCreate(); return 0;
    case WM_DESTROY:       HandleDestroy(); return 0;
    case WM_SIZE:          HandleSize(message); return 0;
    case WM_PAINT:         HandlePaint(); return 0;
    case WM_VSCROLL:       HandleScroll(Axis::Row, message); return 1;
    case WM_HSCROLL:       HandleScroll(Axis::Column, message); return 1;
    case WM_COMMAND:       HandleCommand(message); return 1;
    case WM_TIMER:         OnTimer(wParam); return 0;
    case WM_LBUTTONDOWN:   HandleLButtonDown(message); return 0;
    case WM_LBUTTONUP:     HandleLButtonUp(message); return 0;
    case WM_LBUTTONDBLCLK: HandleLButtonDblClk(message); return 0;
    case WM_MOUSEMOVE:     HandleMouseMove(message); return 0;
    case WM_RBUTTONDOWN:   HandleRButtonDown(message); return 0;
    case WM_RBUTTONUP:     HandleRButtonUp(message); return 0;
    case WM_KEYDOWN:       HandleKeyDown(message); return 0;
    case WM_KEYUP:         HandleKeyUp(message); return 0;
    case WM_CHAR:          HandleChar(message); return 0;
    case WM_SETFOCUS:      HandleSetFocus(message); return 0;
    case WM_KILLFOCUS:     HandleKillFocus(message); return 0;
    // Claims the arrow keys, Tab and the rest for the grid. Without this a dialog that hosts the
    // control would use them to move between its own controls.
    case WM_GETDLGCODE:    return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
    // clang-format on
    case WM_CAPTURECHANGED:
      // lParam names the window that gains the capture. If that is this control, nothing has been
      // lost and a drag in progress goes on.
      if (reinterpret_cast<HWND>(lParam) != Hwnd()) HandleCaptureLost();
      return 0;
    case WM_INITMENUPOPUP:
      // The menu is about to open, so its items are brought up to date now.
      UpdateSheetCommands(*this, reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_SETCURSOR:
      // The pointer may be over a child window, such as an editor. FALSE lets that window choose
      // its own cursor; TRUE below ends the processing once the grid has set one.
      if (reinterpret_cast<HWND>(wParam) != Hwnd()) return FALSE;
      HandleSetCursor();
      return TRUE;
    default:
      // The grid's own message numbers are looked up at run time and so cannot be case labels. An
      // empty reply means that the message is not one of them, while a reply of 0 still counts as
      // handled.
      if (const std::optional<LRESULT> reply = HandleGridMessage(message)) return *reply;
      return PassOn(message);
  }
}

LRESULT CQVOleControl::PassOn(const Message& message) {
  // Messages can still arrive when the control has no window. There is then nothing for the
  // default handling to work on, and the answer is 0.
  return Hwnd() ? OleControl::WindowProc(message.id, message.wParam, message.lParam) : 0;
}

void CQVOleControl::HandleCommand(const Message& message) {
  // Sheet commands are told by their number alone, in the low word. What is left goes on whole,
  // since a notification from an editor also carries its code in the high word and its window in
  // lParam.
  if (HandleSheetCommand(*this, LOWORD(message.wParam))) return;
  HandleEditorCommand(*this, message.wParam, message.lParam);
}

void CQVOleControl::HandleScroll(Axis axis, const Message& message) {
  // lParam is the handle of a scroll bar control, and null for the window's own bars. The tab
  // area's bar sends the same messages as the grid's and has to be sorted out first.
  if (tabBar_.IsTabScrollBar(reinterpret_cast<HWND>(message.lParam))) {
    tabBar_.OnTabScroll(LOWORD(message.wParam), HIWORD(message.wParam));
    return;
  }
  OnScrollMessage(axis, message.wParam);
}

std::optional<LRESULT> CQVOleControl::HandleGridMessage(const Message& message) {
  const GridMessages& ids = Messages();
  // The two numbers mean different things from one message to the next, so each branch puts them
  // in the order its callee expects.
  const auto first = static_cast<int>(message.wParam);
  const auto second = static_cast<int>(message.lParam);

  if (message.id == ids.fillDataCache) return FillCacheFromHost(first, second);
  if (message.id == ids.getColWidth) {
    // The reply is a whole number, so any fraction of a character is lost.
    return static_cast<LRESULT>(GetColWidth(first, SizeUnits::Chars, second));
  }

  if (message.id == ids.cacheUpdate) {
    // This message carries the sheet in wParam and the count in lParam, hence the swapped
    // arguments.
    SetRowCountFromSource(*this, second, first);
  } else if (message.id == ids.restoreGridSettings) {
    RestoreFromRecord(*this, first);
  } else if (message.id == ids.setColWidth) {
    // wParam is taken up by the column, so width and sheet share lParam. One reserved width stands
    // for the default, which is given in pixels rather than characters.
    const auto [characters, sheet] = ColumnWidthRequest::Unpack(message.lParam);
    if (characters == ColumnWidthRequest::kDefaultWidth) {
      SetColWidth(first, DefaultHeaderWidth(), false, SizeUnits::Pixels, sheet);
    } else {
      SetColWidth(first, static_cast<float>(characters), true, SizeUnits::Chars, sheet);
    }
  } else if (message.id == ids.refreshDesignTime) {
    memberBinding_.OnRefreshDesignTime();
  } else if (message.id == ids.gcoLostFocus) {
    // The loss of focus is reported only if the edit really ended. The window that has the focus
    // is asked for afterwards, as ending the edit can change it.
    if (EndEditOnFocusLoss(*this, reinterpret_cast<HWND>(message.lParam)))
      NotifyFocusLost(GetFocus());
  } else {
    // Retired models are released only outside an event, because the code that fired it may still
    // be using one. The message is not used up here and goes on to the cells.
    if (message.id == ids.clearCachedDCs && !inEvent_) retiredModels_.clear();
    return RouteCellMessage(*this, message.id, message.wParam, message.lParam);
  }
  return 0;
}

}  // namespace qv
