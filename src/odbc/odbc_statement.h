// One ODBC statement with the buffers of its result. Columns are counted from 0, and failures are
// thrown as DatabaseError.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/scope.h"
#include "odbc/field_value.h"
#include "odbc/odbc_api.h"

namespace qv {

class OdbcDatabase;

// A value for a column of that description.
struct SqlParameter {
  FieldValue value;
  const ColumnDescription* column = nullptr;
};

class OdbcStatement : Immovable {
 public:
  explicit OdbcStatement(std::shared_ptr<OdbcDatabase> database);

  SQLHSTMT Handle() const { return handle_.Get(); }
  void Check(SQLRETURN result) const { CheckOdbc(result, SQL_HANDLE_STMT, Handle()); }

  // A driver may give something less, without saying so until the statement has run.
  void RequestCursor(SQLULEN type, SQLULEN concurrency);
  SQLULEN Attribute(SQLINTEGER attribute) const;

  void Execute(const std::string& sql, std::vector<SqlParameter> parameters = {});
  // Execute does this itself; a catalogue function is called on the handle first.
  void DescribeColumns();
  const std::vector<ColumnDescription>& Columns() const { return columns_; }

  // False when there is no such record.
  bool FetchNext();
  bool FetchAbsolute(int record);
  // Of the fetched record. All are NULL when somebody has deleted it.
  const std::vector<FetchedValue>& Values() const { return values_; }
  std::string Text(int column) const { return values_.at(column).value_or(""); }

  // These need a cursor that can be updated.
  void UpdateFetched(int column, FieldValue value);
  void DeleteFetched();

 private:
  struct Buffer {
    std::vector<char> bytes;
    SQLLEN length = SQL_NULL_DATA;
  };

  // Room for the names of most columns, with their terminating null.
  static constexpr SQLSMALLINT kUsualNameSize = 256;

  // A character attribute of a result column, whole.
  std::string ColumnText(int index, SQLUSMALLINT attribute) const;
  void BindBuffers() noexcept;
  void ChangeFetched(SQLUSMALLINT operation);
  bool TakeRecord(SQLRETURN fetched);
  std::string ReadLongText(int column) const;

  std::shared_ptr<OdbcDatabase> database_;
  std::vector<ColumnDescription> columns_;
  std::vector<Buffer> buffers_;
  std::vector<FetchedValue> values_;
  SQLUSMALLINT rowStatus_ = SQL_ROW_SUCCESS;
  OdbcHandle<SQL_HANDLE_STMT> handle_;  // Last, so that it goes before what it points to.
};

}  // namespace qv
