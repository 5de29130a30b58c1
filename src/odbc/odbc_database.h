// A connection to an ODBC data source, with what its driver knows of names and tables. Failures are
// thrown as DatabaseError.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "odbc/odbc_api.h"
#include "odbc/sql_text.h"

namespace qv {

class OdbcDatabase : public std::enable_shared_from_this<OdbcDatabase> {
 public:
  // With an owner, the driver may ask for what the attributes leave out. Null when the user has
  // cancelled that.
  static std::shared_ptr<OdbcDatabase> Open(const std::string& attributes, HWND owner);

  SQLHDBC Handle() const { return connection_.Get(); }
  // Whether the driver has noticed that the server is gone.
  bool IsLost() const;
  bool HasUpdatableKeysets() const;

  // The name as the catalogue has it: an unquoted one in the case to which the database folds it.
  std::string StoredName(const SqlName& name) const;
  std::string Quote(const std::string& storedName) const;
  std::string Quote(const TableName& table) const;

  // These are empty when the driver cannot tell.
  std::vector<std::string> TableNames();
  std::vector<std::string> ColumnNames(const TableName& table);
  std::vector<std::string> PrimaryKey(const TableName& table);
  // A hidden column that identifies each record, such as ROWID.
  std::string RecordIdColumn(const TableName& table);

 private:
  struct CatalogueName;

  bool Supports(SQLUSMALLINT function) const;

  OdbcHandle<SQL_HANDLE_ENV> environment_;
  OdbcHandle<SQL_HANDLE_DBC> connection_;
  std::string quote_;
  SQLUSMALLINT identifierCase_ = SQL_IC_MIXED;
};

}  // namespace qv
