/*
 * Describes where a sheet's records come from (connection, file, record source, SQL text and
 * parameters) and moves that description to and from an archive. Copy and the setters raise the
 * modified flag, which CQVDataSource::OnSheetActivated tests and clears to decide on a refresh; a
 * direct write to a field does not raise it. Writing and reading share the Exchange helpers, so
 * the order of those fields can't drift apart. Listing tables and columns is passed on to the data
 * source.
 */
#include "model/database_request.h"

#include <algorithm>

#include "model/data_source.h"
#include "model/record_fields.h"

namespace qv {
namespace {

constexpr int kVersion = 0;

// Serves both directions: a writer comes with a const file, a reader with one it fills. Changing
// the order of the fields changes the archive format.
void ExchangeFile(auto& archive, auto& file) {
  archive.Strings(file.fileName, file.absolutePath, file.relativePath, file.urlPath,
                  file.reservedPath);
  ExchangeInts(archive, file.primaryPath);
}

void ExchangeRecordSource(auto& archive, auto& request) {
  archive.Strings(request.recordSource);
  ExchangeInts(archive, request.recordsetType);
  ExchangeBytes(archive, request.readOnly, request.appendable);
  ExchangeInts(archive, request.recordSourceType);
  archive.Strings(request.sql);
}

// Returns the end iterator when no name matches, and the first match among duplicates. It
// dereferences the entries, so params must not hold a null pointer.
auto FindByName(auto& params, std::string_view name) {
  return std::find_if(params.begin(), params.end(),
                      [name](const auto& param) { return param->Name() == name; });
}

}  // namespace

std::string CQVFileIdentifier::ResolvePath() const {
  if (fileName.empty()) return {};
  const std::array folders{&absolutePath, &relativePath, &urlPath};
  // The remainder keeps the start within the three folders: 1 starts at relativePath, and so does
  // 4.
  const auto first = static_cast<std::size_t>(primaryPath) % folders.size();
  for (std::size_t tried = 0; tried < folders.size(); ++tried) {
    // Folder and name are joined without a separator, so the folder must end with its own. The
    // order wraps round: a start at 2 tries urlPath, absolutePath, then relativePath.
    std::string path = *folders[(first + tried) % folders.size()] + fileName;
    if (GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
  }
  return {};
}

void CQVFileIdentifier::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  ExchangeFile(archive, *this);
}

void CQVFileIdentifier::Deserialize(ArchiveReader& archive) {
  if (archive.ReadVersion(kVersion, kVersion)) ExchangeFile(archive, *this);
}

constinit const RuntimeClass CQVParamInfo::kClass =
    RuntimeClass::Of<CQVParamInfo>("CQVParamInfo", 1);

std::unique_ptr<CQVParamInfo> CQVParamInfo::Clone() const {
  return std::make_unique<CQVParamInfo>(*this);
}

void CQVParamInfo::Assign(const CQVParamInfo& other) { *this = other; }

int CQVDatabaseRequest::Copy(const CQVDatabaseRequest& other) {
  // Cloned first, so that a request can be copied onto itself.
  std::vector<std::unique_ptr<CQVParamInfo>> clones;
  clones.reserve(other.params.size());
  for (const auto& param : other.params) clones.push_back(param->Clone());

  dataLink = other.dataLink;
  databaseConnect = other.databaseConnect;
  databaseFile = other.databaseFile;
  recordSource = other.recordSource;
  recordsetType = other.recordsetType;
  recordSourceType = other.recordSourceType;
  readOnly = other.readOnly;
  appendable = other.appendable;
  sql = other.sql;
  reservedLists = other.reservedLists;
  params = std::move(clones);
  // Set even if both requests were equal, and not taken from the other one.
  modified = true;
  return static_cast<int>(params.size());
}

// Copies a default request over this one, so emptying it also counts as a change.
void CQVDatabaseRequest::Reset() { Copy({}); }

void CQVDatabaseRequest::SetDatabaseConnect(std::string connect) {
  databaseConnect = std::move(connect);
  modified = true;
}

void CQVDatabaseRequest::SetRecordSource(std::string name) {
  recordSource = std::move(name);
  modified = true;
}

void CQVDatabaseRequest::SetSQL(std::string text) {
  sql = std::move(text);
  modified = true;
}

void CQVDatabaseRequest::ClearParams() {
  params.clear();
  modified = true;
}

// Searches by the name argument, not by the new parameter's own name. A match is replaced in its
// place, which destroys the old object and invalidates pointers from FindParam.
void CQVDatabaseRequest::SetParam(std::string_view name, std::unique_ptr<CQVParamInfo> param) {
  if (const auto found = FindByName(params, name); found != params.end()) {
    *found = std::move(param);
  } else {
    params.push_back(std::move(param));
  }
  modified = true;
}

void CQVDatabaseRequest::SetParamAt(int index, const CQVParamInfo& param) {
  if (index >= 0 && index < std::ssize(params)) {
    // Overwrites the existing object, so pointers to it stay valid. An index out of range appends
    // instead: with 2 parameters, index 7 lands at position 2.
    params[index]->Assign(param);
  } else {
    params.push_back(param.Clone());
  }
  modified = true;
}

CQVParamInfo* CQVDatabaseRequest::FindParam(std::string_view name) const {
  const auto found = FindByName(params, name);
  return found == params.end() ? nullptr : found->get();
}

bool CQVDatabaseRequest::GetParamAt(int index, CQVParamInfo& out) const {
  if (index < 0 || index >= std::ssize(params)) return false;
  // Fills the caller's object with a copy; on false it is left untouched.
  out.Assign(*params[index]);
  return true;
}

void CQVDatabaseRequest::ListTables(CQVDataSource* source) {
  if (source) source->ListTables(*this);
}

void CQVDatabaseRequest::ListColumns(CQVDataSource* source) {
  if (source) source->ListColumns(*this);
}

void CQVDatabaseRequest::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  archive.WriteString(databaseConnect);
  databaseFile.Serialize(archive);
  ExchangeRecordSource(archive, *this);
  // No count is written for these lists, so the reader relies on reservedLists having the same
  // number of them. The parameters do get a count.
  for (const auto& list : reservedLists) archive.WriteStringList(list);
  archive.WriteCount32(params.size());
  for (const auto& param : params) archive.WriteOwned(*param);
}

void CQVDatabaseRequest::Deserialize(ArchiveReader& archive) {
  // On a version mismatch the request keeps its present contents.
  if (!archive.ReadVersion(kVersion, kVersion)) return;

  databaseConnect = archive.ReadString();
  databaseFile.Deserialize(archive);
  ExchangeRecordSource(archive, *this);
  for (auto& list : reservedLists) list = archive.ReadStringList();
  // Without this, the loaded parameters would be added to the old ones. It also raises modified,
  // so a loaded request with a live source is refreshed at the next activation.
  ClearParams();
  for (std::size_t left = archive.ReadCount32(); left > 0; --left) {
    params.push_back(archive.ReadOwned<CQVParamInfo>());
  }
}

}  // namespace qv
