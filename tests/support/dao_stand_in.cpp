/*
 * Serves DAO-like automation objects over SQLite in this process. A client starts at Engine, goes
 * through its Workspace to a Database, and opens record sets there or from a Definition.
 * OpenRecordset reads the whole result into a Cursor; moves and edits work on that copy, while
 * Update and Delete also write to SQLite by row id. Refuse throws DAO error numbers as ComError.
 * The objects keep their counts in the one DaoStandIn, reached through standIn, so it has to exist
 * before the first object and outlive the last.
 */
#include "support/dao_stand_in.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/com/com_server.h"
#include "framework/com/dispatch_object.h"
#include "framework/text.h"
#include "support/sql_connection.h"

namespace qv {
namespace {

constexpr CLSID kEngineClass{
    0x6B1F0C52, 0x93A4, 0x4E0D, {0x8C, 0x21, 0x5D, 0x7E, 0x40, 0xB9, 0x16, 0xF3}};
constexpr int kOpenTable = 1;
constexpr int kOpenSnapshot = 4;
constexpr int kReadOnly = 4;
constexpr int kAutoIncrField = 0x10;
constexpr short kLong = 4;
constexpr short kDouble = 7;
constexpr short kText = 10;

using Connection = std::shared_ptr<SqlConnection>;
using Row = SqlConnection::Row;

// Set while a DaoStandIn lives, null otherwise. COM creates Engine without arguments, so the
// objects have no other way to the counters.
DaoStandIn* standIn = nullptr;

// Puts a DAO number into the HRESULT form of automation errors: 3021 is 0xBCD and becomes
// 0x800A0BCD.
HRESULT ErrorCode(int number) { return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number); }
[[noreturn]] void Refuse(int number, const std::string& text) {
  throw ComError(ErrorCode(number), text);
}

// An empty optional is SQL NULL, as in the rows that are read. Other values go to SQLite as text.
std::optional<std::string> ToSql(const Variant& value) {
  return value.IsNull() ? std::nullopt : std::optional(value.ToString());
}

// Self is the derived class itself, which makes the cast in Members valid and lets each class
// bring its own static kMembers. Construction and destruction keep liveObjects in step,
// collections and fields included.
template <class Self>
class Object : public DispatchObject {
 public:
  Object() { ++standIn->liveObjects; }
  ~Object() override { --standIn->liveObjects; }

  BoundMembers Members() override { return Self::kMembers.For(static_cast<Self&>(*this)); }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* bad) override {
    // Calls to all objects share one countdown. After FailCall(3) it goes 3, 2, 1 and the third
    // call fails; the count is then 0, which means off, so later calls work again.
    if (standIn->callsUntilFailure == 0 || --standIn->callsUntilFailure > 0) {
      return DispatchObject::Invoke(id, iid, locale, flags, params, result, exception, bad);
    }
    *exception = {};
    exception->scode = ErrorCode(3043);
    // The caller of Invoke owns and frees the description, hence Detach.
    exception->bstrDescription = ToBstr(DaoStandIn::kInjectedError).Detach();
    return DISP_E_EXCEPTION;
  }
};

struct Collection : Object<Collection> {
  static const DispatchTable<Collection> kMembers;
  std::vector<std::pair<std::string, ComPtr<IDispatch>>> items;

  // A string finds an item by name, ignoring case; anything else is read as a position from 0.
  // With two items, 1 gives the second, while 2 or -1 ends in error 3265.
  ComPtr<IDispatch> Item(const VARIANT& argument) const {
    const Variant key(argument);
    for (int index = 0; index < std::ssize(items); ++index) {
      if (key.vt == VT_BSTR ? EqualsNoCase(items[index].first, key.ToString())
                            : key.ToInt() == index) {
        return items[index].second;
      }
    }
    Refuse(3265, "Item not found in this collection.");
  }
};

const DispatchTable<Collection> Collection::kMembers{
    ReadOnly("Count", [](Collection& self) { return static_cast<short>(self.items.size()); }),
    ReadOnly("Item", &Collection::Item),
};

