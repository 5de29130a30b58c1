// Where a sheet or a valid-string list gets its rows: a database and a record source in it, or a
// live object handed in by the host.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/archive/runtime_class.h"
#include "framework/com/com_ptr.h"
#include "framework/platform.h"

namespace qv {

class CQVDataSource;
class CQVRowset;

enum class RecordsetType { Undefined, Table, Dynaset, Snapshot };
enum class RecordSourceType { Undefined, TableDef, QueryDef, Sql };

// A database file, with up to three folders in which it may be found.
struct CQVFileIdentifier {
  enum class PathForm { Absolute, Relative, Url };

  std::string fileName;
  // Each folder ends with its separator.
  std::string absolutePath;
  std::string relativePath;
  std::string urlPath;
  std::string reservedPath;
  PathForm primaryPath = PathForm::Absolute;

  // The first path that exists, trying the primary form first; empty when none does.
  std::string ResolvePath() const;

  void Serialize(ArchiveWriter& archive) const;
  void Deserialize(ArchiveReader& archive);

  bool operator==(const CQVFileIdentifier&) const = default;
};

// One parameter of a query. This class archives nothing; a derived one may.
class CQVParamInfo : public ArchiveObject {
 public:
  static const RuntimeClass kClass;
  static constexpr std::int16_t kTextType = 10;

  CQVParamInfo() = default;
  explicit CQVParamInfo(std::string name, std::int16_t type = kTextType)
      : name_(std::move(name)), type_(type) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // A DAO type code.
  std::int16_t Type() const { return type_; }
  void SetType(std::int16_t type) { type_ = type; }

  virtual std::unique_ptr<CQVParamInfo> Clone() const;
  virtual void Assign(const CQVParamInfo& other);
  virtual std::string GetValueText() const { return valueText_; }
  virtual void SetValueText(const std::string& text) { valueText_ = text; }

  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(ArchiveWriter& /*archive*/) const override {}
  void Deserialize(ArchiveReader& /*archive*/) override {}

 private:
  std::string name_;
  std::int16_t type_ = kTextType;
  std::string valueText_;
};

struct CQVDatabaseRequest {
  enum class TableKind { Table = 1, Query = 2 };
  struct TableInfo {
    std::string name;
    TableKind kind = TableKind::Table;
  };
  struct ColumnInfo {
    std::string name;
    int type = 0;
  };

  // The definition, which is archived.
  std::string databaseConnect;
  CQVFileIdentifier databaseFile;
  std::string recordSource;
  RecordsetType recordsetType = RecordsetType::Undefined;
  RecordSourceType recordSourceType = RecordSourceType::Undefined;
  bool readOnly = false;
  bool appendable = false;
  std::string sql;
  std::vector<std::unique_ptr<CQVParamInfo>> params;
  std::array<std::vector<std::string>, 5> reservedLists;

  // The definition has changed since the rows were last fetched.
  bool modified = false;

  // Live objects. Only the binding code knows their real interfaces.
  ComPtr<IDispatch> dataLink;
  ComPtr<IDispatch> adoRecordset;
  std::shared_ptr<CQVRowset> rowset;
  // The sinks that listen to a data member. Letting go of this disconnects them.
  std::shared_ptr<void> sinks;

  // Given to the DAO record set that is opened for the request.
  std::string filter;
  std::string sort;

  // Filled by ListTables and ListColumns.
  std::vector<TableInfo> tables;
  std::vector<ColumnInfo> columns;

  bool HasLiveSource() const { return dataLink || adoRecordset || rowset; }

  // Takes the other's definition and DataLink object, and becomes modified. Returns the number of
  // parameters.
  int Copy(const CQVDatabaseRequest& other);
  // Copies a new request into this one.
  void Reset();

  // These mark the request as modified.
  void SetDatabaseConnect(std::string connect);
  void SetRecordSource(std::string name);
  void SetSQL(std::string text);
  void ClearParams();
  // Replaces the parameter of that name, or appends.
  void SetParam(std::string_view name, std::unique_ptr<CQVParamInfo> param);
  // Assigns to the parameter at the index, or appends a clone when there is none.
  void SetParamAt(int index, const CQVParamInfo& param);

  // The first parameter with exactly that name, or null.
  CQVParamInfo* FindParam(std::string_view name) const;
  // Assigns the parameter at the index to `out`, which keeps its class. False when there is none.
  bool GetParamAt(int index, CQVParamInfo& out) const;

  // Have the source, if there is one, fill `tables` or `columns`.
  void ListTables(CQVDataSource* source);
  void ListColumns(CQVDataSource* source);

  void Serialize(ArchiveWriter& archive) const;
  void Deserialize(ArchiveReader& archive);
};

}  // namespace qv
