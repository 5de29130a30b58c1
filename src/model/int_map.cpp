#include "model/int_map.h"

#include <climits>

#include "framework/archive/archive.h"

namespace qv {

std::optional<int> CQVMapIntToInt::Lookup(int key) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

void CQVMapIntToInt::InsertKeys(int first, int count, int limit) {
  if (count <= 0) return;
  RekeyFrom(first, [=](int key) -> std::optional<int> {
    if (key > limit) return key;
    if (std::int64_t{key} + count > limit) return std::nullopt;
    return key + count;
  });
}

void CQVMapIntToInt::DeleteKeys(int first, int count, int limit) {
  if (count <= 0) return;
  RekeyFrom(first, [=](int key) -> std::optional<int> {
    if (key > limit) return key;
    if (std::int64_t{key} - count < first) return std::nullopt;
    return key - count;
  });
}

void CQVMapIntToInt::Rekey(const std::function<std::optional<int>(int)>& newKey) {
  RekeyFrom(INT_MIN, newKey);
}

// The entries keep their nodes. Freeing a node for each and allocating another would leave the heap
// in as many small pieces, which every later allocation then has to search.
void CQVMapIntToInt::RekeyFrom(int first, const std::function<std::optional<int>(int)>& newKey) {
  Entries rekeyed;
  for (auto entry = entries_.lower_bound(first); entry != entries_.end();) {
    Entries::node_type node = entries_.extract(entry++);
    const std::optional<int> moved = newKey(node.key());
    if (!moved) continue;
    node.key() = *moved;
    // Of two entries that come to one key, the one that had the higher key wins.
    const auto inserted = rekeyed.insert(std::move(node));
    if (!inserted.inserted) inserted.position->second = inserted.node.mapped();
  }
  entries_.merge(rekeyed);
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
