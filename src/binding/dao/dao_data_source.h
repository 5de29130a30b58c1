// The data source of QuorvexDao, whose sheets and lists can be bound to the tables, stored queries
// and statements of a Jet database.
#pragma once

#include <memory>
#include <string>

#include "binding/database_data_source.h"

namespace qv {

class DaoDatabase;
class DaoEngine;
class DaoRecordset;

class CQVDAODataSource final : public DatabaseDataSource {
 public:
  static const RuntimeClass kClass;

  CQVDAODataSource();
  ~CQVDAODataSource() override;

  // Unbinds a bound sheet and leaves its cells.
  void ClearSheetContents(int sheet) override;
  std::string GetBoundCellText(int row, int column, int sheet) override;
  void SetCellDateTime(int /*row*/, int /*column*/, const CQVDateTime& /*value*/,
                       int /*sheet*/) override {}

  void ListTables(CQVDatabaseRequest& request) override;
  void ListColumns(CQVDatabaseRequest& request) override;
  std::string GetDefaultConnect() const override { return "Access"; }
  void SetDatabaseConnect(const std::string& connect, int sheet) override;
  void SetRecordSource(const std::string& name, int sheet) override;
  void SetRecordSourceType(RecordSourceType type, int sheet) override;
  void SetRecordsetType(RecordsetType type, int sheet) override;
  void SetReadOnly(bool readOnly, int sheet) override;

  const RuntimeClass& GetRuntimeClass() const override { return kClass; }

 private:
  std::shared_ptr<DaoDatabase> OpenDatabase(const CQVDatabaseRequest& request);
  std::shared_ptr<DaoRecordset> CreateRecordset(const CQVDatabaseRequest& request);
  std::shared_ptr<DatabaseRecordset> CreateSheetRecordset(
      const CQVDatabaseRequest& request) override;
  void PrepareSheet(const BoundSheet& bound) override;
  void FillValidStrings(CQVValidStrings& list) override;
  void OnRecordsDeleted(const BoundSheet& bound, int loaded) override;
  bool ScrollToLastRecord(const BoundSheet& bound) override;

  std::shared_ptr<DaoEngine> engine_;
};

}  // namespace qv
