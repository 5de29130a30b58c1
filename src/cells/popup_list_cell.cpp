#include "cells/popup_list_cell.h"

#include <algorithm>
#include <utility>

#include "cells/button_face.h"
#include "framework/text.h"
#include "grid/cell_drawing.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr SIZE kArrowSize{11, 7};
// Key codes up to this one are control keys, which the list has no use for.
constexpr UINT kLastControlKey = 29;

class CompletingEdit : public CQVEditCellEdit {
 public:
  using CQVEditCellEdit::CQVEditCellEdit;

 private:
  void Type(CQVEditCell& cell, UINT character, LPARAM keyData) override {
    if (!static_cast<PopupListCell&>(cell).CompleteWith(static_cast<char>(character))) {
      CQVEditCellEdit::Type(cell, character, keyData);
    }
  }
};

}  // namespace

PopupListCell::~PopupListCell() {
  if (const auto popup = std::exchange(popup_, nullptr)) popup->Dismiss();
}

void PopupListCell::ApplySettings() {
  CQVEditCell::ApplySettings();
  invertsButton_ = !Grid().Settings().showCurrentCell;
  if (list_.HasStyle(kMapValues)) list_.Load();
}

void PopupListCell::Deactivate() {
  const auto self = shared_from_this();
  CQVGrid& grid = Grid();
  const HWND window = grid.Hwnd();
  const HWND focus = GetFocus();
  const bool stays = [&] {
    if (popup_ && focus && popup_->Encloses(focus)) return true;
    // A mouse that merely rests on the cell while a key or the host moves on keeps nothing, or an
    // editor that is always shown would keep the focus away from the new current cell.
    if (!IsEditing() || !window || !IsKeyDown(VK_LBUTTON)) return false;
    const POINT mouse = CursorPosition(window);
    if (focus == window) {
      RECT text = GetCellRect(true);
      text.right = GetButtonRect().left;
      if (StaysUnderMouse() && Contains(text, mouse)) return true;
      grid.InvalidateCell(Row(), Column());
    }
    if (!IsOnButton(mouse)) return false;
    SetFocus(EditorWindow());
    return true;
  }();
  if (!stays) {
    CQVEditCell::Deactivate();
  } else if (!IsDisposed()) {
    grid.SetActiveCell(nullptr);
  }
}

void PopupListCell::DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) {
  const bool always = look_.editEvent == EditEvent::Always;
  if (always && canvas.IsScreen() && !Grid().IsDesignMode()) {
    IsEditing() ? PositionEditor() : ShowEditor(true, false);
    if (IsDisposed()) return;
  }
  const bool hasButton = (always || IsEditing()) && canvas.kind != Canvas::Kind::Tip;
  RECT button = ButtonIn(Inset(frame, 0, 0, 1, 1));
  if (canvas.IsPrinting()) {
    button.left =
        std::max(frame.left, button.right - ToDevice(canvas, Axis::Column, Width(button)));
  }
  RECT area = textArea;
  if (hasButton) area.right = std::min(area.right, button.left);
  if (HasWritableEditor()) {
    DrawPicture(canvas, area);
  } else {
    DrawPictureAndText(canvas, frame, area);
  }
  if (!hasButton) return;

  const GroupClip clip(*this, canvas, frame);
  DrawButtonFace(canvas, button, Grid().GetBitmap(IDB_DROP_ARROW), kArrowSize);
  if (invertsButton_ && canvas.IsScreen()) InvertRect(canvas.dc, &button);
}

template <typename Convert>
std::string PopupListCell::ConvertEach(const std::string& text, Convert convert) const {
  if (Separator().empty()) return convert(text);
  std::string joined;
  for (const std::string_view piece : Split(text, Separator())) {
    joined.append(convert(std::string(piece))).append(Separator());
  }
  joined.resize(joined.size() - Separator().size());
  return joined;
}

template <typename TextOf>
std::string PopupListCell::JoinChosen(TextOf textOf) const {
  std::string joined;
  for (const ListChoice& choice : chosen_) {
    if (&choice != &chosen_.front()) joined += Separator();
    joined += textOf(choice);
  }
  return joined;
}

std::string PopupListCell::FormatValue(std::string text) {
  if (!list_.HasStyle(kMapValues)) return text;
  return ConvertEach(text, [this](const std::string& value) { return list_.ShownTextOf(value); });
}

std::string PopupListCell::GetText() {
  return StoredText(IsEditing() ? CQVEditCell::GetText()
                                : JoinChosen([](const ListChoice& item) { return item.text; }));
}

