// The resources of the module that this code is linked into.
#pragma once

#include <string>

#include "framework/ui/gdi.h"

namespace qv {

// This library, not the program that loaded it.
HINSTANCE ThisModule();
// The full path of a module's file; null means the program.
std::string ModulePath(HINSTANCE module);

// These give an empty result when there is no such resource.
std::string LoadText(UINT id);
Bitmap LoadBitmapResource(UINT id);
// Cursors are shared, and never destroyed.
HCURSOR LoadCursorResource(UINT id);

}  // namespace qv
