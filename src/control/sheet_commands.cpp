/*
 * Carries out the sheet commands: where a name or an order is needed a modal dialog collects it,
 * and only after OK is the control changed. HandleSheetCommand picks the handler by command id,
 * and the handlers mark the control modified once a change has been made. The sheets are read
 * again after a dialog wherever an index or an order depends on them.
 */
#include "control/sheet_commands.h"

#include <algorithm>
#include <numeric>

#include "control/ole_control.h"
#include "control/sheet_dialogs.h"
#include "model/data_source.h"
#include "resources/resource.h"

namespace qv {
namespace {

// Messages go on meanwhile, so the sheets may be different ones afterwards.
bool Confirmed(CQVOleControl& control, Dialog& dialog) {
  const OleControl::ModalScope modal(control);
  return dialog.RunModal(modal.Owner()) == IDOK;
}

void OnInsertTab(CQVOleControl& control) {
  CQVInsertTabDlg dialog;
  if (Confirmed(control, dialog) && control.InsertSheet(kCurrentSheet, dialog.Name())) {
    control.SetModified();
  }
}

void OnDeleteTab(CQVOleControl& control) {
  if (control.RemoveSheet(kCurrentSheet)) control.SetModified();
}

void OnRenameTab(CQVOleControl& control) {
  CQVRenameTabDlg dialog(control.GetSheetName(kCurrentSheet));
  if (!Confirmed(control, dialog)) return;
  control.SetSheetName(kCurrentSheet, dialog.Name());
  control.SetModified();
}

std::vector<std::string> SheetNames(const CQVGrid& grid) {
  std::vector<std::string> names(grid.GetSheetCount());
  for (int sheet = 0; sheet < std::ssize(names); ++sheet) names[sheet] = grid.GetSheetName(sheet);
  return names;
}

// `order` lists the sheets by the indexes that they have now.
void Reorder(CQVDataSource& source, const std::vector<int>& order) {
  // `present` mirrors the source after each move. Places before `to` are settled, so `from` is
  // never less than `to`. For order {2, 0, 1}, sheet 2 moves from 2 by -2, the mirror becomes {2,
  // 0, 1}, and nothing else moves. `order` must hold each index exactly once, or the search would
  // run off the end.
  std::vector<int> present(order.size());
  std::iota(present.begin(), present.end(), 0);
  for (int to = 0; to < std::ssize(order); ++to) {
    const auto sheet = std::ranges::find(present, order[to]);
    const auto from = static_cast<int>(sheet - present.begin());
    if (from != to) source.MoveSheet(from, to - from);
    std::rotate(present.begin() + to, sheet, sheet + 1);
  }
}

void OnArrangeTabs(CQVOleControl& control) {
  const std::vector<std::string> names = SheetNames(control);
  CQVArrangeTabsDlg dialog(names, control.ShownSheet());
  if (names.empty() || !Confirmed(control, dialog) || !control.CanLeaveSheet()) return;
  control.CellCache().Clear();
  // The dialog's order holds indexes into `names`, so it is dropped if the list no longer matches.
  if (SheetNames(control) != names) return;

  // Until a sheet is activated, what the grid holds may not be the sheet at its index.
  control.SetReady(false);
  Reorder(*control.DataSource(), dialog.Order());
  control.RebuildSheetTabs();
  control.SetModified();
  // The selected index is a place in the new order, so this has to follow Reorder.
  control.ActivateSheet(dialog.SelectedIndex());
}

}  // namespace

// True means that the id was recognised, even if the user cancelled and nothing changed.
bool HandleSheetCommand(CQVOleControl& control, int id) {
  // clang-format off
  switch (id) {
    case ID_INSERT_TAB:   OnInsertTab(control); return true;
    case ID_DELETE_TAB:   OnDeleteTab(control); return true;
    case ID_RENAME_TAB:   OnRenameTab(control); return true;
    case ID_ARRANGE_TABS: OnArrangeTabs(control); return true;
    default:              return false;
  }
  // clang-format on
}

void UpdateSheetCommands(const CQVOleControl& control, HMENU menu) {
  EnableMenuItem(menu, ID_DELETE_TAB, control.GetSheetCount() > 1 ? MF_ENABLED : MF_GRAYED);
}

void AppendSheetByDialog(CQVOleControl& control) {
  CQVInsertTabDlg dialog;
  if (!Confirmed(control, dialog)) return;
  // Counted after the dialog, as the number may have changed meanwhile. With three sheets the new
  // one gets index 3.
  const int index = control.GetSheetCount();
  if (control.InsertSheet(index, dialog.Name())) control.ActivateSheet(index);
}

}  // namespace qv