bool PopupListCell::ValidateText(const std::string& text) {
  if (!IsEditing() || !list_.HasStyle(kRefuseUnlisted)) return CQVEditCell::ValidateText(text);
  const std::string shown = CQVEditCell::GetText();
  // What was chosen from the list is made of items, though a list that runs its choices together
  // cannot tell them apart again.
  bool listed = true;
  if (!shown.empty() && shown != JoinChosen([](const ListChoice& item) { return item.text; })) {
    ConvertEach(shown, [&](const std::string& piece) {
      listed = listed && list_.FindText(piece).has_value();
      return piece;
    });
  }
  if (listed) return CQVEditCell::ValidateText(text);
  Grid().SetCellInvalid(true);
  list_.RefusesUnlisted();
  return false;
}

std::string PopupListCell::StoredText(const std::string& shown) const {
  if (shown == JoinChosen([](const ListChoice& item) { return item.text; })) {
    return JoinChosen([this](const ListChoice& item) { return list_.StoredText(item); });
  }
  return ConvertEach(shown, [this](const std::string& text) { return list_.StoredText(text); });
}

void PopupListCell::ShowEditor(bool show, bool takeFocus) {
  const auto self = shared_from_this();
  if (!show) CloseList();
  CQVEditCell::ShowEditor(show, takeFocus);
  // The button comes with the editor.
  if (show && IsEditing() && look_.editEvent != EditEvent::Always) {
    Grid().InvalidateCell(Row(), Column());
  }
}

void PopupListCell::EndEdit() {
  CloseList();
  CQVEditCell::EndEdit();
}

void PopupListCell::CancelEdit() {
  CloseList();
  CQVEditCell::CancelEdit();
}

void PopupListCell::DestroyEditor() {
  CloseList();
  justClosed_ = false;
  CQVEditCell::DestroyEditor();
}

void PopupListCell::ShowList(bool show) {
  const auto self = shared_from_this();
  justClosed_ = false;
  show ? OpenList() : CloseList();
}

void PopupListCell::OpenList() {
  if (popup_ || !CanShowList() || !IsOnScreen()) return;
  CQVGrid& grid = Grid();
  if (IsEditing()) {
    if (!TakeOverEditing()) return;
    // Going straight from the grid's window to a popup, the focus would seem to leave the control.
    SetFocus(EditorWindow());
  }
  if (IsDisposed() || popup_) return;
  popup_ = MakePopup();
  if (!popup_) return;
  if (!IsEditing()) {
    grid.SetEditMode(true);
    grid.SetActiveEditCell(this);
  }
  RevealPopup();
}

void PopupListCell::CloseList() {
  const auto popup = std::exchange(popup_, nullptr);
  if (!popup) return;
  CQVGrid& grid = Grid();
  // A click on the form activates it, which gives its own window the focus.
  const HWND focus = GetFocus();
  if (focus && grid.Hwnd() &&
      (popup->Encloses(focus) || focus == grid.Hwnd() || focus == ModalOwner(grid.Hwnd()))) {
    SetFocus(IsEditing() ? EditorWindow() : grid.Hwnd());
  }
  popup->Dismiss();
  if (!IsEditing() && grid.GetActiveEditCell().get() == this) {
    grid.ClearEditingFlag();
    grid.SetActiveEditCell(nullptr);
  }
}

void PopupListCell::OnListLostFocus() {
  CloseList();
  const HWND grid = Grid().Hwnd();
  if (!grid || IsDisposed()) return;
  justClosed_ = IsOnButton(CursorPosition(grid));
  const HWND focus = GetFocus();
  if (!IsCurrentCell() || (focus && KeepsFocusInGrid(focus))) return;
  Grid().SetCellInvalid(false);
  PostMessage(grid, Messages().gcoLostFocus, 0, reinterpret_cast<LPARAM>(focus));
}

bool PopupListCell::HasFocusedPopup() const {
  const HWND focus = GetFocus();
  return popup_ && focus && popup_->Encloses(focus);
}

bool PopupListCell::KeepsFocusInGrid(HWND window) const {
  return CQVEditCell::KeepsFocusInGrid(window) || (popup_ && popup_->Encloses(window));
}

void PopupListCell::OnLButtonDown(UINT flags, POINT point) {
  const bool wasOpen = std::exchange(justClosed_, false) || popup_;
  if (!popup_ && !IsOnButton(point)) {
    Grid().OnLButtonDown(flags, point);
    return;
  }
  Grid().SetTrackingCell(shared_from_this());
  ShowList(!wasOpen);
  if (!popup_ && IsEditing() && IsCurrentCell()) SetFocus(EditorWindow());
}

void PopupListCell::OnLButtonDblClk(UINT flags, POINT point) {
  const bool onButton = IsOnButton(point);
  CQVEditCell::OnLButtonDblClk(flags, point);
  // To the button it is just another press.
  if (onButton && IsEditing()) OnLButtonDown(flags, point);
}

