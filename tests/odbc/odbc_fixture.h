// QuorvexOdbc on an empty SQLite or PostgreSQL database, with a second connection beside it.
#pragma once

#include <optional>
#include <string>

#include "odbc/sql_text.h"
#include "support/bound_control.h"
#include "support/postgres_server.h"
#include "support/sql_connection.h"
#include "support/temp_folder.h"

namespace qv {

enum class Engine { Sqlite, Postgres };

// The members initialise in declared order: the attributes need the folder and the engine, and the
// connection needs the attributes. On the way out the connection closes before its folder goes.
class EmptyDatabase {
 protected:
  explicit EmptyDatabase(Engine engine)
      : isPostgres(engine == Engine::Postgres),
        attributes(isPostgres ? "DSN=QuorvexPostgres;" + PostgresServer::Shared().Attributes()
                              : SqliteAttributes(folder.Path("test.db"))),
        db(attributes) {
    // The server is shared between tests, so tables of an earlier one have to go; SQLite gets a
    // new file instead.
    if (isPostgres) db.Run("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
  }

  void MakeNumbered(int count) {
    // The CHECK gives tests a value, 'bad', that the database itself refuses.
    db.Run("CREATE TABLE t(id INTEGER PRIMARY KEY, name VARCHAR(12) CHECK (name <> 'bad'))");
    db.Run(InsertNumbered("t", count));
  }

  test::TempFolder folder;
  bool isPostgres;
  std::string attributes;
  SqlConnection db;
};

// BoundControl comes after EmptyDatabase, so the control is gone before the database it reads.
class OdbcTest : public testing::TestWithParam<Engine>,
                 protected EmptyDatabase,
                 protected BoundControl {
 protected:
  OdbcTest() : EmptyDatabase(GetParam()) { OpenControl(Build::kOdbc); }
  void TearDown() override { ExpectNoMessage(); }

  // Only fills in the request; nothing is read until the sheet is refreshed or reset.
  void Name(const Value& request, const std::string& source,
            RecordsetType type = RecordsetType::Dynaset) const {
    request.Put("DatabaseConnect", "ODBC;" + attributes);
    NameSource(request, IsStatement(source) ? RecordSourceType::Sql : RecordSourceType::TableDef,
               source, type);
  }
  void Bind(const std::string& source, RecordsetType type = RecordsetType::Dynaset) {
    Name(Request(), source, type);
    Sheet().Call("ResetExternalData");
    // Lets work that the binding has posted finish before the test looks.
    PumpMessages();
  }
};

inline std::string EngineName(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

inline auto BothEngines() { return testing::Values(Engine::Sqlite, Engine::Postgres); }

}  // namespace qv
