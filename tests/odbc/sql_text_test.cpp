/*
 * Feeds fixed texts to the readers of sql_text.h and compares what comes back, written as a short
 * string where it has several parts. A failure prints the text that caused it, and no database is
 * opened.
 */
#include "odbc/sql_text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(SqlTextTest, ATextIsAStatementANameOrNeither) {
  const std::pair<const char*, const char*> cases[] = {
      {"select 1", "statement"},
      {"WITH x AS (SELECT*FROM t) TABLE x", "statement"},
      {"Selections", "Selections"},
      {"[Select List]", "Select List"},
      {R"(sales."a ""b""")", R"(sales/a "b")"},
      {"T; DROP TABLE U --", ""},
      {"Order Details", ""},
      {"[open", ""},
      {"a.", ""},
      {"", ""}};
  for (const auto& [text, expected] : cases) {
    // Both readers add to the same string, so a text taken as a statement and as a name would
    // match no case; an empty string means that neither took it.
    std::string found = IsStatement(text) ? "statement" : "";
    for (const SqlName& part : ParseTableName(text).value_or(TableName())) {
      found += (found.empty() ? "" : "/") + part.text;
    }
    EXPECT_EQ(found, expected) << text;
  }
}

TEST(SqlTextTest, OnlyRecordsOfOneTableAreTracedToIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT * FROM t;", "t: *"},
      {"select x.a, b AS c, d e, f + 1, max(g, h), 'i' from s.t x where j in (select k from u, v)",
       "t: a b d ? ? ?"},
      {"SELECT TOP 5 t.*, NOT a FROM t ORDER BY a, b", "t: * ?"},
      {"SELECT * FROM t, u", ""},
      {"SELECT a.id, b.name FROM t a JOIN t b ON a.id = b.id + 1", ""},
      {"SELECT id FROM t WHERE 1 = 1 UNION SELECT id FROM u", ""},
      {"SELECT DISTINCT id FROM t", ""},
      {"SELECT id FROM t WHERE id > 0 GROUP BY id", ""},
      {"SELECT * FROM (SELECT * FROM t) x", ""},
      {"SELECT * FROM t WHERE a = 1; SELECT 2", ""},
      {"SELECT 1", ""}};
  for (const auto& [text, expected] : cases) {
    std::string found;
    if (const auto select = ParseSimpleSelect(text)) {
      // A select that is taken gives at least "t:", which keeps it apart from a refusal. Only the
      // last part of the table's name is written: s.t gives t.
      found = select->table.back().text + ":";
      for (const auto& item : select->items) {
        // A column is written by its own name, not its alias: b AS c gives b, while f + 1 gives
        // "?".
        found += " " + (item.everyColumn ? "*" : item.column ? item.column->text : "?");
      }
    }
    EXPECT_EQ(found, expected) << text;
  }
}

TEST(SqlTextTest, EveryAttributeOfAConnectTextReachesTheDriver) {
  const struct {
    const char *text, *attributes;
    // DSN= with nothing after it is passed on like the rest but does not count as a named source.
    bool named;
  } cases[] = {{"ODBC;DSN=Sales;UID=ann", "DSN=Sales;UID=ann", true},
               {"DSN=Sales", "DSN=Sales", true},
               {"ODBC;DRIVER={X};Database=d", "DRIVER={X};Database=d", false},
               {"ODBC;UID=ann; dsn=Sales", "UID=ann; dsn=Sales", true},
               {"ODBC;DSN=;UID=ann", "DSN=;UID=ann", false},
               {"ODBC;", "", false}};
  for (const auto& [text, attributes, named] : cases) {
    const ConnectText parsed = ParseConnectText(text);
    EXPECT_EQ(parsed.attributes, attributes) << text;
    EXPECT_EQ(parsed.namesDataSource, named) << text;
  }
}

}  // namespace
}  // namespace qv