void PopupListCell::OnSetCursor(UINT flags, POINT point) {
  if (IsOnButton(point)) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
  } else {
    CQVEditCell::OnSetCursor(flags, point);
  }
}

void PopupListCell::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_F4 && !IsKeyDown(VK_MENU)) {
    ShowList(!popup_);
  } else if (key == VK_DOWN && IsKeyDown(VK_MENU) && IsEditing()) {
    ShowList(true);
  } else if (!IsEditing() || key <= kLastControlKey) {
    CQVEditCell::OnKeyDown(key, repeat, flags);
  }
}

void PopupListCell::OnChar(UINT character, UINT repeat, UINT flags) {
  if (IsTyping()) return;
  // A list that drops with the editor takes the focus from it.
  if (!OpenForTyping(character) && !(popup_ && IsEditing())) return;
  if (list_.HasStyle(kCompleteTyping) && Mask().IsEmpty()) {
    // Not erased, so that a refused character leaves the text as it is.
    SetEditSel(0, -1);
    SendMessage(EditorWindow(), WM_CHAR, character, MAKELPARAM(repeat, flags));
  } else {
    TypeOverText(character, MAKELPARAM(repeat, flags));
  }
}

bool PopupListCell::CompleteWith(char character) {
  const auto edit = Edit();
  const bool isControl = static_cast<unsigned char>(character) < ' ';
  if (!edit || isControl || !list_.HasStyle(kCompleteTyping) || !Mask().IsEmpty()) return false;

  std::string typed = edit->Text();
  const auto selected = edit->Selected();
  if (std::cmp_greater_equal(selected.end, typed.size())) typed.resize(selected.start);
  typed += character;
  const auto item = list_.FindBeginning(typed);
  if (!item) return list_.RefusesUnlisted();

  const std::string shown(list_.ShownText(*item));
  chosen_.clear();
  edit->SetTextQuietly(shown);
  if (const auto next = CarryOnAfter(*this, [&] { edit->NotifyChange(); })) {
    next->ShowChoice(shown);
    next->SetEditSel(static_cast<int>(typed.size()), static_cast<int>(shown.size()));
  }
  return true;
}

void PopupListCell::OnSelChange() {
  const auto choices = popup_ ? Choices() : std::nullopt;
  if (!choices) return;
  const auto popup = popup_;
  Grid().MarkRowModified();
  const auto next = CarryOnAfter(*this, [&] { list_.ReportChoices(*choices); });
  if (!next) return;
  // An editor that was opened anew may have dropped its list again.
  if (next->popup_ != popup) next->CloseList();
  next->chosen_ = *choices;
  next->TakeChoice(next->JoinChosen([](const ListChoice& item) { return item.text; }));
}

void PopupListCell::TakeChangedChoices() {
  const auto choices = popup_ ? Choices() : std::nullopt;
  if (!choices) return;
  const auto sameIndex = [](const ListChoice& a, const ListChoice& b) {
    return a.index == b.index;
  };
  if (!std::ranges::equal(*choices, chosen_, sameIndex)) OnSelChange();
}

void PopupListCell::ShowChoice(const std::string& shown) {
  const auto edit = Edit();
  if (!edit) return;
  edit->SetTextQuietly(shown);
  edit->SetModified(true);
  // A read-only editor is hidden, and the cell draws its text.
  if (edit->IsReadOnly()) Grid().InvalidateCell(Row(), Column());
}

bool PopupListCell::AcceptChoice(const std::string& shown, bool store) {
  CQVGrid& grid = Grid();
  const std::string text = StoredText(shown);
  const CellPlace place(*this);
  if (!ValidateText(text)) {
    // Without an editor there is no refused text to correct, and no way to clear the mark.
    if (!IsEditing()) grid.SetCellInvalid(false);
    return false;
  }
  // A handler that took the editor away has left nobody to store the choice later.
  if (place.StillHolds() && (store || !IsEditing())) {
    SetModified(false);
    grid.StoreCellText(Anchor().row, Anchor().column, text);
    if (!IsEditing()) grid.SetCellInvalid(false);
    grid.InvalidateCell(Row(), Column());
  }
  return true;
}

RECT PopupListCell::GetListEdge() const {
  RECT edge = GetCellRect(true);
  edge.top = edge.bottom;
  return edge;
}

bool PopupListCell::HasWritableEditor() const {
  const auto edit = Edit();
  return edit && !edit->IsReadOnly();
}

std::shared_ptr<CQVEditCellEdit> PopupListCell::NewEditWindow() {
  return std::make_shared<CompletingEdit>(*this);
}

}  // namespace qv
