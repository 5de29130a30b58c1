// The description of an OLE DB column, owning all that it refers to.
#pragma once

#include <string>
#include <vector>

#include "binding/ole_db.h"
#include "framework/com/com_ptr.h"
#include "framework/com/variant.h"

namespace qv {

struct CQVColumnInfo {
  // The parts of a DBID that its kind uses.
  struct Id {
    DBKIND kind = DBKIND_GUID_NAME;
    GUID guid{};
    std::wstring name;
    ULONG propertyId = 0;
  };

  explicit CQVColumnInfo(const DBCOLUMNINFO& column);

  // Such a column is bound as a stream.
  bool IsLong() const { return type == DBTYPE_IUNKNOWN || (flags & DBCOLUMNFLAGS_ISLONG) != 0; }
  bool IsWritable() const {
    return (flags & (DBCOLUMNFLAGS_WRITE | DBCOLUMNFLAGS_WRITEUNKNOWN)) != 0;
  }

  std::wstring name;  // Empty for a column of size 0.
  ComPtr<ITypeInfo> typeInfo;
  DBORDINAL ordinal;
  DBCOLUMNFLAGS flags;
  DBLENGTH size;
  DBTYPE type;
  BYTE precision;
  BYTE scale;
  Id id;
  Variant defaultValue;  // Empty when it is not known.
};

// Asks for the descriptions, and frees what the provider handed over.
HRESULT ReadColumnInfo(IColumnsInfo& source, std::vector<CQVColumnInfo>& columns);

}  // namespace qv
