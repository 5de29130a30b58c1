// A DAO record set on a table, a stored query or a statement.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "binding/dao/dao_database.h"
#include "model/database_request.h"

namespace qv {

class DaoRecordset final : public DatabaseRecordset, Immovable {
 public:
  // Looks the request's table or query up, but does not open it.
  DaoRecordset(std::shared_ptr<DaoDatabase> database, const CQVDatabaseRequest& request);
  ~DaoRecordset() override { Close(); }

  // Before Open, for a stored query: see CompleteQueryParameters.
  void CompleteParameters(CQVDatabaseRequest& request, HWND owner) const;
  void Open(const CQVDatabaseRequest& request) override;
  bool IsOpen() const override { return static_cast<bool>(records_); }
  bool IsTable() const { return type_ == dao::kOpenTable; }
  bool CanUpdate() const override { return updatable_; }
  void Requery() override;

  bool PositionRecordset(int record) override;
  Variant FieldValue(int field) const { return columns_[field].Get("Value"); }
  int FieldType(int field) const { return columns_[field].Number("Type"); }
  std::string FieldToText(int field) override { return TextOf(FieldValue(field)); }
  // The text with which the field starts in a new record.
  std::string DefaultText(int field) const;
  void UpdateField(int field, const std::string& text) override;
  void Delete(int count, int& deleted) override;

  void AddNew() override;
  void SetNewField(int field, const std::string& text) override;
  void StoreNew() override { records_.Call("Update"); }
  void CancelNew() noexcept override { records_.CallQuietly("CancelUpdate"); }

 private:
  static constexpr int kUnknownPosition = -1;

  void Reopen();
  void Close() noexcept;
  DaoObject OpenSource(int options) const;
  bool IsAutoNumber(int field) const;
  void SetField(int field, const std::string& text);

  std::shared_ptr<DaoDatabase> database_;
  DaoObject table_;
  DaoObject query_;
  std::string sql_;
  CQVDatabaseRequest opened_;  // The host may change its own before the next requery.
  dao::OpenType type_ = dao::kOpenDynaset;

  DaoObject records_;
  std::vector<DaoObject> columns_;
  bool updatable_ = false;
  // A table-type record set cannot be asked for this.
  int position_ = kUnknownPosition;
};

}  // namespace qv
