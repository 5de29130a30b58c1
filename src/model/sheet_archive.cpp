/*
 * Writes a sheet to an archive and reads it back. Both directions must keep one field order: name,
 * request, optional settings and mappings, row settings, column settings, then the cells column by
 * column. The extents are not written, so reading ends with a refresh that recomputes them from
 * what was stored. Copying a sheet runs the same pair through memory, so whatever writing leaves
 * out is missing from a copy too.
 */
#include <utility>

#include "framework/archive/archive.h"
#include "model/sheet.h"

namespace qv {
namespace {

constexpr int kVersion = 0;
// Every entry of a sheet's maps starts with its row or column.
constexpr std::size_t kKeySize = sizeof(std::int32_t);

template <typename T>
void WriteOptional(ArchiveWriter& archive, const std::unique_ptr<T>& record) {
  archive.WriteByte(record ? 1 : 0);
  if (record) record->Serialize(archive);
}

// Reads into the existing record, to which the grid may be pointing.
template <typename T>
void ReadOptional(ArchiveReader& archive, std::unique_ptr<T>& record) {
  // A 0 byte leaves the record as it is, neither created nor reset.
  if (archive.ReadByte() == 0) return;
  if (!record) record = std::make_unique<T>();
  *record = T{};
  record->Deserialize(archive);
}

template <typename T>
void WriteLines(ArchiveWriter& archive, const SparseLine<std::unique_ptr<T>>& lines) {
  archive.WriteCount32(lines.Size());
  lines.ForEach([&](int line, const auto& settings) {
    archive.WriteInt(line);
    settings->Serialize(archive);
  });
}

template <typename T>
void ReadLines(ArchiveReader& archive, SparseLine<std::unique_ptr<T>>& lines) {
  for (std::size_t left = archive.ReadCount32(kKeySize); left > 0; --left) {
    const int line = archive.ReadInt();
    auto settings = std::make_unique<T>();
    settings->Deserialize(archive);
    // A line number that comes twice keeps the settings read last.
    lines[line] = std::move(settings);
  }
}

}  // namespace

constinit const RuntimeClass CSheet::kClass = RuntimeClass::Of<CSheet>("CSheet", 1);

void CSheet::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  archive.WriteString(name_);
  request_.Serialize(archive);
  WriteOptional(archive, settings_);
  WriteOptional(archive, mappings_);
  WriteLines(archive, rowSettings_);
  WriteLines(archive, columnSettings_);

  // A group that sorting has carried along lies in displayed rows. Its cells record those rows, by
  // which a reader moves the group back to the stored ones.
  const GroupMoves carried = order_.IsSorted() ? GroupsMovingWhole({}) : GroupMoves();
  archive.WriteCount32(cells_.Columns().Size());
  cells_.Columns().ForEach([&](int index, const CellStore::Column& column) {
    archive.WriteInt(index);
    archive.WriteCount32(column.cells.Size());
    column.cells.ForEach([&](int row, const auto& cell) {
      // Cells without settings look up null, which is never a key here, and so record their stored
      // row.
      const auto move = carried.find(cell->GetSettings());
      archive.WriteInt(row);
      archive.WriteObjectHeader(cell->GetRuntimeClass());
      // Say stored rows 2 and 3 are displayed as 5 and 6 and hold a group recorded as rows 5 to 6.
      // The first cell is filed under row 2 but records row 5; ReadCells then shifts the group by
      // 2 - 5 = -3, back to rows 2 to 3.
      cell->SerializeAt(archive, {move == carried.end() ? row : move->second.from, index});
    });
  });
}

void CSheet::Deserialize(ArchiveReader& archive) {
  Clear();
  // With an unknown version only the name and the request are read, and the refresh runs on a
  // cleared sheet.
  const bool known = archive.ReadVersion(kVersion, kVersion).has_value();
  name_ = archive.ReadString();
  request_.Deserialize(archive);
  if (known) {
    ReadOptional(archive, settings_);
    ReadOptional(archive, mappings_);
    ReadLines(archive, rowSettings_);
    ReadLines(archive, columnSettings_);
    // Has to be set before Refresh, because Binding answers null without an owner. CopyFrom
    // supplies the sheet's own owner as the context.
    owner_ = archive.Context<CQVDataSource>();
    EnableFillOnDemand();
    ReadCells(archive);
  }
  Refresh();
}

void CSheet::ReadCells(ArchiveReader& archive) {
  RegisterStoredCellClasses();
  for (std::size_t columns = archive.ReadCount32(kKeySize); columns > 0; --columns) {
    const int column = archive.ReadInt();
    for (std::size_t cells = archive.ReadCount32(kKeySize); cells > 0; --cells) {
      const CellPos stored{archive.ReadInt(), column};
      auto cell = archive.ReadOwned<CCellDataObject>();
      if (CQVCellSettings* settings = cell->GetSettings()) {
        for (const Axis axis : kAxes) {
          FollowCell(*settings, axis, cell->RecordedAt()[axis], stored[axis]);
        }
      }
      // This fills the store without touching the extents, which stay behind until Refresh.
      cells_.Put(stored, std::move(cell));
    }
  }
}

void CSheet::CopyFrom(const CSheet& other) {
  ArchiveWriter writer;
  other.Serialize(writer);
  // The other sheet is completely in the buffer before Deserialize clears this one.
  ArchiveReader reader(writer.Data());
  // Cell settings find their valid-string lists again through the context.
  const ArchiveReader::ContextScope context(reader, owner_);
  Deserialize(reader);
}

}  // namespace qv
