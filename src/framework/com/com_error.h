// A failed COM call as an exception. The guard at each COM boundary turns it back into its code.
#pragma once

#include <stdexcept>
#include <string>

#include "framework/platform.h"

namespace qv {

class ComError : public std::runtime_error {
 public:
  // Without a description, what() is the system's text for the code.
  explicit ComError(HRESULT code, const std::string& description = {});

  HRESULT Code() const { return code_; }

 private:
  HRESULT code_;
};

inline void ThrowIfFailed(HRESULT result) {
  if (FAILED(result)) throw ComError(result);
}

// The system's text for an HRESULT or a Win32 error code.
std::string SystemErrorText(HRESULT code);

}  // namespace qv
