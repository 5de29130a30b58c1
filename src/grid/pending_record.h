// Keeps the grid's place in a record that is being added while the rows around it are reordered.
#pragma once

namespace qv {

class CQVGrid;

// The pending record is now shown in `row`. A current cell that was in it goes along, since Escape
// deletes the record only from there and any other move would commit it.
void FollowPendingRecord(CQVGrid& grid, int row);

}  // namespace qv
