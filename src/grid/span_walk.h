// Walking a span that the host names, in order to store something for each of its cells or lines.
// What is stored costs what the sheet holds: a span of lines past the sheet is cut to the lines
// that exist and to the docked lines that it reaches. A single line is taken as it is, since the
// sheet can still grow to it.
#pragma once

#include <functional>

#include "model/indexes.h"

namespace qv {

class CQVGrid;

// Settings for this many cells or lines take some gigabytes in a 64-bit host, and about one of the
// two that a 32-bit host has.
inline constexpr std::int64_t kMaxStorable = std::int64_t{1} << (sizeof(void*) == 4 ? 21 : 23);

// Throws OutOfMemoryError, which says so, for more than that, and for a span whose settings would
// not fit the address space that is left.
void RequireStorable(std::int64_t count);

// These throw std::bad_alloc, before the first visit, when even the cut span is more than memory
// could hold. A reversed span is empty.
void ForEachLineToStore(const CQVGrid& grid, Axis axis, int first, int last, int sheet,
                        const std::function<void(int)>& visit);
// A walk that stores: when memory runs out on the way, each line walked gets back its settings, its
// class, its size and whether it was hidden, and OutOfMemoryError says that nothing was stored.
// `settle` runs after the last visit and is undone with the walk, such as the layout of lines that
// changed size.
void ForEachLineToStore(CQVGrid& grid, Axis axis, int first, int last, int sheet,
                        const std::function<void(int)>& visit,
                        const std::function<void()>& settle = {});
// Column by column.
void ForEachCellToStore(const CQVGrid& grid, const CellRange& block, int sheet,
                        const std::function<void(CellPos)>& visit);
// Row by row.
void ForEachCellInReadingOrder(const CQVGrid& grid, const CellRange& block, int sheet,
                               const std::function<void(CellPos)>& visit);
// Walks that store, and are undone as the walk of lines above is.
void ForEachCellToStore(CQVGrid& grid, const CellRange& block, int sheet,
                        const std::function<void(CellPos)>& visit,
                        const std::function<void()>& settle = {});
void ForEachCellInReadingOrder(CQVGrid& grid, const CellRange& block, int sheet,
                               const std::function<void(CellPos)>& visit);

// The block that a reading walks: it may reach a little beyond the sheet, and one that reaches far
// beyond is cut in the same way, without the docked lines that a cut block runs on to.
CellRange CutToSheet(const CQVGrid& grid, const CellRange& block, int sheet);
// The same for a block that is to become one text. Throws std::bad_alloc when none could hold it.
CellRange CutToText(const CQVGrid& grid, const CellRange& block, int sheet);

}  // namespace qv
