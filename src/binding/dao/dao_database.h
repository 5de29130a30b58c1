// The DAO engine and the databases opened with it. Failures are thrown as DatabaseError.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "binding/dao/dao_object.h"
#include "framework/scope.h"

namespace qv {

// Closes the database as it ends.
class DaoDatabase : Immovable {
 public:
  // A temporary file is deleted then too.
  DaoDatabase(DaoObject engine, DaoObject database, std::string temporaryFile = {});
  ~DaoDatabase();

  const DaoObject& Object() const { return database_; }
  DaoObject CreateTableDef(const std::string& name) const;
  DaoObject CreateQueryDef(const std::string& name) const;
  // Makes a table of another database appear in this one.
  DaoObject CreateLinkedTableDef(const std::string& name, const std::string& connect) const;

 private:
  DaoObject engine_;  // Releasing it would close the database.
  DaoObject database_;
  std::string temporaryFile_;
};

// What the data sources of a thread share. The engine is started when it is first needed.
class DaoEngine {
 public:
  // These open each database once.
  std::shared_ptr<DaoDatabase> OpenDatabase(const std::string& name);
  std::shared_ptr<DaoDatabase> OpenDefaultDatabase() { return OpenDatabase("QVEX.MDB"); }
  std::shared_ptr<DaoDatabase> OpenTemporaryDatabase();
  // Exclusively, read-only, and for the caller alone.
  std::shared_ptr<DaoDatabase> OpenForListing(const std::string& name);

 private:
  DaoObject Workspace();
  std::shared_ptr<DaoDatabase> Open(const std::string& name, bool forListing);

  DaoObject engine_;
  std::map<std::string, std::shared_ptr<DaoDatabase>> databases_;
  std::shared_ptr<DaoDatabase> temporary_;
};

}  // namespace qv
