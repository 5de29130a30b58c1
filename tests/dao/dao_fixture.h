// QuorvexDao on the stand-in engine, with a connection of the test's own to the database file.
#pragma once

#include <string>

#include "support/bound_control.h"
#include "support/dao_stand_in.h"
#include "support/sql_connection.h"
#include "support/temp_folder.h"

namespace qv {

class DaoFile {
 protected:
  DaoFile() {
    db.Run("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT CHECK (name <> 'bad'))");
    db.Run("CREATE TABLE MSysQueries(name, sql, parameters)");
    db.Run(
        "INSERT INTO MSysQueries VALUES ('everything', 'SELECT * FROM t', ''), "
        "('some', 'SELECT * FROM t WHERE id >= ? AND name <> ?', 'low:4,except:10')");
  }

  test::TempFolder folder;
  SqlConnection db{SqliteAttributes(folder.Path("test.mdb"))};
  DaoStandIn engine;
};

class DaoTest : public testing::Test, protected DaoFile, protected BoundControl {
 protected:
  DaoTest() { OpenControl(Build::kDao); }
  void TearDown() override { ExpectNoMessage(); }

  void Name(const Value& request, const std::string& source,
            RecordSourceType kind = RecordSourceType::TableDef,
            RecordsetType type = RecordsetType::Dynaset) const {
    request.Put("DatabaseConnect", "Access");
    request.Call("SetDatabaseFile", "test.mdb", folder.Path(), "", "", 0);
    NameSource(request, kind, source, type);
  }
  void Bind(const std::string& source, RecordSourceType kind = RecordSourceType::TableDef,
            RecordsetType type = RecordsetType::Dynaset) {
    Name(Request(), source, kind, type);
    Sheet().Call("ResetExternalData");
    PumpMessages();
  }
};

}  // namespace qv
