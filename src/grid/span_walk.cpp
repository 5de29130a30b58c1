#include "grid/span_walk.h"

#include <deque>
#include <memory>
#include <new>
#include <optional>

#include "framework/com/com_error.h"
#include "framework/text.h"
#include "grid/grid.h"
#include "model/data_source.h"
#include "model/line_settings.h"
#include "model/sheet.h"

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

// What a walk that stores has changed in each line or cell, kept so that it can be put back. A line
// or a cell that had settings keeps a copy of them; each entry is taken before its line or cell is
// visited, so that a failure to take one leaves that line or cell as it is.
class StoreJournal {
 public:
  StoreJournal(CQVGrid& grid, int sheet)
      : grid_(grid),
        sheet_(grid.ResolveSheet(sheet)),
        shown_(grid.IsCurrentSheet(sheet)),
        owner_(grid.DataSource() ? grid.DataSource()->GetSheet(sheet_) : nullptr),
        extents_(owner_ ? owner_->Extents() : PerAxis<int>{}) {}

  void NoteLine(Axis axis, int line) {
    // A column's new width may take from the next one, which then changes too.
    LineEntry entry{axis,
                    line,
                    nullptr,
                    shown_ ? grid_.ShownCellTypes().LineType(axis, line) : std::nullopt,
                    grid_.GetLineSizeState(axis, line, sheet_),
                    axis == Axis::Column && line < kDockedIndex
                        ? std::optional(grid_.GetLineSizeState(axis, line + 1, sheet_))
                        : std::nullopt};
    if (const CQVCellSettings* settings = grid_.GetLineSettings(axis, line, sheet_)) {
      entry.settings = std::make_unique<CQVCellSettings>(*settings);
    }
    lines_.push_back(std::move(entry));
  }

  void NoteCell(CellPos cell) {
    const CellRange single = CellRange::Of(cell);
    CellEntry entry{cell, !owner_ || owner_->GetCellData(cell.row, cell.column), nullptr,
                    shown_ ? grid_.ShownCellTypes().BlockAt(single) : std::nullopt};
    if (const CQVCellSettings* settings = grid_.GetCellSettings(cell.row, cell.column, sheet_)) {
      entry.settings = std::make_unique<CQVCellSettings>(*settings);
    }
    cells_.push_back(std::move(entry));
  }

  // Last first, each entry's memory given back before the next is put back, so that nothing needs
  // more than was freed.
  void Undo() {
    const bool sameSheet =
        grid_.HasSheet(sheet_) && (!owner_ || grid_.DataSource()->GetSheet(sheet_) == owner_);
    if (sameSheet) {
      for (auto entry = lines_.rbegin(); entry != lines_.rend(); ++entry) Restore(*entry);
      for (auto entry = cells_.rbegin(); entry != cells_.rend(); ++entry) Restore(*entry);
      if (owner_) owner_->RestoreExtents(extents_);
    }
    lines_.clear();
    cells_.clear();
    if (shown_) {
      grid_.ForgetLineIndex();
      grid_.MarkCacheForRebuild();
    }
  }

 private:
  struct LineEntry {
    Axis axis = Axis::Row;
    int line = 0;
    std::unique_ptr<CQVCellSettings> settings;
    std::optional<int> type;
    // The line's size and hidden flag, and those of a column's neighbour.
    CQVGrid::LineSizeState size;
    std::optional<CQVGrid::LineSizeState> neighbour;
  };
  struct CellEntry {
    CellPos cell;
    bool existed = false;
    std::unique_ptr<CQVCellSettings> settings;
    std::optional<CellTypeMap::Block> block;
  };

  void Restore(LineEntry& entry) {
    const Axis axis = entry.axis;
    const int line = entry.line;
    CQVCellSettings* now = grid_.GetLineSettings(axis, line, sheet_);
    if (entry.settings && now) {
      *now = std::move(*entry.settings);
    } else if (entry.settings && axis == Axis::Row) {
      grid_.SetRowSettings(
          line, std::make_unique<CQVRowSettings>(CQVRowSettings{std::move(*entry.settings)}),
          sheet_);
    } else if (entry.settings) {
      grid_.SetColumnSettings(
          line, std::make_unique<CQVColumnSettings>(CQVColumnSettings{std::move(*entry.settings)}),
          sheet_);
    } else if (now && axis == Axis::Row) {
      grid_.SetRowSettings(line, nullptr, sheet_);
    } else if (now) {
      grid_.SetColumnSettings(line, nullptr, sheet_);
    }
    entry.settings.reset();
    if (shown_) grid_.ShownCellTypes().RestoreLineType(axis, line, entry.type);
    if (entry.neighbour) grid_.RestoreLineSizeState(axis, *entry.neighbour, sheet_);
    grid_.RestoreLineSizeState(axis, entry.size, sheet_);
  }

