// The data source of QuorvexOdbc, whose sheets and lists can be bound to ODBC tables and
// statements.
//
// A sheet reads its record set cell by cell, unless block fetching is on: it then copies the
// records into its cells a block at a time, and keeps only the newest blocks.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "binding/database_data_source.h"

namespace qv {

class CQVRecordset;
class OdbcDatabase;

class CQVODBCDataSource final : public DatabaseDataSource {
 public:
  static const RuntimeClass kClass;

  CQVODBCDataSource();
  ~CQVODBCDataSource() override;

  // Connect texts that name a data source, and agree in everything, share one connection until the
  // last data source ends. Null when the user has cancelled the login. Throws DatabaseError.
  std::shared_ptr<OdbcDatabase> GetDatabase(const std::string& connect);

  // Also turns block fetching off.
  void OnSheetActivated(int sheet) override;
  bool FillCache(int sheet) override;

  void ListTables(CQVDatabaseRequest& request) override;
  void ListColumns(CQVDatabaseRequest& request) override;
  std::string GetDefaultConnect() const override { return "ODBC;"; }

  const RuntimeClass& GetRuntimeClass() const override { return kClass; }

 private:
  using Databases = std::map<std::string, std::shared_ptr<OdbcDatabase>>;

  std::shared_ptr<CQVRecordset> CreateRecordset(const CQVDatabaseRequest& request);
  std::shared_ptr<DatabaseRecordset> CreateSheetRecordset(
      const CQVDatabaseRequest& request) override;
  void PrepareSheet(const BoundSheet& bound) override;
  void FillValidStrings(CQVValidStrings& list) override;

  void LoadMoreRecords(const BoundSheet& bound) override;
  std::string ReadRecordCell(const BoundSheet& bound, CellPos cell, int field) override;
  void OnRecordUpdated(const BoundSheet& bound, int row) override;
  void OnRecordsDeleted(const BoundSheet& bound, int loaded) override;
  bool ScrollToLastRecord(const BoundSheet& bound) override;

  std::shared_ptr<Databases> databases_;
};

}  // namespace qv
