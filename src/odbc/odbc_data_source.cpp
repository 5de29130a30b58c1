/*
 * Binds sheets and string lists to ODBC tables and statements, over connections that data sources
 * on the same thread can share. A request leads to a connection and then to a recordset, which the
 * base class reads cell by cell. When a sheet fetches blocks, the overrides instead copy records
 * into its cells and answer reads from those copies, which are valid only for the row order in
 * which they were made.
 */
#include "odbc/odbc_data_source.h"

#include <climits>
#include <utility>

#include "binding/shared_per_thread.h"
#include "framework/ui/message_box.h"
#include "grid/cell_object.h"
#include "model/sheet.h"
#include "model/valid_strings.h"
#include "odbc/odbc_database.h"
#include "odbc/recordset.h"
#include "odbc/row_blocks.h"

namespace qv {
namespace {

constexpr int kReadAheadMargin = 5;
constexpr int kKeptBlocks = 5;

// The cast is unchecked. It relies on CreateSheetRecordset, which makes nothing but CQVRecordset
// objects.
CQVRecordset& OdbcRecords(DatabaseRecordset& records) {
  return static_cast<CQVRecordset&>(records);
}

}  // namespace

constinit const RuntimeClass CQVODBCDataSource::kClass =
    RuntimeClass::Of<CQVODBCDataSource>("CQVODBCDataSource", 1);

CQVODBCDataSource::CQVODBCDataSource()
    : DatabaseDataSource(kReadAheadMargin), databases_(SharedPerThread<Databases>()) {}

CQVODBCDataSource::~CQVODBCDataSource() = default;

std::shared_ptr<OdbcDatabase> CQVODBCDataSource::GetDatabase(const std::string& connect) {
  const auto [attributes, namesDataSource] = ParseConnectText(connect);
  // The driver's login dialog lets the host run.
  const std::shared_ptr<Databases> databases = databases_;
  const auto shared = databases->find(attributes);
  // A lost connection is not handed out again; a new one is opened and, if it is shared, takes
  // over the entry in the map.
  if (shared != databases->end() && !shared->second->IsLost()) return shared->second;

  HWND owner = GridWindow() ? GetAncestor(GridWindow(), GA_ROOT) : nullptr;
  std::shared_ptr<OdbcDatabase> database = OdbcDatabase::Open(attributes, owner);
  // After Open only locals are used, because the host may have destroyed this data source during
  // the login. The local pointer keeps the map alive until here. A connection whose text names no
  // data source belongs to its caller alone.
  if (database && namesDataSource) (*databases)[attributes] = database;
  return database;
}

std::shared_ptr<CQVRecordset> CQVODBCDataSource::CreateRecordset(
    const CQVDatabaseRequest& request) {
  const bool isTable = request.recordSourceType == RecordSourceType::TableDef;
  if (!isTable && request.recordSourceType != RecordSourceType::Sql) return nullptr;
  // Copied before GetDatabase, whose login lets the host run, so that the request is not read
  // afterwards.
  std::string text = isTable ? request.recordSource : request.sql;
  std::shared_ptr<OdbcDatabase> database = GetDatabase(request.databaseConnect);
  return database ? std::make_shared<CQVRecordset>(std::move(database), std::move(text)) : nullptr;
}

std::shared_ptr<DatabaseRecordset> CQVODBCDataSource::CreateSheetRecordset(
    const CQVDatabaseRequest& request) {
  return CreateRecordset(request);
}

void CQVODBCDataSource::OnSheetActivated(int sheet) {
  if (const auto activated = GetSheet(sheet)) {
    // Copied blocks are dropped and block fetching is turned off before the base class activates
    // the sheet, so it starts without texts from earlier fetching.
    activated->ClearFetchedBlocks();
    activated->Fill().blockFetch = false;
    activated->Fill().keptBlocks = kKeptBlocks;
  }
  DatabaseDataSource::OnSheetActivated(sheet);
}

void CQVODBCDataSource::PrepareSheet(const BoundSheet& bound) {
  CQVGridSettings& settings = *bound.sheet->GetSettings();
  settings.scrollPos.columns = settings.fixed.columns;
  if (bound.sheet->GetDatabaseRequest().readOnly) {
    settings.defaultCellType = CQVGridCellObject::kClassName;
    // Where a sheet has mappings, the grid goes by them.
    if (CQVGCOMappings* mappings = bound.sheet->GetGCOMappings()) {
      mappings->defaultClass = settings.defaultCellType;
    }
  }
}

void CQVODBCDataSource::LoadMoreRecords(const BoundSheet& bound) {
  CSheet& sheet = *bound.sheet;
  if (!FetchesBlocks(sheet)) return DatabaseDataSource::LoadMoreRecords(bound);
  // The next block starts behind the fixed rows and the records known so far: with 1 fixed row and
  // a mark of 100, at row 101.
  FetchBlock(sheet, *bound.records, sheet.FixedCount(Axis::Row) + sheet.Fill().highWaterMark);
}

std::string CQVODBCDataSource::ReadRecordCell(const BoundSheet& bound, CellPos cell, int field) {
  CSheet& sheet = *bound.sheet;
  if (!FetchesBlocks(sheet)) return DatabaseDataSource::ReadRecordCell(bound, cell, field);

  // A sort moves the copied texts away from the rows of their records.
  const std::uint64_t order = sheet.Order().Revision();
  // The exchange records the current order while comparing it with the previous one, so the blocks
  // are cleared once for each change and not at every cell.
  if (std::exchange(OdbcRecords(*bound.records).blocksRevision, order) != order) {
    sheet.ClearFetchedBlocks();
  }
  // Sheet rows include the fixed ones, so their number is taken off the margin: with 2 fixed rows,
  // 5 becomes 3.
  ReadAhead(bound, cell.row, kReadAheadMargin - sheet.FixedCount(Axis::Row));
  // The stored text below is meaningful only once the row has been copied, and a jump to a distant
  // row or the clearing above can leave it uncopied.
  if (!IsRowFetched(sheet, cell.row)) FetchBlock(sheet, *bound.records, cell.row);
  return sheet.GetStoredText(cell.row, cell.column);
}

void CQVODBCDataSource::OnRecordUpdated(const BoundSheet& bound, int row) {
  // A row that is not copied needs nothing here, since ReadRecordCell fetches it when it is next
  // read.
  if (FetchesBlocks(*bound.sheet) && IsRowFetched(*bound.sheet, row)) {
    EnsureRowFetched(*bound.sheet, *bound.records, row);
  }
}

// Records that were not loaded yet take the place of the deleted ones.
void CQVODBCDataSource::OnRecordsDeleted(const BoundSheet& bound, int loaded) {
  // The mark still includes the deleted records, so it is reset before counting again.
  bound.sheet->Fill().highWaterMark = 0;
  CountRecords(bound, loaded + 1);
  bound.sheet->CountLoadedRows();
}

bool CQVODBCDataSource::FillCache(int sheet) {
  // While a data error stands, a bound sheet returns true without reaching the base class.
  return (Bound(sheet) && GetLastDataError()) || DatabaseDataSource::FillCache(sheet);
}

bool CQVODBCDataSource::ScrollToLastRecord(const BoundSheet& bound) {
  // With every row known, the grid's own scrolling gets to the right place.
  if (bound.sheet->Fill().noMoreData) return false;
  // INT_MAX sets no practical limit, so the count runs to the last record and the mark then tells
  // where the end is.
  CountRecords(bound, INT_MAX);
  ShowLastRecords(*bound.sheet, bound.sheet->Fill().highWaterMark);
  return true;
}

void CQVODBCDataSource::FillValidStrings(CQVValidStrings& list) {
  const auto records =
      NamesRecordSource(list.Request()) ? CreateRecordset(list.Request()) : nullptr;
  if (!records) return;
  records->OpenReadOnly();
  // A statement without columns adds nothing, and the loop ends at the first record that cannot be
  // reached.
  for (int record = 0; records->HasField(0) && records->PositionRecordset(record); ++record) {
    std::string value;
    // The first field is the display text and the others form the value, joined by tabs: a record
    // of Red, 1, ff gives the text "Red" and the value "1", a tab, "ff". With a single field the
    // value is empty.
    for (int field = 1; records->HasField(field); ++field) {
      value += (field > 1 ? "\t" : "") + records->FieldToText(field);
    }
    list.AddValidString(records->FieldToText(0), std::move(value));
  }
}

void CQVODBCDataSource::ListTables(CQVDatabaseRequest& request) {
  request.tables.clear();
  if (request.databaseConnect.empty()) return;
  // Fetched beforehand, because the login inside the try block can let the host run, and the
  // message then needs nothing from this object.
  HWND window = GridWindow();
  try {
    const auto database = GetDatabase(request.databaseConnect);
    if (!database) return;
    for (std::string& name : database->TableNames()) request.tables.push_back({std::move(name)});
  } catch (const DatabaseError& error) {
    ShowMessage(window, error.what(), MB_OK);
  }
}

void CQVODBCDataSource::ListColumns(CQVDatabaseRequest& request) {
  request.columns.clear();
  if (request.databaseConnect.empty() || request.recordSource.empty()) return;
  HWND window = GridWindow();
  try {
    const auto database = GetDatabase(request.databaseConnect);
    if (!database) return;
    // It may be spelt as the catalogue lists it, or as SQL wants it.
    std::vector<std::string> names = database->ColumnNames({{request.recordSource, true}});
    // The text is first looked up literally and parsed as an SQL name only if that finds no
    // columns.
    if (const auto table = ParseTableName(request.recordSource); table && names.empty()) {
      names = database->ColumnNames(*table);
    }
    for (std::string& name : names) request.columns.push_back({std::move(name)});
  } catch (const DatabaseError& error) {
    ShowMessage(window, error.what(), MB_OK);
  }
}

}  // namespace qv
