// How a member that loads or saves tells of a failure: the user reads the member's message and the
// reason below it, and the host gets an error with the same reason.
#pragma once

#include <string>

#include "framework/platform.h"

namespace qv {

// Inside a catch block: the failure's reason as a user reads it (for a file, what could not be done
// with it and the system's text for why), and the code that tells it to a host.
std::string CurrentFailureReason();
HRESULT CurrentFailureCode();

// Inside a catch block: shows `message` and the reason, for a failure that no caller waits for.
void TellFailure(HWND owner, const std::string& message);
// Inside a catch block: tells the user, then throws a ComError with the reason for the host.
[[noreturn]] void TellAndRaiseFailure(HWND owner, const std::string& message);

}  // namespace qv
