/*
 * Turns the column descriptions that an OLE DB provider hands out into values that own their
 * strings and type information. ReadColumnInfo asks the provider, builds one CQVColumnInfo per
 * description and then gives back what came with them. The Copy helpers take texts and DBIDs out
 * of the provider's memory while it still exists.
 */
#include "binding/column_info.h"

#include "framework/com/guard.h"
#include "framework/ole/task_memory.h"

namespace qv {
namespace {

std::wstring Copy(const wchar_t* text) {
  std::wstring copy(WideLength(text), L'\0');
  CopyWide(copy.data(), text);
  return copy;
}

CQVColumnInfo::Id Copy(const DBID& source) {
  CQVColumnInfo::Id id;
  // The kind tells which members of the DBID's two unions are valid. For DBKIND_PGUID_NAME the
  // GUID lies behind a pointer and the name is a string; for DBKIND_PROPID there is only a number.
  // Reading the wrong member would take a number for a pointer.
  const DBKIND kind = id.kind = source.eKind;
  if (kind == DBKIND_PGUID_NAME || kind == DBKIND_PGUID_PROPID) {
    if (source.uGuid.pguid) id.guid = *source.uGuid.pguid;
  } else if (kind != DBKIND_NAME && kind != DBKIND_PROPID) {
    id.guid = source.uGuid.guid;
  }
  if (kind == DBKIND_NAME || kind == DBKIND_GUID_NAME || kind == DBKIND_PGUID_NAME) {
    id.name = Copy(source.uName.pwszName);
  } else if (kind != DBKIND_GUID) {
    id.propertyId = source.uName.ulPropid;
  }
  return id;
}

}  // namespace

CQVColumnInfo::CQVColumnInfo(const DBCOLUMNINFO& column)
    : name(Copy(column.ulColumnSize != 0 ? column.pwszName : nullptr)),
      typeInfo(column.pTypeInfo),
      ordinal(column.iOrdinal),
      flags(column.dwFlags),
      size(column.ulColumnSize),
      type(column.wType),
      precision(column.bPrecision),
      scale(column.bScale),
      id(Copy(column.columnid)) {}

HRESULT ReadColumnInfo(IColumnsInfo& source, std::vector<CQVColumnInfo>& columns) {
  columns.clear();
  DBORDINAL count = 0;
  TaskMemory<DBCOLUMNINFO> descriptions;
  TaskMemory<OLECHAR> strings;
  const HRESULT result = source.GetColumnInfo(&count, descriptions.Put(), strings.Put());
  if (FAILED(result) || !descriptions) return result;

  const std::span given(descriptions.Get(), count);
  // The vector is assigned only once it is complete, so a failed copy leaves columns empty.
  const HRESULT copied =
      GuardCom([&] { columns = std::vector<CQVColumnInfo>(given.begin(), given.end()); });
  // Freeing the descriptions does not release the type infos they refer to. The loop therefore
  // runs after a failed copy too.
  for (const DBCOLUMNINFO& column : given) {
    if (column.pTypeInfo) column.pTypeInfo->Release();
  }
  return FAILED(copied) ? copied : result;
}

}  // namespace qv
