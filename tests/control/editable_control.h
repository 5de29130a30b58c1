// A hosted control with a sheet of edit cells, and the means to point at them.
#pragma once

#include "framework/ui/gdi.h"
#include "support/container.h"
#include "support/ui.h"

namespace qv {

class EditableControlTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    MakeEditable(grid);
  }

  // 40 rows and 12 columns, more than the window shows. The first cells read "r1c1" and so on.
  static void MakeEditable(HostedControl& control) {
    control.Put("Rows", 40);
    control.Put("Columns", 12);
    control.Put("DefaultCellType", "CQVEditCell");
    for (int row = 1; row <= 3; ++row) {
      for (int column = 1; column <= 3; ++column) {
        control.Call("SetCellText", row, column, 0,
                     "r" + std::to_string(row) + "c" + std::to_string(column));
      }
    }
    control.Focus();
    control.Call("Refresh");
    PumpMessages();
    control.TakeEvents();
  }

  // The sizes that a new control derives from the system font.
  static constexpr int kRowHeight = 18;
  static constexpr int kColumnWidth = 93;
  static int HeaderWidth() { return 2 * GetSystemMetrics(SM_CXHTHUMB); }

  // The middle of a cell while the sheet is not scrolled.
  static POINT At(int row, int column) {
    const int x = column == 0 ? HeaderWidth() / 2
                              : HeaderWidth() + (column - 1) * kColumnWidth + kColumnWidth / 2;
    return {x, row * kRowHeight + kRowHeight / 2};
  }

  std::string Text(int row, int column, int sheet = 0) {
    return grid.Call("GetCellText", row, column, sheet).Text();
  }
  std::string Current() {
    int row = 0;
    int column = 0;
    grid.Call("GetCurrentCell", &row, &column);
    return std::to_string(row) + "," + std::to_string(column);
  }
  void GoTo(int row, int column) {
    grid.Call("SetCurrentCell", row, column, false);
    PumpMessages();
    grid.TakeEvents();
  }
};

}  // namespace qv
