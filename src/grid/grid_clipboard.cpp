// Moving cell texts in and out as blocks: the clipboard, deleting the selection, and range text.
#include <algorithm>

#include "framework/text.h"
#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"
#include "grid/cell_object.h"
#include "grid/cell_walk.h"
#include "grid/clipboard.h"
#include "grid/grid.h"
#include "grid/span_walk.h"
#include "model/data_source.h"
#include "resources/resource.h"

namespace qv {
namespace {

// Without its header lines, unless ClipHeadings is on.
CellRange Clipped(const CQVGridSettings& settings, CellRange range) {
  if (settings.clipHeadings) return range;
  for (const Axis axis : kAxes) {
    range.first[axis] = std::max(range.first[axis], settings.fixed[axis]);
  }
  return range;
}

CellRange BlockAt(CellPos first, int rows, int columns) {
  return {first,
          {SaturateToInt(std::int64_t{first.row} + rows - 1),
           SaturateToInt(std::int64_t{first.column} + columns - 1)}};
}

// The selected cells that take part in copying and clearing. Docked cells lie beyond the counts.
// The runs cut around their protected lines, which the user may not delete.
std::vector<LineRun> WithoutProtectedLines(const CQVGrid& grid, Axis axis,
                                           const std::vector<LineRun>& runs) {
  std::vector<LineRun> kept;
  const CQVDataSource* source = grid.DataSource();
  for (const LineRun run : runs) {
    std::vector<int> locked;
    if (source) {
      source->ForEachLineSettings(axis, run.first, run.last, grid.ResolveSheet(kCurrentSheet),
                                  [&](int line, const CQVCellSettings& /*settings*/) {
                                    if (grid.IsLineProtected(axis, line)) locked.push_back(line);
                                  });
    }
    std::sort(locked.begin(), locked.end());
    int first = run.first;
    for (const int line : locked) {
      if (line < first || line > run.last) continue;
      if (line > first) kept.push_back({first, line - 1});
      first = line + 1;
    }
    if (first <= run.last) kept.push_back({first, run.last});
  }
  return kept;
}

std::vector<CellRange> SelectedBlocks(const CQVGrid& grid) {
  std::vector<CellRange> blocks = grid.GetSelection().Rects();
  for (CellRange& block : blocks) {
    block = Clipped(grid.Settings(), WithinSheet(block, grid.Settings().count));
  }
  return blocks;
}

bool IsPassword(const CQVGrid& grid, CellPos cell) { return grid.IsPasswordCell(cell); }

// A cell that a merged block covers shows the anchor's text, and keeps its own out of sight.
bool IsCovered(const CQVGrid& grid, CellPos cell, int sheet = kCurrentSheet) {
  const auto group = grid.GetCellGroup(cell.row, cell.column, sheet);
  return group && group->first != cell;
}

void InvalidateBlock(CQVGrid& grid, const CellRange& block, int sheet = kCurrentSheet) {
  if (block.IsEmpty() || !grid.IsCurrentSheet(sheet)) return;
  grid.InvalidateCells(block.first.row, block.first.column, block.last.row, block.last.column);
}

void ClearSelectedCells(CQVGrid& grid, bool keepPasswords) {
  const auto alive = grid.KeepAlive();
  const std::vector<CellRange> blocks = SelectedBlocks(grid);
  grid.AsOneStoreBatch(kCurrentSheet, [&] {
    ForEachCell(blocks, [&](CellPos cell) {
      if (grid.IsStoreBatchOrphaned() || grid.IsCellProtected(cell.row, cell.column)) return;
      if (keepPasswords && IsPassword(grid, cell)) return;
      grid.StoreCellText(cell.row, cell.column, {});
    });
  });
  for (const CellRange& block : blocks) InvalidateBlock(grid, block);
}

// Only the current sheet's stores reach the host's event. None is made once the batch's sheet has
// gone.
void Store(CQVGrid& grid, int row, int column, std::string_view text, int sheet) {
  if (grid.IsStoreBatchOrphaned()) return;
  if (grid.ResolveSheet(sheet) == grid.CurrentSheet()) {
    grid.StoreCellText(row, column, std::string(text));
  } else if (CQVDataSource* source = grid.DataSource()) {
    source->SetCellText(row, column, std::string(text), sheet);
  }
}

// Hands `take` each field of the reader's line that falls between the columns.
template <typename Take>
void SpreadLine(TextBlockReader& reader, int firstColumn, int lastColumn, Take take) {
  for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
    const auto field = reader.NextField();
    if (!field) return;
    take(static_cast<int>(column), *field);
  }
}

// Where the fields of one pasted line go, and what becomes of them.
struct LineFields {
  CQVGrid::PastedFields* fields;
  std::size_t line;
  int firstColumn;

