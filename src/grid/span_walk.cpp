#include "grid/span_walk.h"

#include <new>

#include "framework/com/com_error.h"
#include "framework/text.h"
#include "grid/grid.h"

namespace qv {
namespace {

constexpr std::int64_t kMaxLinesBeyondSheet = 65536;
// What the settings of a cell or a line take in a 32-bit host with their entries in the maps, a
// little more than they do. Smaller spans are not looked into.
constexpr std::int64_t kBytesPerStored = 512;
constexpr std::int64_t kCheckedSpan = 65536;
constexpr std::int64_t kMaxCellsInText = std::int64_t{1} << 28;

struct Run {
  int first = 0;
  int last = -1;

  std::int64_t Count() const { return std::max<std::int64_t>(0, std::int64_t{last} - first + 1); }
};

// The lines of a span that are walked.
struct Walk {
  Run lines;
  Run dockedLines;

  std::int64_t Count() const { return lines.Count() + dockedLines.Count(); }

  void ForEach(const auto& visit) const {
    for (const Run& run : {lines, dockedLines}) {
      for (int line = run.first; line <= run.last; ++line) visit(line);
    }
  }
};

// What is stored costs what the sheet holds: a span past the sheet is cut to it, and only a single
// line may lie beyond. A span that is read may reach a little beyond.
enum class Beyond { kSingleLine, kLittle };

Walk PlanWalk(const CQVGrid& grid, Axis axis, int first, int last, int sheet, Beyond beyond) {
  const Run asked{std::max(first, 0), std::min(last, kDockedIndex)};
  const CQVGridSettings* settings = grid.SheetSettings(sheet);
  const int count = settings ? settings->count[axis] : 0;
  const std::int64_t allowed = beyond == Beyond::kLittle ? kMaxLinesBeyondSheet : 0;
  if (asked.Count() == 1 || Run{std::max(asked.first, count), asked.last}.Count() <= allowed) {
    return {asked, {}};
  }
  const int firstDocked = kWholeLine - (settings ? std::max(settings->docked[axis], 0) : 0);
  return {{asked.first, std::min(asked.last, count - 1)},
          {std::max({asked.first, count, firstDocked}), asked.last}};
}

// The address space that has no memory behind it yet, in pieces of any size. What is reserved
// counts too: heaps grow into their reserves, and Wine hands out the areas that it has reserved
// itself.
std::uint64_t FreeAddressSpace() {
  std::uint64_t free = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (std::uintptr_t at = 0;
       VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) == sizeof region;) {
    if (region.State != MEM_COMMIT) free += region.RegionSize;
    const std::uintptr_t next =
        reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    if (next <= at) break;
    at = next;
  }
  return free;
}

PerAxis<Walk> PlanWalk(const CQVGrid& grid, const CellRange& block, int sheet, Beyond beyond) {
  return {PlanWalk(grid, Axis::Row, block.first.row, block.last.row, sheet, beyond),
          PlanWalk(grid, Axis::Column, block.first.column, block.last.column, sheet, beyond)};
}

void WalkCells(const PerAxis<Walk>& walks, Axis outer, const std::function<void(CellPos)>& visit) {
  const std::int64_t cells = walks.rows.Count() * walks.columns.Count();
  if (cells == 0) return;
  RequireStorable(cells);
  walks[outer].ForEach([&](int line) {
    walks[Across(outer)].ForEach([&](int across) { visit(CellPos::On(outer, line, across)); });
  });
}

}  // namespace

void RequireStorable(std::int64_t count) {
  if (count > kMaxStorable) {
    throw OutOfMemoryError(Printf(
        "%lld cells or lines are more than can be stored at once: this build stores up to %lld.",
        static_cast<long long>(count), static_cast<long long>(kMaxStorable)));
  }
  // A span that runs out of memory half way would have to be undone, which may need memory too. In
  // a 32-bit host the address space runs out long before memory does: see that it has room.
  if (sizeof(void*) == 8 || count < kCheckedSpan) return;
  if (FreeAddressSpace() < static_cast<std::uint64_t>(count * kBytesPerStored)) {
    throw OutOfMemoryError(
        Printf("There is not enough memory left to store %lld cells or lines at once.",
               static_cast<long long>(count)));
  }
}

void ForEachLineToStore(const CQVGrid& grid, Axis axis, int first, int last, int sheet,
                        const std::function<void(int)>& visit) {
  const Walk walk = PlanWalk(grid, axis, first, last, sheet, Beyond::kSingleLine);
  RequireStorable(walk.Count());
  walk.ForEach(visit);
}

void ForEachCellToStore(const CQVGrid& grid, const CellRange& block, int sheet,
                        const std::function<void(CellPos)>& visit) {
  WalkCells(PlanWalk(grid, block, sheet, Beyond::kSingleLine), Axis::Column, visit);
}

void ForEachCellInReadingOrder(const CQVGrid& grid, const CellRange& block, int sheet,
                               const std::function<void(CellPos)>& visit) {
  WalkCells(PlanWalk(grid, block, sheet, Beyond::kSingleLine), Axis::Row, visit);
}

CellRange CutToSheet(const CQVGrid& grid, const CellRange& block, int sheet) {
  const auto [rows, columns] = PlanWalk(grid, block, sheet, Beyond::kLittle);
  return {{rows.lines.first, columns.lines.first}, {rows.lines.last, columns.lines.last}};
}

CellRange CutToText(const CQVGrid& grid, const CellRange& block, int sheet) {
  const CellRange cut = CutToSheet(grid, block, sheet);
  // A row or a column without cells still has to be walked.
  const auto count = [&](Axis axis) { return std::max<std::int64_t>(cut.Count(axis), 1); };
  if (count(Axis::Row) * count(Axis::Column) > kMaxCellsInText) throw std::bad_alloc();
  return cut;
}

}  // namespace qv
