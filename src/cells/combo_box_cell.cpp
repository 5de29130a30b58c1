/*
 * Shows a native list box inside a popup window and turns what the user picks there into the
 * cell's text. MakePopup builds the two windows; RevealPopup then fills, sizes and shows them,
 * with the items that match the editor's text selected. The popup passes on the list box's
 * LBN_SELCHANGE, while the list box window handles closing keys itself. Choices reads the
 * selection back, and TakeChoice shows or stores the result. Calls into the cell or grid can close
 * the list, so the list box window tests repeatedly whether it still belongs to an open one.
 */
#include "cells/combo_box_cell.h"

#include <algorithm>

#include "framework/text.h"

namespace qv {
namespace {

class CQVComboBoxCellPopup : public CellPopup<CPopup> {
 public:
  using CellPopup::CellPopup;

 private:
  std::optional<LRESULT> OnCellMessage(PopupListCell& cell, UINT message, WPARAM wParam,
                                       LPARAM /*lParam*/) override {
    if (message == WM_SETFOCUS) {
      SetFocus(GetDlgItem(Hwnd(), kDropListId));
    } else if (message == WM_COMMAND && wParam == MAKEWPARAM(kDropListId, LBN_SELCHANGE)) {
      cell.OnSelChange();
    } else {
      return std::nullopt;
    }
    return 0;
  }
};

class CQVComboBoxCellListBox : public InPlaceWindow {
 public:
  using InPlaceWindow::InPlaceWindow;

 private:
  LRESULT OnCellMessage(CQVGridCellObject& object, UINT message, WPARAM wParam,
                        LPARAM lParam) override {
    auto& cell = static_cast<CQVComboBoxCell&>(object);
    if (!IsListOf(cell)) return DefaultProc(message, wParam, lParam);
    // The key-down message has dealt with Enter and Tab. Their characters are dropped so that the
    // list box does not search its items for them.
    if (message == WM_CHAR && (wParam == '\r' || wParam == '\t')) return 0;
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
        HandleKey(cell, static_cast<UINT>(wParam), lParam)) {
      return 0;
    }
    const LRESULT result = DefaultProc(message, wParam, lParam);
    // The default handling sends notifications that can end in closing the list. The test is
    // repeated after each such call, because Popup() is null once the list is closed.
    if (!IsListOf(cell)) return result;
    if (message == WM_KEYDOWN && cell.IsMultiSelect()) cell.TakeChangedChoices();
    if (!IsListOf(cell)) return result;
    // For WM_KILLFOCUS, wParam is the window that receives the focus, or null.
    if (message == WM_KILLFOCUS) cell.Popup()->OnFocusGoesTo(reinterpret_cast<HWND>(wParam));
    if (message == WM_LBUTTONUP && !cell.IsMultiSelect()) cell.ShowList(false);
    return result;
  }

  bool IsListOf(const CQVComboBoxCell& cell) const { return Hwnd() && cell.ListBox() == Hwnd(); }

  // False for a key that is the list box's own.
  bool HandleKey(CQVComboBoxCell& cell, UINT key, LPARAM keyData) {
    if (key == VK_DOWN) return false;
    // F4 and Alt+Up close the list without telling the grid. Other keys, except Down, go to the
    // grid first, and its handler may close the list. After that only Escape and Enter are kept
    // from the list box, and Enter in a single-selection list first takes the item at the caret.
    if (key != VK_F4 && !(key == VK_UP && IsKeyDown(VK_MENU))) {
      UINT repeat = LOWORD(keyData);
      UINT flags = HIWORD(keyData);
      cell.Grid().OnCellKeyDown(cell.Row(), cell.Column(), &cell, key, repeat, flags);
      if (!IsListOf(cell)) return true;
      if (key != VK_ESCAPE && key != VK_RETURN) return false;
      if (key == VK_RETURN && !cell.IsMultiSelect()) ChooseAtCaret(cell);
    }
    cell.ShowList(false);
    return true;
  }

