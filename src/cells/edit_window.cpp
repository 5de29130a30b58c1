#include "cells/edit_window.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cells/edit_cell.h"
#include "framework/ui/gdi.h"
#include "grid/clipboard.h"
#include "grid/grid.h"

namespace qv {
namespace {

// What a growing editor adds to each line's height, and to the text's width.
constexpr int kLineSpacing = 3;
constexpr int kWidthSlack = 6;
constexpr UINT kSimpleBeep = 0xFFFFFFFF;
// The character that Ctrl+V types, which an edit control takes for a paste.
constexpr WPARAM kCtrlV = 0x16;

bool IsControlCharacter(UINT character) { return character < ' '; }

bool IsNavigationKey(UINT key) {
  constexpr std::array<UINT, 10> kKeys{VK_TAB,  VK_RETURN, VK_PRIOR, VK_NEXT,  VK_END,
                                       VK_HOME, VK_LEFT,   VK_UP,    VK_RIGHT, VK_DOWN};
  return std::ranges::find(kKeys, key) != kKeys.end();
}

// The cell object that carries on with an edit: starting a new record can replace it.
std::shared_ptr<CQVEditCell> Successor(CQVEditCell& cell) {
  return std::dynamic_pointer_cast<CQVEditCell>(
      cell.IsDisposed() ? cell.Grid().GetCellObject(cell.Row(), cell.Column())
                        : cell.shared_from_this());
}

}  // namespace

CQVEditCellEdit::CQVEditCellEdit(CQVEditCell& cell) : InPlaceWindow(cell) {}

CQVEditCellEdit::Range CQVEditCellEdit::Selected() const {
  DWORD start = 0;
  DWORD end = 0;
  SendMessage(Hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

void CQVEditCellEdit::Select(int start, int end) {
  SendMessage(Hwnd(), EM_SETSEL, static_cast<WPARAM>(start), end);
  SendMessage(Hwnd(), EM_SCROLLCARET, 0, 0);
}

bool CQVEditCellEdit::IsModified() const { return SendMessage(Hwnd(), EM_GETMODIFY, 0, 0) != 0; }

void CQVEditCellEdit::SetModified(bool modified) {
  SendMessage(Hwnd(), EM_SETMODIFY, modified ? TRUE : FALSE, 0);
}

bool CQVEditCellEdit::IsReadOnly() const {
  return (GetWindowLong(Hwnd(), GWL_STYLE) & ES_READONLY) != 0;
}

void CQVEditCellEdit::SetFormattingRect(const RECT& rect) {
  SendMessage(Hwnd(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rect));
}

void CQVEditCellEdit::NotifyChange() {
  SetModified(true);
  SendMessage(GetParent(Hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Hwnd()), EN_CHANGE),
              reinterpret_cast<LPARAM>(Hwnd()));
}

LRESULT CQVEditCellEdit::OnCellMessage(CQVGridCellObject& cell, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
  auto& editCell = static_cast<CQVEditCell&>(cell);
  const bool pastesAsTyped = PastesAsTyped(editCell);
  switch (message) {
    case WM_CHAR:
      if (wParam == kCtrlV && pastesAsTyped) {
        PasteAsTyped(editCell);
      } else {
        OnChar(editCell, static_cast<UINT>(wParam), lParam);
      }
      return 0;
    case WM_PASTE:
      if (!pastesAsTyped) return DefaultProc(message, wParam, lParam);
      PasteAsTyped(editCell);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (message == WM_KEYDOWN && wParam == VK_INSERT && pastesAsTyped && IsKeyDown(VK_SHIFT) &&
          !IsKeyDown(VK_CONTROL)) {
        PasteAsTyped(editCell);
        return 0;
      }
      OnKeyDown(editCell, message, static_cast<UINT>(wParam), lParam);
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(editCell, wParam, lParam);
      return 0;
    case WM_KILLFOCUS:
      DefaultProc(message, wParam, lParam);
      if (!IsRetired()) editCell.OnEditorLostFocus(reinterpret_cast<HWND>(wParam));
      return 0;
    default:
      return DefaultProc(message, wParam, lParam);
  }
}

void CQVEditCellEdit::OnChar(CQVEditCell& cell, UINT character, LPARAM keyData) {
  // Ctrl+Enter has put in its line break already, and is followed by a line feed.
  if (character == '\r' || character == '\n' || character == '\t') return;
  if (cell.Look().editEvent == EditEvent::Never) return;
  UINT repeat = LOWORD(keyData);
  UINT flags = HIWORD(keyData);
  cell.Grid().OnCellChar(cell.Row(), cell.Column(), &cell, character, repeat, flags);
  if (IsRetired()) return;

  {
    const ScopedValue typing(typing_, true);
    Type(cell, character, MAKELPARAM(repeat, flags));
  }
  if (!IsRetired() && cell.Mask().IsEmpty()) GrowToText(cell);
}

bool CQVEditCellEdit::PastesAsTyped(const CQVEditCell& cell) const {
  return !cell.Mask().IsEmpty();
}

void CQVEditCellEdit::PasteAsTyped(CQVEditCell& cell) {
  if (IsReadOnly()) return;
  const std::string text = ReadClipboardText(Hwnd()).value_or("");
  const auto self = shared_from_this();
  for (const char character : text) {
    if (IsRetired()) return;
    OnChar(cell, static_cast<unsigned char>(character), 1);
  }
}

void CQVEditCellEdit::Type(CQVEditCell& cell, UINT character, LPARAM keyData) {
  if (!cell.Mask().IsEmpty()) {
    if (!IsControlCharacter(character)) TypeMasked(cell, static_cast<char>(character));
    return;
  }
  if (character == VK_BACK) SetModified(true);
  const int limit = cell.Look().maxTextLength;
  const bool passKeys = cell.PassesKeys();
  if (limit <= 0 || IsControlCharacter(character)) {
    if (passKeys || (limit > 0 && character == VK_BACK)) DefaultProc(WM_CHAR, character, keyData);
    return;
  }
  // A text of limited length is typed over.
  const int position = Selected().start <= limit ? Selected().start : 0;
  SelectCharacter(position);
  if (!passKeys) return;
  DefaultProc(WM_CHAR, character, keyData);
  if (Selected().start > position) TabOnIfFull(cell, position);
}

void CQVEditCellEdit::TypeMasked(CQVEditCell& cell, char character) {
  const InputMask& mask = cell.Mask();
  const Range selected = Selected();
  if (selected.Length() == 0 || IsReadOnly()) return;
  int position = selected.start;
  std::string text = Text();
  if (selected.Length() > 1) {
    text = mask.Overwrite(text, selected.start, selected.end, InputMask::kBlank);
    position = mask.NextMaskPosition(selected.start - 1);
  }
  auto accepted = mask.CheckMaskChar(character, position);
  if (!accepted && character == InputMask::kBlank) accepted = {character, position};
  if (!accepted) {
    MessageBeep(kSimpleBeep);
    if (selected.Length() > 1) ShowMasked(cell, text, position);
    return;
  }
  ShowMasked(cell, mask.Overwrite(text, position, position + 1, accepted->character),
             mask.NextMaskPosition(accepted->position));
  TabOnIfFull(cell, position);
}

void CQVEditCellEdit::TabOnIfFull(const CQVGridCellObject& cell, int position) {
  if (cell.IsEditing() && cell.Look().maxTextLength == position + 1) {
    ownTab_ = true;
    PostMessage(cell.EditorWindow(), WM_KEYDOWN, VK_TAB, 1);
  }
}

// Shows an edited text with the character at `position` selected.
void CQVEditCellEdit::ShowMasked(CQVEditCell& cell, const std::string& text, int position) {
  const ScopedValue typing(typing_, true);
  SetTextQuietly(text);
  NotifyChange();
  const auto successor = Successor(cell);
  if (const auto edit = successor ? successor->Edit() : nullptr) {
    if (edit->Text() != text) edit->SetTextQuietly(text);
    edit->SetModified(true);
    edit->SelectCharacter(position);
  }
}

void CQVEditCellEdit::GrowToText(CQVEditCell& cell) {
  const CellProperties& look = cell.Look();
  if (!look.autoSizeRowHeight && !look.autoSizeColumnWidth) return;
  const HWND window = Hwnd();
  const RECT before = WindowRect(window);
  const ClientDc dc(window);
  const ScopedSelect font(dc.Get(), cell.CreateEditorFont());
  const auto lines = static_cast<int>(SendMessage(window, EM_GETLINECOUNT, 0, 0));
  if (look.autoSizeRowHeight) {
    grown_.cy = lines * (TextMetrics(dc.Get()).tmHeight + kLineSpacing);
  } else if (const int width = TextExtent(dc.Get(), Text()).cx; width > Width(before)) {
    grown_.cx = width + kWidthSlack;
  }
  cell.PositionEditor();
  if (IsRetired() || WindowRect(window) == before) return;

  cell.SetEditRect(ClientRect(window));
  SendMessage(window, EM_LINESCROLL, static_cast<WPARAM>(-GetWindowTextLength(window)), -lines);
  InvalidateRect(GetParent(window), nullptr, FALSE);
}

void CQVEditCellEdit::OnKeyDown(CQVEditCell& cell, UINT message, UINT key, LPARAM keyData) {
  const bool passKeys = cell.PassesKeys();
  // The Tab after the last position is a plain Tab, though the character before it was typed with
  // Shift, or with AltGr, which is Ctrl and Alt.
  const bool ownTab = std::exchange(ownTab_, false) && key == VK_TAB && message == WM_KEYDOWN;
  UINT repeat = LOWORD(keyData);
  UINT flags = HIWORD(keyData);
  cell.Grid().OnCellKeyDown(cell.Row(), cell.Column(), &cell, key, repeat, flags);
  if (IsRetired()) return;
  if (message == WM_SYSKEYDOWN) {
    cell.OnKeyDown(key, repeat, flags);
  } else if (ownTab && key == VK_TAB) {
    cell.LeaveWithKey(key, MAKELPARAM(repeat, flags), true);
  } else {
    HandleKey(cell, key, MAKELPARAM(repeat, flags), passKeys);
  }
}

void CQVEditCellEdit::HandleKey(CQVEditCell& cell, UINT key, LPARAM keyData, bool passKeys) {
  if (key == VK_ESCAPE) {
    cell.RevertEdit();
  } else if (key == VK_F2) {
    const InputMask& mask = cell.Mask();
    const int end = Selected().end;
    mask.IsEmpty() ? Select(end, end)
                   : SelectCharacter(mask.TypingPosition(mask.NextMaskPosition(end - 1)));
  } else if (HandleMaskKey(cell, key)) {
    return;
  } else if (MovesInsideText(key)) {
    DefaultProc(WM_KEYDOWN, key, keyData);
  } else if (IsKeyDown(VK_CONTROL) && (key == VK_RETURN || key == VK_TAB)) {
    const char* inserted = key == VK_RETURN ? "\r\n" : "\t";
    if (!IsReadOnly()) SendMessage(Hwnd(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(inserted));
  } else if (IsNavigationKey(key) && (key == VK_TAB || !IsKeyDown(VK_SHIFT))) {
    cell.LeaveWithKey(key, keyData);
  } else {
    if (key != VK_DELETE) cell.OnKeyDown(key, LOWORD(keyData), HIWORD(keyData));
    if (IsRetired()) return;
    if (key != VK_DELETE) ShowCaret(Hwnd());
    if (passKeys) DefaultProc(WM_KEYDOWN, key, keyData);
  }
}

bool CQVEditCellEdit::HandleMaskKey(CQVEditCell& cell, UINT key) {
  const InputMask& mask = cell.Mask();
  if (mask.IsEmpty()) return false;
  const Range selected = Selected();
  // Back over the literals, to the place that takes the next character: the first such place at
  // the most.
  const int previous = mask.PrevMaskPosition(selected.start);
  const int back = previous < 0 ? mask.NextMaskPosition(-1) : previous;
  const auto blankOut = [&](int thenSelect) {
    if (IsReadOnly()) return;
    ShowMasked(cell, mask.Overwrite(Text(), selected.start, selected.end, InputMask::kBlank),
               thenSelect);
  };
  switch (key) {
    // A masked editor takes a character only over a selected one, so every move selects one.
    case VK_RIGHT:
      SelectCharacter(mask.TypingPosition(mask.NextMaskPosition(selected.start)));
      return true;
    case VK_HOME:
    case VK_END:
      if (!MovesInsideText(key)) return false;
      SelectCharacter(key == VK_HOME ? mask.NextMaskPosition(-1) : mask.EndPosition(Text()));
      return true;
    case VK_LEFT:
      if (selected.start > 0) SelectCharacter(back);
      return true;
    case VK_BACK:
      if (selected.Length() == 1) {
        blankOut(back);
      } else {
        SelectCharacter(back);
      }
      return true;
    case VK_DELETE:
      blankOut(selected.start);
      return true;
    default:
      return false;
  }
}

bool CQVEditCellEdit::MovesInsideText(UINT key) const {
  const Range selected = Selected();
  const int length = GetWindowTextLength(Hwnd());
  const bool wholeText = length > 0 && selected.Length() == length;
  switch (key) {
    case VK_HOME:
      return selected.end > 0;
    case VK_END:
      return !IsReadOnly() && selected.start < length;
    case VK_LEFT:
      return selected.start > 0 || wholeText;
    case VK_RIGHT:
      return !IsReadOnly() && (selected.end < length || wholeText);
    default:
      return false;
  }
}

void CQVEditCellEdit::OnLButtonDown(CQVEditCell& cell, WPARAM keys, LPARAM point) {
  // An editor that is always shown can be clicked while another cell is the current one.
  if (!cell.TakeOverEditing() || IsRetired()) return;
  DefaultProc(WM_LBUTTONDOWN, keys, point);
  if (const InputMask& mask = cell.Mask(); !mask.IsEmpty()) {
    SelectCharacter(mask.TypingPosition(mask.NextMaskPosition(Selected().start - 1)));
  }
}

}  // namespace qv
