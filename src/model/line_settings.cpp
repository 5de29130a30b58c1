/*
 * Archives row and column settings as a version word followed by the fields, which are read in the
 * order they were written.
 */
#include "model/line_settings.h"

#include "framework/archive/archive.h"

namespace qv {
namespace {

constexpr int kVersion = 0;

}  // namespace

void CQVRowSettings::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  cell.Serialize(archive);
}

void CQVRowSettings::Deserialize(ArchiveReader& archive) {
  if (archive.ReadVersion(kVersion, kVersion)) cell.Deserialize(archive);
}

void CQVColumnSettings::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  cell.Serialize(archive);
  archive.WriteInt(fieldOrdinal);
}

void CQVColumnSettings::Deserialize(ArchiveReader& archive) {
  // When the version is not accepted, the cell settings and the field ordinal keep the values they
  // had.
  if (!archive.ReadVersion(kVersion, kVersion)) return;
  cell.Deserialize(archive);
  fieldOrdinal = archive.ReadInt();
}

}  // namespace qv
