// A picture of a window, for machines without a display to look at.
#pragma once

#include <string>

#include "framework/platform.h"

namespace qv {

// Writes what the window's client area shows to a .bmp file. Throws FileException.
void SaveScreenshot(HWND window, const std::string& path);

}  // namespace qv
