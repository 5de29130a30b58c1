#include "odbc/record_source.h"

#include <algorithm>
#include <utility>

#include "binding/database_recordset.h"
#include "framework/text.h"
#include "odbc/odbc_database.h"

namespace qv {
namespace {

using Database = std::shared_ptr<OdbcDatabase>;

void AppendTo(std::string& list, std::string_view separator, std::string_view item) {
  if (!list.empty()) list += separator;
  list += item;
}

// Nothing is read for it, however large the table.
std::vector<ColumnDescription> DescribeTable(const Database& database, const TableName& table,
                                             const std::string& columns = "*") {
  OdbcStatement statement(database);
  statement.Execute("Select " + columns + " from " + database->Quote(table) + " WHERE 1 = 0");
  return statement.Columns();
}

bool CanSelect(const Database& database, const TableName& table, const std::string& columns) {
  try {
    DescribeTable(database, table, columns);
    return true;
  } catch (const DatabaseError&) {
    return false;
  }
}

// The catalogue lists a mixed-case name without quotes, although SQL would fold it.
TableName WithStoredCase(const Database& database, const TableName& table) {
  TableName exact = table;
  for (SqlName& part : exact) part.quoted = true;
  const bool onlyExact = database->Quote(exact) != database->Quote(table) &&
                         !CanSelect(database, table, "*") && CanSelect(database, exact, "*");
  return onlyExact ? exact : table;
}

// A driver may name its identifier even for a view, which has none.
bool HasRecordIds(const Database& database, const TableName& table, const std::string& id) {
  const auto isTable = [&](const auto& name) { return EqualsNoCase(name, table.back().text); };
  return std::ranges::any_of(database->TableNames(), isTable) && CanSelect(database, table, id);
}

RecordSource OfTable(const Database& database, const TableName& table, bool forWriting) {
  RecordSource source;
  SimpleSelect origin{table, {}};
  std::string list;
  for (const ColumnDescription& column : DescribeTable(database, table)) {
    AppendTo(list, ", ", database->Quote(column.name));
    origin.items.push_back({.column = SqlName{column.name, true}});
  }
  if (forWriting) {
    source.key = database->PrimaryKey(table);
    const std::string id = source.key.empty() ? database->RecordIdColumn(table) : "";
    const auto hidesId = [&](const auto& item) { return EqualsNoCase(item.column->text, id); };
    if (!id.empty() && std::ranges::none_of(origin.items, hidesId) &&
        HasRecordIds(database, table, id)) {
      AppendTo(list, ", ", id);
      origin.items.push_back({.column = SqlName{id, true}});
      source.key = {id};
      source.endsWithRecordId = true;
    }
    source.origin = std::move(origin);
  }
  source.sql = "SELECT " + list + " FROM " + database->Quote(table);
  return source;
}

RecordSource OfStatement(const Database& database, const std::string& sql, bool forWriting) {
  RecordSource source;
  source.sql = sql;
  if (forWriting) source.origin = ParseSimpleSelect(sql);
  if (!source.origin) return source;
  source.key = database->PrimaryKey(source.origin->table);
  const auto isSelected = [&](const std::string& name) {
    return std::ranges::any_of(source.origin->items, [&](const SimpleSelect::Item& item) {
      return item.everyColumn || (item.column && EqualsNoCase(item.column->text, name));
    });
  };
  if (!std::ranges::all_of(source.key, isSelected)) source.key.clear();
  return source;
}

// The table's name for each column of the result, whatever it is called there; empty for none.
std::vector<std::string> StoredNames(const OdbcDatabase& database, const SimpleSelect& origin,
                                     const std::vector<ColumnDescription>& columns) {
  std::vector<std::string> names;
  for (const SimpleSelect::Item& item : origin.items) {
    if (!item.everyColumn) {
      names.push_back(item.column ? database.StoredName(*item.column) : "");
      continue;
    }
    for (auto left = std::ssize(columns) - std::ssize(origin.items) + 1; left > 0; --left) {
      names.push_back(columns[names.size()].name);
    }
  }
  if (names.size() != columns.size()) names.assign(columns.size(), "");
  return names;
}

}  // namespace

RecordSource RecordSource::Of(const Database& database, const std::string& text, bool forWriting) {
  if (IsStatement(text)) return OfStatement(database, text, forWriting);
  const std::optional<TableName> table = ParseTableName(text);
  if (!table) throw DatabaseError("'" + text + "' is neither a table name nor a SELECT statement.");
  return OfTable(database, WithStoredCase(database, *table), forWriting);
}

TableWriter::TableWriter(Database database, const RecordSource& source,
                         std::vector<ColumnDescription> columns)
    : database_(std::move(database)),
      columns_(std::move(columns)),
      table_(database_->Quote(source.origin->table)) {
  const std::vector<std::string> stored = StoredNames(*database_, *source.origin, columns_);
  for (const std::string& name : stored)
    names_.push_back(name.empty() ? "" : database_->Quote(name));
  if (source.endsWithRecordId) names_.back() = stored.back();

  for (const std::string& name : source.key) {
    auto found = std::ranges::find(stored, name);
    if (found == stored.end()) {
      found = std::ranges::find_if(stored, [&](auto& other) { return EqualsNoCase(other, name); });
    }
    const auto column = static_cast<int>(found - stored.begin());
    if (found == stored.end() || columns_[column].Kind() == FieldKind::Binary) {
      key_.clear();
      return;
    }
    key_.push_back(column);
    whereKey_ += (whereKey_.empty() ? " WHERE " : " AND ") + names_[column] + " = ?";
  }
}

std::vector<SqlParameter> TableWriter::KeyOf(const Record& record) const {
  std::vector<SqlParameter> key;
  key.reserve(key_.size());
  for (const int column : key_) {
    key.push_back({record[column] ? FieldValue(*record[column]) : FieldValue(), &columns_[column]});
  }
  return key;
}

void TableWriter::RequireOneRecord(const std::vector<SqlParameter>& key) const {
  OdbcStatement count(database_);
  count.Execute("SELECT COUNT(*) FROM " + table_ + whereKey_, key);
  const std::string found = count.FetchNext() ? count.Text(0) : "0";
  if (found == "0") throw DatabaseError(kRecordGone);
  if (found != "1") throw DatabaseError("The record cannot be told from others like it.");
}

// The record may have gone, or a trigger may have kept it as it was, since it was counted.
void TableWriter::RequireWritten(const OdbcStatement& statement) {
  SQLLEN written = 0;
  if (SQL_SUCCEEDED(SQLRowCount(statement.Handle(), &written)) && written == 0) {
    throw DatabaseError(kRecordGone);
  }
}

TableWriter::Record TableWriter::Update(Record record, int column, const FieldValue& value) {
  std::vector<SqlParameter> key = KeyOf(record);
  RequireOneRecord(key);
  std::vector<SqlParameter> parameters{{value, &columns_[column]}};
  parameters.insert(parameters.end(), key.begin(), key.end());
  OdbcStatement update(database_);
  update.Execute("UPDATE " + table_ + " SET " + names_[column] + " = ?" + whereKey_,
                 std::move(parameters));
  RequireWritten(update);

  for (std::size_t part = 0; part < key.size(); ++part) {
    if (names_[key_[part]] == names_[column]) key[part].value = value;
  }
  Reread(record, std::move(key));
  return record;
}

// The database may have rounded the value, and a trigger may have changed others.
void TableWriter::Reread(Record& record, std::vector<SqlParameter> key) const {
  std::string list;
  for (const std::string& name : names_) {
    if (!name.empty()) AppendTo(list, ", ", name);
  }
  OdbcStatement select(database_);
  select.Execute("SELECT " + list + " FROM " + table_ + whereKey_, std::move(key));
  // A trigger may have given the record another key, under which the sheet cannot find it.
  if (!select.FetchNext()) throw DatabaseError(kRecordGone);
  const std::vector<FetchedValue>& values = select.Values();
  auto value = values.begin();
  for (int column = 0; column < std::ssize(record) && value != values.end(); ++column) {
    if (IsStored(column)) record[column] = *value++;
  }
}

void TableWriter::Delete(const Record& record) {
  std::vector<SqlParameter> key = KeyOf(record);
  RequireOneRecord(key);
  OdbcStatement deletion(database_);
  deletion.Execute("DELETE FROM " + table_ + whereKey_, std::move(key));
  RequireWritten(deletion);
}

void TableWriter::Insert(const std::map<int, FieldValue>& values) {
  std::string list;
  std::string markers;
  std::vector<SqlParameter> parameters;
  for (const auto& [column, value] : values) {
    AppendTo(list, ", ", names_[column]);
    AppendTo(markers, ", ", "?");
    parameters.push_back({value, &columns_[column]});
  }
  const std::string contents =
      values.empty() ? " DEFAULT VALUES" : " (" + list + ") VALUES (" + markers + ")";
  OdbcStatement insert(database_);
  insert.Execute("INSERT INTO " + table_ + contents, std::move(parameters));
  SQLLEN added = 0;
  if (!SQL_SUCCEEDED(SQLRowCount(insert.Handle(), &added)) || added == 0) {
    throw DatabaseError("Record Add Failed");
  }
}

}  // namespace qv
