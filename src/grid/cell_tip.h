// The popup that shows the whole of a cell whose content does not fit. It lies over the cell and
// passes clicks and keys on to the grid's window.
#pragma once

#include <memory>
#include <string>

namespace qv {

class CQVGridCellObject;

// One tip shows at a time. It closes itself when the mouse leaves it, on a key, and when its cell
// is disposed of.
class CQVCellTip {
 public:
  // False when the content fits, or when a tip is already showing.
  static bool ShowTip(const std::shared_ptr<CQVGridCellObject>& cell, std::string text);
  static bool IsShowing();
  static void CloseFor(const CQVGridCellObject& cell);
};

}  // namespace qv