struct Column {
  std::string name;
  short type = kText;
  int size = 0;
  bool required = false;
  bool autoNumber = false;
  std::string defaultValue{};
};

std::vector<Column> ColumnsOf(SqlConnection& connection, const std::string& table) {
  std::vector<Column> columns;
  for (const Row& row : connection.Run("SELECT * FROM pragma_table_info(?)", {table}).rows) {
    const std::string type = ToUpper(*row[2]);
    // Text of size 20 is the fallback for each declared type other than INTEGER and DOUBLE. An
    // INTEGER column that comes first in the primary key counts as an auto-number.
    Column column{*row[1], kText, 20, row[3] == "1", row[5] == "1" && type == "INTEGER"};
    if (type == "INTEGER" || type == "DOUBLE") {
      column.type = type == "INTEGER" ? kLong : kDouble;
      column.size = type == "INTEGER" ? 4 : 8;
    }
    // SQLite reports a default as SQL source, so 'abc' arrives with its quotes and leaves as "abc"
    // in double quotes. No default gives an empty string.
    column.defaultValue = ReplaceAll(row[4].value_or(""), "'", "\"");
    columns.push_back(column);
  }
  return columns;
}

// The state of a record set, which its fields share. Each row ends with its SQLite row id.
struct Cursor {
  // Shared, so the SQLite connection outlives the Database's Close for as long as a record set is
  // open.
  Connection connection;
  std::string table;  // Empty when it cannot be updated.
  std::vector<Column> columns;
  std::vector<Row> rows;
  bool open = true;
  // Ranges from -1, before the first row, to rows.size(), past the last.
  int at = 0;
  bool onDeleted = false;  // Between the rows at - 1 and at.
  // The record being edited or added, laid out like a row. It has a value only between Edit or
  // AddNew and the Update, CancelUpdate or move that ends it.
  std::optional<Row> buffer;
  bool adding = false;

