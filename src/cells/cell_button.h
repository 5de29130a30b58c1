// A push button that belongs to a cell. It hands the navigation keys to the grid, cancels the edit
// on Esc, and ends it when the focus leaves the grid.
#pragma once

#include "grid/in_place_window.h"

namespace qv {

class EditingCell;

class CellButton : public InPlaceWindow {
 public:
  explicit CellButton(EditingCell& cell);

 protected:
  LRESULT OnCellMessage(CQVGridCellObject& cell, UINT message, WPARAM wParam,
                        LPARAM lParam) override;
  // The button itself sees no key.
  virtual void OnKeyDown(EditingCell& cell, UINT key, LPARAM keyData);
};

}  // namespace qv
