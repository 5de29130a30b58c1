// The cell classes of the process, by name and in the order of their registration. Settings, saved
// sheets and automation all name a cell type by its class name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/cell_settings.h"

namespace qv {

class CQVGridCellObject;

// Describes a class of cell object. Descriptors live for as long as the process does.
struct CellClass {
  std::string_view name;
  std::shared_ptr<CQVGridCellObject> (*create)();
};

// The descriptor of a class that has a `static constexpr std::string_view kClassName`.
template <typename Cell>
const CellClass& CellClassOf() {
  static constexpr CellClass kDescriptor{
      Cell::kClassName,
      []() -> std::shared_ptr<CQVGridCellObject> { return std::make_shared<Cell>(); }};
  return kDescriptor;
}

// Returns the class's position in the registry. A name that is already there changes nothing.
int RegisterCellClass(const CellClass& cellClass);

// The class with exactly this name, or null.
const CellClass* LookupCellClass(std::string_view name);
// The same, except that a name without lower-case letters matches in any case.
const CellClass* FindCellType(std::string_view name);

// The class at a position that RegisterCellClass gave.
const CellClass& RegisteredCellClass(int position);
std::vector<std::string> RegisteredCellClassNames();

// Settings that carry the look of a new cell of the class, with nothing marked as set.
CQVCellSettings NewCellSettings(const CellClass& cellClass);

}  // namespace qv
