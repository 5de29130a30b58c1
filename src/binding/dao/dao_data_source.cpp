/*
 * Binds sheets and lists of valid strings to DAO databases, through an engine shared by the data
 * sources of a thread. A CQVDatabaseRequest carries the settings: the setters change it and mark
 * it as modified, and CreateRecordset opens the database it names and makes a DaoRecordset over
 * it. A list is read at once into pairs of shown text and value, while a sheet loads its records
 * in portions. ListTables and ListColumns fill the request with what the database offers, and show
 * a failure in a message box.
 */
#include "binding/dao/dao_data_source.h"

#include <utility>

#include "binding/dao/dao_recordset.h"
#include "binding/shared_per_thread.h"
#include "framework/ui/message_box.h"
#include "model/sheet.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

constexpr int kHiddenQueryType = 5;

// The cast is not checked. It relies on CreateSheetRecordset, which gives out a DaoRecordset or
// null.
DaoRecordset& DaoRecords(DatabaseRecordset& records) { return static_cast<DaoRecordset&>(records); }

// Does nothing for a sheet without a request. The request counts as modified even if the new value
// equals the old one.
template <typename T>
void Change(CQVDatabaseRequest* request, T CQVDatabaseRequest::*field, const T& value) {
  if (!request) return;
  request->*field = value;
  request->modified = true;
}

// An empty name would make the engine ask for an ODBC data source.
std::string DatabasePath(const CQVDatabaseRequest& request) {
  std::string path = request.databaseFile.ResolvePath();
  if (path.empty()) {
    throw DatabaseError("Could not find file '" + request.databaseFile.fileName + "'.");
  }
  return path;
}

// One field of a list entry's value. One that cannot be read, or has no text, stays empty.
std::string ListValueText(const DaoRecordset& records, int field) {
  try {
    const Variant value = records.FieldValue(field);
    const int type = records.FieldType(field);
    // The types from kBoolean (1) to kDate (8) and kText (10) have text. kBinary (9) lies between
    // them and gives an empty string, unless its value arrives as a VT_BSTR.
    const bool hasText = (type >= dao::kBoolean && type <= dao::kDate) || type == dao::kText;
    return value.vt == VT_BSTR || hasText ? TextOf(value) : "";
  } catch (const DatabaseError&) {
    return {};
  }
}

void ListDefinitions(const DaoObject& database, CQVDatabaseRequest& request) {
  using Kind = CQVDatabaseRequest::TableKind;
  try {
    for (const DaoObject& table : database.Items("TableDefs")) {
      // Either of the two bits in kSystemObject is enough to leave a table out: attributes of 2
      // give a result other than 0. The cast is there because Number returns a signed int and the
      // mask uses the top bit.
      if ((static_cast<unsigned>(table.Number("Attributes")) & dao::kSystemObject) == 0) {
        request.tables.push_back({table.Text("Name"), Kind::Table});
      }
    }
    for (const DaoObject& query : database.Items("QueryDefs")) {
      if (query.Number("Type") != kHiddenQueryType) {
        request.tables.push_back({query.Text("Name"), Kind::Query});
      }
    }
  } catch (const DatabaseError&) {
    return;  // The list has what the user is allowed to see.
  }
}

}  // namespace

constinit const RuntimeClass CQVDAODataSource::kClass =
    RuntimeClass::Of<CQVDAODataSource>("CQVDAODataSource", 1);

CQVDAODataSource::CQVDAODataSource()
    : DatabaseDataSource(FillState::kReadAhead), engine_(SharedPerThread<DaoEngine>()) {}

CQVDAODataSource::~CQVDAODataSource() = default;

std::shared_ptr<DaoDatabase> CQVDAODataSource::OpenDatabase(const CQVDatabaseRequest& request) {
  // A connect string that contains "ODBC;" leads to the engine's one temporary database.
  // DatabasePath is not asked then, since it throws when no file is found.
  if (request.databaseConnect.find("ODBC;") != std::string::npos) {
    return engine_->OpenTemporaryDatabase();
  }
  return engine_->OpenDatabase(DatabasePath(request));
}

std::shared_ptr<DaoRecordset> CQVDAODataSource::CreateRecordset(const CQVDatabaseRequest& request) {
  const RecordSourceType type = request.recordSourceType;
  // A type outside this range gives null before any database is opened, so callers have to test
  // the result.
  if (type < RecordSourceType::TableDef || type > RecordSourceType::Sql) return nullptr;
  return std::make_shared<DaoRecordset>(OpenDatabase(request), request);
}

std::shared_ptr<DatabaseRecordset> CQVDAODataSource::CreateSheetRecordset(
    const CQVDatabaseRequest& request) {
  return CreateRecordset(request);
}

void CQVDAODataSource::PrepareSheet(const BoundSheet& bound) {
  DaoRecords(*bound.records).CompleteParameters(bound.sheet->GetDatabaseRequest(), GridWindow());
}

void CQVDAODataSource::ClearSheetContents(int sheet) {
  const BoundSheet bound = Bound(sheet);
  if (!bound.sheet) return;
  bound.sheet->GetDatabaseRequest().Reset();
  // A sheet can exist without being bound. It then has no recordset to take away, and its contents
  // are cleared instead.
  if (bound) {
    bound.sheet->SetRecordset(nullptr);
  } else {
    bound.sheet->ClearContents();
  }
}

