/*
 * Collects a sheet's name or a new order of sheets and keeps the result in the dialog object,
 * where the caller reads it after OK. The arranging dialog holds a permutation of indexes, and its
 * list box mirrors that permutation row by row. Each move changes both together, then refreshes
 * the selection and the buttons.
 */
#include "control/sheet_dialogs.h"

#include <numeric>

#include "resources/resource.h"

namespace qv {

CQVRenameTabDlg::CQVRenameTabDlg(std::string name)
    : Dialog(IDD_RENAME_TAB), name_(std::move(name)) {}

// The edit box comes first in the template, so it gets the focus with its text selected.
void CQVRenameTabDlg::OnInitDialog() {
  SetItemText(IDC_TAB_NAME, name_);
  CenterOverOwner();
}

bool CQVRenameTabDlg::OnOk() {
  // Copied while the edit box still exists; until then Name() returns what the constructor was
  // given.
  name_ = ItemText(IDC_TAB_NAME);
  return true;
}

CQVArrangeTabsDlg::CQVArrangeTabsDlg(std::vector<std::string> names, int selected)
    : Dialog(IDD_ARRANGE_TABS),
      names_(std::move(names)),
      order_(names_.size()),
      selected_(selected) {
  // Starts as the present order, {0, 1, 2} for three names. Its size comes from names_, which must
  // therefore stay declared before it.
  std::iota(order_.begin(), order_.end(), 0);
}

void CQVArrangeTabsDlg::OnInitDialog() {
  for (int place = 0; place < std::ssize(order_); ++place) InsertItem(place);
  ShowSelection();
  CenterOverOwner();
}

void CQVArrangeTabsDlg::OnCommand(int id, int notification) {
  if (id == IDC_MOVE_UP || id == IDC_MOVE_DOWN) {
    MoveBy(id == IDC_MOVE_UP ? -1 : 1);
  } else if (id == IDC_TAB_LIST && notification == LBN_SELCHANGE) {
    const auto clicked = static_cast<int>(SendMessage(Item(IDC_TAB_LIST), LB_GETCURSEL, 0, 0));
    // With no row selected, selected_ keeps its value and ShowSelection puts the highlight back.
    if (clicked != LB_ERR) selected_ = clicked;
    ShowSelection();
  }
}

bool CQVArrangeTabsDlg::CanMoveBy(int step) const {
  return selected_ + step >= 0 && selected_ + step < std::ssize(order_);
}

void CQVArrangeTabsDlg::MoveBy(int step) {
  if (!CanMoveBy(step)) return;
  SendMessage(Item(IDC_TAB_LIST), LB_DELETESTRING, selected_, 0);
  // InsertItem reads order_, so the swap comes before it. Moving row 1 of {0, 1, 2} up gives {1,
  // 0, 2}, and name 1 is inserted again at row 0.
  std::swap(order_[selected_], order_[selected_ + step]);
  selected_ += step;
  InsertItem(selected_);
  ShowSelection();
}

void CQVArrangeTabsDlg::InsertItem(int place) {
  SendMessage(Item(IDC_TAB_LIST), LB_INSERTSTRING, place,
              reinterpret_cast<LPARAM>(names_[order_[place]].c_str()));
}

void CQVArrangeTabsDlg::ShowSelection() {
  SendMessage(Item(IDC_TAB_LIST), LB_SETCURSEL, selected_, 0);
  for (const auto& [id, step] : {std::pair{IDC_MOVE_UP, -1}, std::pair{IDC_MOVE_DOWN, 1}}) {
    // A disabled button that kept the focus would leave the keyboard dead.
    if (!CanMoveBy(step) && GetFocus() == Item(id)) {
      // TRUE says that wParam is the window to focus. This must precede the disabling below.
      SendMessage(Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_TAB_LIST)), TRUE);
    }
    EnableWindow(Item(id), CanMoveBy(step));
  }
}

}  // namespace qv
