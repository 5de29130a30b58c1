// The registered window messages by which data sources, cell objects and their windows reach the
// grid's window. Whatever a data source sends names the sheet that it is about.
#pragma once

#include <cstdint>

#include "framework/platform.h"

namespace qv {

struct GridMessages {
  // From data sources.
  UINT fillDataCache;        // wParam rows loaded so far, lParam sheet. Replies the rows added.
  UINT cacheUpdate;          // wParam sheet, lParam its new row count.
  UINT restoreGridSettings;  // wParam sheet, whose record has changed.
  UINT setColWidth;          // wParam column, lParam a packed ColumnWidthRequest.
  UINT getColWidth;          // wParam column, lParam sheet. Replies the width in characters.
  UINT refreshDesignTime;

  // From the grid, its cell objects and their windows.
  UINT clearCachedDCs;
  UINT zapCell;       // wParam row, lParam column.
  UINT controlCell;   // Replies the cell object whose editor is open.
  UINT gcoLostFocus;  // lParam the window that gains the focus.
  UINT returnGrid;    // Replies the grid.
  UINT customDestroy;
  UINT popupLostFocus;
};

// Registers the messages on first use.
const GridMessages& Messages();

struct ColumnWidthRequest {
  static constexpr int kDefaultWidth = -1;

  int characters = kDefaultWidth;
  int sheet = 0;

  LPARAM Pack() const { return MAKELPARAM(characters, sheet); }
  static ColumnWidthRequest Unpack(LPARAM packed) {
    return {static_cast<std::int16_t>(LOWORD(packed)), static_cast<std::int16_t>(HIWORD(packed))};
  }
};

}  // namespace qv
