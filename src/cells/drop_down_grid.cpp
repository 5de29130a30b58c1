/*
 * Uses a second grid, shown in a popup, as the list of a drop-down cell. MakePopup creates that
 * grid, and RevealPopup fills it from the items, sizes it and moves to the row of the present
 * text. Each item has the row of its own number, headers included, and Choices relies on this when
 * it turns selected rows back into items. Keys and clicks in the popup lead to the cell's
 * OnSelChange and close the list unless the choice is refused or several may be chosen.
 */
#include "cells/drop_down_grid.h"

#include <algorithm>

#include "framework/text.h"
#include "grid/header_cell.h"

namespace qv {

CQVCellPopupGrid::CQVCellPopupGrid(PopupListCell& cell) : CellPopup(cell) {
  CQVGridSettings& defaults = settings_;
  defaults.rowColUnits = SizeUnits::Chars;
  defaults.count = {};
  defaults.autoSizeColumns = true;
  defaults.selectionMode = kSelectListBox;
  defaults.selectable = {true, false};
  defaults.resizable = {false, false};
  defaults.gridLines = false;
  defaults.scrollBar = {true, false};
  defaults.showCurrentCell = false;
  SaveGridSettings(&Template());
  // FillList gives header items this class by name, so it has to be registered before.
  RegisterCellClass(CellClassOf<CQVHeaderCell>());
  CreateDefaultDataSource();
}

// Tabs divide an item into columns. "a\t\tc" fills columns 0 and 2, leaves column 1 without text
// and makes the grid at least three columns wide. The header mark is cut off first, or it would
// show in the first column.
void CQVCellPopupGrid::FillList(const ListItems& items) {
  AttachGrid();
  int columns = 1;
  for (int row = 0; row < items.Count(); ++row) {
    std::string_view text = items.GetString(row);
    if (text.starts_with(ListItems::kHeaderMark)) {
      text.remove_prefix(1);
      SetRowCellType(row, row, CQVHeaderCell::kClassName, kCurrentSheet);
    }
    int column = 0;
    for (const std::string_view piece : Split(text, "\t")) {
      if (!piece.empty()) StoreCellText(row, column, std::string(piece));
      columns = std::max(columns, ++column);
    }
  }
  SetNumRows(items.Count(), false, kCurrentSheet);
  SetNumColumns(columns, false, kCurrentSheet);
  SetFixedRows(items.HeaderCount(), false, kCurrentSheet);
}

int CQVCellPopupGrid::FitToContent(int rowsShown) {
  // Equal shares would undo the fitting.
  SetAutoSizeColumns(false, false, kCurrentSheet);
  const auto measureEveryCell = [this](bool on) {
    SetAutoSizeColumnWidth(on);
    SetAutoSizeControlWidth(on);
    SetAutoSizeControlHeight(on);
  };
  measureEveryCell(true);
  CellCache().Clear();
  AutoSizeCells({GetGridDC()});
  const int width = Width(AutoSize(false));
  // Left on, it would be done again at each paint.
  measureEveryCell(false);
  // Rows that do not fit bring a vertical scroll bar, which would cover part of the text. With 12
  // rows of which 8 are shown, its width is added.
  return width + (LineCount(Axis::Row) > rowsShown ? GetSystemMetrics(SM_CXVSCROLL) : 0);
}

bool CQVCellPopupGrid::IsMultiSelect() const {
  return (settings_.selectionMode & (kSelectMultiple | kSelectExtended)) != 0;
}

std::vector<int> CQVCellPopupGrid::SelectedRows() const {
  if (!IsMultiSelect()) return {CurrentRow()};
  std::vector<int> rows;
  for (const CellRange& range : GetSelection().Rects()) rows.push_back(range.first.row);
  return rows;
}

std::optional<LRESULT> CQVCellPopupGrid::OnCellMessage(PopupListCell& cell, UINT message,
                                                       WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && HandleListKey(cell, static_cast<UINT>(wParam), lParam)) return 0;
  if (message != WM_LBUTTONUP) return std::nullopt;
  // The row is determined before the message is passed on, since handling it may scroll or close
  // the grid. Fixed rows are headers and choose nothing. The owner is tested afterwards for the
  // same reason.
  const bool onItem = HitTest(PointFromLParam(lParam)).cell.row >= FixedCount(Axis::Row);
  PassOn(message, wParam, lParam);
  if (onItem && OwnerCell() && !IsMultiSelect()) cell.OnSelChange();
  return 0;
}