  void RequireOpen() const {
    if (!open) Refuse(3420, "Object invalid or no longer set.");
  }
  Row& Current() {
    RequireOpen();
    // This comes before the range check, because after a deletion rows[at] is already the next
    // record and would pass for the current one.
    if (onDeleted) Refuse(3167, "Record is deleted.");
    if (at < 0 || at >= std::ssize(rows)) Refuse(3021, "No current record.");
    return rows[at];
  }
  void RequireUpdatable() const {
    RequireOpen();
    if (table.empty()) Refuse(3027, "Cannot update. Database or object is read-only.");
  }
  Row& Buffer() {
    if (!buffer) Refuse(3020, "Update or CancelUpdate without AddNew or Edit.");
    return *buffer;
  }
  void GoTo(int position) {
    RequireOpen();
    // An empty set refuses moves, except just after its last record was deleted, when the cursor
    // still has to leave the deleted place.
    if (rows.empty() && !onDeleted) Refuse(3021, "No current record.");
    position = std::clamp(position, -1, static_cast<int>(rows.size()));
    // Counts the distance really covered: with three rows, going from 1 to 10 stops at 3 and adds
    // 2.
    standIn->recordsPassed += std::abs(position - at);
    at = position;
    onDeleted = false;
    // A move drops an unfinished edit without an error.
    buffer.reset();
  }
  // Stepping onto either end is allowed, stepping on from there is not. After a deletion the check
  // is skipped, since at may equal rows.size() although the client has not yet seen EOF.
  void Move(int by) {
    if (!onDeleted && (by < 0 ? at < 0 : at >= std::ssize(rows))) {
      Refuse(3021, "No current record.");
    }
    // Deleting B from A, B, C leaves at on 1, where C now is. Moving by 1 must therefore stay at 1
    // to reach C, while moving by -1 goes to 0 and A as usual.
    GoTo(at + by - (onDeleted && by > 0 ? 1 : 0));
  }
  void Edit(bool add) {
    RequireUpdatable();
    // A new row has one null cell for each column and one for the row id, which makes SQLite
    // choose the id.
    buffer = add ? Row(columns.size() + 1) : Current();
    adding = add;
  }
  // Writes the buffer to the table, then reads the record back. For T(id, name) with id an
  // auto-number, the statement is INSERT INTO T(rowid, name) VALUES (?, ?). The auto-number is
  // left out because it is the row id under another name. The other cells are all written, so one
  // left unset goes in as NULL and not as the column's default.
  void Update() {
    std::string names = "rowid";
    std::string markers = "?";
    Row values{Buffer().back()};
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].autoNumber) continue;
      names += ", " + columns[i].name;
      markers += ", ?";
      values.push_back(Buffer()[i]);
    }
    const std::string select = "SELECT *, rowid FROM " + table + " WHERE rowid = ";
    if (adding) {
      connection->Run("INSERT INTO " + table + "(" + names + ") VALUES (" + markers + ")", values);
      // Must follow the insert on the same connection, as last_insert_rowid() belongs to a
      // connection. The new record goes to the end and at does not change, so a client on a record
      // stays there.
      rows.push_back(connection->Run(select + "last_insert_rowid()").rows.at(0));
    } else {
      // A copy, because the row that holds the id is replaced below.
      const std::string id = *Current().back();
      connection->Run(
          "UPDATE " + table + " SET (" + names + ") = (" + markers + ") WHERE rowid = " + id,
          values);
      Current() = connection->Run(select + id).rows.at(0);
    }
    // Reached only when the statements succeeded. If one throws, the buffer stays, and the client
    // can correct it or cancel.
    buffer.reset();
  }
  void Delete() {
    RequireUpdatable();
    connection->Run("DELETE FROM " + table + " WHERE rowid = " + *Current().back());
    // SQLite comes first: if the statement throws, the copy still has the record. at keeps its
    // value, and onDeleted tells that it now lies between two rows.
    rows.erase(rows.begin() + at);
    onDeleted = true;
  }
  // RequireOpen refuses a second Close, so openRecordsets goes down once for each record set.
  void Close() {
    RequireOpen();
    open = false;
    connection.reset();
    --standIn->openRecordsets;
  }
};

struct Field : Object<Field> {
  static const DispatchTable<Field> kMembers;
  Column column;
  // Empty for the fields of a Definition, which can only be described; Value needs a cursor.
  std::shared_ptr<Cursor> cursor;
  std::size_t index = 0;

  // Used in both directions: "12" read from a kLong column becomes the VT_I4 12, and a value that
  // does not convert is refused before it is stored. Null and text columns pass unchanged.
  Variant Typed(const Variant& value) const {
    if (value.IsNull() || column.type == kText) return value;
    std::optional<Variant> typed = value.As(column.type == kLong ? VT_I4 : VT_R8);
    if (!typed) Refuse(3421, "Data type conversion error.");
    return *typed;
  }
  Variant GetValue() const {
    // During an edit the client sees its own pending values, otherwise those of the current
    // record.
    const auto& text = (cursor->buffer ? *cursor->buffer : cursor->Current())[index];
    return text ? Typed(*text) : Variant::Null();
  }
  void SetValue(const VARIANT& value) const {
    if (column.autoNumber) Refuse(3164, "Field cannot be updated.");
    // Changes the buffer alone, so it needs Edit or AddNew first and nothing reaches SQLite before
    // Update.
    cursor->Buffer()[index] = ToSql(Typed(Variant(value)));
  }
};

const DispatchTable<Field> Field::kMembers{
    ReadOnly("Name", [](Field& self) { return self.column.name; }),
    ReadOnly("Type", [](Field& self) { return self.column.type; }),
    ReadOnly("Size", [](Field& self) { return self.column.size; }),
    ReadOnly("Required", [](Field& self) { return self.column.required; }),
    ReadOnly("Attributes", [](Field& self) { return self.column.autoNumber ? kAutoIncrField : 0; }),
    ReadOnly("DefaultValue", [](Field& self) { return self.column.defaultValue; }),
    Property("Value", &Field::GetValue, &Field::SetValue),
};

