// The cell types that a grid has given to whole rows, whole columns and blocks of a sheet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/indexes.h"
#include "model/int_map.h"

namespace qv {

// A type is an index into `classNames`. One that came from an archive may lie outside it.
struct CQVGCOMappings {
  struct Block {
    CellRange cells;
    int type = 0;
    bool operator==(const Block&) const = default;
  };

  std::vector<std::string> classNames;
  PerAxis<CQVMapIntToInt> lineTypes;
  std::vector<Block> blocks;  // Oldest first.
  std::string defaultClass;
  std::array<CQVMapIntToInt, 2> reservedMaps;

  void Serialize(ArchiveWriter& archive) const;
  void Deserialize(ArchiveReader& archive);

  bool operator==(const CQVGCOMappings&) const = default;
};

}  // namespace qv
