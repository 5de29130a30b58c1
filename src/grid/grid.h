// The grid engine: a view of one sheet of an attached data source. It stores no cell data. The
// control, the popup grids and the printer grid derive from it and override its host hooks.
#pragma once

#include <memory>
#include <string>

#include "framework/platform.h"
#include "model/indexes.h"

namespace qv {

class CQVGridCellObject;

class CQVGrid {
 public:
  // Construction, the host window and copying state (grid.cpp).

  // Sheets and their records (grid_sheets.cpp).

  // Sheet-level properties (grid_properties.cpp).

  // Counts, sizes and hidden lines (grid_sizes.cpp).

  // Cell types (grid_cell_types.cpp).

  // Cell values and other calls that go to the data source (grid_data.cpp).

  // Formatting of cells, rows and columns (grid_formatting.cpp).

  // Layout, geometry and invalidation (grid_layout.cpp).

  // Painting and the cell objects on screen (grid_painting.cpp).

  // Scrolling and scroll bars (grid_scrolling.cpp).

  // Hit testing, cursors and resizing with the mouse (grid_tracking.cpp).

  // The selection and the current cell (grid_selection.cpp).

  // Keyboard, mouse and timers (grid_keyboard.cpp, grid_mouse.cpp).

  // What cell objects tell the host and ask of it.

  // Adding, removing, moving, copying, hiding and locking lines (grid_structure.cpp).

  // Sorting, seeking and replacing (grid_search.cpp).

  // The clipboard and text blocks (grid_clipboard.cpp).

  // Delimited text files (grid_text_files.cpp).

 protected:
  // The sheet on display and its data.

  // What is on screen.

  // What the user is doing.

 private:
};

}  // namespace qv