  // Unless moving there has chosen it already.
  void ChooseAtCaret(CQVComboBoxCell& cell) {
    const auto caret = static_cast<int>(SendMessage(Hwnd(), LB_GETCARETINDEX, 0, 0));
    const auto choice = cell.List().ChoiceAt(ItemControl::ListBox(Hwnd()).ItemAt(caret));
    if (!choice || choice->text == WindowText(cell.EditorWindow())) return;
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the cell has to be told directly.
    SendMessage(Hwnd(), LB_SETCURSEL, caret, 0);
    cell.OnSelChange();
  }
};

// The bounds of the whole monitor, taskbar included. A point outside all monitors gets the nearest
// one.
RECT MonitorRect(const RECT& rect) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfo(MonitorFromPoint(TopLeft(rect), MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcMonitor;
}

}  // namespace

CQVComboBoxCell::CQVComboBoxCell() : PopupListCell(ListItems::Kind::Lines) {
  look_.controlStyles.primary = 0;
}

bool CQVComboBoxCell::IsMultiSelect() const {
  return (look_.controlStyles.secondary & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

void CQVComboBoxCell::ShowEditor(bool show, bool takeFocus) {
  // Holds the cell until the end, since the base call may drop other references to it and the
  // members are read afterwards.
  const auto self = shared_from_this();
  PopupListCell::ShowEditor(show, takeFocus);
  if (show && look_.editEvent != EditEvent::Always && list_.HasStyle(kDropOnOpen)) ShowList(true);
}

// As wide as a horizontal scroll bar's thumb, but no wider than the cell. With a thumb of 17, a
// cell from 100 to 200 has its button from 183 to 200, and one from 100 to 110 is all button.
RECT CQVComboBoxCell::ButtonIn(const RECT& cell) const {
  return {std::max(cell.left, cell.right - GetSystemMetrics(SM_CXHTHUMB)), cell.top, cell.right,
          cell.bottom};
}

RECT CQVComboBoxCell::GetEditRect() const {
  RECT rect = PopupListCell::GetEditRect();
  rect.right = GetButtonRect().left - 1;
  return rect;
}

void CQVComboBoxCell::LoadValidStrings() {
  // A cell that maps values has needed its items for painting.
  if (!list_.HasStyle(kMapValues)) list_.Load();
}

void CQVComboBoxCell::OnLButtonDown(UINT flags, POINT point) {
  // A click on the text of the open editor closes the list and goes on editing. Other clicks,
  // those on the button included, take the base class's path.
  if (IsEditing() && IsCurrentCell() && !Contains(GetButtonRect(), point)) {
    ShowList(false);
    SetFocus(EditorWindow());
  } else {
    PopupListCell::OnLButtonDown(flags, point);
  }
}

void CQVComboBoxCell::OnLButtonUp(UINT flags, POINT point) {
  // The current cell may be another one of the group.
  if (IsGrouped() && Grid().GetSelection().Count() == 1 && OpensOn(EditEvent::OnLButtonUp, point)) {
    ShowEditor(true, true);
  }
  PopupListCell::OnLButtonUp(flags, point);
}

std::shared_ptr<CPopup> CQVComboBoxCell::MakePopup() {
  auto popup = std::make_shared<CQVComboBoxCellPopup>(*this);
  if (!popup->Create(Grid().Hwnd(), 0, WS_EX_STATICEDGE)) return nullptr;
  const auto listBox = std::make_shared<CQVComboBoxCellListBox>(*this);
  // Without LBS_NOTIFY the popup would get no LBN_SELCHANGE. WS_POPUP is removed because a window
  // cannot be both a popup and a child.
  const DWORD style = look_.controlStyles.secondary | LBS_NOTIFY | WS_VSCROLL;
  if (!listBox->CreateHwnd({.className = "LISTBOX",
                            .style = (style | WS_CHILD | WS_VISIBLE) & ~WS_POPUP,
                            .parent = popup->Hwnd(),
                            .id = kDropListId})) {
    popup->DestroyHwnd();
    return nullptr;
  }
  listBox->SetFont(CreateEditorFont());
  listBox_ = listBox->Hwnd();
  return popup;
}

// Needs the popup to exist and its list box to be filled, as item height and text width are asked
// of that window.
RECT CQVComboBoxCell::GetPopupRect() const {
  RECT rect = MapRect(GetListEdge(), Grid().Hwnd(), nullptr);
  if (list_.HasStyle(kFitListWidth)) {
    rect.right = std::max(rect.right,
                          rect.left + list_.WidestText(ListBox()) + GetSystemMetrics(SM_CXHTHUMB));
  }
  const auto itemHeight = static_cast<int>(SendMessage(ListBox(), LB_GETITEMHEIGHT, 0, 0));
  // The monitor is looked up one pixel above the list's edge. A list that starts exactly where one
  // monitor ends is thus still counted to the monitor of its cell.
  const RECT screen = MonitorRect(Offset(rect, 0, -1));
  // With items 16 pixels high and 8 rows to show, this adds 128. The clamp keeps a huge or
  // negative row count from overflowing the product or turning the rectangle over.
  rect.bottom += itemHeight * std::clamp(list_.RowsToShow(), 0, Height(screen));
  // The border and the static edge.
  rect = Inset(rect, -1, -1, -1, -3);
  rect.right = std::min(rect.right, screen.right);
  rect.bottom = std::min(rect.bottom, screen.bottom);
  return rect;
}

// The order matters: the size depends on the filled list, and the list box takes its size from the
// popup's client area. All this is done before the popup is shown and the focus moves.
void CQVComboBoxCell::RevealPopup() {
  const auto popup = Popup();
  const HWND listBox = ListBox();
  ItemControl::ListBox(listBox).Fill(list_);
  const RECT rect = GetPopupRect();
  PlaceWindow(popup->Hwnd(), rect);
  const RECT inside = ClientRect(popup->Hwnd());
  PlaceWindow(listBox, inside);
  if ((look_.controlStyles.secondary & LBS_MULTICOLUMN) != 0) {
    // Half the inner width gives two columns side by side.
    SendMessage(listBox, LB_SETCOLUMNWIDTH, Width(inside) / 2, 0);
  }
  SelectString(WindowText(EditorWindow()));
  popup->ShowAt(rect);
  SetFocus(listBox);
}

void CQVComboBoxCell::SelectString(const std::string& text) {
  const HWND listBox = ListBox();
  if (!listBox) return;
  const auto positionOf = [&](std::string_view piece) {
    return ItemControl::ListBox(listBox).PositionOf(list_.FindClosest(piece).value_or(-1));
  };
  int top = -1;
  if (IsMultiSelect()) {
    // LB_SETSEL adds to the selection, so each piece of the text marks its own item and unmatched
    // pieces are skipped. The view starts one row above the first match: for a match at position 5
    // the top row is 4.
    for (const std::string_view piece : Split(text, Separator())) {
      const int position = positionOf(piece);
      if (position < 0) continue;
      SendMessage(listBox, LB_SETSEL, TRUE, position);
      if (top < 0) top = std::max(position - 1, 0);
    }
  } else {
    // Every item begins with an empty text, so a list opened on an empty cell starts at its first.
    const bool hasItems = SendMessage(listBox, LB_GETCOUNT, 0, 0) > 0;
    top = text.empty() ? (hasItems ? 0 : -1) : positionOf(text);
    // A position of -1 clears the selection, and the list is then not scrolled.
    SendMessage(listBox, LB_SETCURSEL, top, 0);
  }
  if (top >= 0) SendMessage(listBox, LB_SETTOPINDEX, top, 0);
}

std::optional<std::vector<ListChoice>> CQVComboBoxCell::Choices() const {
  const HWND listBox = ListBox();
  std::vector<int> positions;
  if (IsMultiSelect()) {
    // LB_GETSELCOUNT reports an error as -1, which must not become a buffer size. The buffer has
    // to be sized before LB_GETSELITEMS writes into it.
    positions.resize(std::max<LRESULT>(SendMessage(listBox, LB_GETSELCOUNT, 0, 0), 0));
    SendMessage(listBox, LB_GETSELITEMS, positions.size(),
                reinterpret_cast<LPARAM>(positions.data()));
  } else {
    positions.push_back(static_cast<int>(SendMessage(listBox, LB_GETCURSEL, 0, 0)));
  }
  std::vector<ListChoice> choices;
  for (const int position : positions) {
    const auto choice = list_.ChoiceAt(ItemControl::ListBox(listBox).ItemAt(position));
    if (choice) choices.push_back(*choice);
  }
  // Deselecting the last of several items is a choice too.
  if (choices.empty() && !IsMultiSelect()) return std::nullopt;
  return choices;
}

// With a writable editor the choice only becomes the editor's text. Otherwise it is stored at
// once, and a refusal cancels the edit. A multiple-selection list stays open here for further
// choices.
void CQVComboBoxCell::TakeChoice(const std::string& shown) {
  ShowChoice(shown);
  if (HasWritableEditor()) return;
  if (!AcceptChoice(shown, look_.editEvent == EditEvent::Always)) CancelEdit();
  if (!IsMultiSelect()) ShowList(false);
}

}  // namespace qv
