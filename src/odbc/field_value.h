// The values of ODBC columns: how they are shown, and what a typed text is sent as.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "odbc/odbc_api.h"

namespace qv {

enum class FieldKind {
  Unknown,  // Such a column is no field.
  Byte,
  Integer,  // Of any width: the database refuses what its column cannot hold.
  Single,
  Double,
  Decimal,  // Kept as its text, so that no digit is lost on the way.
  Date,
  Time,
  Timestamp,
  Binary,
  Text,
};

struct ColumnDescription {
  std::string name;
  SQLSMALLINT sqlType = SQL_VARCHAR;
  // As the database declares it; a driver may describe a declared DECIMAL as a character type.
  std::string typeName;
  SQLULEN size = 0;
  SQLSMALLINT scale = 0;
  bool nullable = true;
  bool autoNumber = false;

  FieldKind Kind() const;
};

// A fetched value in ODBC's own character form, which loses nothing of an integer, a date or a
// key. Nothing is NULL.
using FetchedValue = std::optional<std::string>;

// A value on its way to the driver, in a buffer. The first alternative is NULL.
using FieldValue = std::variant<std::monostate, std::string, std::int64_t, float, double,
                                SQL_DATE_STRUCT, SQL_TIME_STRUCT, SQL_TIMESTAMP_STRUCT>;

std::string DisplayText(const FetchedValue& value, FieldKind kind);

// Throws ConversionError with the message for the user.
FieldValue ParseFieldValue(const std::string& text, const ColumnDescription& column);

}  // namespace qv
