// The guard that every COM method of ours stands behind: no exception reaches the caller.
//
//   HRESULT Control::Close(DWORD option) { return GuardCom([&] { ... }); }
#pragma once

#include <string>
#include <type_traits>

#include "framework/platform.h"

namespace qv {

// For a catch block: the code, and if wanted the text, of the exception being handled.
HRESULT CurrentExceptionCode(std::string* description = nullptr) noexcept;

// `action` returns an HRESULT, or nothing for S_OK.
template <class Action>
HRESULT GuardCom(Action action) noexcept {
  try {
    if constexpr (std::is_void_v<decltype(action())>) {
      action();
      return S_OK;
    } else {
      return action();
    }
  } catch (...) {
    return CurrentExceptionCode();
  }
}

}  // namespace qv
