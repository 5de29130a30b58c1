#include "odbc/odbc_database.h"

#include <array>
#include <optional>

#include "binding/database_recordset.h"
#include "framework/text.h"
#include "odbc/odbc_statement.h"

namespace qv {
namespace {

// Columns of the catalogue functions' results.
constexpr int kTableNameColumn = 2;
constexpr int kColumnNameColumn = 3;
constexpr int kSpecialNameColumn = 1;
constexpr int kSpecialPseudoColumn = 7;

// The column names that a catalogue function has given. It takes the table's name as a pattern, and
// so may have found other tables too.
std::vector<std::string> ColumnsOf(OdbcStatement& catalogue, const std::string& table) {
  std::vector<std::string> names;
  for (catalogue.DescribeColumns(); catalogue.FetchNext();) {
    if (EqualsNoCase(catalogue.Text(kTableNameColumn), table)) {
      names.push_back(catalogue.Text(kColumnNameColumn));
    }
  }
  return names;
}

}  // namespace

// A table as the catalogue functions take it.
struct OdbcDatabase::CatalogueName {
  CatalogueName(const OdbcDatabase& database, const TableName& name) {
    for (const SqlName& part : name) parts.insert(parts.begin(), database.StoredName(part));
  }

  SQLCHAR* Part(std::size_t index) const {
    return index < parts.size() ? OdbcText(parts[index].c_str()) : nullptr;
  }
  SQLCHAR* Table() const { return Part(0); }
  SQLCHAR* Schema() const { return Part(1); }
  SQLCHAR* Catalogue() const { return Part(2); }

  std::vector<std::string> parts;  // From the table outwards.
};

std::shared_ptr<OdbcDatabase> OdbcDatabase::Open(const std::string& attributes, HWND owner) {
  auto database = std::make_shared<OdbcDatabase>();
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, nullptr, database->environment_.Put()))) {
    throw DatabaseError("The ODBC driver manager could not be started.");
  }
  SQLHENV environment = database->environment_.Get();
  SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, OdbcAttribute(SQL_OV_ODBC3), 0);
  CheckOdbc(SQLAllocHandle(SQL_HANDLE_DBC, environment, database->connection_.Put()),
            SQL_HANDLE_ENV, environment);

  SQLHDBC connection = database->Handle();
  // The cursor library serves drivers that cannot scroll.
  SQLSetConnectAttr(connection, SQL_ATTR_ODBC_CURSORS, OdbcAttribute(SQL_CUR_USE_IF_NEEDED), 0);
  std::array<SQLCHAR, 1024> completed{};
  SQLSMALLINT length = 0;
  const SQLRETURN result = SQLDriverConnect(connection, owner, OdbcText(attributes.c_str()),
                                            SQL_NTS, completed.data(), completed.size(), &length,
                                            owner ? SQL_DRIVER_COMPLETE : SQL_DRIVER_NOPROMPT);
  if (result == SQL_NO_DATA) return nullptr;
  CheckOdbc(result, SQL_HANDLE_DBC, connection);

  std::array<char, 8> quote{};
  SQLGetInfo(connection, SQL_IDENTIFIER_QUOTE_CHAR, quote.data(), quote.size(), &length);
  database->quote_ = Trim(quote.data());
  SQLGetInfo(connection, SQL_IDENTIFIER_CASE, &database->identifierCase_, sizeof(SQLUSMALLINT),
             nullptr);
  return database;
}

bool OdbcDatabase::IsLost() const {
  SQLULEN dead = SQL_CD_FALSE;
  SQLGetConnectAttr(Handle(), SQL_ATTR_CONNECTION_DEAD, &dead, sizeof dead, nullptr);
  return dead == SQL_CD_TRUE;
}

bool OdbcDatabase::HasUpdatableKeysets() const {
  SQLUINTEGER abilities = 0;
  SQLGetInfo(Handle(), SQL_KEYSET_CURSOR_ATTRIBUTES1, &abilities, sizeof abilities, nullptr);
  return (abilities & SQL_CA1_POS_UPDATE) != 0;
}

bool OdbcDatabase::Supports(SQLUSMALLINT function) const {
  SQLUSMALLINT supported = SQL_FALSE;
  return SQL_SUCCEEDED(SQLGetFunctions(Handle(), function, &supported)) && supported != SQL_FALSE;
}

std::string OdbcDatabase::StoredName(const SqlName& name) const {
  if (name.quoted) return name.text;
  if (identifierCase_ == SQL_IC_LOWER) return ToLower(name.text);
  return identifierCase_ == SQL_IC_UPPER ? ToUpper(name.text) : name.text;
}

std::string OdbcDatabase::Quote(const std::string& storedName) const {
  if (!quote_.empty()) return quote_ + ReplaceAll(storedName, quote_, quote_ + quote_) + quote_;
  const std::optional<TableName> plain = ParseTableName(storedName);
  if (!plain || plain->front().text != storedName) {
    throw DatabaseError("The ODBC driver cannot quote the name " + storedName + ".");
  }
  return storedName;
}

std::string OdbcDatabase::Quote(const TableName& table) const {
  std::string text;
  for (const SqlName& part : table) text += (text.empty() ? "" : ".") + Quote(StoredName(part));
  return text;
}

std::vector<std::string> OdbcDatabase::TableNames() {
  std::vector<std::string> names;
  if (!Supports(SQL_API_SQLTABLES)) return names;
  OdbcStatement tables(shared_from_this());
  tables.Check(
      SQLTables(tables.Handle(), nullptr, 0, nullptr, 0, nullptr, 0, OdbcText("'TABLE'"), SQL_NTS));
  for (tables.DescribeColumns(); tables.FetchNext();) {
    names.push_back(tables.Text(kTableNameColumn));
  }
  return names;
}

std::vector<std::string> OdbcDatabase::ColumnNames(const TableName& table) {
  if (!Supports(SQL_API_SQLCOLUMNS)) return {};
  const CatalogueName name(*this, table);
  OdbcStatement columns(shared_from_this());
  columns.Check(SQLColumns(columns.Handle(), name.Catalogue(), SQL_NTS, name.Schema(), SQL_NTS,
                           name.Table(), SQL_NTS, nullptr, 0));
  return ColumnsOf(columns, name.parts.front());
}

std::vector<std::string> OdbcDatabase::PrimaryKey(const TableName& table) {
  const CatalogueName name(*this, table);
  OdbcStatement keys(shared_from_this());
  if (!SQL_SUCCEEDED(SQLPrimaryKeys(keys.Handle(), name.Catalogue(), SQL_NTS, name.Schema(),
                                    SQL_NTS, name.Table(), SQL_NTS))) {
    return {};
  }
  return ColumnsOf(keys, name.parts.front());
}

std::string OdbcDatabase::RecordIdColumn(const TableName& table) {
  const CatalogueName name(*this, table);
  OdbcStatement special(shared_from_this());
  if (!SQL_SUCCEEDED(SQLSpecialColumns(special.Handle(), SQL_BEST_ROWID, name.Catalogue(), SQL_NTS,
                                       name.Schema(), SQL_NTS, name.Table(), SQL_NTS,
                                       SQL_SCOPE_SESSION, SQL_NULLABLE))) {
    return {};
  }
  for (special.DescribeColumns(); special.FetchNext();) {
    if (special.Text(kSpecialPseudoColumn) == std::to_string(SQL_PC_PSEUDO)) {
      return special.Text(kSpecialNameColumn);
    }
  }
  return {};
}

}  // namespace qv
