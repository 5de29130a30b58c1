// Ends the program with an account of what it was doing when it crashes, stops making progress or
// takes far too much memory.
#pragma once

#include <string>

#include "framework/platform.h"
#include "framework/scope.h"

namespace qv {

// Whether Wine checks the heap, which makes every allocation walk it: a large model then costs time
// that grows with the square of its size.
bool HeapChecking();

// Watches the thread that creates it. There is one at a time.
class Watchdog : Immovable {
 public:
  Watchdog();
  ~Watchdog();

  // Forgets the steps so far.
  void BeginRound(unsigned seed);
  // Notes what is about to be done, which counts as progress.
  void Step(std::string description);
  // The seed and the last steps.
  std::string Account() const;

 private:
  void* faultHandler_;
  HANDLE timer_ = nullptr;
};

}  // namespace qv
