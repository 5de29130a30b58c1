#include "odbc/odbc_statement.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "binding/database_recordset.h"
#include "framework/text.h"
#include "odbc/odbc_database.h"

namespace qv {
namespace {

// Texts go to and from the driver as wide characters, which it turns into the database's own
// encoding: the process's code page is nothing that a driver or a database knows of.
constexpr SQLLEN kWideSize = sizeof(wchar_t);

// Where a value lies, as the driver wants to be told.
struct ValueBuffer {
  SQLSMALLINT cType = SQL_C_CHAR;
  void* data = nullptr;
  SQLLEN size = 0;
  SQLLEN length = 0;
  std::wstring wide;

  // A text lies in the buffer's own string, which moves with it.
  ValueBuffer& Pin() {
    if (cType == SQL_C_WCHAR) data = wide.data();
    return *this;
  }
};

struct BufferOf {
  template <typename T>
  static ValueBuffer Fixed(SQLSMALLINT cType, T& value) {
    return {cType, &value, sizeof value, sizeof value, {}};
  }

  ValueBuffer operator()(std::monostate& none) const {
    return {SQL_C_CHAR, &none, 1, SQL_NULL_DATA, {}};
  }
  ValueBuffer operator()(std::string& text) const {
    std::wstring wide = Widen(text);
    const auto length = static_cast<SQLLEN>(wide.size()) * kWideSize;
    return {SQL_C_WCHAR, nullptr, length + kWideSize, length, std::move(wide)};
  }
  ValueBuffer operator()(std::int64_t& value) const { return Fixed(SQL_C_SBIGINT, value); }
  ValueBuffer operator()(float& value) const { return Fixed(SQL_C_FLOAT, value); }
  ValueBuffer operator()(double& value) const { return Fixed(SQL_C_DOUBLE, value); }
  ValueBuffer operator()(SQL_DATE_STRUCT& value) const { return Fixed(SQL_C_TYPE_DATE, value); }
  ValueBuffer operator()(SQL_TIME_STRUCT& value) const { return Fixed(SQL_C_TYPE_TIME, value); }
  ValueBuffer operator()(SQL_TIMESTAMP_STRUCT& value) const {
    return Fixed(SQL_C_TYPE_TIMESTAMP, value);
  }
};

// Anything longer is read in pieces.
std::size_t BufferSize(const ColumnDescription& column) {
  // Room for the characters of a number, a date or a key such as a GUID.
  constexpr SQLULEN kLeast = 64 * kWideSize;
  constexpr SQLULEN kMost = 0x8000;
  constexpr SQLULEN kBytesPerCharacter = 4;
  if (column.Kind() != FieldKind::Text && column.Kind() != FieldKind::Decimal) return kLeast;
  if (column.size == 0 || column.size > kMost) return kMost;
  return std::min(column.size * kBytesPerCharacter + kLeast, kMost);
}

SQLUSMALLINT NumberOf(std::size_t index) { return static_cast<SQLUSMALLINT>(index + 1); }

}  // namespace

OdbcStatement::OdbcStatement(std::shared_ptr<OdbcDatabase> database)
    : database_(std::move(database)) {
  CheckOdbc(SQLAllocHandle(SQL_HANDLE_STMT, database_->Handle(), handle_.Put()), SQL_HANDLE_DBC,
            database_->Handle());
  SQLSetStmtAttr(Handle(), SQL_ATTR_ROW_STATUS_PTR, &rowStatus_, 0);
}

void OdbcStatement::RequestCursor(SQLULEN type, SQLULEN concurrency) {
  if (!SQL_SUCCEEDED(SQLSetStmtAttr(Handle(), SQL_ATTR_CURSOR_TYPE, OdbcAttribute(type), 0))) {
    SQLSetStmtAttr(Handle(), SQL_ATTR_CURSOR_TYPE, OdbcAttribute(SQL_CURSOR_STATIC), 0);
  }
  SQLSetStmtAttr(Handle(), SQL_ATTR_CONCURRENCY, OdbcAttribute(concurrency), 0);
}

SQLULEN OdbcStatement::Attribute(SQLINTEGER attribute) const {
  SQLULEN value = 0;
  SQLGetStmtAttr(Handle(), attribute, &value, sizeof value, nullptr);
  return value;
}

void OdbcStatement::Execute(const std::string& sql, std::vector<SqlParameter> parameters) {
  std::vector<ValueBuffer> buffers;
  buffers.reserve(parameters.size());
  const ScopeExit unbind([&] { SQLFreeStmt(Handle(), SQL_RESET_PARAMS); });
  for (auto& [value, column] : parameters) {
    ValueBuffer& buffer = buffers.emplace_back(std::visit(BufferOf(), value)).Pin();
    // It is for the database to refuse a text that is too long, not for the driver to cut it.
    const bool isText = (column->Kind() == FieldKind::Text && column->scale == 0) ||
                        column->Kind() == FieldKind::Decimal;
    const SQLULEN size = std::max<SQLULEN>(column->size, isText ? buffer.wide.size() : 0);
    Check(SQLBindParameter(Handle(), NumberOf(buffers.size() - 1), SQL_PARAM_INPUT, buffer.cType,
                           column->sqlType, size, column->scale, buffer.data, buffer.size,
                           &buffer.length));
  }
  const SQLRETURN result = SQLExecDirect(Handle(), OdbcText(sql.c_str()), SQL_NTS);
  if (result == SQL_NO_DATA) return;
  Check(result);
  DescribeColumns();
}

void OdbcStatement::DescribeColumns() {
  SQLSMALLINT count = 0;
  Check(SQLNumResultCols(Handle(), &count));
  columns_.assign(count, {});
  buffers_.assign(count, {});
  for (int index = 0; index < count; ++index) {
    ColumnDescription& column = columns_[index];
    std::string name(kUsualNameSize, '\0');
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
    Check(SQLDescribeCol(Handle(), NumberOf(index), OdbcText(name.data()),
                         static_cast<SQLSMALLINT>(name.size()), &nameLength, &column.sqlType,
                         &column.size, &column.scale, &nullable));
    name.resize(std::char_traits<char>::length(name.data()));
    // Some drivers cut a longer name short here, and say that it is as long as what they give.
    if (nameLength >= kUsualNameSize - 1) {
      std::string whole = ColumnText(index, SQL_DESC_NAME);
      if (whole.size() <= name.size() && nameLength >= kUsualNameSize) {
        whole.assign(static_cast<std::size_t>(nameLength) + 1, '\0');
        const SQLRETURN described = SQLDescribeCol(
            Handle(), NumberOf(index), OdbcText(whole.data()),
            static_cast<SQLSMALLINT>(whole.size()), nullptr, nullptr, nullptr, nullptr, nullptr);
        whole.resize(SQL_SUCCEEDED(described) ? std::char_traits<char>::length(whole.data()) : 0);
      }
      if (whole.size() > name.size()) name = std::move(whole);
    }
    const auto says = [&](SQLUSMALLINT attribute, SQLLEN expected) {
      SQLLEN value = 0;
      return SQL_SUCCEEDED(SQLColAttribute(Handle(), NumberOf(index), attribute, nullptr, 0,
                                           nullptr, &value)) &&
             value == expected;
    };
    column.name = std::move(name);
    column.typeName = ColumnText(index, SQL_DESC_TYPE_NAME);
    // Some drivers know of NOT NULL in only one of the two places.
    column.nullable = nullable != SQL_NO_NULLS && !says(SQL_DESC_NULLABLE, SQL_NO_NULLS);
    column.autoNumber = says(SQL_DESC_AUTO_UNIQUE_VALUE, SQL_TRUE);
    buffers_[index].bytes.resize(BufferSize(column));
  }
  BindBuffers();
}

// Empty when the driver cannot tell.
std::string OdbcStatement::ColumnText(int index, SQLUSMALLINT attribute) const {
  std::string text(kUsualNameSize, '\0');
  SQLSMALLINT bytes = 0;
  const auto read = [&] {
    return SQL_SUCCEEDED(SQLColAttribute(Handle(), NumberOf(index), attribute, text.data(),
                                         static_cast<SQLSMALLINT>(text.size()), &bytes, nullptr));
  };
  if (!read()) return {};
  if (bytes >= std::ssize(text) && bytes < INT16_MAX) {
    text.assign(static_cast<std::size_t>(bytes) + 1, '\0');
    if (!read()) return {};
  }
  text.resize(std::char_traits<char>::length(text.data()));
  return text;
}

// A column that could not be bound reads as NULL.
void OdbcStatement::BindBuffers() noexcept {
  for (std::size_t index = 0; index < buffers_.size(); ++index) {
    Buffer& buffer = buffers_[index];
    const bool isBinary = columns_[index].Kind() == FieldKind::Binary;
    SQLBindCol(Handle(), NumberOf(index), isBinary ? SQL_C_BINARY : SQL_C_WCHAR,
               buffer.bytes.data(), std::ssize(buffer.bytes), &buffer.length);
  }
}

bool OdbcStatement::FetchNext() { return TakeRecord(SQLFetchScroll(Handle(), SQL_FETCH_NEXT, 0)); }

bool OdbcStatement::FetchAbsolute(int record) {
  return TakeRecord(SQLFetchScroll(Handle(), SQL_FETCH_ABSOLUTE, SQLLEN{record} + 1));
}

bool OdbcStatement::TakeRecord(SQLRETURN fetched) {
  values_.assign(columns_.size(), std::nullopt);
  if (fetched == SQL_NO_DATA) return false;
  Check(fetched);
  if (rowStatus_ == SQL_ROW_DELETED) return true;
  std::vector<int> cutShort;
  for (int column = 0; column < std::ssize(values_); ++column) {
    const auto& [bytes, length] = buffers_[column];
    const FieldKind kind = columns_[column].Kind();
    if (length == SQL_NULL_DATA) continue;
    if (kind == FieldKind::Binary) {
      values_[column].emplace();
    } else if (length >= 0 && length + kWideSize <= std::ssize(bytes)) {
      values_[column] = Narrow({reinterpret_cast<const wchar_t*>(bytes.data()),
                                static_cast<std::size_t>(length / kWideSize)});
    } else if (kind != FieldKind::Unknown) {
      cutShort.push_back(column);
    }
  }
  if (cutShort.empty()) return true;

  // Few drivers hand out the pieces of a column that is bound.
  const ScopeExit rebind([&] { BindBuffers(); });
  Check(SQLFreeStmt(Handle(), SQL_UNBIND));
  for (const int column : cutShort) values_[column] = ReadLongText(column);
  return true;
}

std::string OdbcStatement::ReadLongText(int column) const {
  std::wstring text;
  std::array<wchar_t, 0x4000> piece{};
  SQLLEN left = 0;
  SQLRETURN result = SQL_SUCCESS_WITH_INFO;
  while (result == SQL_SUCCESS_WITH_INFO) {
    result = SQLGetData(Handle(), NumberOf(column), SQL_C_WCHAR, piece.data(),
                        static_cast<SQLLEN>(piece.size()) * kWideSize, &left);
    if (SQL_SUCCEEDED(result)) text += piece.data();
  }
  if (result != SQL_NO_DATA) Check(result);
  return Narrow(text);
}

void OdbcStatement::UpdateFetched(int column, FieldValue value) {
  ValueBuffer buffer = std::visit(BufferOf(), value);
  buffer.Pin();
  for (Buffer& other : buffers_) other.length = SQL_COLUMN_IGNORE;
  const ScopeExit rebind([&] { BindBuffers(); });
  Check(SQLBindCol(Handle(), NumberOf(column), buffer.cType, buffer.data, buffer.size,
                   &buffer.length));
  ChangeFetched(SQL_UPDATE);
}

void OdbcStatement::DeleteFetched() { ChangeFetched(SQL_DELETE); }

void OdbcStatement::ChangeFetched(SQLUSMALLINT operation) {
  const SQLRETURN result = SQLSetPos(Handle(), 1, operation, SQL_LOCK_NO_CHANGE);
  Check(result);
  if (result != SQL_SUCCESS_WITH_INFO) return;
  // That somebody else has changed the record, and so nothing was done, is only a warning.
  std::array<char, SQL_SQLSTATE_SIZE + 1> state{};
  SQLGetDiagField(SQL_HANDLE_STMT, Handle(), 1, SQL_DIAG_SQLSTATE, state.data(), state.size(),
                  nullptr);
  if (std::string_view(state.data()) == "01001" || rowStatus_ == SQL_ROW_ERROR) Check(SQL_ERROR);
}

}  // namespace qv
