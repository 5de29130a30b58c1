// A host that fills a sheet on demand, as the grid asks for more rows.
#pragma once

#include <algorithm>

#include "framework/text.h"
#include "support/container.h"

namespace qv {

// Answers OnFillCache as a host with `total` rows would: it stores the texts of the next rows,
// "f1" in row 1 of column 1 and so on, and says how many it added. The grid asks as soon as it
// shows the sheet, so this comes before the control is opened.
inline void FillOnDemand(HostedControl& grid, int total) {
  grid.On("OnFillCache", [&grid, total](Event& event) {
    const int loaded = event[0].Int();
    const int added = std::clamp(event[1].Int(), 0, std::max(total - loaded, 0));
    for (int row = loaded + 1; row <= loaded + added; ++row) {
      grid.Call("SetCellText", row, 1, event[3].Int(), Printf("f%d", row));
    }
    event.Set(2, added);
  });
}

}  // namespace qv
