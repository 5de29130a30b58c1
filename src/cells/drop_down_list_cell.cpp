#include "cells/drop_down_list_cell.h"

#include <algorithm>
#include <utility>

namespace qv {
namespace {

// What a combo box needs besides its selection field and its rows.
constexpr int kComboBoxFrame = 6;

bool IsDropped(HWND combo) { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

bool IsArrow(WPARAM key) {
  return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

class CQVDropDownListCellComboBox : public InPlaceWindow {
 public:
  using InPlaceWindow::InPlaceWindow;

 private:
  LRESULT OnCellMessage(CQVGridCellObject& object, UINT message, WPARAM wParam,
                        LPARAM lParam) override {
    auto& cell = static_cast<CQVDropDownListCell&>(object);
    if (message == WM_KEYDOWN) {
      OnKeyDown(cell, static_cast<UINT>(wParam), lParam);
      return 0;
    }
    if (message == WM_CHAR &&
        (wParam == '\r' || wParam == '\t' || cell.CompleteWith(static_cast<char>(wParam)))) {
      return 0;
    }
    const LRESULT result = DefaultProc(message, wParam, lParam);
    if (message == WM_KILLFOCUS && !IsRetired()) {
      cell.OnEditorLostFocus(reinterpret_cast<HWND>(wParam));
    }
    return result;
  }

  void OnKeyDown(CQVDropDownListCell& cell, UINT key, LPARAM keyData) {
    UINT repeat = LOWORD(keyData);
    UINT flags = HIWORD(keyData);
    cell.Grid().OnCellKeyDown(cell.Row(), cell.Column(), &cell, key, repeat, flags);
    if (IsRetired()) return;
    if (key == VK_ESCAPE) {
      cell.CancelEdit();
    } else if ((key == VK_TAB || key == VK_RETURN || IsArrow(key)) && !IsDropped(Hwnd())) {
      cell.LeaveWithKey(key, MAKELPARAM(repeat, flags));
    } else {
      DefaultProc(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
    }
  }
};

// Hands the keys that leave the cell to its combo box.
class CQVDropDownListCellEdit : public InPlaceWindow {
 public:
  using InPlaceWindow::InPlaceWindow;

 private:
  LRESULT OnCellMessage(CQVGridCellObject& cell, UINT message, WPARAM wParam,
                        LPARAM lParam) override {
    const HWND combo = GetParent(Hwnd());
    if ((message == WM_KEYUP || message == WM_CHAR) && wParam == VK_RETURN) return 0;
    if (message == WM_KEYDOWN) {
      if (wParam == VK_TAB && IsDropped(combo))
        return SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
      if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE ||
          (IsArrow(wParam) && !IsDropped(combo))) {
        return SendMessage(combo, message, wParam, lParam);
      }
    }
    const LRESULT result = DefaultProc(message, wParam, lParam);
    if (message == WM_KILLFOCUS && !IsRetired()) {
      static_cast<EditingCell&>(cell).OnEditorLostFocus(reinterpret_cast<HWND>(wParam));
    }
    return result;
  }
};

}  // namespace

CQVDropDownListCell::CQVDropDownListCell() {
  look_.controlStyles.primary |= WS_VSCROLL | CBS_DROPDOWN;
}

void CQVDropDownListCell::ApplySettings() {
  EditingCell::ApplySettings();
  look_.controlStyles.primary |= WS_CHILD;
  if (list_.HasStyle(kMapValues)) list_.Load();
}

void CQVDropDownListCell::DrawContent(const Canvas& canvas, const RECT& frame,
                                      const RECT& textArea) {
  if (look_.editEvent == EditEvent::Always) look_.editEvent = EditEvent::OnLButtonUp;
  EditingCell::DrawContent(canvas, frame, textArea);
}

std::string CQVDropDownListCell::FormatValue(std::string text) {
  return list_.HasStyle(kStoreValues) ? list_.ShownTextOf(std::move(text)) : text;
}

std::string CQVDropDownListCell::GetText() {
  const std::string shown = EditingCell::GetText();
  // Typing in an edit part does not always take the selection away.
  const auto choice = Selected();
  return choice && choice->text == shown ? list_.StoredText(*choice) : list_.StoredText(shown);
}

std::shared_ptr<InPlaceWindow> CQVDropDownListCell::MakeEditor(HWND parent) {
  DWORD style = look_.controlStyles.primary;
  if ((style & CBS_DROPDOWNLIST) != 0 || style == WS_CHILD) style |= CBS_DROPDOWNLIST;
  WindowOptions options = EditorOptions(parent, "COMBOBOX", style | WS_VSCROLL | CBS_AUTOHSCROLL);
  options.rect = Inset(GetCellRect(true), 2, 2, 1, 1);
  auto combo = std::make_shared<CQVDropDownListCellComboBox>(*this);
  if (!combo->CreateHwnd(options)) return nullptr;
  placed_.reset();
  combo->SetFont(CreateEditorFont());
  constexpr auto kSelectionField = static_cast<WPARAM>(-1);
  SendMessage(combo->Hwnd(), CB_SETITEMHEIGHT, kSelectionField, Height(options.rect));

  if (const HWND edit = FindWindowEx(combo->Hwnd(), nullptr, "EDIT", nullptr)) {
    SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    editPart_ = std::make_shared<CQVDropDownListCellEdit>(*this);
    editPart_->Subclass(edit);
  }
  return combo;
}

void CQVDropDownListCell::RetireOtherWindows() {
  if (const auto edit = std::exchange(editPart_, nullptr)) edit->Retire(Grid().Hwnd());
}

void CQVDropDownListCell::LoadValidStrings() {
  // A cell that maps values has needed its items for painting.
  if (!list_.HasStyle(kMapValues)) list_.Load();
  if (IsEditing()) ItemControl::ComboBox(EditorWindow()).Fill(list_);
}

void CQVDropDownListCell::LoadEditor(const std::string& text) {
  PositionEditor();
  Select(list_.FindClosest(text).value_or(-1));
  typed_.clear();
}

void CQVDropDownListCell::RevealEditor(bool takeFocus) {
  EditingCell::RevealEditor(takeFocus);
  if (IsEditing() && list_.HasStyle(kDropOnOpen)) {
    SendMessage(EditorWindow(), CB_SHOWDROPDOWN, TRUE, 0);
  }
}

bool CQVDropDownListCell::IsModified() const {
  return chosen_ || (editPart_ && WindowText(EditorWindow()) != untouchedText_);
}

void CQVDropDownListCell::SetModified(bool modified) {
  chosen_ = modified;
  untouchedText_ = WindowText(EditorWindow());
}

RECT CQVDropDownListCell::GetEditRect() const { return Inset(GetCellRect(true), 0, 0, 0, -2); }

void CQVDropDownListCell::PositionEditor() {
  // A combo box chooses its own height, so its rectangle does not tell whether it is in place.
  const RECT rect = ClipToBand(GetEditRect());
  if (IsEditing() && std::exchange(placed_, rect) != rect) PlaceWindow(EditorWindow(), rect);
}

void CQVDropDownListCell::OnDropDown() {
  const HWND combo = EditorWindow();
  const RECT cell = GetCellRect(true);
  const auto itemHeight = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
  RECT rect = ClipToBand(cell);
  rect.bottom = rect.top + itemHeight * (list_.RowsToShow() + 1) + Height(cell) + kComboBoxFrame;
  PlaceWindow(combo, rect);
  if (list_.HasStyle(kFitListWidth)) {
    SendMessage(combo, CB_SETDROPPEDWIDTH, std::max(list_.WidestText(combo), Width(cell)), 0);
  }
}

void CQVDropDownListCell::OnCloseUp() {
  PlaceWindow(EditorWindow(), ClipToBand(Inset(GetCellRect(true), 0, 0, 0, 2)));
}

std::optional<ListChoice> CQVDropDownListCell::Selected() const {
  if (!IsEditing()) return std::nullopt;
  const auto position = static_cast<int>(SendMessage(EditorWindow(), CB_GETCURSEL, 0, 0));
  return list_.ChoiceAt(ItemControl::ComboBox(EditorWindow()).ItemAt(position));
}

void CQVDropDownListCell::Select(int item) {
  if (const HWND combo = EditorWindow()) {
    SendMessage(combo, CB_SETCURSEL, ItemControl::ComboBox(combo).PositionOf(item), 0);
  }
}

template <typename Report>
void CQVDropDownListCell::Choose(int item, std::string typed, Report report) {
  const std::string shown(list_.ShownText(item));
  Select(item);
  chosen_ = true;
  const auto next = CarryOnAfter(*this, report);
  if (!next || !next->IsEditing()) return;
  // The handler may have refilled the list.
  const auto again = next->list_.ShownText(item) == shown ? item : next->list_.FindText(shown);
  if (!again) return;
  next->Select(*again);
  next->chosen_ = true;
  next->typed_ = std::move(typed);
}

void CQVDropDownListCell::OnSelChange() {
  typed_.clear();
  if (Selected()) chosen_ = true;
}

void CQVDropDownListCell::OnSelEndOk() {
  if (const auto choice = Selected()) {
    Choose(choice->index, {}, [&] { list_.ReportChoices({*choice}); });
  }
}

bool CQVDropDownListCell::CompleteWith(char character) {
  if (!list_.HasStyle(kCompleteTyping) || editPart_) return false;
  if (static_cast<unsigned char>(character) < ' ') {
    if (character == '\b' && !typed_.empty()) typed_.pop_back();
    return true;
  }
  // What has been typed is not shown and cannot be selected, so a dead end starts afresh.
  for (const std::string& typed : {typed_ + character, std::string(1, character)}) {
    const auto item = list_.FindBeginning(typed);
    if (!item) continue;
    const std::string shown(list_.ShownText(*item));
    Choose(*item, typed, [&] { Grid().OnCellTextChanged(Row(), Column(), shown); });
    return true;
  }
  return list_.RefusesUnlisted();
}

void CQVDropDownListCell::OnLButtonDblClk(UINT /*flags*/, POINT point) {
  if (OpensOn(EditEvent::OnLButtonDblClk, point)) ShowEditor(true, true);
}

void CQVDropDownListCell::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_F2 && !IsEditing()) {
    ShowEditor(true, true);
  } else if (key != VK_F4) {
    Grid().OnKeyDown(key, repeat, flags);
  }
}

void CQVDropDownListCell::OnChar(UINT character, UINT /*repeat*/, UINT /*flags*/) {
  if (!OpenForTyping(character, TypingSelection::OnlyThisCell)) return;
  CompleteWith(static_cast<char>(character));
}

}  // namespace qv
