// Questions about every cell of a block, answered from what is stored and not cell by cell. The
// block's first cell counts even when the block is reversed.
#pragma once

#include "model/indexes.h"

namespace qv {

class CQVGrid;
struct CellClass;

bool IsBlockProtected(const CQVGrid& grid, const CellRange& block, int sheet);
// The class that all the cells resolve to; null when they differ.
const CellClass* SharedCellType(const CQVGrid& grid, const CellRange& block, int sheet);

}  // namespace qv
