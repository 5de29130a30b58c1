#include <gtest/gtest.h>

#include "cells/edit_cell.h"
#include "support/test_grid.h"

namespace qv {
namespace {

class EditedGrid : public TestGrid {
 public:
  explicit EditedGrid(HWND parent) : TestGrid(parent, {.count = {3, 3}}) {
    RegisterCellClass(CellClassOf<CQVEditCell>());
    SetGridDefaultCellType(CellClassOf<CQVEditCell>(), true);
    SetShowAddRow(true, true, kCurrentSheet);
  }
};

TEST(AddRowTypingTest, TheFirstCharacterAppendsOneRowAndTheEditCarriesOn) {
  const struct {
    std::string mask, stored;
  } cases[] = {{"", "123"}, {"Password", "123"}, {"000", "123"}, {"(0) 00", "(1) 23"}};
  for (const auto& [mask, stored] : cases) {
    SCOPED_TRACE(mask);
    const TestFrame frame;
    EditedGrid grid(frame.Hwnd());
    grid.SetLineSetting(Axis::Column, 1, 1, kInputMask, mask);
    const int rows = grid.LineCount(Axis::Row);
    grid.SetCurrentCell(rows - 1, 1);
    PressKey(VK_F2);
    EXPECT_EQ(grid.LineCount(Axis::Row), rows);

    TypeText("123");
    EXPECT_EQ(grid.LineCount(Axis::Row), rows + 1);
    EXPECT_EQ(grid.TakeLog("ValidateCell"), "");
    PressKey(VK_TAB);
    EXPECT_EQ(grid.FetchCellText(rows - 1, 1), stored);
  }
}

}  // namespace
}  // namespace qv
