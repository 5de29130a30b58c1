// The settings of a whole row or column.
#pragma once

#include "model/cell_settings.h"

namespace qv {

// The field ordinal of a column that shows no field of a record source.
inline constexpr int kUnboundField = -1;

struct CQVRowSettings {
  CQVCellSettings cell;

  void Serialize(ArchiveWriter& archive) const;
  void Deserialize(ArchiveReader& archive);
};

struct CQVColumnSettings {
  CQVCellSettings cell;
  int fieldOrdinal = kUnboundField;

  void Serialize(ArchiveWriter& archive) const;
  void Deserialize(ArchiveReader& archive);
};

}  // namespace qv
