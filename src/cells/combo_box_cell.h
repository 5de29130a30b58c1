// The cell that combines an edit box with a list of its valid strings, from which the user picks
// one item or several. The secondary control style is the list box's.
#pragma once

#include "cells/popup_list_cell.h"

namespace qv {

class CQVComboBoxCell : public PopupListCell {
 public:
  static constexpr std::string_view kClassName = "CQVComboBoxCell";

  CQVComboBoxCell();

  // Null while the list is closed.
  HWND ListBox() const { return Popup() ? listBox_ : nullptr; }
  bool IsMultiSelect() const;

  void ShowEditor(bool show, bool takeFocus) override;
  RECT GetEditRect() const override;
  void LoadValidStrings() override;
  // Selects the items that the text names in the open list.
  void SelectString(const std::string& text) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;

 protected:
  DWORD EditStyle() const override { return PopupListCell::EditStyle() | ES_AUTOHSCROLL; }
  RECT ButtonIn(const RECT& cell) const override;
  bool StaysUnderMouse() const override { return true; }
  std::shared_ptr<CPopup> MakePopup() override;
  void RevealPopup() override;
  std::optional<std::vector<ListChoice>> Choices() const override;
  std::string_view Separator() const override { return IsMultiSelect() ? "\t" : ""; }
  void TakeChoice(const std::string& shown) override;

 private:
  // On the screen.
  RECT GetPopupRect() const;

  HWND listBox_ = nullptr;  // The popup's.
};

}  // namespace qv