  std::size_t FieldAt(int column) const { return static_cast<std::size_t>(column - firstColumn); }
  // Whether the field is to be left where it came from.
  bool PassesOver(int column) const {
    if (!fields) return false;
    const char mark = FieldMark(fields->marks, line, FieldAt(column), kFieldTaken);
    return mark == kFieldPassedOver || (mark == kFieldStays && fields->moves);
  }
  void Keep(int column, CellPos cell) const {
    if (!fields) return;
    auto& kept = fields->kept;
    if (kept.size() <= line) kept.resize(line + 1);
    if (kept[line].size() <= FieldAt(column)) kept[line].resize(FieldAt(column) + 1);
    kept[line][FieldAt(column)] = cell;
  }
};

// Turns the reader's line into a new record in the add row, from the first column on. Each field
// meets the checks of typing it, and its refusal joins `told`. False when the record is refused.
bool PasteRecord(CQVGrid& grid, TextBlockReader& reader, int firstColumn, int lastColumn,
                 LineFields line, std::vector<CQVGrid::Refusal>& told) {
  const int row = grid.LineCount(Axis::Row) - 1;
  grid.SetAddRowState(true, AddRowPhase::Start);
  grid.SetAddRowIndex(row);
  line.firstColumn = std::max(firstColumn, grid.FixedCount(Axis::Column));
  std::vector<int> stored;
  SpreadLine(reader, line.firstColumn, std::min(lastColumn, grid.LineCount(Axis::Column) - 1),
             [&](int column, std::string_view field) {
               std::string pasted(Trim(field));
               if (line.PassesOver(column) ||
                   !grid.TakesPasted({row, column}, pasted, kCurrentSheet, &told)) {
                 return;
               }
               if (grid.StoreCellTextKept(row, column, pasted)) stored.push_back(column);
             });
  grid.SetAddRowState(true, AddRowPhase::Pending);
  grid.AddRows({}, 1, true, kCurrentSheet);

  CellPos next{row + 1, kNoIndex};
  grid.CommitAddRowBeforeMove(next.row, next.column);
  if (!grid.GetAddRowState().IsPending()) {
    for (const int column : stored) line.Keep(column, {row, column});
    return true;
  }
  // The user can now correct the record, or drop it with Escape.
  grid.SetCurrentCell(row, std::max(next.column, grid.FixedCount(Axis::Column)));
  return false;
}

// Plain text says all that there is to say about a block of plain fields.
FieldMarks MarksToTell(const FieldMarks& marks) {
  const auto plain = [](const std::string& line) {
    return line.find_first_not_of(kFieldTaken) == std::string::npos;
  };
  return std::ranges::all_of(marks, plain) ? FieldMarks{} : marks;
}

}  // namespace

bool CQVGrid::Copy() {
  const auto alive = KeepAlive();
  const SelectionBlock block = GetSelectionBlock(BlockUse::kCopy);
  return WriteClipboardText(Hwnd(), block.text, MarksToTell(block.marks));
}

