/*
 * Keeps one map from class names to RuntimeClass records, filled by registration and searched by
 * name, with a mutex held around each access.
 */
#include "framework/archive/runtime_class.h"

#include <map>
#include <mutex>

namespace qv {
namespace {

// Controls in different apartments share the module, and so the registry.
struct Registry {
  std::mutex mutex;
  // Holds views and pointers, not copies: a registered record and its name must outlive their use
  // here.
  std::map<std::string_view, const RuntimeClass*> classes;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterRuntimeClass(const RuntimeClass& runtimeClass) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  registry.classes.try_emplace(runtimeClass.name, &runtimeClass);
}

const RuntimeClass* FindRuntimeClass(std::string_view name) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  const auto found = registry.classes.find(name);
  return found == registry.classes.end() ? nullptr : found->second;
}

}  // namespace qv