// Each call makes new Field objects, but they share the cursor, so a field that the client keeps
// follows the moves of its record set.
ComPtr<IDispatch> FieldsOf(const std::vector<Column>& columns, std::shared_ptr<Cursor> cursor) {
  const auto fields = MakeCom<Collection>();
  for (const Column& column : columns) {
    const auto field = MakeCom<Field>();
    field->column = column;
    field->cursor = cursor;
    // Taken before the field is added, when the size is still this column's position in a row.
    field->index = fields->items.size();
    fields->items.emplace_back(column.name, field);
  }
  return fields;
}

struct Recordset : Object<Recordset> {
  static const DispatchTable<Recordset> kMembers;
  std::shared_ptr<Cursor> c = std::make_shared<Cursor>();

  ~Recordset() override {
    // Covers a client that releases without Close. There is no connection if OpenRecordset threw
    // midway, and such a record set was never counted.
    if (c->open && c->connection) c->Close();
  }
};

// An empty set starts with both BOF and EOF true; one with rows starts on the first of them with
// both false.
const DispatchTable<Recordset> Recordset::kMembers{
    ReadOnly("Fields", [](Recordset& self) { return FieldsOf(self.c->columns, self.c); }),
    ReadOnly("Updatable", [](Recordset& self) { return !self.c->table.empty(); }),
    ReadOnly("RecordCount", [](Recordset& self) { return static_cast<int>(self.c->rows.size()); }),
    ReadOnly("BOF", [](Recordset& self) { return self.c->at < 0 || self.c->rows.empty(); }),
    ReadOnly("EOF", [](Recordset& self) { return self.c->at >= std::ssize(self.c->rows); }),
    Method("MoveFirst", [](Recordset& self) { self.c->GoTo(0); }),
    Method("MoveNext", [](Recordset& self) { self.c->Move(1); }),
    Method("Move", [](Recordset& self, int by) { self.c->Move(by); }),
    Method("Edit", [](Recordset& self) { self.c->Edit(false); }),
    Method("AddNew", [](Recordset& self) { self.c->Edit(true); }),
    Method("Update", [](Recordset& self) { self.c->Update(); }),
    Method("CancelUpdate",
           [](Recordset& self) {
             // Called for its refusal when there is nothing to cancel.
             self.c->Buffer();
             self.c->buffer.reset();
           }),
    Method("Delete", [](Recordset& self) { self.c->Delete(); }),
    Method("Close", [](Recordset& self) { self.c->Close(); }),
};

// Only a statement that begins exactly with SELECT * FROM can give an updatable set. "SELECT *
// FROM Orders WHERE id > 3" runs as "SELECT *, rowid FROM Orders WHERE id > 3", and the row id at
// the end of each row is what Update and Delete go by.
ComPtr<IDispatch> OpenRecordset(const Connection& connection, std::string sql, const Row& values,
                                int type, int options) {
  constexpr std::string_view kWholeRecords = "SELECT * FROM ";
  const auto recordset = MakeCom<Recordset>();
  Cursor& cursor = *recordset->c;
  if (sql.starts_with(kWholeRecords)) {
    const std::string rest = sql.substr(kWholeRecords.size());
    const std::string table = rest.substr(0, rest.find(' '));
    cursor.columns = ColumnsOf(*connection, table);
    // Leaving the table name empty is what makes a snapshot or read-only set refuse edits and
    // report Updatable as False.
    if (type != kOpenSnapshot && (options & kReadOnly) == 0) cursor.table = table;
    sql = "SELECT *, rowid FROM " + rest;
  }
  SqlConnection::Result result = connection->Run(sql, values);
  // Other statements give text columns known by name alone. Their rows carry no row id, which is
  // never asked for without a table.
  if (cursor.columns.empty()) {
    for (const std::string& name : result.names) cursor.columns.push_back({name});
  }
  cursor.rows = std::move(result.rows);
  // Set together with the count, after all that can throw, because the destructor of Recordset
  // takes a connection as the sign of having been counted.
  cursor.connection = connection;
  ++standIn->openRecordsets;
  return recordset;
}

