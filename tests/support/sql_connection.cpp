/*
 * Runs SQL over ODBC and returns names and values as text. A connection owns its environment and
 * connection handles, and each Run has a statement of its own. Failures of connecting and
 * executing are thrown with the driver's message.
 */
#include "support/sql_connection.h"

#include <array>
#include <stdexcept>

#include "framework/text.h"
#include "odbc/odbc_api.h"

namespace qv {
namespace {

// SQL_NO_DATA is no failure: an UPDATE or DELETE that matches no row returns it. The buffer starts
// zeroed, so without a diagnostic record the message is empty.
void Check(SQLRETURN result, SQLSMALLINT type, SQLHANDLE handle) {
  if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA) return;
  std::array<char, 1024> text{};
  SQLGetDiagField(type, handle, 1, SQL_DIAG_MESSAGE_TEXT, text.data(), text.size(), nullptr);
  throw std::runtime_error(text.data());
}

}  // namespace

std::string SqliteAttributes(const std::string& windowsPath) {
  // The driver is a Unix library.
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandle("kernel32"), "wine_get_unix_file_name")));
  char* path = unixName(Widen(windowsPath).c_str());
  const ScopeExit release([&] { HeapFree(GetProcessHeap(), 0, path); });
  return std::string("Database=") + path + ";SyncPragma=OFF;DRIVER=SQLite3";
}

SqlConnection::SqlConnection(const std::string& attributes) {
  // The destructor does not run when a constructor throws, so this guard frees the handles if
  // connecting fails.
  ScopeExit closeOnFailure([this] { Close(); });
  SQLAllocHandle(SQL_HANDLE_ENV, nullptr, &environment_);
  SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, OdbcAttribute(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_);
  Check(SQLDriverConnect(connection_, nullptr, OdbcText(attributes.c_str()), SQL_NTS, nullptr, 0,
                         nullptr, SQL_DRIVER_NOPROMPT),
        SQL_HANDLE_DBC, connection_);
  closeOnFailure.Dismiss();
}

SqlConnection::~SqlConnection() { Close(); }

// The order matters: a connection must be disconnected before it is freed, and freed before its
// environment.
void SqlConnection::Close() {
  SQLDisconnect(connection_);
  SQLFreeHandle(SQL_HANDLE_DBC, connection_);
  SQLFreeHandle(SQL_HANDLE_ENV, environment_);
}

SqlConnection::Result SqlConnection::Run(const std::string& sql, const Row& parameters) {
  OdbcHandle<SQL_HANDLE_STMT> owner;
  Check(SQLAllocHandle(SQL_HANDLE_STMT, connection_, owner.Put()), SQL_HANDLE_DBC, connection_);
  SQLHSTMT statement = owner.Get();
  // The driver reads the lengths only on execution, so they must stay in place until then. A
  // missing value is sent as SQL_NULL_DATA, an empty text as length 0.
  std::vector<SQLLEN> lengths(parameters.size());
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    lengths[i] = parameters[i] ? std::ssize(*parameters[i]) : SQL_NULL_DATA;
    SQLBindParameter(statement, i + 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 0, 0,
                     OdbcText(parameters[i] ? parameters[i]->c_str() : ""), 0, &lengths[i]);
  }
  Check(SQLExecDirect(statement, OdbcText(sql.c_str()), SQL_NTS), SQL_HANDLE_STMT, statement);

  Result result;
  SQLSMALLINT count = 0;
  SQLNumResultCols(statement, &count);
  // One SQLGetData call fetches a value, so this holds up to 199,999 characters and the
  // terminating zero.
  std::vector<char> text(200'000);
  for (int column = 1; column <= count; ++column) {
    SQLColAttribute(statement, column, SQL_DESC_NAME, text.data(), 256, nullptr, nullptr);
    result.names.emplace_back(text.data());
  }
  // A statement without columns, such as an INSERT, has no result set to fetch from.
  while (count > 0 && SQL_SUCCEEDED(SQLFetch(statement))) {
    Row& row = result.rows.emplace_back(count);
    for (int column = 1; column <= count; ++column) {
      SQLLEN length = 0;
      SQLGetData(statement, column, SQL_C_CHAR, text.data(), std::ssize(text), &length);
      if (length != SQL_NULL_DATA) row[column - 1] = text.data();
    }
  }
  return result;
}

// The rows (1, null) and (2, "b") give "1,NULL 2,b", and no rows give an empty text.
std::string SqlConnection::Show(const std::string& sql) {
  std::string text;
  for (const Row& row : Run(sql).rows) {
    for (const auto& value : row) text += value.value_or("NULL") + ',';
    text.back() = ' ';
  }
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace qv
