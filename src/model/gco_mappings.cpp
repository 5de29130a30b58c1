/*
 * Writes and reads the cell types of rows, columns and blocks as one versioned record. Both
 * directions take the four integer maps from MapsInArchiveOrder, so their order is set in one
 * place. Blocks are stored as two counted lists, first the ranges and then the types, which
 * loading has to pair up again.
 */
#include "model/gco_mappings.h"

#include "model/record_fields.h"

namespace qv {
namespace {

constexpr int kVersion = 0;
constexpr std::size_t kRangeSize = 4 * sizeof(std::int32_t);

auto MapsInArchiveOrder(auto& mappings) {
  return std::array{&mappings.lineTypes.rows, &mappings.reservedMaps[0], &mappings.reservedMaps[1],
                    &mappings.lineTypes.columns};
}

}  // namespace

void CQVGCOMappings::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  archive.WriteCount32(classNames.size());
  for (const std::string& name : classNames) archive.WriteString(name);
  for (const CQVMapIntToInt* map : MapsInArchiveOrder(*this)) map->Serialize(archive);
  archive.WriteString(defaultClass);
  archive.WriteCount32(blocks.size());
  for (const Block& block : blocks) ExchangeRange(archive, block.cells);
  archive.WriteCount32(blocks.size());
  for (const Block& block : blocks) archive.WriteInt(block.type);
}

void CQVGCOMappings::Deserialize(ArchiveReader& archive) {
  // Without an accepted version the mappings stay as they were.
  if (!archive.ReadVersion(kVersion, kVersion)) return;

  classNames.resize(archive.ReadCount32());
  for (std::string& name : classNames) name = archive.ReadString();
  for (CQVMapIntToInt* map : MapsInArchiveOrder(*this)) map->Deserialize(archive);
  defaultClass = archive.ReadString();
  blocks.resize(archive.ReadCount32(kRangeSize));
  for (Block& block : blocks) ExchangeRange(archive, block.cells);

  // The types are counted on their own. Only a block that has one is kept.
  const std::size_t typeCount = archive.ReadCount32(sizeof(std::int32_t));
  blocks.resize(std::min(blocks.size(), typeCount));
  for (Block& block : blocks) block.type = archive.ReadInt();
  // Reads past types that have no block, so that the archive stands at the end of the record. With
  // 2 ranges and 5 types, 3 * 4 = 12 bytes are skipped.
  archive.ReadRaw((typeCount - blocks.size()) * sizeof(std::int32_t));
}

}  // namespace qv
