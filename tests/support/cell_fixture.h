// A test grid with the shorthands that tests of cell types want.
#pragma once

#include "support/test_grid.h"

namespace qv {

class CellFixture : public GridTest {
 protected:
  std::shared_ptr<CQVGridCellObject> Cell(CellPos cell) {
    return grid.GetCellObject(cell.row, cell.column);
  }
  POINT CenterOf(CellPos cell) { return grid.CenterOf(cell.row, cell.column); }

  void Store(CellPos cell, const std::string& text) {
    grid.Source().SetCellText(cell.row, cell.column, text, grid.CurrentSheet());
  }
  template <typename T>
  void Set(CellPos cell, Setting<T> setting, SettingValue<T> value) {
    grid.SetCellSetting(cell.row, cell.column, setting, std::move(value));
  }
  // Makes every data cell one of this class.
  template <typename CellType>
  void UseCellType() {
    RegisterCellClass(CellClassOf<CellType>());
    grid.SetGridDefaultCellType(CellClassOf<CellType>(), true);
  }

  Picture Repaint() {
    InvalidateRect(grid.Hwnd(), nullptr, FALSE);
    PumpMessages();
    return Picture::OfWindow(grid.Hwnd());
  }
};

}  // namespace qv
