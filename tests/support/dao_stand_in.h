// A stand-in for the DAO engine, which this machine lacks: an automation server over SQLite files,
// with only the members that the control calls, and as strict about them as DAO.
//
// A table's INTEGER PRIMARY KEY is an auto-number field. Stored queries are the rows of the table
// MSysQueries(name, sql, parameters), where the parameters read "low:4,name:10" (name and DAO type)
// and the statement has a "?" for each. Only the form SELECT * FROM table ... can be updated.
#pragma once

#include <string>
#include <vector>

#include "framework/platform.h"
#include "framework/scope.h"

namespace qv {

// While it lives, this process gets the stand-in for "DAO.DBEngine.120".
class DaoStandIn : Immovable {
 public:
  static constexpr const char* kInjectedError = "Disk or network error.";

  DaoStandIn();
  ~DaoStandIn();

  // Makes that call from now on fail, counting from 1; 0 for none.
  void FailCall(int number) { callsUntilFailure = number; }

  int callsUntilFailure = 0;
  int liveObjects = 0;
  int databasesOpened = 0;
  int openDatabases = 0;
  int openRecordsets = 0;
  long long recordsPassed = 0;
  std::vector<std::string> createdFiles;

 private:
  DWORD registration_ = 0;
};

}  // namespace qv
