// Routes what the in-place windows report to their parent, the grid's window, to their cells.
#pragma once

#include "framework/platform.h"

namespace qv {

class CQVGrid;

// Takes the parameters of WM_COMMAND. The caller keeps the grid alive.
void HandleEditorCommand(CQVGrid& grid, WPARAM wParam, LPARAM lParam);

}  // namespace qv