// What protected cells hold stays with them, and out of the text that moves.
void CQVGrid::Cut() {
  const auto alive = KeepAlive();
  const SelectionBlock block = GetSelectionBlock(BlockUse::kCut);
  if (WriteClipboardText(Hwnd(), block.text, MarksToTell(block.marks))) ClearCopiedCells();
}

void CQVGrid::Clear() { ClearSelectedCells(*this, false); }

void CQVGrid::ClearCopiedCells() { ClearSelectedCells(*this, true); }

void CQVGrid::Paste() {
  const auto alive = KeepAlive();
  PastedFields fields;
  const std::optional<std::string> text = ReadClipboardText(Hwnd(), &fields.marks);
  const CellRange selected = selection_.FirstInUse();
  if (!text || text->empty() || selected == Selection::kPlaceholder) return;

  CellRange target = Clipped(settings_, selected);
  for (const Axis axis : kAxes) {
    if (IsDocked(axis, target.first[axis])) continue;
    target.last[axis] = std::min(target.last[axis], LineCount(axis) - 1);
  }
  PerAxis<int> size = MeasureTextBlock(*text);
  const PerAxis<int> room{SaturateToInt(target.Count(Axis::Row)),
                          SaturateToInt(target.Count(Axis::Column))};
  const bool appends = settings_.showAddRow && selection_.IsWhole(Axis::Row) &&
                       IsRowSelected(LineCount(Axis::Row) - 1);

  if (!appends && (size.rows > room.rows || size.columns > room.columns)) {
    const int answer =
        ShowMessage(Hwnd(), LoadText(IDS_TRUNCATE_CLIPBOARD), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
      size = room;
    } else if (answer != IDNO) {
      return;
    }
  }
  PasteTextBlock(*text, target.first.row, target.first.column, size.rows, size.columns,
                 kCurrentSheet, &fields);
}

void CQVGrid::DeleteSelection() {
  if (selection_.IsCellRange()) {
    Clear();
    return;
  }
  const auto alive = KeepAlive();
  const Axis axis = selection_.IsWhole(Axis::Row) ? Axis::Row : Axis::Column;
  std::vector<LineRun> runs = selection_.WholeRuns(axis);
  std::erase_if(runs, [&](LineRun run) { return run.first < 0 || run.first >= LineCount(axis); });
  for (LineRun& run : runs) run.last = std::min(run.last, LineCount(axis) - 1);
  runs = WithoutProtectedLines(*this, axis, runs);
  if (runs.empty()) return;

  // From the last run backwards, so that the others stay where they are. A bound sheet's records
  // are read again, perhaps in another order, only once all of them have gone.
  const int sheet = ShownSheet();
  const int index = ResolveSheet(kCurrentSheet);
  const bool holds = axis == Axis::Row && DataSource() != nullptr;
  const auto readAgain = [&] {
    if (CQVDataSource* source = DataSource(); holds && source) source->EndRowDeletions(index);
  };
  if (holds) DataSource()->BeginRowDeletions(index);
  try {
    for (auto run = runs.rbegin(); run != runs.rend() && sheet == ShownSheet(); ++run) {
      const int last = std::min(run->last, LineCount(axis) - 1);
      if (last >= run->first) {
        DeleteLines(axis, run->first, last - run->first + 1, false, kCurrentSheet);
      }
    }
  } catch (...) {
    readAgain();
    throw;
  }
  readAgain();

  const bool left = SetCurrentCell(kNoIndex, kNoIndex);
  RecalcGridRect();
  RecalcAndRedraw();
  const int line = std::min(std::max(runs.front().first, FixedCount(axis)), LineCount(axis) - 1);
  if (left && line >= FixedCount(axis)) PlaceCurrentCell(CellPos::On(axis, line, kNoIndex));
}

std::string CQVGrid::GetSelectionText() { return GetSelectionBlock(BlockUse::kCopy).text; }

