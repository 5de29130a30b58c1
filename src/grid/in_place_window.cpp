/*
 * Ties a window to a cell that may vanish before it. The window holds the cell weakly, and
 * WindowProc locks it anew for each message before passing it to OnCellMessage. Retire cuts the
 * link and posts a message, on which WindowProc destroys the window.
 */
#include "grid/in_place_window.h"

#include <set>

#include "grid/cell_object.h"
#include "grid/grid.h"
#include "model/grid_messages.h"

namespace qv {
namespace {

// The notifications of a child with this identifier are routed nowhere.
constexpr LONG_PTR kNoId = 0;

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

}  // namespace

int FreeChildId(HWND parent, int first) {
  std::set<int> taken;
  // Only direct children are looked at. With 28400 and 28401 taken, a search from 28400 gives
  // 28402.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    taken.insert(GetDlgCtrlID(child));
  }
  while (taken.contains(first)) ++first;
  return first;
}

InPlaceWindow::InPlaceWindow(CQVGridCellObject& cell) : cell_(cell.weak_from_this()) {}

void InPlaceWindow::Retire(HWND heir) {
  // The link goes first, because SetFocus and ShowWindow send messages at once, and those must no
  // longer reach the cell.
  cell_.reset();
  const HWND window = Hwnd();
  if (!window) return;
  // Only a child window keeps an identifier in this slot.
  if ((GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0) SetWindowLongPtr(window, GWLP_ID, kNoId);
  const HWND focus = GetFocus();
  if (heir && (focus == window || IsChild(window, focus))) SetFocus(heir);
  ShowWindow(window, SW_HIDE);
  PostMessage(window, Messages().customDestroy, 0, 0);
}

void InPlaceWindow::SetFont(HFONT font) {
  SendMessage(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void InPlaceWindow::SetTextQuietly(const std::string& text) {
  const HWND window = Hwnd();
  // The edit control announces the change under the identifier it has at that moment, so it is put
  // back only after the text is set.
  const LONG_PTR id = SetWindowLongPtr(window, GWLP_ID, kNoId);
  SetWindowText(window, text.c_str());
  SetWindowLongPtr(window, GWLP_ID, id);
}

LRESULT InPlaceWindow::OnCellMessage(CQVGridCellObject& /*cell*/, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  return DefaultProc(message, wParam, lParam);
}

LRESULT InPlaceWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == Messages().customDestroy) {
    DestroyHwnd();
    return 0;
  }
  if (message == WM_DESTROY) OnDestroying();
  if (message == WM_GETDLGCODE) return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
  const auto cell = Cell();
  // A retired window swallows keys and mouse messages until it is destroyed, and handles the rest
  // by default.
  if (!cell) return IsInput(message) ? 0 : DefaultProc(message, wParam, lParam);
  // The window may be going because the grid's owner is, which must then not be held on to.
  if (message == WM_DESTROY || message == WM_NCDESTROY) return DefaultProc(message, wParam, lParam);
  const auto owner = cell->Grid().KeepAlive();
  return OnCellMessage(*cell, message, wParam, lParam);
}

}  // namespace qv