std::string CQVDAODataSource::GetBoundCellText(int row, int column, int sheet) {
  // Cleared first, so that an error found after the call belongs to this call.
  ClearLastDataError();
  const BoundSheet bound = Bound(sheet);
  const int field = GetColumnField(column, sheet);
  if (!bound || !bound.records->HasField(field)) return {};
  try {
    // The text depends on the field alone. The row serves only to place a reported failure.
    return DaoRecords(*bound.records).DefaultText(field);
  } catch (const DatabaseError& error) {
    ReportReadFailure(bound, {row, column}, error);
    return {};
  }
}

// With no record row left, no read would ever ask for more.
void CQVDAODataSource::OnRecordsDeleted(const BoundSheet& bound, int /*loaded*/) {
  if (bound.sheet->Fill().highWaterMark > 0) return;
  LoadMoreRecords(bound);
  bound.sheet->CountLoadedRows();
}

// Returns true when nothing is left to do: the recordset is empty, or its last records have been
// shown. False means that nothing was scrolled here.
bool CQVDAODataSource::ScrollToLastRecord(const BoundSheet& bound) {
  DaoRecordset& records = DaoRecords(*bound.records);
  if (!records.PositionRecordset(0)) return true;
  if (records.IsTable()) return false;
  const int loaded = bound.sheet->Fill().highWaterMark;
  // Positions count from 0, so the walk ends with count equal to the number of records. With 30 of
  // 100 loaded, positions 30 to 99 succeed and count becomes 100. With 99 loaded, at most one
  // record is missing, and the test below returns false.
  int count = loaded;
  while (records.PositionRecordset(count)) ++count;
  if (loaded >= count - 1) return false;
  ShowLastRecords(*bound.sheet, count);
  return true;
}

void CQVDAODataSource::FillValidStrings(CQVValidStrings& list) {
  const auto records = CreateRecordset(list.Request());
  if (!records) return;
  records->CompleteParameters(list.Request(), GridWindow());
  // The parameters were completed in the list's own request, so the copy takes them along. The
  // read-only flag and the recordset type are changed in the copy alone, and the list keeps its
  // own settings.
  CQVDatabaseRequest request;
  request.Copy(list.Request());
  request.readOnly = true;
  request.recordsetType = request.recordSourceType == RecordSourceType::TableDef
                              ? RecordsetType::Table
                              : RecordsetType::Snapshot;
  records->Open(request);

  // Without a first field there is nothing to show, and the loop ends before it reads a record.
  for (int record = 0; records->HasField(0) && records->PositionRecordset(record); ++record) {
    const Variant shown = records->FieldValue(0);
    if (shown.IsNull()) continue;
    std::string value;
    for (int field = 1; records->HasField(field); ++field) {
      // Field 0 is the shown text and the later fields form the value, separated by tabs. A record
      // of "Red", 1 and 2 gives "Red" with "1\t2". An empty field keeps its tab, so that the
      // positions of the others hold: with NULL in place of 1 the value is "\t2".
      value += (field > 1 ? "\t" : "") + ListValueText(*records, field);
    }
    list.AddValidString(TextOf(shown), std::move(value));
  }
}

void CQVDAODataSource::ListTables(CQVDatabaseRequest& request) {
  request.tables.clear();
  try {
    // The pointer that OpenForListing returns lives to the end of this statement, which keeps the
    // database open while its definitions are read. One opened just for the listing is closed
    // right after.
    ListDefinitions(engine_->OpenForListing(DatabasePath(request))->Object(), request);
  } catch (const DatabaseError& error) {
    ShowMessage(GridWindow(), error.what(), MB_OK);
  }
}

void CQVDAODataSource::ListColumns(CQVDatabaseRequest& request) {
  request.columns.clear();
  // The old columns are already gone, so an incomplete request ends with an empty list and no
  // message.
  if (request.databaseConnect.empty() || request.recordSource.empty() ||
      request.recordSourceType == RecordSourceType::Undefined) {
    return;
  }
  try {
    const auto database = OpenDatabase(request);
    const DaoObject definition = request.recordSourceType == RecordSourceType::TableDef
                                     ? database->CreateTableDef(request.recordSource)
                                     : database->CreateQueryDef(request.recordSource);
    for (const DaoObject& field : definition.Items("Fields")) {
      request.columns.push_back({field.Text("Name"), field.Number("Type")});
    }
  } catch (const DatabaseError& error) {
    ShowMessage(GridWindow(), error.what(), MB_OK);
  }
}

// This setter and those below only record the value in the request. None of them opens or replaces
// a recordset.
void CQVDAODataSource::SetDatabaseConnect(const std::string& connect, int sheet) {
  Change(GetDatabaseRequest(sheet), &CQVDatabaseRequest::databaseConnect, connect);
}

void CQVDAODataSource::SetRecordSource(const std::string& name, int sheet) {
  Change(GetDatabaseRequest(sheet), &CQVDatabaseRequest::recordSource, name);
}

void CQVDAODataSource::SetRecordSourceType(RecordSourceType type, int sheet) {
  Change(GetDatabaseRequest(sheet), &CQVDatabaseRequest::recordSourceType, type);
}

void CQVDAODataSource::SetRecordsetType(RecordsetType type, int sheet) {
  Change(GetDatabaseRequest(sheet), &CQVDatabaseRequest::recordsetType, type);
}

void CQVDAODataSource::SetReadOnly(bool readOnly, int sheet) {
  Change(GetDatabaseRequest(sheet), &CQVDatabaseRequest::readOnly, readOnly);
}

}  // namespace qv
