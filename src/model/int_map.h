// A sparse value for each row or column, ordered by index, that follows inserted and deleted lines.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>

#include "model/indexes.h"

namespace qv {

class ArchiveReader;
class ArchiveWriter;

class CQVMapIntToInt {
 public:
  using Entries = std::map<int, int>;
  using const_iterator = Entries::const_iterator;

  CQVMapIntToInt() = default;
  CQVMapIntToInt(std::initializer_list<Entries::value_type> entries) : entries_(entries) {}

  std::optional<int> Lookup(int key) const;
  bool Contains(int key) const { return entries_.contains(key); }
  void Set(int key, int value) { entries_[key] = value; }
  void Remove(int key) { entries_.erase(key); }
  void Clear() { entries_.clear(); }
  bool IsEmpty() const { return entries_.empty(); }
  std::size_t Size() const { return entries_.size(); }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  // The first entry whose key is `key` or more.
  const_iterator LowerBound(int key) const { return entries_.lower_bound(key); }

  // Raises the keys from `first` on by `count`. Keys above `limit` (docked lines) stay where they
  // are, and an entry that would pass it is dropped.
  void InsertKeys(int first, int count, int limit = kDockedIndex);
  // Removes `count` keys from `first` on and closes the gap. Keys above `limit` are left alone.
  void DeleteKeys(int first, int count, int limit = kDockedIndex);
  // Gives every entry the key that `newKey` returns for it, or drops it when there is none.
  void Rekey(const std::function<std::optional<int>(int)>& newKey);

  void Serialize(ArchiveWriter& archive) const;
  void Deserialize(ArchiveReader& archive);

  bool operator==(const CQVMapIntToInt&) const = default;

 private:
  // The same for the keys from `first` on; the keys below it stay, and win over one moved onto
  // them.
  void RekeyFrom(int first, const std::function<std::optional<int>(int)>& newKey);

  Entries entries_;
};

}  // namespace qv
