/*
 * Opens records from a DAO table, stored query or SQL statement and works on DAO's single current
 * record. The constructor picks the source, CompleteParameters may then fill in a stored query's
 * parameters, and Open keeps its own copy of the request from which Reopen can start again.
 * Reading, editing and deleting act on the record that PositionRecordset last reached, so a caller
 * positions first. Deleting or adding makes the remembered position unknown.
 */
#include "binding/dao/dao_recordset.h"

#include <utility>

#include "binding/dao/query_parameters.h"

namespace qv {
namespace {

dao::OpenType OpenTypeOf(RecordsetType type) {
  if (type == RecordsetType::Table) return dao::kOpenTable;
  return type == RecordsetType::Snapshot ? dao::kOpenSnapshot : dao::kOpenDynaset;
}

}  // namespace

DaoRecordset::DaoRecordset(std::shared_ptr<DaoDatabase> database, const CQVDatabaseRequest& request)
    : database_(std::move(database)), sql_(request.sql) {
  if (request.recordSourceType == RecordSourceType::TableDef) {
    table_ = database_->CreateTableDef(request.recordSource);
  } else if (request.recordSourceType == RecordSourceType::QueryDef) {
    query_ = database_->CreateQueryDef(request.recordSource);
  }
}

void DaoRecordset::CompleteParameters(CQVDatabaseRequest& request, HWND owner) const {
  if (query_) CompleteQueryParameters(query_, request, owner);
}

void DaoRecordset::Open(const CQVDatabaseRequest& request) {
  opened_.Copy(request);
  opened_.dataLink = nullptr;
  opened_.filter = request.filter;
  opened_.sort = request.sort;
  type_ = OpenTypeOf(request.recordsetType);
  Reopen();
}

DaoObject DaoRecordset::OpenSource(int options) const {
  // A table wins over a query, and the statement is used when neither was looked up.
  if (table_) return DaoObject(table_.Call("OpenRecordset", type_, options));
  if (!query_) return DaoObject(database_->Object().Call("OpenRecordset", sql_, type_, options));
  // Other sheets set their own values on the same definition.
  SetQueryParameters(query_, opened_);
  return DaoObject(query_.Call("OpenRecordset", type_, options));
}

void DaoRecordset::Reopen() {
  Close();
  // A throw below leaves the record set closed, not half open without its columns.
  ScopeExit closeOnFailure([this] { Close(); });
  const int options = opened_.readOnly ? dao::kReadOnly : 0;
  records_ = OpenSource(options);
  // DAO has no Filter or Sort on table-type record sets, so a table ignores both.
  if (!IsTable() && !(opened_.filter.empty() && opened_.sort.empty())) {
    // These apply to the record set that is opened from this one.
    records_.Put("Filter", opened_.filter);
    records_.Put("Sort", opened_.sort);
    records_ = DaoObject(records_.Call("OpenRecordset", type_, options));
  }
  updatable_ = !opened_.readOnly && records_.Flag("Updatable");
  columns_ = records_.Items("Fields");
  for (const DaoObject& column : columns_) {
    fields_.push_back({column.Text("Name"), column.Number("Size")});
  }
  closeOnFailure.Dismiss();
}

void DaoRecordset::Close() noexcept {
  position_ = kUnknownPosition;
  updatable_ = false;
  fields_.clear();
  columns_.clear();
  // records_ is emptied before DAO is called, so IsOpen is already false during the call.
  std::exchange(records_, {}).CallQuietly("Close");
}

// A dynaset follows its own additions and deletions.
void DaoRecordset::Requery() {
  if (type_ != dao::kOpenDynaset) Reopen();
}

bool DaoRecordset::PositionRecordset(int record) {
  if (record < 0 || !IsOpen()) return false;
  if (record == position_) return true;
  // The position stays unknown until the move has succeeded. After a throw or a run past either
  // end, the next call starts again from the first record.
  int from = std::exchange(position_, kUnknownPosition);
  if (from == kUnknownPosition) {
    // MoveFirst raises an error on an empty record set.
    if (records_.Number("RecordCount") == 0) return false;
    records_.Call("MoveFirst");
    from = 0;
  }
  // Move is relative: from record 4 to 7 it is given 3, and from an unknown position MoveFirst
  // comes first and it is given 7.
  if (record != from) records_.Call("Move", record - from);
  if (records_.Flag(record < from ? "BOF" : "EOF")) return false;
  position_ = record;
  return true;
}

bool DaoRecordset::IsAutoNumber(int field) const {
  return (columns_[field].Number("Attributes") & dao::kAutoIncrField) != 0;
}

std::string DaoRecordset::DefaultText(int field) const {
  if (IsAutoNumber(field)) return {};
  std::string text = columns_[field].Text("DefaultValue");
  if (text.starts_with('"')) text.erase(0, 1);
  if (text.ends_with('"')) text.pop_back();
  return text;
}

void DaoRecordset::SetField(int field, const std::string& text) {
  const DaoObject& column = columns_[field];
  // Empty text becomes NULL, unless the field is required: then the empty string itself is put.
  column.Put("Value", text.empty() && !column.Flag("Required") ? Variant::Null() : Variant(text));
}

void DaoRecordset::UpdateField(int field, const std::string& text) {
  if (IsAutoNumber(field)) return;
  records_.Call("Edit");
  // Without this, a refused value would leave DAO's edit pending.
  ScopeExit cancelOnFailure([this] { records_.CallQuietly("CancelUpdate"); });
  SetField(field, text);
  records_.Call("Update");
  cancelOnFailure.Dismiss();
}

void DaoRecordset::Delete(int count, int& deleted) {
  position_ = kUnknownPosition;
  do {
    records_.Call("Delete");
    // The total is raised after each deletion, so when a later call throws the caller still knows
    // how many records went.
    if (++deleted == count) return;
    records_.Call("MoveNext");
  } while (!records_.Flag("EOF"));
}

void DaoRecordset::AddNew() {
  position_ = kUnknownPosition;
  records_.Call("AddNew");
}

void DaoRecordset::SetNewField(int field, const std::string& text) {
  if (!IsAutoNumber(field)) SetField(field, text);
}

}  // namespace qv
