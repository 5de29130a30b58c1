// A test grid with one cell whose type a test chooses.
#pragma once

#include <string>
#include <vector>

#include "support/cell_fixture.h"

namespace qv {

using Texts = std::vector<std::string>;

// Start gives one cell, kCell, the type under test, and the helpers then read or change that same
// cell, its editor and its size. Call Start before them, as it also clears the log of everything
// that led up to the test.
class TypedCellTest : public CellFixture {
 protected:
  static constexpr CellPos kCell{2, 2};

  // Makes kCell the current cell: of that type, closed and holding `text`.
  template <typename CellType>
  void Start(const std::string& text) {
    // An editor that is still open belongs to the old type, so it has to close before the type
    // changes.
    Cell(kCell)->CancelEdit();
    RegisterCellClass(CellClassOf<CellType>());
    grid.SetCellType(kCell.row, kCell.column, CellType::kClassName, kCurrentSheet);
    Store(kCell, text);
    PumpMessages();
    // Made current only once the type and the text are in place.
    grid.SetCurrentCell(kCell.row, kCell.column);
    Repaint();
    grid.TakeLog();
  }
  void SetRange(double minimum, double maximum) {
    Set(kCell, kMinValue, minimum);
    Set(kCell, kMaxValue, maximum);
  }
  void Resize(float width, float height) {
    grid.SetColWidth(kCell.column, width, true, SizeUnits::Pixels, kCurrentSheet);
    grid.SetRowHeight(kCell.row, height, true, SizeUnits::Pixels, kCurrentSheet);
  }
  void ClickAt(POINT point) { Click(grid.Hwnd(), point); }

  RECT Rect() { return grid.GetCellRect(kCell.row, kCell.column); }
  HWND Editor() { return Cell(kCell)->EditorWindow(); }
  std::string Shown() { return WindowText(Editor()); }
  std::string Stored() { return grid.FetchCellText(kCell.row, kCell.column); }
  int ChildCount() {
    // Pending messages may still create or destroy children. Only direct children are counted.
    PumpMessages();
    int count = 0;
    for (HWND w = GetWindow(grid.Hwnd(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++count;
    return count;
  }

  MessageBoxLog boxes;
};

}  // namespace qv
