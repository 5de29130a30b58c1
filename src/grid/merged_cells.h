// Keeps a selection from cutting through merged cells.
#pragma once

#include "model/indexes.h"

namespace qv {

class CQVGrid;

// The smallest block around `range` that holds each merged group wholly or not at all. In design
// mode, where the cells of a group are picked singly, and among docked lines it is `range` itself.
CellRange WidenOverMergedCells(const CQVGrid& grid, CellRange range);

}  // namespace qv