CQVGrid::SelectionBlock CQVGrid::GetSelectionBlock(BlockUse use) {
  const auto alive = KeepAlive();
  // Whole columns, or the whole sheet, hold every record.
  int lastRow = kNoIndex;
  for (const CellRange& block : selection_.Rects()) lastRow = std::max(lastRow, block.last.row);
  if (lastRow >= LineCount(Axis::Row)) ReadRecordsThrough(lastRow, kCurrentSheet);
  TextBlockWriter writer;
  SelectionBlock block;
  ForEachCell(SelectedBlocks(*this), [&](CellPos cell) {
    if (block.cells.empty() || block.cells.back().front().row != cell.row) {
      block.cells.emplace_back();
      block.marks.emplace_back();
    }
    const bool password = IsPassword(*this, cell);
    const bool stays = use != BlockUse::kCopy && IsCellProtected(cell.row, cell.column);
    const bool hidden = password || IsCovered(*this, cell) || (stays && use == BlockUse::kCut);
    writer.Add(cell.row, hidden ? "" : FetchCellText(cell.row, cell.column));
    block.cells.back().push_back(cell);
    block.marks.back() += password || (stays && use == BlockUse::kCut) ? kFieldPassedOver
                          : stays                                      ? kFieldStays
                                                                       : kFieldTaken;
  });
  block.text = writer.Take();
  return block;
}

std::string CQVGrid::GetRangeText(CellRange range, const TextDelimiters& delimiters,
                                  Passwords passwords) {
  const auto alive = KeepAlive();
  ReadRecordsThrough(range.last.row, kCurrentSheet);
  range = CutToText(*this, range, kCurrentSheet);
  TextBlockWriter writer(delimiters);
  ForEachCell({range}, [&](CellPos cell) {
    const bool hidden = passwords == Passwords::kLeftOut && IsPasswordCell(cell);
    writer.Add(cell.row, hidden ? "" : FetchCellText(cell.row, cell.column));
  });
  return writer.Take();
}

// As the cell is drawn: its own mask beats its column's, which beats its row's.
bool CQVGrid::IsPasswordCell(CellPos cell, int sheet) const {
  const CQVGridSettings* record = SheetSettings(sheet);
  const PerAxis<int> fixed = record ? record->fixed : PerAxis<int>{};
  const auto lineLevel = [&](Axis axis) -> const CQVCellSettings* {
    const Axis across = Across(axis);
    if (cell[across] < fixed[across] && cell[axis] >= fixed[axis]) return nullptr;
    return GetLineSettings(axis, cell[axis], sheet);
  };
  const CQVCellSettings* own = GetCellSettings(cell.row, cell.column, sheet);
  for (const CQVCellSettings* level : {own, lineLevel(Axis::Column), lineLevel(Axis::Row)}) {
    if (level && level->Has(kInputMask)) return level->Get(kInputMask) == kPasswordMask;
  }
  return false;
}

void CQVGrid::SetRangeText(std::string_view text, int row, int column, int rows, int columns,
                           int sheet, const TextDelimiters& delimiters) {
  const auto alive = KeepAlive();
  const CellRange block = BlockAt({row, column}, rows, columns);
  TextBlockReader reader(text, delimiters);
  AsOneStoreBatch(sheet, [&] {
    // Empty text still has one field, which empties the first cell.
    if (text.empty() && !block.IsEmpty()) Store(*this, row, column, {}, sheet);
    for (std::int64_t line = row;
         line <= block.last.row && reader.NextLine() && !reader.IsAfterFinalBreak(); ++line) {
      SpreadLine(reader, column, block.last.column, [&](int at, std::string_view field) {
        Store(*this, static_cast<int>(line), at, field, sheet);
      });
    }
  });
  InvalidateBlock(*this, block, sheet);
}

