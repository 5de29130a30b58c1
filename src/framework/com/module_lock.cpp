#include "framework/com/module_lock.h"

#include <atomic>

namespace qv {
namespace {

// Each apartment has its own objects, but they all share the module.
std::atomic<long> locks = 0;

}  // namespace

void ModuleLock::Acquire() { ++locks; }

void ModuleLock::Release() { --locks; }

bool ModuleLock::IsAnyHeld() { return locks > 0; }

}  // namespace qv
