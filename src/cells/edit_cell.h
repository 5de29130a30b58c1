// The cell that edits its text in an edit control, plainly, through an input mask or as a password.
// The combo box, numeric and date-time cells build on it.
#pragma once

#include <memory>
#include <string>

#include "cells/edit_window.h"
#include "cells/editing_cell.h"
#include "cells/input_mask.h"

namespace qv {

class CQVEditCell : public EditingCell {
 public:
  static constexpr std::string_view kClassName = "CQVEditCell";

  CQVEditCell();

  void EndEdit() override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnChar(UINT character, UINT repeat, UINT flags) override;
  void PositionEditor() override;
  // A field of records takes the number that a formatted text shows, not the format's signs.
  std::string GetText() override;
  bool ValidateText(const std::string& text) override;
  // A pasted text is laid into the mask as a typed one fills it.
  bool TakesPasted(std::string& text, std::string& refusal) override;

  // The mask as it was when the editor opened. It is empty for a password.
  const InputMask& Mask() const { return mask_; }
  std::string ApplyMask(std::string_view text) const { return mask_.ApplyMask(text); }
  // Null while the editor is closed.
  std::shared_ptr<CQVEditCellEdit> Edit() const;
  void SetEditSel(int start, int end);
  virtual void SetEditRect(const RECT& rect);

  // Whether the edit control gets the next key. A cell that has dealt with it says no.
  bool PassesKeys() const { return passKeys_; }
  // Restores the text that the editor opened with, and cancels.
  void RevertEdit();

 protected:
  // The edit window's object and its style, for a class that wants its own.
  virtual std::shared_ptr<CQVEditCellEdit> NewEditWindow();
  virtual DWORD EditStyle() const;

  std::shared_ptr<InPlaceWindow> MakeEditor(HWND parent) override;
  void LoadEditor(const std::string& text) override;
  void RevealEditor(bool takeFocus) override;
  bool IsModified() const override;
  void SetModified(bool modified) override;
  void OnCommitRefused() override;
  bool CanOpen() const override { return EditingCell::CanOpen() && !IsProtected(); }
  // Marks the cell invalid and tells the user why. Returns false, for ValidateText.
  bool Refuse(UINT messageId);

  bool IsTyping() const;
  // The editor's text as the mask stores it.
  std::string TypedText() { return mask_.StoredText(EditingCell::GetText()); }
  // Empties the open editor and types the character into it.
  void TypeOverText(UINT character, LPARAM keyData);

  bool passKeys_ = true;

 private:
  InputMask mask_;
};

}  // namespace qv
