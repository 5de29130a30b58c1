/*
 * Converts column values in both directions: fetched text into what a cell shows, and typed text
 * into the value sent to the driver. Both directions branch on the FieldKind that Kind derives
 * from the column's SQL type. Display is lenient and shows a text that it cannot read as it came,
 * while parsing is strict and throws ConversionError with one of the messages below.
 */
#include "odbc/field_value.h"

#include <algorithm>
#include <array>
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
  // from_chars takes a minus sign but no plus, so one plus is dropped here. "+5" gives 5, while
  // "+-5" keeps its plus and is refused.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // A number too large for the type is reported as an error too, and the comparison with the end
  // refuses trailing characters, as in "12abc".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The text is read in 64 bits before the limits are applied, so for a byte "300" is read correctly
// and then refused with the same message as "abc".
std::int64_t ParseInteger(std::string_view text, std::int64_t least, std::int64_t most,
                          const char* refusal) {
  const auto number = NumberIn<std::int64_t>(text);
  if (!number || *number < least || *number > most) throw ConversionError(refusal);
  return *number;
}

// Digits with a point and an exponent as SQL writes them, kept as they are.
std::string ParseDecimal(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::size_t at = text.starts_with('-') ? 1 : 0;
  // Moves past a run of digits and returns how many there were, possibly 0.
  const auto digits = [&] {
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - start;
  };
  std::size_t mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa += digits();
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  bool valid = mantissa > 0;
  if (valid && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // An exponent needs a digit of its own, so "1e" and "1e+" are refused.
    valid = digits() > 0;
  }
  if (!valid || at != text.size()) throw ConversionError(kNotANumber);
  // The digits never pass through a binary number: "+1.50" is sent as "1.50", with its last zero.
  return std::string(text);
}

double ParseReal(std::string_view text, double largest) {
  const auto number = NumberIn<double>(text);
  // from_chars also reads "nan" and "inf". NaN needs its own test because comparing it with the
  // limit is false; infinity fails the limit. For a Single the limit is FLT_MAX, so "1e39" is
  // refused here, before the caller narrows the value to float.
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
  // The final 0 is the fraction of a second, which is not taken from the text.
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
  // sscanf returns how many numbers it filled. A time has 3, a date alone 3 and a full timestamp
  // 6, so with fewer than 3 the text is not in the expected form and is shown as it came.
  const int found =
      kind == FieldKind::Time
          ? std::sscanf(text.c_str(), "%2hu:%2hu:%2hu", &value.hour, &value.minute, &value.second)
          : std::sscanf(text.c_str(), "%4hu-%2hu-%2hu %2hu:%2hu:%2hu", &value.year, &value.month,
                        &value.day, &value.hour, &value.minute, &value.second);
  if (found < 3) return text;
  const DateTimeLocale locale = DateTimeLocale::User();
  return value.Format(kind == FieldKind::Time ? locale.timePicture : "", locale);
}

// The name must end after the word or go on with a bracket or a space: "decimal(10,2)" counts,
// "DECIMALS" does not.
bool IsDeclaredDecimal(std::string_view typeName) {
  const std::string upper = ToUpper(Trim(typeName));
  return std::ranges::any_of(std::array{"DECIMAL", "NUMERIC"}, [&](std::string_view decimal) {
    return upper.starts_with(decimal) &&
           (upper.size() == decimal.size() || upper[decimal.size()] == '(' ||
            upper[decimal.size()] == ' ');
  });
}

}  // namespace

FieldKind ColumnDescription::Kind() const {
  switch (sqlType) {
    case SQL_BIT:
      return FieldKind::Byte;
    // A driver may describe a column by what it was declared, and the database keep more in it.
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
      return FieldKind::Integer;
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
      // A character column that was declared DECIMAL(10,2) gets its typed text checked as a
      // number, which a plain Text column does not.
      return IsDeclaredDecimal(typeName) ? FieldKind::Decimal : FieldKind::Text;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      return FieldKind::Decimal;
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
      // "%f" writes six decimals, so a fetched "0.5" is shown as 0.500000.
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
  // This comes before any parsing, so clearing a nullable field of any kind sends NULL. In a
  // column that is not nullable, an empty text is refused as a number but stays an empty string
  // for Text.
  if (text.empty() && column.nullable) return {};
  switch (column.Kind()) {
    case FieldKind::Byte:
      return ParseInteger(text, 0, UINT8_MAX, kNotAByte);
    case FieldKind::Integer:
      return ParseInteger(text, INT64_MIN, INT64_MAX, kNotAnInteger);
    case FieldKind::Single:
      return static_cast<float>(ParseReal(text, FLT_MAX));
    case FieldKind::Double:
      return ParseReal(text, DBL_MAX);
    case FieldKind::Decimal:
      return ParseDecimal(text);
    case FieldKind::Date: {
      // The whole text has to pass as a timestamp; only then is the time of day left out.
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
