// How many GDI objects this process has, and how many windows this thread.
#pragma once

#include "framework/platform.h"

namespace qv {

// Wine's GetGuiResources counts nothing, but it takes a bare table index for a GDI handle.
inline int CountGdiObjects() {
  int count = 0;
  for (LONG index = 1; index <= 0xFFFF; ++index) count += GetObjectType(LongToHandle(index)) != 0;
  return count;
}

inline int CountWindows(HWND parent = GetDesktopWindow()) {
  int count = 0;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowThreadProcessId(child, nullptr) == GetCurrentThreadId()) {
      count += 1 + CountWindows(child);
    }
  }
  return count;
}

}  // namespace qv
