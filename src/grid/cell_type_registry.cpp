/*
 * Keeps one list of class descriptors for the process behind a mutex, and the free functions below
 * work through it. Classes are appended and not removed, so a position stays good once given and
 * callers can store it in place of the class. The list holds pointers, so a descriptor has to
 * outlive it.
 */
#include "grid/cell_type_registry.h"

#include <algorithm>
#include <mutex>

#include "framework/text.h"
#include "grid/cell_object.h"

namespace qv {
namespace {

// Controls in different apartments share the registry. It holds a score of classes, so it is
// searched from the start.
class Registry {
 public:
  static Registry& Instance() {
    static Registry registry;
    return registry;
  }

  int Add(const CellClass& cellClass) {
    const std::scoped_lock lock(mutex_);
    const auto found = std::ranges::find(classes_, cellClass.name, &CellClass::name);
    // Worked out before push_back, which may invalidate `found`. A new name gets the old size: the
    // third class gets 2.
    const auto position = static_cast<int>(found - classes_.begin());
    if (found == classes_.end()) classes_.push_back(&cellClass);
    return position;
  }

  template <typename Matches>
  const CellClass* Find(Matches matches) const {
    const std::scoped_lock lock(mutex_);
    const auto found = std::ranges::find_if(classes_, matches, &CellClass::name);
    // Stays usable after the lock is released, since it points to the descriptor and not into the
    // list.
    return found != classes_.end() ? *found : nullptr;
  }

  const CellClass& At(int position) const {
    const std::scoped_lock lock(mutex_);
    // Throws std::out_of_range for a position outside the list.
    return *classes_.at(position);
  }

  std::vector<std::string> Names() const {
    const std::scoped_lock lock(mutex_);
    std::vector<std::string> names;
    names.reserve(classes_.size());
    for (const CellClass* cellClass : classes_) names.emplace_back(cellClass->name);
    return names;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<const CellClass*> classes_;
};

constexpr bool IsLowerCase(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

int RegisterCellClass(const CellClass& cellClass) { return Registry::Instance().Add(cellClass); }

const CellClass* LookupCellClass(std::string_view name) {
  return Registry::Instance().Find([name](std::string_view other) { return other == name; });
}

const CellClass* FindCellType(std::string_view name) {
  // "MYCELL" would find "MyCell", but "mycell" would not.
  if (std::ranges::any_of(name, IsLowerCase)) return LookupCellClass(name);
  return Registry::Instance().Find(
      [name](std::string_view other) { return EqualsNoCase(other, name); });
}

const CellClass& RegisteredCellClass(int position) { return Registry::Instance().At(position); }

std::vector<std::string> RegisteredCellClassNames() { return Registry::Instance().Names(); }

CQVCellSettings NewCellSettings(const CellClass& cellClass) {
  // The cell is created just to be asked for its look; no reference to it is kept.
  return {cellClass.create()->Look(), std::string(cellClass.name)};
}

}  // namespace qv
