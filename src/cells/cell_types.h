// Makes the editing and drawn cell types known to the grid.
#pragma once

namespace qv {

// Follows the header and read-only classes, which the grid registers. Stored mappings number the
// types in the order of registration. Calling it again changes nothing.
void RegisterCellTypes();

}  // namespace qv
