#include "control/automation/cell_type_numbers.h"

#include "framework/ui/resources.h"
#include "grid/cell_type_registry.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr int kCellTypeCount = IDS_LAST_CELL_TYPE - IDS_FIRST_CELL_TYPE + 1;

}  // namespace

std::string CellClassNameOfNumber(int number) {
  return number >= 0 && number < kCellTypeCount ? LoadText(IDS_FIRST_CELL_TYPE + number) : "";
}

const CellClass* CellClassOfNumber(int number) {
  return LookupCellClass(CellClassNameOfNumber(number));
}

int NumberOfCellClass(std::string_view name) {
  for (int number = 0; number < kCellTypeCount; ++number) {
    if (LoadText(IDS_FIRST_CELL_TYPE + number) == name) return number;
  }
  return 0;
}

}  // namespace qv
