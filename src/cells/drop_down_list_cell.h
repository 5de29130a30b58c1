// The cell that is edited with the system's combo box, laid over it: the user picks one of its
// valid strings. The primary control style is the combo box's.
#pragma once

#include <memory>
#include <string>

#include "cells/cell_list.h"
#include "cells/editing_cell.h"

namespace qv {

class CQVDropDownListCell : public EditingCell {
 public:
  static constexpr std::string_view kClassName = "CQVDropDownListCell";

  CQVDropDownListCell();

  CellList& List() { return list_; }

  void ApplySettings() override;
  void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) override;
  std::string FormatValue(std::string text) override;
  std::string GetText() override;
  bool TakesPasted(std::string& text, std::string& /*refusal*/) override {
    return list_.TakesPasted(text, {});
  }
  void LoadValidStrings() override;
  void PositionEditor() override;
  RECT GetEditRect() const override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnChar(UINT character, UINT repeat, UINT flags) override;
  void OnSelChange() override;
  void OnSelEndOk() override;
  void OnDropDown() override;
  void OnCloseUp() override;

  // For the cell's windows. True when the character has been dealt with, by selecting the item that
  // it leads to or by refusing it.
  bool CompleteWith(char character);

 protected:
  std::shared_ptr<InPlaceWindow> MakeEditor(HWND parent) override;
  void LoadEditor(const std::string& text) override;
  void RevealEditor(bool takeFocus) override;
  bool IsModified() const override;
  void SetModified(bool modified) override;
  void RetireOtherWindows() override;
  bool CanOpen() const override { return EditingCell::CanOpen() && !IsProtected(); }

 private:
  std::optional<ListChoice> Selected() const;
  void Select(int item);
  // Tells the host of a choice, and has whichever object carries on show it.
  template <typename Report>
  void Choose(int item, std::string typed, Report report);

  CellList list_{*this, ListItems::Kind::Lines};
  // Only a combo box of the simple kind has one.
  std::shared_ptr<InPlaceWindow> editPart_;
  // The characters that have led to the selected item.
  std::string typed_;
  // The edit part's text before the user touched it.
  std::string untouchedText_;
  std::optional<RECT> placed_;
  bool chosen_ = false;
};

}  // namespace qv
