/*
 * Starts the installed DAO engine and opens databases through it. DaoEngine starts the engine at
 * the first use of its workspace, then keeps one DaoDatabase per name and one temporary database,
 * which later calls share. Each DaoDatabase holds the engine as well, closes its database when it
 * ends, and deletes the file of a temporary one.
 */
#include "binding/dao/dao_database.h"

#include <array>
#include <utility>

#include "framework/text.h"

namespace qv {
namespace {

constexpr std::array kEngines{L"DAO.DBEngine.120", L"DAO.DBEngine.36"};
constexpr std::string_view kGeneralLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";

DaoObject StartEngine() {
  // The first engine that can be created wins, so the order of kEngines is the order of
  // preference. A registered name whose server fails to load does not end the search.
  for (const wchar_t* progId : kEngines) {
    CLSID id{};
    ComPtr<IDispatch> engine;
    if (SUCCEEDED(CLSIDFromProgID(progId, &id)) &&
        SUCCEEDED(
            CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, engine.PutVoid()))) {
      return DaoObject(engine.Get());
    }
  }
  throw DatabaseError("The DAO database engine is not installed.");
}

// The engine creates the file itself, and refuses one that exists.
std::string UnguessableTemporaryPath() {
  std::array<char, MAX_PATH + 1> folder{};
  GUID id{};
  if (GetTempPath(folder.size(), folder.data()) == 0 || FAILED(CoCreateGuid(&id))) {
    throw DatabaseError("No temporary database can be created.");
  }
  // The folder from GetTempPath ends in a backslash, so the name follows directly. The 16 bytes of
  // the GUID give 32 hexadecimal digits.
  std::string path = folder.data() + Printf("%08lx%04x%04x", id.Data1, id.Data2, id.Data3);
  for (const unsigned char byte : id.Data4) path += Printf("%02x", byte);
  return path + ".mdb";
}

}  // namespace

DaoDatabase::DaoDatabase(DaoObject engine, DaoObject database, std::string temporaryFile)
    : engine_(std::move(engine)),
      database_(std::move(database)),
      temporaryFile_(std::move(temporaryFile)) {}

DaoDatabase::~DaoDatabase() {
  // Closing comes first, because the engine holds the file open until then. A destructor must not
  // throw, hence the quiet call.
  database_.CallQuietly("Close");
  if (!temporaryFile_.empty()) DeleteFile(temporaryFile_.c_str());
}

DaoObject DaoDatabase::CreateTableDef(const std::string& name) const {
  return database_.Item("TableDefs", name);
}

DaoObject DaoDatabase::CreateQueryDef(const std::string& name) const {
  return database_.Item("QueryDefs", name);
}

DaoObject DaoDatabase::CreateLinkedTableDef(const std::string& name,
                                            const std::string& connect) const {
  DaoObject table(database_.Call("CreateTableDef", name, 0, name, connect));
  // The definition belongs to the database only once it is appended, so the link is refreshed
  // after that.
  DaoObject(database_.Get("TableDefs")).Call("Append", table.Object());
  table.Call("RefreshLink");
  return table;
}

DaoObject DaoEngine::Workspace() {
  if (!engine_) engine_ = StartEngine();
  return engine_.Item("Workspaces", 0);
}

std::shared_ptr<DaoDatabase> DaoEngine::Open(const std::string& name, bool forListing) {
  const bool exclusive = forListing;
  const bool readOnly = forListing;
  DaoObject database(Workspace().Call("OpenDatabase", name, exclusive, readOnly, std::string()));
  // Workspace has started the engine by now, so engine_ is set.
  return std::make_shared<DaoDatabase>(engine_, std::move(database));
}

std::shared_ptr<DaoDatabase> DaoEngine::OpenTemporaryDatabase() {
  if (temporary_) return temporary_;
  const std::string path = UnguessableTemporaryPath();
  DaoObject database(Workspace().Call("CreateDatabase", path, kGeneralLocale));
  // Kept only after the file was created, so a failed attempt is repeated at the next call.
  temporary_ = std::make_shared<DaoDatabase>(engine_, std::move(database), path);
  return temporary_;
}

std::shared_ptr<DaoDatabase> DaoEngine::OpenDatabase(const std::string& name) {
  if (const auto open = databases_.find(name); open != databases_.end()) return open->second;
  // If Open throws, nothing is stored and the next call tries again. Names are compared exactly:
  // two spellings of one path count as two databases.
  return databases_.emplace(name, Open(name, false)).first->second;
}

std::shared_ptr<DaoDatabase> DaoEngine::OpenForListing(const std::string& name) {
  // Our own use of the file would make an exclusive open fail.
  const auto open = databases_.find(name);
  return open != databases_.end() ? open->second : Open(name, true);
}

}  // namespace qv