struct QueryParameter : Object<QueryParameter> {
  static const DispatchTable<QueryParameter> kMembers;
  std::string name;
  short type = kText;
  // Stays Empty until the client sets it, by which Open recognizes a missing parameter. Null
  // counts as set.
  Variant value;
};

const DispatchTable<QueryParameter> QueryParameter::kMembers{
    ReadOnly("Name", [](QueryParameter& self) { return self.name; }),
    ReadOnly("Type", [](QueryParameter& self) { return self.type; }),
    Property(
        "Value", [](QueryParameter& self) { return self.value; },
        [](QueryParameter& self, const VARIANT& value) {
          // Nothing is converted here, unlike in a Field: a kLong parameter refuses the string "4"
          // and even a VT_I2.
          if (self.type == kLong && value.vt != VT_I4 && value.vt != VT_NULL) {
            Refuse(3421, "Data type conversion error.");
          }
          self.value = Variant(value);
        }),
};

// A table or a stored query.
struct Definition : Object<Definition> {
  static const DispatchTable<Definition> kMembers;
  Connection connection;
  std::string name;
  std::string sql;  // Of a query.
  std::vector<ComPtr<QueryParameter>> parameters;

  ComPtr<IDispatch> Open(int type, int options) const {
    // An empty statement marks a table, which is opened by its name.
    if (sql.empty()) return OpenRecordset(connection, "SELECT * FROM " + name, {}, type, options);
    if (type == kOpenTable) Refuse(3219, "Invalid operation.");
    Row values;
    for (const auto& parameter : parameters) {
      if (parameter->value.IsEmpty()) Refuse(3061, "Too few parameters.");
      // The values go in the order of the declarations, which has to be that of the question
      // marks.
      values.push_back(ToSql(parameter->value));
    }
    return OpenRecordset(connection, sql, values, type, options);
  }
  ComPtr<IDispatch> Parameters() const {
    const auto all = MakeCom<Collection>();
    // The collection is new each time but holds the same parameter objects, so values set through
    // it are there when Open runs.
    for (const auto& parameter : parameters) all->items.emplace_back(parameter->name, parameter);
    return all;
  }
};

const DispatchTable<Definition> Definition::kMembers{
    ReadOnly("Name", [](Definition& self) { return self.name; }),
    ReadOnly("Type", [](Definition&) { return 0; }),
    ReadOnly("Attributes",
             [](Definition& self) { return self.name.starts_with("MSys") ? INT_MIN : 0; }),
    ReadOnly("Fields",
             [](Definition& self) { return FieldsOf(ColumnsOf(*self.connection, self.name), {}); }),
    ReadOnly("Parameters", &Definition::Parameters),
    Method("OpenRecordset", &Definition::Open),
};

struct Database : Object<Database> {
  static const DispatchTable<Database> kMembers;
  Connection connection;
  ComPtr<Collection> tables = MakeCom<Collection>();
  ComPtr<Collection> queries = MakeCom<Collection>();

  explicit Database(const std::string& path)
      : connection(std::make_shared<SqlConnection>(SqliteAttributes(path))) {
    // Comes before the tables are listed, so MSysQueries is itself among TableDefs, even in a new
    // file.
    connection->Run("CREATE TABLE IF NOT EXISTS MSysQueries(name, sql, parameters)");
    // The two empty strings give these rows the shape of MSysQueries, so Define can read both.
    const char* allTables = "SELECT name, '', '' FROM sqlite_master WHERE type = 'table'";
    for (const Row& row : connection->Run(allTables).rows) Define(*tables, row);
    for (const Row& row : connection->Run("SELECT * FROM MSysQueries").rows) Define(*queries, row);
    // Counted last, so a failed opening does not count. Only Close lowers openDatabases; releasing
    // the object does not.
    ++standIn->databasesOpened;
    ++standIn->openDatabases;
  }