  void Restore(CellEntry& entry) {
    const auto [row, column] = entry.cell;
    if (!entry.existed) {
      owner_->SetCellData(row, column, nullptr);
    } else if (grid_.GetCellSettings(row, column, sheet_) || entry.settings) {
      grid_.SetCellSettings(row, column, std::move(entry.settings), sheet_);
    }
    if (shown_) grid_.ShownCellTypes().RestoreBlock(CellRange::Of(entry.cell), entry.block);
  }

  CQVGrid& grid_;
  int sheet_;
  bool shown_;
  std::shared_ptr<CSheet> owner_;
  PerAxis<int> extents_;
  std::deque<LineEntry> lines_;
  std::deque<CellEntry> cells_;
};

// Runs a walk that stores, undoing it when memory runs out on the way.
void StoreUndoably(CQVGrid& grid, int sheet, std::int64_t count, const char* what,
                   const std::function<void(StoreJournal&)>& walk) {
  StoreJournal journal(grid, sheet);
  try {
    walk(journal);
  } catch (const OutOfMemoryError&) {
    journal.Undo();
    throw;  // A walk within that was refused, and has said why.
  } catch (const std::bad_alloc&) {
    journal.Undo();
    throw OutOfMemoryError(
        Printf("There was not enough memory to store %lld %s at once, and nothing was changed.",
               static_cast<long long>(count), what));
  }
}

// The cells of a block, a line of `outer` at a time, stored undoably; `settle` as for lines.
void WalkCellsToStore(CQVGrid& grid, const CellRange& block, int sheet, Axis outer,
                      const std::function<void(CellPos)>& visit,
                      const std::function<void()>& settle) {
  const PerAxis<Walk> walks = PlanWalk(grid, block, sheet, Beyond::kSingleLine);
  const std::int64_t cells = walks.rows.Count() * walks.columns.Count();
  if (cells > 0) RequireStorable(cells);
  StoreUndoably(grid, sheet, cells, "cells", [&](StoreJournal& journal) {
    WalkCells(walks, outer, [&](CellPos cell) {
      journal.NoteCell(cell);
      visit(cell);
    });
    if (settle) settle();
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

void ForEachLineToStore(CQVGrid& grid, Axis axis, int first, int last, int sheet,
                        const std::function<void(int)>& visit,
                        const std::function<void()>& settle) {
  const Walk walk = PlanWalk(grid, axis, first, last, sheet, Beyond::kSingleLine);
  RequireStorable(walk.Count());
  StoreUndoably(grid, sheet, walk.Count(), "lines", [&](StoreJournal& journal) {
    walk.ForEach([&](int line) {
      journal.NoteLine(axis, line);
      visit(line);
    });
    if (settle) settle();
  });
}

void ForEachCellToStore(const CQVGrid& grid, const CellRange& block, int sheet,
                        const std::function<void(CellPos)>& visit) {
  WalkCells(PlanWalk(grid, block, sheet, Beyond::kSingleLine), Axis::Column, visit);
}

void ForEachCellInReadingOrder(const CQVGrid& grid, const CellRange& block, int sheet,
                               const std::function<void(CellPos)>& visit) {
  WalkCells(PlanWalk(grid, block, sheet, Beyond::kSingleLine), Axis::Row, visit);
}

void ForEachCellToStore(CQVGrid& grid, const CellRange& block, int sheet,
                        const std::function<void(CellPos)>& visit,
                        const std::function<void()>& settle) {
  WalkCellsToStore(grid, block, sheet, Axis::Column, visit, settle);
}

void ForEachCellInReadingOrder(CQVGrid& grid, const CellRange& block, int sheet,
                               const std::function<void(CellPos)>& visit) {
  WalkCellsToStore(grid, block, sheet, Axis::Row, visit, {});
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
