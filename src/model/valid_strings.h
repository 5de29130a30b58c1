// A named list of the strings that a list cell offers, each with the value that the cell reports.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/database_request.h"

namespace qv {

class CQVDataSource;

class CQVValidStrings {
 public:
  explicit CQVValidStrings(std::string name = {}) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The data source with which the list is registered, or null. A list can outlive it, so the
  // source clears this when it lets go of the list.
  CQVDataSource* Owner() const { return owner_; }
  void SetOwner(CQVDataSource* owner) { owner_ = owner; }

  // A bound list is refilled from the record source that its request describes.
  bool IsBound() const { return bound_; }
  void SetBound(bool bound) { bound_ = bound; }
  CQVDatabaseRequest& Request() { return request_; }
  const CQVDatabaseRequest& Request() const { return request_; }

  int Count() const { return static_cast<int>(entries_.size()); }
  // The display string and the value of an entry; nothing for an index outside the list.
  std::optional<std::string> GetValidString(int index) const;
  std::optional<std::string> GetItemDataString(int index) const;
  // The value where the list keeps it, good until the list changes; null outside the list.
  const std::string* GetItemDataPtr(int index) const;
  // Appends an entry and returns its index.
  int AddValidString(std::string text, std::string value = {});
  // Ignores an index outside the list.
  void SetItemDataString(std::string value, int index);
  void ClearContents() { entries_.clear(); }

  void Serialize(ArchiveWriter& archive) const;
  void Deserialize(ArchiveReader& archive);

 private:
  struct Entry {
    std::string text;
    std::string value;
  };

  bool HasEntry(int index) const { return index >= 0 && index < Count(); }

  std::string name_;
  CQVDataSource* owner_ = nullptr;
  bool bound_ = false;
  CQVDatabaseRequest request_;
  std::vector<Entry> entries_;
};

}  // namespace qv
