// Text on the Windows clipboard. Failures are reported to the user in message boxes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/platform.h"

namespace qv {

// An empty text only empties the clipboard. False when the text did not get there.
bool WriteClipboardText(HWND owner, std::string_view text);
// Empty when the clipboard holds no text; nothing when it cannot be opened.
std::optional<std::string> ReadClipboardText(HWND owner);

}  // namespace qv
