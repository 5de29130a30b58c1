/*
 * Carries cell texts between the grid's current sheet and a file that is held in memory as a
 * whole. Export joins the visible cells of its block into one string and then writes it. Import
 * reads everything first, then cuts it into lines, which SplitLine cuts into fields and WriteCell
 * stores. Both ways go either through the grid or straight to its data source, as chosen at
 * construction. The stores of an import form one batch, which has to be closed on every way out,
 * and the sheet grows only after it.
 */
#include "grid/import_export.h"

#include <algorithm>

#include "framework/archive/archive_error.h"
#include "framework/archive/file.h"
#include "framework/com/com_error.h"
#include "framework/text.h"
#include "framework/ui/message_box.h"
#include "grid/grid.h"
#include "grid/span_walk.h"
#include "model/data_source.h"

namespace qv {
namespace {

// Without surrounding white space, and then without a quote at either end.
std::string_view Unquoted(std::string_view field) {
  field = Trim(field);
  // Each end is checked on its own, so a field with a single quote loses just that one. A field
  // that is nothing but one quote becomes empty.
  if (field.starts_with('"')) field.remove_prefix(1);
  if (field.ends_with('"')) field.remove_suffix(1);
  return field;
}

// Takes the next piece, and the delimiter after it if there is one, off the text.
std::string_view TakePiece(std::string_view& text, char delimiter) {
  const std::string_view piece = text.substr(0, text.find(delimiter));
  // The last piece has no delimiter after it, so the cut is limited to what is there. From "a,b"
  // the calls take "a" and then "b". After "a," the text is empty, and loops that stop on empty
  // text see one piece.
  text.remove_prefix(std::min(piece.size() + 1, text.size()));
  return piece;
}

// Raises a count of the current sheet to at least `count`, where the sheet can take more lines: a
// bound sheet gains rows only as records are added.
void Grow(CQVGrid& grid, Axis axis, std::int64_t count) {
  const CQVGridSettings* sheet = grid.SheetSettings(kCurrentSheet);
  // The count can exceed the range of an int, so it is compared in 64 bits and passed on
  // saturated. A sheet that is already large enough is never shrunk.
  const int wanted = SaturateToInt(count);
  if (sheet && sheet->count[axis] < count && grid.AcceptsLineCount(axis, wanted, kCurrentSheet)) {
    grid.SetLineCount(axis, wanted, true, kCurrentSheet);
  }
}

// Tells the user why the file cannot be used, and raises the same to the caller.
[[noreturn]] void TellFileFailure(const CQVGrid& grid, const FileException& failure) {
  const HRESULT code = HRESULT_FROM_WIN32(failure.SystemError());
  const std::string text = failure.what() + std::string(".\n") + SystemErrorText(code);
  ShowMessage(grid.Hwnd(), text);
  throw ComError(code, text);
}

}  // namespace

CQVImportExportObject::CQVImportExportObject(CQVGrid& grid, bool callBackForData)
    : grid_(grid), callBackForData_(callBackForData) {
  const CQVGridSettings* sheet = grid.SheetSettings(kCurrentSheet);
  const PerAxis<int> count = sheet ? sheet->count : PerAxis<int>{};
  // With no sheet or no lines the last corner is -1, before the first one, which makes the block
  // empty.
  options.block = {{0, 0}, {count.rows - 1, count.columns - 1}};
}

int CQVImportExportObject::Export() {
  const auto alive = grid_.KeepAlive();
  const CQVGridSettings* sheet = grid_.SheetSettings(kCurrentSheet);
  if (!sheet) return 0;

  CellRange block = CutToText(grid_, options.block, kCurrentSheet);
  const PerAxis<bool> withHeaders{options.includeColumnHeaders, options.includeRowHeaders};
  for (const Axis axis : kAxes) {
    // Without headers the block starts behind the fixed lines at the earliest. With one fixed row,
    // a start at row 0 becomes 1 and a start at row 5 stays.
    block.first[axis] = std::max(block.first[axis], withHeaders[axis] ? 0 : sheet->fixed[axis]);
  }
  std::vector<int> columns;
  for (int column = block.first.column; column <= block.last.column; ++column) {
    // The visible columns are settled once, so every row is written with the same fields.
    if (!grid_.IsColumnHidden(column)) columns.push_back(column);
  }

  const std::string lineBreak = options.lineDelimiter == "\n" ? "\r\n" : options.lineDelimiter;
  std::string text;
  int written = 0;
  for (int row = block.first.row; row <= block.last.row; ++row) {
    if (grid_.IsRowHidden(row)) continue;
    // Breaks go between rows and not after the last one: three rows are written with two breaks.
    if (written++ > 0) text += lineBreak;
    for (const int column : columns) {
      if (column != columns.front()) text += options.fieldDelimiter;
      text += ReadCell(row, column);
    }
  }

  try {
    WriteFileBytes(options.path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  } catch (const FileException& failure) {
    TellFileFailure(grid_, failure);
  }
  return written;
}

int CQVImportExportObject::Import() {
  const auto alive = grid_.KeepAlive();
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadFileBytes(options.path);
  } catch (const FileException& failure) {
    TellFileFailure(grid_, failure);
  }
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Only the last character ends a line. With "\r\n" the "\r" stays at the end of the line and is
  // trimmed off with the white space of its last field.
  const char lineEnd = options.lineDelimiter.empty() ? '\n' : options.lineDelimiter.back();
  const int delimiters = SaturateToInt(std::ranges::count(text, lineEnd));

  const CellPos start = options.block.first;
  const bool skipsFirstLine = options.dataHasColumnHeaders && !options.includeColumnHeaders;
  std::int64_t linesRead = 0;
  int widest = 0;
  // What the sheet refuses, such as lines past the last record of a bound sheet, is told once.
  grid_.BeginStoreBatch();
  try {
    for (int row = start.row; !text.empty() && row < kWholeLine && !grid_.IsStoreBatchOrphaned();
         ++linesRead) {
      const std::string_view line = TakePiece(text, lineEnd);
      // The skipped line does not advance the row, so the first line of data lands on the start
      // row.
      if (linesRead == 0 && skipsFirstLine) continue;
      widest = std::max(widest, SplitLine(row++, start.column, line));
    }
  } catch (...) {
    // The batch must not stay open when a store throws.
    grid_.EndStoreBatch(false);
    throw;
  }
  // Asked while the batch is still open, since the answer belongs to it. An orphaned batch leaves
  // the counts and the display alone.
  const bool orphaned = grid_.IsStoreBatchOrphaned();
  grid_.EndStoreBatch();
  if (orphaned) return delimiters;

  // From row 2 on, five lines ask for at least 7 rows. The sum is made in 64 bits, so a start near
  // the end of the range cannot overflow.
  Grow(grid_, Axis::Row, start.row + linesRead);
  Grow(grid_, Axis::Column, std::int64_t{start.column} + widest);
  grid_.RecalcAndRedraw();
  return delimiters;
}

int CQVImportExportObject::SplitLine(int row, int column, std::string_view line) {
  const char delimiter = options.fieldDelimiter.empty() ? '\t' : options.fieldDelimiter.front();
  if (options.dataHasRowHeaders && !options.includeRowHeaders) TakePiece(line, delimiter);
  int stored = 0;
  // An empty line stores nothing, while an empty field between two delimiters is stored as empty
  // text and counted.
  for (; !line.empty() && column < kWholeLine; ++stored) {
    WriteCell(row, column++, Unquoted(TakePiece(line, delimiter)));
  }
  return stored;
}

std::string CQVImportExportObject::ReadCell(int row, int column) {
  if (callBackForData_) return grid_.FetchCellText(row, column);
  CQVDataSource* source = grid_.DataSource();
  return source ? source->GetCellText(row, column, grid_.CurrentSheet()) : std::string();
}

void CQVImportExportObject::WriteCell(int row, int column, std::string_view text) {
  // A store can orphan the batch in the middle of a line, and Import looks only between lines.
  if (grid_.IsStoreBatchOrphaned()) return;
  if (callBackForData_) {
    grid_.StoreCellText(row, column, std::string(text));
  } else if (CQVDataSource* source = grid_.DataSource()) {
    // Cleared first, so that an error left by an earlier cell is not taken for a refusal of this
    // one.
    source->ClearLastDataError();
    source->SetCellText(row, column, std::string(text), grid_.CurrentSheet());
    grid_.TellStoreRefusal({row, column});
  }
}

}  // namespace qv
