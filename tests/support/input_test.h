// The grid fixture with short ways to click on cells and to read the selection back.
#pragma once

#include <string>

#include "support/test_grid.h"

namespace qv {

inline constexpr int kSingleMode = kSelectNormal;
inline constexpr int kExtendedMode = kSelectNormal | kSelectExtended;

class InputTest : public GridTest {
 protected:
  void SetMode(int flags) {
    grid.SetCurrentCell(kNoIndex, kNoIndex);
    grid.SetSelectionMode(flags, true, kCurrentSheet);
  }
  void ClickCell(int row, int column, UINT modifiers = 0) {
    Click(grid.Hwnd(), grid.CenterOf(row, column), modifiers);
  }
  void DragCells(CellPos from, CellPos to, UINT modifiers = 0) {
    Drag(grid.Hwnd(), grid.CenterOf(from.row, from.column), grid.CenterOf(to.row, to.column),
         modifiers);
  }
  void Select(CellRange range) { grid.SetSelectionRect(range, range.first, 0, true); }

  // "2,1-3,4 7,1": each rectangle by its corners, or by its only cell.
  std::string Selected() const {
    const auto name = [](CellPos cell) {
      return std::to_string(cell.row) + ',' + std::to_string(cell.column);
    };
    std::string text;
    for (const CellRange& range : grid.GetSelection().Rects()) {
      text += (text.empty() ? "" : " ") + name(range.first);
      if (range.last != range.first) text += '-' + name(range.last);
    }
    return text;
  }
  // "2 3 7": the top row of each rectangle.
  std::string SelectedRows() const {
    std::string text;
    for (const CellRange& range : grid.GetSelection().Rects()) {
      text += (text.empty() ? "" : " ") + std::to_string(range.first.row);
    }
    return text;
  }
};

}  // namespace qv
