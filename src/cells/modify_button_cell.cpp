#include "cells/modify_button_cell.h"

#include <string>
#include <utility>

#include "cells/cell_button.h"
#include "framework/ui/gdi.h"
#include "framework/ui/resources.h"
#include "grid/grid.h"

namespace qv {
namespace {

int ButtonWidth() { return GetSystemMetrics(SM_CXHSCROLL); }

// Shows the bitmap that is named by its text and a letter for its state.
class CQVModBtnCellButton final : public CellButton {
 public:
  using CellButton::CellButton;

 private:
  LRESULT OnCellMessage(CQVGridCellObject& cell, UINT message, WPARAM wParam,
                        LPARAM lParam) override {
    if (message == WM_PAINT) {
      Paint();
      return 0;
    }
    // The click goes to the cell that is being edited, and buttons can be shown in many at once.
    const bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    if (press && (!static_cast<EditingCell&>(cell).TakeOverEditing() || IsRetired())) return 0;

    const LRESULT result = CellButton::OnCellMessage(cell, message, wParam, lParam);
    if (Hwnd() && std::exchange(state_, State()) != State()) InvalidateRect(Hwnd(), nullptr, FALSE);
    return result;
  }

  char State() {
    const LRESULT state = DefaultProc(BM_GETSTATE, 0, 0);
    if ((state & BST_PUSHED) != 0) return 'D';
    if ((state & BST_FOCUS) != 0) return 'F';
    return IsWindowEnabled(Hwnd()) ? 'U' : 'X';
  }

  void Paint() {
    const PaintDc dc(Hwnd());
    const Bitmap picture(LoadBitmap(ThisModule(), (WindowText(Hwnd()) + State()).c_str()));
    BlitBitmap(dc.Get(), picture.Get(), ClientRect(Hwnd()));
  }

  char state_ = 0;
};

}  // namespace

CQVModBtnCell::~CQVModBtnCell() {
  for (const auto& button : buttons_) button->Retire(nullptr);
}

void CQVModBtnCell::PositionEditor() {
  const RECT edit = GetEditRect();
  PlaceEditor(Inset(edit, 1, 1, 0, 0));
  RECT place{edit.right, edit.top, edit.right + ButtonWidth(), edit.bottom};
  for (const auto& button : buttons_) {
    PlaceWindow(button->Hwnd(), ClipToBand(Intersect(place, GetCellRect(true))));
    place = Offset(place, ButtonWidth(), 0);
  }
}

RECT CQVModBtnCell::GetEditRect() const {
  return Inset(Grid().GetTextRect(GetCellRect(true)), 2, 2, 1 + (2 * ButtonWidth()), 1);
}

void CQVModBtnCell::OnAccept() {
  SetModified(true);
  ShowEditor(false, true);
}

void CQVModBtnCell::OnDelete() {
  if (const auto edit = Edit()) edit->SetTextQuietly({});
  OnAccept();
}

std::shared_ptr<InPlaceWindow> CQVModBtnCell::MakeEditor(HWND parent) {
  auto edit = CQVEditCell::MakeEditor(parent);
  if (!edit) return nullptr;
  buttons_.clear();
  for (const auto& [name, id] :
       {std::pair{"ACCEPT", kAcceptButtonId}, {"DELETE", kDeleteButtonId}}) {
    auto button = std::make_shared<CQVModBtnCellButton>(*this);
    if (button->CreateHwnd({.className = "BUTTON",
                            .text = name,
                            .style = WS_CHILD | BS_OWNERDRAW,
                            .parent = parent,
                            .id = id})) {
      buttons_.push_back(std::move(button));
    }
  }
  return edit;
}

void CQVModBtnCell::RevealEditor(bool takeFocus) {
  if (look_.editEvent != EditEvent::Always) Grid().InvalidateCell(Row(), Column());
  for (const auto& button : buttons_) ShowWindow(button->Hwnd(), SW_SHOWNA);
  CQVEditCell::RevealEditor(takeFocus);
}

void CQVModBtnCell::RetireOtherWindows() {
  for (const auto& button : std::exchange(buttons_, {})) button->Retire(Grid().Hwnd());
}

}  // namespace qv
