#include "cells/button_cells.h"

#include <algorithm>

#include "cells/cell_button.h"
#include "grid/grid.h"

namespace qv {
namespace {

class CQVButtonCellButton final : public CellButton {
 public:
  using CellButton::CellButton;

 private:
  LRESULT OnCellMessage(CQVGridCellObject& cell, UINT message, WPARAM wParam,
                        LPARAM lParam) override {
    // With BS_NOTIFY the button would report this, but also its focus, in a combo box's codes.
    if (message == WM_LBUTTONDBLCLK) {
      cell.OnDoubleClicked();
      return 0;
    }
    return CellButton::OnCellMessage(cell, message, wParam, lParam);
  }

  void OnKeyDown(EditingCell& cell, UINT key, LPARAM keyData) override {
    UINT repeat = LOWORD(keyData);
    UINT flags = HIWORD(keyData);
    cell.Grid().OnCellKeyDown(cell.Row(), cell.Column(), &cell, key, repeat, flags);
    if (IsRetired()) return;
    if (key == VK_RETURN) {
      cell.OnClicked();
    } else {
      CellButton::OnKeyDown(cell, key, MAKELPARAM(repeat, flags));
    }
  }
};

}  // namespace

void CQVButtonCell::DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) {
  // The host can change the text under an open button, often in answer to a click on it.
  if (canvas.IsScreen() && IsEditing()) {
    const std::string caption = TextToEdit();
    if (IsEditing() && caption != WindowText(EditorWindow())) Editor()->SetTextQuietly(caption);
  }
  EditingCell::DrawContent(canvas, frame, textArea);
}

void CQVButtonCell::OnLButtonDown(UINT flags, POINT point) {
  if (!IsCurrentCell()) Grid().OnLButtonDown(flags, point);
}

void CQVButtonCell::OnClicked() { Notify(kButtonClicked); }

void CQVButtonCell::OnDoubleClicked() { Notify(kButtonDoubleClicked); }

std::shared_ptr<InPlaceWindow> CQVButtonCell::MakeEditor(HWND parent) {
  auto button = std::make_shared<CQVButtonCellButton>(*this);
  if (!button->CreateHwnd(EditorOptions(parent, "BUTTON", look_.controlStyles.primary))) {
    return nullptr;
  }
  button->SetFont(CreateEditorFont());
  return button;
}

void CQVButtonCell::RevealEditor(bool takeFocus) {
  EditingCell::RevealEditor(takeFocus && !IsAlwaysShown());
}

// The grid sees the click as one on the cell, which makes the cell current.
void CQVButtonCell::Notify(int code) {
  if (!IsEditing()) return;
  CQVGrid& grid = Grid();
  const RECT button = ClipToBand(GetButtonRect());
  POINT point = CursorPosition(grid.Hwnd());
  // After Enter the pointer may be over any cell.
  if (!Contains(button, point)) point = Center(button);
  OnLButtonDown(0, point);
  if (IsDisposed()) return;
  if (IsCurrentCell() && IsEditing()) grid.SetActiveEditCell(this);
  OnLButtonUp(0, point);
  if (IsDisposed()) return;
  if (IsEditing()) RedrawWindow(EditorWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  grid.OnCellNotify(Row(), Column(), this, code);
}

void CQVDialogPromptCell::Deactivate() {
  if (!IsAlwaysShown()) ShowEditor(false, true);
  Grid().SetActiveCell(nullptr);
}

void CQVDialogPromptCell::ShowEditor(bool show, bool takeFocus) {
  if (!show || !IsEditing()) CQVButtonCell::ShowEditor(show, takeFocus);
}

RECT CQVDialogPromptCell::GetButtonRect() const {
  const RECT cell = GetCellRect(true);
  RECT button = Inset(cell, 1, 2, 1, 1);
  button.left = button.right - std::min(Width(cell) / 4, GetSystemMetrics(SM_CXHTHUMB));
  return button;
}

}  // namespace qv