  void Define(Collection& collection, const Row& row) const {
    const auto definition = MakeCom<Definition>();
    definition->connection = connection;
    definition->name = *row[0];
    definition->sql = *row[1];
    for (const std::string_view declaration : Split(*row[2], ",")) {
      // A table or a query without parameters has an empty list here.
      if (declaration.empty()) continue;
      const auto& parameter = definition->parameters.emplace_back(MakeCom<QueryParameter>());
      parameter->name = Split(declaration, ":")[0];
      parameter->type = static_cast<short>(std::stoi(std::string(Split(declaration, ":")[1])));
    }
    collection.items.emplace_back(definition->name, definition);
  }
};

const DispatchTable<Database> Database::kMembers{
    ReadOnly("TableDefs", [](Database& self) { return ComPtr<IDispatch>(self.tables); }),
    ReadOnly("QueryDefs", [](Database& self) { return ComPtr<IDispatch>(self.queries); }),
    Method("OpenRecordset",
           [](Database& self, const std::string& sql, int type, int options) {
             if (type == kOpenTable) Refuse(3011, "The engine could not find the object.");
             return OpenRecordset(self.connection, sql, {}, type, options);
           }),
    Method("Close",
           [](Database& self) {
             // Each definition holds the connection too, so the file could not be closed while the
             // collections keep them.
             self.tables = self.queries = nullptr;
             self.connection.reset();
             --standIn->openDatabases;
           }),
};

bool Exists(const std::string& path) {
  return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct Workspace : Object<Workspace> {
  static const DispatchTable<Workspace> kMembers;
};

const DispatchTable<Workspace> Workspace::kMembers{
    Method("OpenDatabase",
           [](Workspace&, const std::string& path, bool, bool, const std::string&) {
             // Checked here because opening a path that does not exist creates the file, which
             // CreateDatabase relies on.
             if (!Exists(path)) Refuse(3024, "Could not find file '" + path + "'.");
             return ComPtr<IDispatch>(MakeCom<Database>(path));
           }),
    Method("CreateDatabase",
           [](Workspace&, const std::string& path, const std::string& /*locale*/) {
             if (Exists(path)) Refuse(3204, "Database already exists.");
             // Noted before the attempt, so a creation that fails midway is listed too.
             standIn->createdFiles.push_back(path);
             return ComPtr<IDispatch>(MakeCom<Database>(path));
           }),
};

struct Engine : Object<Engine> {
  static const DispatchTable<Engine> kMembers;
};

const DispatchTable<Engine> Engine::kMembers{
    ReadOnly("Workspaces",
             [](Engine&) {
               const auto workspaces = MakeCom<Collection>();
               workspaces->items.emplace_back("#Default Workspace#", MakeCom<Workspace>());
               return ComPtr<IDispatch>(workspaces);
             }),
};

}  // namespace

DaoStandIn::DaoStandIn() {
  standIn = this;
  // The name stays in the prefix. Without the class object it leads nowhere.
  std::wstring id(39, 0);
  // A class id in braces has 38 characters, and the terminator makes 39.
  StringFromGUID2(kEngineClass, id.data(), static_cast<int>(id.size()));
  RegSetValueW(HKEY_CLASSES_ROOT, L"DAO.DBEngine.120\\CLSID", REG_SZ, id.c_str(), 0);

  static const ComClass kClasses[] = {{kEngineClass, CreateObject<Engine>, "DAO stand-in"}};
  ComPtr<IUnknown> factory;
  ThrowIfFailed(GetClassObject(kClasses, kEngineClass, IID_IUnknown, factory.PutVoid()));
  // From here on, creating this class in the process uses the factory, any number of times, until
  // the destructor revokes it.
  ThrowIfFailed(CoRegisterClassObject(kEngineClass, factory.Get(), CLSCTX_INPROC_SERVER,
                                      REGCLS_MULTIPLEUSE, &registration_));
}

DaoStandIn::~DaoStandIn() {
  // Revoked first, so that no new object can be created once standIn is null.
  CoRevokeClassObject(registration_);
  standIn = nullptr;
}

}  // namespace qv
