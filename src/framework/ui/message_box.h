// Messages to the user.
#pragma once

#include <string>

#include "framework/platform.h"

namespace qv {

// Shows a modal message over the owner's top-level window, or over the active window without an
// owner, and returns the button that was pressed. Messages are pumped meanwhile: like an event,
// this can change anything.
int ShowMessage(HWND owner, const std::string& text, UINT style = MB_OK | MB_ICONEXCLAMATION,
                const std::string& caption = {});

// Inside a catch block: shows what the exception has to say.
void ShowCurrentException(HWND owner) noexcept;

}  // namespace qv
