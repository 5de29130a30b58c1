// Automation knows a cell type by its number in qvGridCellTypes. The string table ties each number
// to a class name.
#pragma once

#include <string>
#include <string_view>

namespace qv {

struct CellClass;

// Empty for a number that has no name.
std::string CellClassNameOfNumber(int number);
// Null when the number names no registered class.
const CellClass* CellClassOfNumber(int number);
// 0 for a class that has no number.
int NumberOfCellClass(std::string_view name);

}  // namespace qv