// Delete is swallowed. Tab, Enter and F4 take the choice and Escape does not; all four then close
// the list. Tab and Enter are also posted to the owning grid, which handles them once the popup is
// closed. Its window is tested because closing the list may have ended it.
bool CQVCellPopupGrid::HandleListKey(PopupListCell& cell, UINT key, LPARAM keyData) {
  if (key == VK_DELETE) return true;
  if (key != VK_TAB && key != VK_RETURN && key != VK_F4 && key != VK_ESCAPE) return false;
  if (key != VK_ESCAPE) cell.OnSelChange();
  CQVGrid& grid = cell.Grid();
  const bool leavesCell = key == VK_TAB || key == VK_RETURN;
  // A refused choice leaves the list open for another.
  if (leavesCell && grid.IsCellInvalid()) return true;
  cell.ShowList(false);
  if (leavesCell && grid.Hwnd()) PostMessage(grid.Hwnd(), WM_KEYDOWN, key, keyData);
  return true;
}

// The rows have to go on showing the items.
void CQVCellPopupGrid::OnEditCommand(EditCommand command) {
  if (command == EditCommand::Copy) CellPopup::OnEditCommand(command);
}

void CQVDropDownGrid::CreateEditor(HWND parent) {
  if (IsEditing()) return;
  PopupListCell::CreateEditor(parent);
  // The host may have filled the list on hearing of the editor.
  if (IsEditing()) LoadValidStrings();
}

// Lies one pixel inside the cell. With a thumb of 17 the button is 18 wide, so a cell from 100 to
// 200 has it from 181 to 199. A cell narrower than 18 gets an empty button.
RECT CQVDropDownGrid::ButtonIn(const RECT& cell) const {
  const int width = GetSystemMetrics(SM_CXHTHUMB) + 1;
  const int right = cell.right - 1;
  return {Width(cell) < width ? right : right - width, cell.top + 1, right, cell.bottom - 1};
}

RECT CQVDropDownGrid::GetEditRect() const {
  RECT rect = Grid().GetTextRect(GetCellRect(true));
  rect.right = GetButtonRect().left;
  // Together the two steps move left and top by 2 and leave right and bottom alone: 10 to 60
  // becomes 11 to 59, then 12 to 60. The editor therefore still ends at the button.
  return Offset(Inflate(rect, -1, -1), 1, 1);
}

std::shared_ptr<CPopup> CQVDropDownGrid::MakePopup() {
  // Without an editor, CreateEditor has not loaded the items, so it is done here. Loading may
  // dispose of the cell, hence the test that follows.
  if (!IsEditing() && !list_.HasStyle(kMapValues)) LoadValidStrings();
  if (IsDisposed()) return nullptr;
  auto popup = std::make_shared<CQVCellPopupGrid>(*this);
  return popup->Create(Grid().Hwnd()) ? popup : nullptr;
}

void CQVDropDownGrid::RevealPopup() {
  const auto popup = PopupGrid();
  const std::string text = IsEditing() ? WindowText(EditorWindow()) : TextToEdit();
  // Fetching the text can close the list or open another, and this popup must then not be filled.
  if (popup != Popup()) return;
  popup->FillList(list_);

  RECT rect = GetListEdge();
  const int rows = std::max(Grid().GetDropDownRect(*popup, rect), 0);
  if (list_.HasStyle(kFitListWidth)) rect.right = rect.left + popup->FitToContent(rows);
  // Computed in 64 bits, because a very large row count would overflow an int. The result is then
  // limited to the height of the screen.
  const std::int64_t height = std::int64_t{rows} * popup->Settings().defaultSizePixels.rows;
  rect.bottom += static_cast<LONG>(std::min<std::int64_t>(height, GetSystemMetrics(SM_CYSCREEN)));
  popup->ShowPopup(Inflate(MapRect(rect, Grid().Hwnd(), nullptr), 1, 1));
  if (const auto item = list_.FindText(text)) popup->SetCurrentCell(*item, 0);
}

std::optional<std::vector<ListChoice>> CQVDropDownGrid::Choices() const {
  std::vector<ListChoice> choices;
  for (const int row : PopupGrid()->SelectedRows()) {
    if (const auto choice = list_.ChoiceAt(row)) choices.push_back(*choice);
  }
  // Unlike in the combo box, an empty selection counts as no choice even where several rows may be
  // selected.
  if (choices.empty()) return std::nullopt;
  return choices;
}

void CQVDropDownGrid::TakeChoice(const std::string& shown) {
  // Both are read before the calls below, which may close the popup or the editor. A refused
  // choice keeps the list open only if the editor is writable.
  const bool staysOpen = Popup() && PopupGrid()->IsMultiSelect();
  const bool writable = HasWritableEditor();
  ShowChoice(shown);
  const bool accepted = AcceptChoice(shown, staysOpen || !writable);
  if (!staysOpen && (accepted || !writable)) ShowList(false);
}

}  // namespace qv
