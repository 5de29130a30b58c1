#include "cells/edit_cell.h"

#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"
#include "grid/grid.h"
#include "resources/resource.h"

namespace qv {

CQVEditCell::CQVEditCell() {
  look_.controlStyles.primary = ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN;
}

// The first character typed into the add row appends a row and scrolls, which is no reason to
// validate what has only just been begun.
void CQVEditCell::EndEdit() {
  if (!IsTyping()) EditingCell::EndEdit();
}

void CQVEditCell::OnLButtonDblClk(UINT flags, POINT point) {
  if (OpensOn(EditEvent::OnLButtonDblClk, point)) {
    ShowEditor(true, true);
    const HWND window = EditorWindow();
    if (window && GetFocus() == window) {
      const POINT inEditor = MapPoint(point, Grid().Hwnd(), window);
      SendMessage(window, WM_LBUTTONDOWN, flags, MAKELPARAM(inEditor.x, inEditor.y));
    }
  }
  Grid().OnLButtonDblClk(flags, point);
}

void CQVEditCell::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key != VK_F2) {
    Grid().OnKeyDown(key, repeat, flags);
    return;
  }
  ShowEditor(true, true);
  SetEditSel(0, -1);
}

void CQVEditCell::OnChar(UINT character, UINT repeat, UINT flags) {
  // The add row hands its first character back to the cell, whose editor may have it already.
  if (IsTyping() || !OpenForTyping(character)) return;
  TypeOverText(character, MAKELPARAM(repeat, flags));
}

void CQVEditCell::TypeOverText(UINT character, LPARAM keyData) {
  const auto edit = Edit();
  edit->SetTextQuietly(ApplyMask({}));
  if (!mask_.IsEmpty()) {
    edit->SelectCharacter(mask_.NextMaskPosition(-1));
    // The literal that a mask begins with is there already.
    if (!mask_.IsEditable(0) && edit->Text().starts_with(static_cast<char>(character))) return;
  }
  SendMessage(edit->Hwnd(), WM_CHAR, character, keyData);
}

void CQVEditCell::PositionEditor() {
  if (!IsEditing()) return;
  const auto edit = Edit();
  PlaceEditor(AreaBesidePicture(GetEditRect()), edit ? edit->GrownSize() : SIZE{});
}

// A sheet keeps the text as it is typed, which the format reads again when it shows it.
std::string CQVEditCell::GetText() {
  std::string text = TypedText();
  if (!mask_.IsEmpty() || !FormatsNumbers() || !Grid().ShowsRecordField(Anchor())) return text;
  return numberFormat_.ReadBack(text);
}

bool CQVEditCell::ValidateText(const std::string& text) {
  return mask_.Accepts(text) ? EditingCell::ValidateText(text) : Refuse(IDS_INPUT_MASK_ERROR);
}

bool CQVEditCell::TakesPasted(std::string& text, std::string& refusal) {
  // An empty field empties the cell, as Delete does.
  if (IsPassword() || look_.inputMask.empty() || text.empty()) return true;
  const InputMask mask(look_.inputMask);
  std::string stored = mask.StoredText(mask.ApplyMask(text));
  if (!mask.Accepts(stored)) {
    refusal = LoadText(IDS_INPUT_MASK_ERROR);
    return false;
  }
  text = std::move(stored);
  return true;
}

bool CQVEditCell::Refuse(UINT messageId) {
  Grid().SetCellInvalid(true);
  ShowMessage(Grid().Hwnd(), LoadText(messageId));
  return false;
}

std::shared_ptr<CQVEditCellEdit> CQVEditCell::Edit() const {
  return IsEditing() ? std::dynamic_pointer_cast<CQVEditCellEdit>(Editor()) : nullptr;
}

void CQVEditCell::SetEditSel(int start, int end) {
  if (const auto edit = Edit()) edit->Select(start, end);
}

void CQVEditCell::SetEditRect(const RECT& rect) {
  if (const auto edit = Edit()) edit->SetFormattingRect(rect);
}

void CQVEditCell::RevertEdit() {
  if (const auto edit = Edit()) edit->SetTextQuietly(openedText_);
  CancelEdit();
}

std::shared_ptr<CQVEditCellEdit> CQVEditCell::NewEditWindow() {
  return std::make_shared<CQVEditCellEdit>(*this);
}

DWORD CQVEditCell::EditStyle() const {
  DWORD style = look_.controlStyles.primary | ES_WANTRETURN | ES_MULTILINE | ES_AUTOVSCROLL;
  style = look_.alignment.wordWrap ? style & ~DWORD{ES_AUTOHSCROLL} : style | ES_AUTOHSCROLL;
  if (look_.alignment.horizontal == HorzAlign::Center) style |= ES_CENTER;
  if (look_.alignment.horizontal == HorzAlign::Right) style |= ES_RIGHT;
  return style;
}

std::shared_ptr<InPlaceWindow> CQVEditCell::MakeEditor(HWND parent) {
  mask_ = IsPassword() ? InputMask() : InputMask(look_.inputMask);
  DWORD style = EditStyle();
  // Only a single-line control can hide its text.
  if (IsPassword()) style = (style & ~DWORD{ES_MULTILINE}) | ES_PASSWORD;
  auto edit = NewEditWindow();
  if (!edit->CreateHwnd(EditorOptions(parent, "EDIT", style))) return nullptr;
  edit->SetFont(CreateEditorFont());
  // Without margins the text stays where it was drawn.
  SendMessage(edit->Hwnd(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  if (look_.maxTextLength > 0) {
    SendMessage(edit->Hwnd(), EM_LIMITTEXT, static_cast<WPARAM>(look_.maxTextLength), 0);
  }
  return edit;
}

void CQVEditCell::LoadEditor(const std::string& text) {
  const std::string shown = ApplyMask(text);
  EditingCell::LoadEditor(shown);
  const auto edit = Edit();
  if (!edit) return;
  SetEditRect(ClientRect(edit->Hwnd()));
  if (mask_.IsEmpty()) {
    edit->Select(0, 0);
  } else {
    edit->SelectCharacter(look_.maxTextLength > 0 ? 0 : mask_.NextMaskPosition(-1));
  }
  SelectString(shown);
}

void CQVEditCell::RevealEditor(bool takeFocus) {
  const auto edit = Edit();
  if (!edit || !edit->IsReadOnly()) {
    EditingCell::RevealEditor(takeFocus);
  } else if (takeFocus) {
    SetFocus(edit->Hwnd());
  }
}

bool CQVEditCell::IsModified() const {
  const auto edit = Edit();
  return edit && edit->IsModified();
}

void CQVEditCell::SetModified(bool modified) {
  if (const auto edit = Edit()) edit->SetModified(modified);
}

void CQVEditCell::OnCommitRefused() {
  EditingCell::OnCommitRefused();
  SetEditSel(0, -1);
}

bool CQVEditCell::IsTyping() const {
  const auto edit = Edit();
  return edit && edit->IsTyping();
}

}  // namespace qv
