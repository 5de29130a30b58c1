#include "odbc/field_value.h"

#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "binding/database_recordset.h"
#include "framework/text.h"
#include "model/date_time.h"

namespace qv {
namespace {

constexpr const char* kNotAnInteger = "Please enter an integer.";
constexpr const char* kNotAByte = "Please enter an integer between 0 and 255.";
constexpr const char* kNotANumber = "Please enter a number.";
constexpr const char* kNotADate = "Invalid Date.";

// Nothing unless the whole text is one number.
template <typename Number>
std::optional<Number> NumberIn(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::int64_t ParseInteger(std::string_view text, std::int64_t least, std::int64_t most,
                          const char* refusal) {
  const auto number = NumberIn<std::int64_t>(text);
  if (!number || *number < least || *number > most) throw ConversionError(refusal);
  return *number;
}

double ParseReal(std::string_view text, double largest) {
  const auto number = NumberIn<double>(text);
  if (!number || std::isnan(*number) || std::abs(*number) > largest) {
    throw ConversionError(kNotANumber);
  }
  return *number;
}

SQL_TIMESTAMP_STRUCT ParseTimestamp(std::string_view text) {
  using namespace std::chrono;
  constexpr int kLastYear = 9999;
  CQVDateTime value;
  // Not every database refuses the 30th of February.
  if (!value.Parse(text) || value.year > kLastYear ||
      !year_month_day(year(value.year), month(value.month), day(value.day)).ok()) {
    throw ConversionError(kNotADate);
  }
  return {static_cast<SQLSMALLINT>(value.year),
          value.month,
          value.day,
          value.hour,
          value.minute,
          value.second,
          0};
}

// The driver writes yyyy-mm-dd hh:mm:ss, or one half of that.
std::string DisplayDateTime(const std::string& text, FieldKind kind) {
  CQVDateTime value;
  const int found =
      kind == FieldKind::Time
          ? std::sscanf(text.c_str(), "%2hu:%2hu:%2hu", &value.hour, &value.minute, &value.second)
          : std::sscanf(text.c_str(), "%4hu-%2hu-%2hu %2hu:%2hu:%2hu", &value.year, &value.month,
                        &value.day, &value.hour, &value.minute, &value.second);
  if (found < 3) return text;
  const DateTimeLocale locale = DateTimeLocale::User();
  return value.Format(kind == FieldKind::Time ? locale.timePicture : "", locale);
}

}  // namespace

FieldKind ColumnDescription::Kind() const {
  switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
      return FieldKind::Byte;
    case SQL_SMALLINT:
    case SQL_INTEGER:
      return FieldKind::Integer;
    case SQL_BIGINT:
      return FieldKind::BigInteger;
    case SQL_REAL:
      return FieldKind::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return FieldKind::Double;
    case SQL_DATE:
    case SQL_TYPE_DATE:
      return FieldKind::Date;
    case SQL_TIME:
    case SQL_TYPE_TIME:
      return FieldKind::Time;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
      return FieldKind::Timestamp;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return FieldKind::Binary;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      return FieldKind::Text;
    default:
      return FieldKind::Unknown;
  }
}

std::string DisplayText(const FetchedValue& value, FieldKind kind) {
  if (!value) return {};
  switch (kind) {
    case FieldKind::Binary:
      return "Binary Data";
    case FieldKind::Single:
      if (const auto number = NumberIn<float>(*value)) return Printf("%f", double{*number});
      return *value;
    case FieldKind::Double:
      if (const auto number = NumberIn<double>(*value)) return Printf("%f", *number);
      return *value;
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::Timestamp:
      return DisplayDateTime(*value, kind);
    default:
      return *value;
  }
}

FieldValue ParseFieldValue(const std::string& text, const ColumnDescription& column) {
  if (text.empty() && column.nullable) return {};
  switch (column.Kind()) {
    case FieldKind::Byte:
      return ParseInteger(text, 0, UINT8_MAX, kNotAByte);
    case FieldKind::Integer:
      return ParseInteger(text, INT32_MIN, INT32_MAX, kNotAnInteger);
    case FieldKind::BigInteger:
      return ParseInteger(text, INT64_MIN, INT64_MAX, kNotAnInteger);
    case FieldKind::Single:
      return static_cast<float>(ParseReal(text, FLT_MAX));
    case FieldKind::Double:
      return ParseReal(text, DBL_MAX);
    case FieldKind::Date: {
      const SQL_TIMESTAMP_STRUCT value = ParseTimestamp(text);
      return SQL_DATE_STRUCT{value.year, value.month, value.day};
    }
    case FieldKind::Time: {
      const SQL_TIMESTAMP_STRUCT value = ParseTimestamp(text);
      return SQL_TIME_STRUCT{value.hour, value.minute, value.second};
    }
    case FieldKind::Timestamp:
      return ParseTimestamp(text);
    default:
      return text;
  }
}

}  // namespace qv
