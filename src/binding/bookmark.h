// The bytes by which an OLE DB rowset finds a row again.
#pragma once

#include <span>
#include <string>

#include "framework/platform.h"

namespace qv {

class CQVBookmark {
 public:
  CQVBookmark() = default;
  explicit CQVBookmark(std::span<const BYTE> bytes) { Set(bytes); }
  // The standard bookmarks of the first and the last row.
  static CQVBookmark First();
  static CQVBookmark Last();

  bool IsEmpty() const { return bytes_.empty(); }
  std::span<const BYTE> Bytes() const {
    return {reinterpret_cast<const BYTE*>(bytes_.data()), bytes_.size()};
  }
  void Set(std::span<const BYTE> bytes) { bytes_.assign(bytes.begin(), bytes.end()); }
  void Clear() { bytes_.clear(); }

  // A one-dimensional array of bytes, or VT_EMPTY for an empty bookmark.
  HRESULT ToVariant(VARIANT& variant) const;
  // E_INVALIDARG for anything but such an array, which leaves the bookmark as it was.
  HRESULT FromVariant(const VARIANT& variant);

  bool operator==(const CQVBookmark&) const = default;

 private:
  std::string bytes_;  // A string keeps the usual few bytes without an allocation.
};

}  // namespace qv
