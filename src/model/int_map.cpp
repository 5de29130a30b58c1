#include "model/int_map.h"

#include "framework/archive/archive.h"

namespace qv {

std::optional<int> CQVMapIntToInt::Lookup(int key) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

void CQVMapIntToInt::InsertKeys(int first, int count, int limit) {
  if (count <= 0) return;
  Rekey([=](int key) -> std::optional<int> {
    if (key < first || key > limit) return key;
    if (std::int64_t{key} + count > limit) return std::nullopt;
    return key + count;
  });
}

void CQVMapIntToInt::DeleteKeys(int first, int count, int limit) {
  if (count <= 0) return;
  Rekey([=](int key) -> std::optional<int> {
    if (key < first || key > limit) return key;
    if (std::int64_t{key} - count < first) return std::nullopt;
    return key - count;
  });
}

void CQVMapIntToInt::Rekey(const std::function<std::optional<int>(int)>& newKey) {
  Entries rekeyed;
  for (const auto& [key, value] : entries_) {
    if (const std::optional<int> moved = newKey(key)) {
      rekeyed.insert_or_assign(rekeyed.end(), *moved, value);
    }
  }
  entries_ = std::move(rekeyed);
}

void CQVMapIntToInt::Serialize(ArchiveWriter& archive) const {
  archive.WriteCount32(entries_.size());
  for (const auto& [key, value] : entries_) archive.Fields<std::int32_t>(key, value);
}

void CQVMapIntToInt::Deserialize(ArchiveReader& archive) {
  entries_.clear();
  for (std::size_t left = archive.ReadCount32(2 * sizeof(std::int32_t)); left > 0; --left) {
    const int key = archive.ReadInt();
    entries_.insert_or_assign(entries_.end(), key, archive.ReadInt());
  }
}

}  // namespace qv
