/*
 * Turns a failed ODBC result into a DatabaseError that joins the handle's diagnostic records, one
 * to a line; a success with information counts as success.
 */
#include "odbc/odbc_api.h"

#include <array>
#include <string>

#include "binding/database_recordset.h"
#include "framework/text.h"

namespace qv {

void CheckOdbc(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle) {
  if (SQL_SUCCEEDED(result)) return;
  std::string text;
  std::array<SQLCHAR, SQL_SQLSTATE_SIZE + 1> state{};
  std::array<char, 2048> buffer{};
  SQLINTEGER nativeCode = 0;
  SQLSMALLINT length = 0;
  // Records are numbered from 1, and the first call that finds none ends the loop.
  for (SQLSMALLINT record = 1;
       SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, record, state.data(), &nativeCode,
                                   OdbcText(buffer.data()), buffer.size(), &length));
       ++record) {
    std::string_view line = buffer.data();
    // Each layer that the message has passed puts its name in front.
    while (line.starts_with('[') && line.find(']') != std::string_view::npos) {
      // "[A][B]Login failed" becomes "Login failed".
      line.remove_prefix(line.find(']') + 1);
    }
    line = Trim(line);
    // This skips repeated messages and also empty ones, since an empty text is found in any
    // string.
    if (text.find(line) != std::string::npos) continue;
    if (!text.empty()) text += '\n';
    text += line;
  }
  throw DatabaseError(text.empty() ? "The ODBC driver has reported an error." : text, result);
}

}  // namespace qv
