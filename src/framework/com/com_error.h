// A failed COM call as an exception. The guard at each COM boundary turns it back into its code.
#pragma once

#include <new>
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

// A refusal for want of memory that says what could not be held. Callers that catch std::bad_alloc
// take it as any other; the COM boundary passes its description on with E_OUTOFMEMORY.
class OutOfMemoryError : public std::bad_alloc {
 public:
  explicit OutOfMemoryError(std::string description) : description_(std::move(description)) {}
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  std::string description_;
};

inline void ThrowIfFailed(HRESULT result) {
  if (FAILED(result)) throw ComError(result);
}

// The system's text for an HRESULT or a Win32 error code.
std::string SystemErrorText(HRESULT code);

}  // namespace qv
