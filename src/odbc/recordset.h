// The records of an ODBC table or statement, whose columns are found out as it is opened.
//
// A record is changed through its key where the result holds one, and otherwise through the
// driver's own cursor. With neither, nothing tells it from its duplicates, and the record set is
// read-only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/database_recordset.h"
#include "odbc/odbc_statement.h"
#include "odbc/record_source.h"

namespace qv {

class CQVRecordset final : public DatabaseRecordset {
 public:
  // The text is a table name or a statement.
  CQVRecordset(std::shared_ptr<OdbcDatabase> database, std::string text);

  void Open(const CQVDatabaseRequest& request) override;
  void OpenReadOnly() { Open(SQL_CURSOR_STATIC, false); }
  bool IsOpen() const override { return cursor_ != nullptr; }
  bool CanUpdate() const override { return writer_.has_value(); }
  void Requery() override;

  bool PositionRecordset(int record) override;
  std::string FieldToText(int field) override;
  void UpdateField(int field, const std::string& text) override;
  void Delete(int count, int& deleted) override;

  void AddNew() override { newValues_.clear(); }
  void SetNewField(int field, const std::string& text) override;
  void StoreNew() override { Writer().Insert(newValues_); }
  void CancelNew() noexcept override { newValues_.clear(); }

  // The sheet's row order when its blocks of records were fetched.
  std::uint64_t blocksRevision = 0;
  // How many records have been asked of the driver since the record set was made.
  std::int64_t RecordsFetched() const { return recordsFetched_; }

 private:
  static constexpr int kUnknownPosition = -2;

  void Open(SQLULEN cursorType, bool forWriting);
  void DescribeFields();
  bool Fetch(int record);
  const TableWriter::Record& Current() const;
  // Callers ask CanUpdate first; a record set that cannot write refuses all the same.
  TableWriter& Writer();

  std::shared_ptr<OdbcDatabase> database_;
  std::string text_;
  RecordSource source_;
  SQLULEN cursorType_ = SQL_CURSOR_STATIC;
  bool writesThroughCursor_ = false;

  std::unique_ptr<OdbcStatement> cursor_;
  bool scrolls_ = false;
  int position_ = -1;
  std::int64_t recordsFetched_ = 0;
  std::vector<int> columnOfField_;  // A column of an unknown type is no field.

  std::optional<TableWriter> writer_;
  // Records changed by key, of which the cursor may have only the old values.
  std::map<int, TableWriter::Record> changed_;
  std::map<int, FieldValue> newValues_;  // By column.
};

}  // namespace qv
