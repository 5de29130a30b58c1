// From the text of a record source to the statement that reads it and the table that takes its
// changes.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "odbc/odbc_statement.h"
#include "odbc/sql_text.h"

namespace qv {

struct RecordSource {
  std::string sql;
  // Only for records that are wanted for writing and come from one table.
  std::optional<SimpleSelect> origin;
  // The selected columns that tell the records apart; none when no such columns are known.
  std::vector<std::string> key;
  // The last column was not asked for: it is the driver's own identifier of the record.
  bool endsWithRecordId = false;

  // The text is a statement or the name of a table. Throws DatabaseError.
  static RecordSource Of(const std::shared_ptr<OdbcDatabase>& database, const std::string& text,
                         bool forWriting);
};

// Changes the table behind a result by statements of its own. A record is given by its fetched
// values, and nothing is changed unless its key finds exactly one.
class TableWriter {
 public:
  using Record = std::vector<FetchedValue>;

  TableWriter(std::shared_ptr<OdbcDatabase> database, const RecordSource& source,
              std::vector<ColumnDescription> columns);

  bool HasKey() const { return !key_.empty(); }
  // False for an expression.
  bool IsStored(int column) const { return !names_[column].empty(); }

  // Returns the record as the database now has it.
  Record Update(Record record, int column, const FieldValue& value);
  void Delete(const Record& record);
  void Insert(const std::map<int, FieldValue>& values);

 private:
  static constexpr char kRecordGone[] = "The record is no longer in the database.";

  std::vector<SqlParameter> KeyOf(const Record& record) const;
  static void RequireWritten(const OdbcStatement& statement);
  void RequireOneRecord(const std::vector<SqlParameter>& key) const;
  void Reread(Record& record, std::vector<SqlParameter> key) const;

  std::shared_ptr<OdbcDatabase> database_;
  std::vector<ColumnDescription> columns_;
  std::string table_;
  std::vector<std::string> names_;  // In the table, quoted, for each column of the result.
  std::vector<int> key_;
  std::string whereKey_;
};

}  // namespace qv