// A pasted text meets the checks that committing it typed would meet: its cell type's, told with
// the batch, and the host's, which tells its own.
bool CQVGrid::TakesPasted(CellPos cell, std::string& text, int sheet, std::vector<Refusal>* told) {
  if (!IsCurrentSheet(sheet)) return true;
  const auto object = cellCache_.CreateCell(cell);
  if (!object) return true;
  std::string refusal;
  if (!object->TakesPasted(text, refusal)) {
    if (told) {
      told->push_back({cell, refusal});
    } else if (refusals_) {
      refusals_->push_back({cell, refusal});
    }
    return false;
  }
  return ValidateCell(cell.row, cell.column, text);
}

void CQVGrid::PasteTextBlock(std::string_view text, int row, int column, int rows, int columns,
                             int sheet, PastedFields* fields) {
  const auto alive = KeepAlive();
  const CellRange given = BlockAt({row, column}, rows, columns);
  const CQVGridSettings* target = SheetSettings(sheet);
  const CellRange block = target ? Clipped(*target, given) : given;
  if (fields) fields->kept.clear();

  // Other programs end every line with a break. In a single column that cannot be told from an
  // empty last cell, which is how the grid itself writes one.
  const bool lastCellEmpty = text.ends_with('\n') && MeasureTextBlock(text).columns == 1;
  TextBlockReader reader(text);
  std::size_t lines = 0;
  const auto nextLine = [&] {
    const bool next = reader.NextLine() && (lastCellEmpty || !reader.IsAfterFinalBreak());
    if (next) ++lines;
    return next;
  };

  // The lines that reach the add row become new records there, each appending the next add row.
  const bool hasAddRow = IsCurrentSheet(sheet) && settings_.showAddRow;
  const auto isAddRow = [&](std::int64_t line) {
    return hasAddRow && line == LineCount(Axis::Row) - 1;
  };
  std::int64_t line = block.first.row;
  const auto reachesAddRow = [&] { return line <= given.last.row && isAddRow(line); };
  // The refusals are told once, after the records that the add row makes.
  std::vector<Refusal> told;
  if (!isAddRow(line)) {
    AsOneStoreBatch(sheet, [&] {
      const ScopeExit handOn([&] {
        if (reachesAddRow() && storeBatchDepth_ == 1 && refusals_)
          told = std::exchange(*refusals_, {});
      });
      for (; line <= block.last.row && !isAddRow(line) && nextLine(); ++line) {
        const int at = static_cast<int>(line);
        const LineFields spread{fields, lines - 1, block.first.column};
        SpreadLine(reader, block.first.column, block.last.column,
                   [&](int in, std::string_view field) {
                     if (spread.PassesOver(in) || IsCellProtected(at, in, sheet) ||
                         IsCovered(*this, {at, in}, sheet)) {
                       return;
                     }
                     std::string pasted(Trim(field));
                     if (!TakesPasted({at, in}, pasted, sheet)) return;
                     const std::uint64_t refused = storesRefused_;
                     Store(*this, at, in, pasted, sheet);
                     if (storesRefused_ == refused && !IsStoreBatchOrphaned()) {
                       spread.Keep(in, {at, in});
                     }
                   });
      }
    });
  }
  if (reachesAddRow()) {
    // Whole rows are pasted from the first column that is not fixed.
    const std::int64_t first = std::max(column, FixedCount(Axis::Column));
    const int lastColumn = SaturateToInt(first + std::max(columns, 1) - 1);
    bool accepted = CommitAddRow();
    for (; accepted && line <= given.last.row && nextLine(); ++line) {
      accepted = PasteRecord(*this, reader, column, lastColumn, {fields, lines - 1, column}, told);
    }
    InvalidateRows(row, LineCount(Axis::Row) - 1);
    if (!told.empty()) {
      BeginStoreBatch();
      refusals_->insert(refusals_->end(), told.begin(), told.end());
      EndStoreBatch();
    }
    return;
  }
  InvalidateBlock(*this, given, sheet);
}

}  // namespace qv
