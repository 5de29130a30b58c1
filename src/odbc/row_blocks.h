// Copying records into a sheet's cells a block at a time. A block has as many rows as the sheet's
// row-cache increment, and the first starts below the headers. Failures are thrown as
// DatabaseError.
#pragma once

namespace qv {

class CSheet;
class DatabaseRecordset;

bool FetchesBlocks(const CSheet& sheet);
bool IsRowFetched(const CSheet& sheet, int row);

// Fetches the block that holds the row, drops the oldest beyond those that are kept, and raises the
// high-water mark to the block's end.
void FetchBlock(CSheet& sheet, DatabaseRecordset& records, int row);

// Brings the row's cells up to date with its record.
void EnsureRowFetched(CSheet& sheet, DatabaseRecordset& records, int row);

}  // namespace qv
