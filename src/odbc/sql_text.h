// As much of SQL and of connect strings as it takes to open a record source safely, and to tell
// which table a statement's records come from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct SqlName {
  std::string text;     // Without its quotes.
  bool quoted = false;  // Its case is then exact.
};

// The table's own name comes last, after its catalogue and schema if they are given.
using TableName = std::vector<SqlName>;

// Whether the text holds SELECT as a word of its own.
bool IsStatement(std::string_view text);

// Nothing unless the whole text is a name such as Orders, sales.Orders or [Order Details].
std::optional<TableName> ParseTableName(std::string_view text);

// A statement whose every record is one record of one table.
struct SimpleSelect {
  struct Item {
    bool everyColumn = false;       // At most one item is a "*".
    std::optional<SqlName> column;  // Nothing for an expression.
  };

  TableName table;
  std::vector<Item> items;
};

// Nothing for a join, a union, a grouping, or anything else that is in doubt.
std::optional<SimpleSelect> ParseSimpleSelect(std::string_view text);

struct ConnectText {
  std::string attributes;  // For the driver manager: all but the "ODBC;" in front.
  bool namesDataSource = false;
};

ConnectText ParseConnectText(std::string_view text);

}  // namespace qv
