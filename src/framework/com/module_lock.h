// Keeps this module in memory: COM may unload it only while no lock exists.
#pragma once

namespace qv {

// Every COM object of ours holds one. So must anything else that runs our code after the last
// object is gone, such as a window that destroys itself later.
class ModuleLock {
 public:
  ModuleLock() { Acquire(); }
  ~ModuleLock() { Release(); }
  ModuleLock(const ModuleLock&) = delete;
  ModuleLock& operator=(const ModuleLock&) = delete;

  static void Acquire();
  static void Release();
  static bool IsAnyHeld();
};

}  // namespace qv
