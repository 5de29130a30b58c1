// The memory through which one row of a rowset is read and written: for each column a status, a
// length and a VARIANT, or a stream for a long column.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "binding/column_info.h"
#include "framework/scope.h"

namespace qv {

// No text that passes through a row is longer.
inline constexpr std::size_t kLongestRowText = 4999;

// One binding for each column, in their order.
class RowLayout : Immovable {
 public:
  explicit RowLayout(std::span<const CQVColumnInfo> columns);

  const std::vector<DBBINDING>& Bindings() const { return bindings_; }
  std::size_t Size() const { return size_; }

 private:
  DBOBJECT stream_{0, IID_ISequentialStream};
  std::vector<DBBINDING> bindings_;
  std::size_t size_ = 0;
};

// Owns the values in it. The layout must outlive it.
class RowBuffer : Immovable {
 public:
  explicit RowBuffer(const RowLayout& layout) : layout_(layout), bytes_(layout.Size()) {}
  ~RowBuffer() { Clear(); }

  void Clear();
  // For a call that fills the buffer, and for one that reads it.
  void* Put();
  void* Data() { return bytes_.data(); }

  // A null reads as empty. A long column or a bad status fails, and the text is then empty too.
  HRESULT GetBoundValueText(const DBBINDING& binding, std::string& text);
  // With a status other than DBSTATUS_S_OK there is no value. A text that the column cannot take
  // whole fails, and changes nothing.
  HRESULT PutColumnValue(const DBBINDING& binding, DBSTATUS status, const std::string& text);

 private:
  template <typename T>
  T& At(DBBYTEOFFSET offset) {
    return *reinterpret_cast<T*>(&bytes_[offset]);
  }
  void ClearValue(const DBBINDING& binding);

  const RowLayout& layout_;
  std::vector<std::byte> bytes_;
};

// In the system's default locale, cut to kLongestRowText.
HRESULT VariantToString(const VARIANT& value, std::string& text);

}  // namespace qv
