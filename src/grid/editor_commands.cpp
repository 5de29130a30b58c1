/*
 * Turns the WM_COMMAND notifications of in-place windows into calls on cell objects.
 * HandleEditorCommand sorts them by identifier: an editor's own window leads to its cell, a
 * companion window to the active edit cell, and NotifyCell picks the call by the notification
 * code. Input on the add row first starts a new record, which replaces the cell objects, so the
 * text is read before BeginAddRow and the cell is looked up again after it.
 */
#include "grid/editor_commands.h"

#include <string>

#include "framework/text.h"
#include "framework/ui/window.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "grid/in_place_window.h"

namespace qv {
namespace {

// Child-window identifiers.
constexpr int kLastEditorId = 28599;

// CB_GETLBTEXT also writes a terminating null, which lands on the string's own. An index of
// CB_ERR, as CB_GETCURSEL gives without a selection, makes the length call fail and yields an
// empty string.
std::string ComboItem(HWND combo, LRESULT index) {
  const LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return {};
  std::string text(length, '\0');
  text.resize(SendMessage(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data())));
  return text;
}

// Completes what has been typed with the first item that begins so.
void TypeAhead(HWND combo) {
  const LRESULT selection = SendMessage(combo, CB_GETEDITSEL, 0, 0);
  const WORD start = LOWORD(selection);
  std::string typed = ToUpper(WindowText(combo));
  // A selection that reaches the end counts as an earlier completion and is left out of the
  // prefix. With "Berlin" in the box and "rlin" selected, the selection runs from 2 to 6, so only
  // "BE" is compared.
  if (HIWORD(selection) >= typed.size() && start < typed.size()) typed.resize(start);

  const LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    const std::string item = ComboItem(combo, index);
    if (!ToUpper(item).starts_with(typed)) continue;
    SetWindowText(combo, item.c_str());
    // The completed part stays selected, so the next key typed replaces it.
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(start, item.size() + 1));
    return;
  }
}

void OnChoiceAccepted(CQVGrid& grid, CQVGridCellObject& cell, HWND combo) {
  grid.MarkRowModified();
  const std::string choice = ComboItem(combo, SendMessage(combo, CB_GETCURSEL, 0, 0));
  cell.OnSelEndOk();
  if (!grid.StartsAddRow(grid.CurrentRow())) return;
  grid.BeginAddRow(grid.CurrentRow(), grid.CurrentColumn(), choice);
  if (const auto edited = grid.GetActiveEditCell()) edited->OnSelEndOk();
}

// Appending the new add row makes the cells anew, so the typing goes on in another editor.
void ResumeTyping(CQVGrid& grid, const std::string& text) {
  const auto cell = grid.GetCellObject(grid.CurrentRow(), grid.CurrentColumn());
  if (!cell || cell->IsEditing()) return;
  grid.SetActiveCell(cell.get());
  if (text.empty()) return;
  // The cast keeps a character above 127 from being sign-extended. This key alone delivers a text
  // of one character; a longer one is written whole into the editor below.
  cell->OnChar(static_cast<unsigned char>(text.front()), 1, 0);
  HWND editor = GetFocus();
  if (text.size() < 2 || !grid.GetActiveEditCell() || !IsChild(grid.Hwnd(), editor)) return;
  SetWindowText(editor, text.c_str());
  SendMessage(editor, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
  // Setting the text has cleared the edit control's modified flag.
  SendMessage(editor, EM_SETMODIFY, TRUE, 0);
}

void OnTextChanged(CQVGrid& grid, HWND editor) {
  grid.MarkRowModified();
  SendMessage(editor, EM_SETMODIFY, TRUE, 0);
  if (!grid.StartsAddRow(grid.CurrentRow())) return;
  const std::string text = WindowText(editor);
  grid.BeginAddRow(grid.CurrentRow(), grid.CurrentColumn(), text);
  ResumeTyping(grid, text);
}

// Buttons, combo boxes and edit boxes share the identifiers, and some of the codes.
void NotifyCell(CQVGrid& grid, CQVGridCellObject& cell, HWND editor, int code) {
  switch (code) {
    case BN_CLICKED:
      SetFocus(grid.Hwnd());
      // The change of focus can dispose of the cell. The caller's shared pointer keeps only the
      // object itself alive.
      if (!cell.IsDisposed()) cell.OnClicked();
      break;
    case BN_DOUBLECLICKED:
      cell.OnDoubleClicked();
      break;
    case CBN_SELCHANGE:
      grid.MarkRowModified();
      cell.OnSelChange();
      break;
    case CBN_EDITUPDATE:
      TypeAhead(editor);
      break;
    case CBN_DROPDOWN:
      cell.OnDropDown();
      break;
    case CBN_CLOSEUP:
      cell.OnCloseUp();
      break;
    case CBN_SELENDOK:
      OnChoiceAccepted(grid, cell, editor);
      break;
    case EN_CHANGE:
      OnTextChanged(grid, editor);
      break;
    default:
      break;
  }
}

}  // namespace

void HandleEditorCommand(CQVGrid& grid, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  HWND sender = reinterpret_cast<HWND>(lParam);
  if (id >= kFirstEditorId && id <= kLastEditorId) {
    if (const auto cell = CQVGridCellObject::FromEditorWindow(sender)) {
      NotifyCell(grid, *cell, sender, code);
    }
    // An editor identifier whose window has no cell ends here and is not tried as a companion.
    return;
  }

  // The other windows are companions of the open editor.
  const auto cell = grid.GetActiveEditCell();
  if (!cell) return;
  // BN_CLICKED is 0, which is also the high word of a menu command, so a child window with this
  // identifier must exist too.
  const bool clicked =
      (code == BN_CLICKED || code == BN_DOUBLECLICKED) && GetDlgItem(grid.Hwnd(), id) != nullptr;
  if (id == kDropListId && code == LBN_SELCHANGE) {
    NotifyCell(grid, *cell, sender, CBN_SELCHANGE);
  } else if (id == kAcceptButtonId && clicked) {
    cell->OnAccept();
  } else if (id == kDeleteButtonId && clicked) {
    cell->OnDelete();
  }
}

}  // namespace qv
