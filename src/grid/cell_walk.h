// Visits the cells of overlapping rectangles in reading order without ever listing them.
#pragma once

#include <functional>
#include <vector>

#include "model/indexes.h"

namespace qv {

// Row by row and from left to right, each cell once.
void ForEachCell(std::vector<CellRange> ranges, const std::function<void(CellPos)>& visit);

}  // namespace qv
