// The cell whose list is a small grid: each valid string is a row, divided into columns at its
// tabs, and the cell takes the first column of the chosen row.
#pragma once

#include "cells/grid_popup.h"
#include "cells/popup_list_cell.h"

namespace qv {

class CQVCellPopupGrid : public CellPopup<CQVGridPopup> {
 public:
  explicit CQVCellPopupGrid(PopupListCell& cell);

  // Row n shows item n.
  void FillList(const ListItems& items);
  // Gives each column the width of its texts. Returns the width that the window then needs.
  int FitToContent(int rowsShown);
  bool IsMultiSelect() const;
  std::vector<int> SelectedRows() const;

 private:
  std::optional<LRESULT> OnCellMessage(PopupListCell& cell, UINT message, WPARAM wParam,
                                       LPARAM lParam) override;
  void OnEditCommand(EditCommand command) override;
  // False for a key that any popup grid knows what to do with.
  static bool HandleListKey(PopupListCell& cell, UINT key, LPARAM keyData);
};

class CQVDropDownGrid : public PopupListCell {
 public:
  static constexpr std::string_view kClassName = "CQVDropDownGrid";

  CQVDropDownGrid() : PopupListCell(ListItems::Kind::Table) {}

  // Null while the list is closed.
  std::shared_ptr<CQVCellPopupGrid> PopupGrid() const {
    return std::static_pointer_cast<CQVCellPopupGrid>(Popup());
  }

  void CreateEditor(HWND parent) override;
  RECT GetEditRect() const override;
  void LoadValidStrings() override { list_.Load(); }

 protected:
  RECT ButtonIn(const RECT& cell) const override;
  // This list also drops from the closed cell.
  bool CanShowList() const override { return CanOpen(); }
  std::shared_ptr<CPopup> MakePopup() override;
  void RevealPopup() override;
  std::optional<std::vector<ListChoice>> Choices() const override;
  void TakeChoice(const std::string& shown) override;
};

}  // namespace qv
