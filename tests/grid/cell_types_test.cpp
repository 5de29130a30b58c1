/*
 * Checks which class and which settings a cell ends up with when the cell, its row, its column and
 * its sheet each have a say. Three small cell classes are registered before the grid is built, and
 * the tests assign them by name and then ask for the type or the object. Other tests cover saving
 * and restoring those assignments, and the moment at which a cell on screen gets its new object.
 */
#include "grid/header_cell.h"
#include "model/gco_mappings.h"
#include "model/line_settings.h"
#include "support/test_grid.h"

namespace qv {
namespace {

struct RowCell : CQVGridCellObject {
  static constexpr std::string_view kClassName = "RowCell";
};
struct ColumnCell : CQVGridCellObject {
  static constexpr std::string_view kClassName = "ColumnCell";
};
struct OwnCell : CQVGridCellObject {
  static constexpr std::string_view kClassName = "OwnCell";
  // A default of the class itself, which holds until the sheet's own alignment is set.
  OwnCell() { look_.alignment.horizontal = HorzAlign::Right; }
};

// A base class so that its constructor can run early: bases are built in the order listed, so the
// names are known before GridTest sets up its grid.
struct RegisteredClasses {
  RegisteredClasses() {
    RegisterCellClass(CellClassOf<RowCell>());
    RegisterCellClass(CellClassOf<ColumnCell>());
    RegisterCellClass(CellClassOf<OwnCell>());
  }
};
class CellTypesTest : private RegisteredClasses, public GridTest {
 protected:
  // The reference points into the cell object, so it is good only until the cache replaces that
  // object.
  const CellProperties& LookOf(int row, int column) {
    return grid.GetCellObject(row, column)->Look();
  }
};

TEST_F(CellTypesTest, OnlyANameInCapitalsMatchesInAnyCase) {
  const auto names = RegisteredCellClassNames();
  // Registering a class a second time gives back its existing index and adds no name.
  EXPECT_EQ(names.at(RegisterCellClass(CellClassOf<OwnCell>())), "OwnCell");
  EXPECT_EQ(RegisteredCellClassNames(), names);
  EXPECT_EQ(FindCellType("OWNCELL"), &CellClassOf<OwnCell>());
  EXPECT_EQ(FindCellType("owncell"), nullptr);
  // FindCellType accepts the name in capitals, but SetCellType refuses it and creates no settings
  // for the cell.
  EXPECT_FALSE(grid.SetCellType(1, 1, "OWNCELL", 0));
  EXPECT_EQ(grid.GetCellSettings(1, 1, 0), nullptr);
}

TEST_F(CellTypesTest, TheLevelsDecideInADifferentOrderWithAndWithoutADataSource) {
  for (const int line : {0, 2}) {
    grid.SetRowCellType(line, line, "RowCell", 0);
    grid.SetColumnCellType(line, line, "ColumnCell", 0);
  }
  grid.SetCellType(2, 4, "ColumnCell", 0);
  // Set twice on purpose: the later type has to replace the earlier one.
  grid.SetCellType(2, 4, "OwnCell", 0);
  const struct {
    CellPos cell;
    // With a data source the column beats the row, as at (2, 2); without one the row wins there.
    // In a header row the row decides, in a header column the column does, and the corner follows
    // its row. A cell's own type beats them all.
    std::string_view attached, detached;
  } cases[] = {
      {{2, 2}, "ColumnCell", "RowCell"},    {{2, 3}, "RowCell", "RowCell"},
      {{3, 2}, "ColumnCell", "ColumnCell"}, {{0, 2}, "RowCell", "RowCell"},
      {{2, 0}, "ColumnCell", "ColumnCell"}, {{0, 0}, "RowCell", "RowCell"},
      {{2, 4}, "OwnCell", "OwnCell"},       {{3, 3}, "CQVGridCellObject", "CQVGridCellObject"}};
  for (const auto& [cell, attached, detached] : cases) {
    EXPECT_EQ(grid.GetCellType(cell.row, cell.column).name, attached)
        << testing::PrintToString(cell);
  }
  grid.DetachDataSource();
  for (const auto& [cell, attached, detached] : cases) {
    EXPECT_EQ(grid.GetCellType(cell.row, cell.column).name, detached)
        << testing::PrintToString(cell);
  }
}

TEST_F(CellTypesTest, AnotherSheetHasItsOwnHeadersAndDefault) {
  grid.AddSheet("Plain");
  grid.ActivateSheet(0);
  // Row 0 of the second sheet stops being a header, so its type comes from the column like that of
  // any other row.
  grid.SetFixedRows(0, false, 1);
  grid.SetColumnCellType(1, 1, "ColumnCell", 1);
  EXPECT_TRUE(grid.SetDefaultCellType("OwnCell", 1));
  EXPECT_FALSE(grid.SetDefaultCellType("Unknown", 0));
  EXPECT_EQ(grid.GetCellType(0, 1, 1).name, "ColumnCell");
  EXPECT_EQ(grid.GetCellType(5, 5, 1).name, "OwnCell");
  EXPECT_EQ(grid.GetCellType(5, 5, 0).name, "CQVGridCellObject");
  grid.ActivateSheet(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<OwnCell>(grid.GetCellObject(5, 5)));
}

TEST_F(CellTypesTest, ACellOnScreenGetsItsNewObjectOnceTheCallerHasReturned) {
  grid.SetCurrentCell(2, 2);
  const auto old = grid.GetCellObject(2, 2);
  grid.SetCellType(2, 2, "OwnCell", kCurrentSheet);
  // The old object stays usable until messages are handled, so code running inside a cell can
  // change that cell's type without losing the object under it.
  EXPECT_FALSE(old->IsDisposed());
  PumpMessages();
  EXPECT_TRUE(std::dynamic_pointer_cast<OwnCell>(grid.GetCellObject(2, 2)));
  EXPECT_NE(grid.GetActiveCell(), old);
}

TEST_F(CellTypesTest, MappingsKeepOneBlockForEachCellAndSkipUnknownNames) {
  for (const char* name : {"RowCell", "ColumnCell", "OwnCell"}) grid.SetCellType(1, 1, name, 0);
  CQVGCOMappings saved;
  grid.SaveGCOMappings(&saved);
  // Three types set in turn on one cell leave a single block, and it names the last of them.
  ASSERT_EQ(saved.blocks.size(), 1U);
  EXPECT_EQ(saved.classNames.at(saved.blocks[0].type), "OwnCell");

  CQVGCOMappings foreign;
  foreign.classNames = {"Gone", "OwnCell", "RowCell"};
  foreign.defaultClass = "RowCell";
  // The second number is an index into classNames. Row 4 points to an unknown class and row 6 past
  // the end of the list, so both fall back to the default RowCell; row 5 gets OwnCell.
  foreign.lineTypes.rows = {{4, 0}, {5, 1}, {6, 99}};
  foreign.blocks = {{CellRange::Of({1, 1}), 0}, {CellRange::Of({2, 2}), 1}};
  grid.DetachDataSource();
  grid.RestoreGCOMappings(&foreign);
  // Cell (1, 1) was an OwnCell before, so restoring also has to remove the earlier assignment,
  // even though its new class is unknown.
  for (const int row : {1, 4, 6}) EXPECT_EQ(grid.GetCellType(row, 1).name, "RowCell") << row;
  for (const int row : {2, 5}) EXPECT_EQ(grid.GetCellType(row, 2).name, "OwnCell") << row;
}

TEST_F(CellTypesTest, ACellBeatsItsColumnWhichBeatsItsRowExceptInTheHeaders) {
  grid.SetLineSetting(Axis::Row, 0, 2, kFormat, "row");
  grid.SetLineSetting(Axis::Column, 2, 3, kFormat, "column");
  grid.SetCellSetting(2, 3, kFormat, "cell");
  grid.RecalcAndRedraw();
  EXPECT_EQ(LookOf(2, 3).format, "cell");
  EXPECT_EQ(LookOf(2, 2).format, "column");
  EXPECT_EQ(LookOf(2, 1).format, "row");
  // In a header row the row's format beats that of column 2, the reverse of (2, 2).
  EXPECT_EQ(LookOf(0, 2).format, "row");
  // A header column doesn't take the format of row 2.
  EXPECT_EQ(LookOf(2, 0).format, "");
}

TEST_F(CellTypesTest, AClassKeepsItsAlignmentUntilTheSheetHasOne) {
  grid.SetColumnCellType(1, 1, "OwnCell", 0);
  EXPECT_EQ(LookOf(1, 1).alignment.horizontal, HorzAlign::Right);
  grid.SetSheetValue(&CQVGridSettings::defaultAlignment, {.horizontal = HorzAlign::Center}, true,
                     0);
  EXPECT_EQ(LookOf(1, 1).alignment.horizontal, HorzAlign::Center);
}

}  // namespace
}  // namespace qv
