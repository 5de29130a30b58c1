// The ODBC driver manager's headers, and owners for its handles.
#pragma once

#include "framework/handle.h"
#include "framework/platform.h"

// clang-format off
#include <sql.h>
#include <sqlext.h>
// clang-format on

namespace qv {

template <SQLSMALLINT type>
struct OdbcHandleCloser {
  void operator()(SQLHANDLE handle) const {
    if constexpr (type == SQL_HANDLE_DBC) SQLDisconnect(handle);
    SQLFreeHandle(type, handle);
  }
};

template <SQLSMALLINT type>
using OdbcHandle = UniqueHandle<SQLHANDLE, OdbcHandleCloser<type>>;

// Throws the handle's diagnostic text as DatabaseError unless the result is a success.
void CheckOdbc(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle);

// The API takes texts that it only reads as writable, and numeric attributes as pointers.
inline SQLCHAR* OdbcText(const char* text) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text));
}
inline SQLPOINTER OdbcAttribute(SQLULEN value) { return reinterpret_cast<SQLPOINTER>(value); }

}  // namespace qv
