/*
 * Fills a sheet's rows from records in blocks, and remembers in the sheet's fill state which
 * blocks are present. A row inside a remembered block is copied again alone; any other row brings
 * in its whole block. The list is a queue, so the block added first is cleared first.
 */
#include "odbc/row_blocks.h"

#include <algorithm>

#include "binding/bound_columns.h"
#include "binding/database_recordset.h"
#include "model/sheet.h"

namespace qv {
namespace {

// False when the row has no record.
bool CopyRecord(CSheet& sheet, DatabaseRecordset& records, const std::vector<BoundColumn>& columns,
                int row) {
  if (!records.PositionRecordset(row - sheet.FixedCount(Axis::Row))) return false;
  for (const auto [column, field] : columns) {
    if (records.HasField(field)) sheet.SetStoredText(row, column, records.FieldToText(field));
  }
  return true;
}

void RecordFetchedBlock(CSheet& sheet, FillState::Block block) {
  auto& blocks = sheet.Fill().fetchedBlocks;
  // A block is known by its first row. Fetching it again replaces the entry in place, so it keeps
  // its age.
  const auto known = std::ranges::find(blocks, block.firstRow, &FillState::Block::firstRow);
  if (known == blocks.end()) {
    blocks.push_back(block);
  } else {
    *known = block;
  }
  for (; std::ssize(blocks) > sheet.Fill().keptBlocks; blocks.pop_front()) {
    sheet.ClearBlock(blocks.front());
  }
}

}  // namespace

bool FetchesBlocks(const CSheet& sheet) {
  return sheet.Fill().blockFetch && sheet.Fill().keptBlocks > 0;
}

bool IsRowFetched(const CSheet& sheet, int row) {
  return std::ranges::any_of(sheet.Fill().fetchedBlocks, [row](const FillState::Block& block) {
    return row >= block.firstRow && row - block.firstRow < block.rowCount;
  });
}

void FetchBlock(CSheet& sheet, DatabaseRecordset& records, int row) {
  FillState& fill = sheet.Fill();
  const int fixed = sheet.FixedCount(Axis::Row);
  const int size = std::max(1, fill.rowCacheIncrement);
  const std::vector<BoundColumn> columns = BoundColumnsOf(sheet);

  // With 1 fixed row and blocks of 10, row 25 gives 25 - 24 % 10 = 21, the start of the third
  // block.
  FillState::Block block{row - (row - fixed) % size, 0};
  while (block.rowCount < size &&
         CopyRecord(sheet, records, columns, block.firstRow + block.rowCount)) {
    ++block.rowCount;
  }
  const int end = block.firstRow - fixed + block.rowCount;
  // Asks for the record after the block, so the end of the data is noticed even when the last
  // block is full.
  if (!records.PositionRecordset(end)) fill.noMoreData = true;
  // An empty block is not remembered, so its rows still count as not fetched.
  if (block.rowCount == 0) return;
  fill.highWaterMark = std::max(fill.highWaterMark, end);
  RecordFetchedBlock(sheet, block);
}

void EnsureRowFetched(CSheet& sheet, DatabaseRecordset& records, int row) {
  if (IsRowFetched(sheet, row)) {
    CopyRecord(sheet, records, BoundColumnsOf(sheet), row);
  } else {
    FetchBlock(sheet, records, row);
  }
}

}  // namespace qv
