/*
 * Reads a table or statement through an ODBC cursor, by record numbers from 0, and writes changes
 * back by key through the table writer or on the fetched record through the cursor. Requery
 * settles which, from what the source offers and the driver grants. Reading and changing act on
 * the record at position_, so PositionRecordset must have succeeded first.
 */
#include "odbc/recordset.h"

#include <algorithm>
#include <utility>

#include "model/database_request.h"
#include "odbc/odbc_database.h"

namespace qv {

CQVRecordset::CQVRecordset(std::shared_ptr<OdbcDatabase> database, std::string text)
    : database_(std::move(database)), text_(std::move(text)) {}

void CQVRecordset::Open(const CQVDatabaseRequest& request) {
  const bool dynaset = request.recordsetType == RecordsetType::Dynaset;
  Open(dynaset ? SQL_CURSOR_KEYSET_DRIVEN : SQL_CURSOR_STATIC, !request.readOnly);
}

void CQVRecordset::Open(SQLULEN cursorType, bool forWriting) {
  cursor_.reset();
  writer_.reset();
  source_ = RecordSource::Of(database_, text_, forWriting);
  writesThroughCursor_ = source_.origin && source_.key.empty() && database_->HasUpdatableKeysets();
  if (writesThroughCursor_) {
    cursorType_ = SQL_CURSOR_KEYSET_DRIVEN;
    try {
      return Requery();
    } catch (const DatabaseError&) {
      writesThroughCursor_ = false;  // A view, for one, can only be read.
    }
  }
  cursorType_ = cursorType;
  Requery();
}

void CQVRecordset::Requery() {
  cursor_.reset();
  changed_.clear();
  position_ = -1;
  auto cursor = std::make_unique<OdbcStatement>(database_);
  cursor->RequestCursor(cursorType_,
                        writesThroughCursor_ ? SQL_CONCUR_ROWVER : SQL_CONCUR_READ_ONLY);
  cursor->Execute(source_.sql);
  if (cursor->Columns().empty()) throw DatabaseError("The statement has no result.");

  // The driver may put another cursor type or concurrency in place of the one requested, so both
  // are read back after execution.
  scrolls_ = cursor->Attribute(SQL_ATTR_CURSOR_TYPE) != SQL_CURSOR_FORWARD_ONLY;
  writesThroughCursor_ = writesThroughCursor_ && scrolls_ &&
                         cursor->Attribute(SQL_ATTR_CONCURRENCY) != SQL_CONCUR_READ_ONLY;
  if (source_.origin) {
    writer_.emplace(database_, source_, cursor->Columns());
    // CanUpdate looks only at whether a writer exists, so one without a key stays only while the
    // cursor does the writing.
    if (!writesThroughCursor_ && !writer_->HasKey()) writer_.reset();
  }
  cursor_ = std::move(cursor);
  DescribeFields();
}

void CQVRecordset::DescribeFields() {
  fields_.clear();
  columnOfField_.clear();
  const std::vector<ColumnDescription>& columns = cursor_->Columns();
  const auto shown = std::ssize(columns) - (source_.endsWithRecordId ? 1 : 0);
  for (int index = 0; index < shown; ++index) {
    const ColumnDescription& column = columns[index];
    // Skipping makes field and column numbers differ: if column 1 of 0 to 2 is unknown, fields 0
    // and 1 map to columns 0 and 2.
    if (column.Kind() == FieldKind::Unknown) continue;
    fields_.push_back({column.name, static_cast<int>(std::min<SQLULEN>(column.size, INT_MAX))});
    columnOfField_.push_back(index);
  }
}

bool CQVRecordset::PositionRecordset(int record) {
  if (record < 0 || !IsOpen()) return false;
  if (record == position_) return true;
  if (!Fetch(record)) return false;
  position_ = record;
  return true;
}

// Leaves the position unknown, as it is when the driver fails.
bool CQVRecordset::Fetch(int record) {
  if (scrolls_) {
    // From position 4, record 5 is the next and record 9 is fetched by number. The unknown
    // position, -2, never equals record - 1, as record is at least 0.
    const bool isNext = std::exchange(position_, kUnknownPosition) == record - 1;
    ++recordsFetched_;
    return isNext ? cursor_->FetchNext() : cursor_->FetchAbsolute(record);
  }
  // A forward-only cursor goes back by running the query again: from record 7 to 3, Requery sets
  // the position to -1 and four fetches follow.
  if (position_ == kUnknownPosition || position_ > record) Requery();
  for (int at = std::exchange(position_, kUnknownPosition); at < record; ++at) {
    ++recordsFetched_;
    if (!cursor_->FetchNext()) return false;
  }
  return true;
}

TableWriter& CQVRecordset::Writer() {
  if (!writer_) throw DatabaseError("Unable to Update");
  return *writer_;
}

const TableWriter::Record& CQVRecordset::Current() const {
  const auto changed = changed_.find(position_);
  return changed == changed_.end() ? cursor_->Values() : changed->second;
}

std::string CQVRecordset::FieldToText(int field) {
  const int column = columnOfField_[field];
  return DisplayText(Current()[column], cursor_->Columns()[column].Kind());
}

void CQVRecordset::UpdateField(int field, const std::string& text) {
  const int column = columnOfField_[field];
  const ColumnDescription& description = cursor_->Columns()[column];
  if (description.Kind() == FieldKind::Binary) return;
  if (!Writer().IsStored(column)) throw DatabaseError("Unable to Update");
  const FieldValue value = ParseFieldValue(text, description);
  if (writesThroughCursor_) {
    position_ = kUnknownPosition;  // So that it is fetched again.
    cursor_->UpdateFetched(column, value);
  } else {
    // Starts from Current, so that a second change to the same record builds on the first and not
    // on the cursor's old values.
    TableWriter::Record stored = Writer().Update(Current(), column, value);
    changed_[position_] = std::move(stored);
  }
}

void CQVRecordset::Delete(int count, int& deleted) {
  if (writesThroughCursor_) {
    // Drivers differ on whether a deleted record keeps its position, but not on which comes next.
    position_ = kUnknownPosition;
    // The total is compared with count, so it must come in as 0. It rises after each deletion, and
    // so stays right if a later one throws.
    do {
      cursor_->DeleteFetched();
    } while (++deleted < count && cursor_->FetchNext());
    return;
  }
  // A cursor that follows the table would move under the deletions.
  TableWriter& writer = Writer();
  // The records are all copied before the first deletion. The moves go only forward, so none of
  // them calls Requery, which would replace the writer held by reference.
  std::vector<TableWriter::Record> doomed{Current()};
  while (std::ssize(doomed) < count && PositionRecordset(position_ + 1))
    doomed.push_back(Current());
  for (const TableWriter::Record& record : doomed) {
    writer.Delete(record);
    ++deleted;
  }
}

void CQVRecordset::SetNewField(int field, const std::string& text) {
  const int column = columnOfField_[field];
  const ColumnDescription& description = cursor_->Columns()[column];
  if (description.Kind() == FieldKind::Binary || !Writer().IsStored(column)) return;
  // Left out of the new values, so that the database assigns the number.
  if (description.autoNumber && text.empty()) return;
  newValues_[column] = ParseFieldValue(text, description);
}

}  // namespace qv
