// Archive bytes spelled out by hand, without the help of the writer that they are compared with.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "framework/archive/archive.h"

namespace qv::test {

class HandBytes {
 public:
  using Numbers = std::initializer_list<std::int64_t>;

  HandBytes& U8(Numbers numbers) { return Append(numbers, 1); }
  HandBytes& U16(Numbers numbers) { return Append(numbers, 2); }
  HandBytes& I32(Numbers numbers) { return Append(numbers, 4); }
  HandBytes& F64(double number) { return Append({std::bit_cast<std::int64_t>(number)}, 8); }
  HandBytes& Text(std::string_view text) {
    for (const char c : text) U8({c});
    return *this;
  }
  // Strings shorter than 255 bytes, each after its length.
  HandBytes& Str(std::initializer_list<std::string_view> texts) {
    for (const std::string_view text : texts) U8({std::ssize(text)}).Text(text);
    return *this;
  }
  // The first appearance of a class.
  HandBytes& NewClass(std::string_view name, int schema) {
    return U16({0xFFFF, schema, std::ssize(name)}).Text(name);
  }
  HandBytes& Then(const Bytes& more) {
    for (const std::uint8_t byte : more) bytes_.push_back(byte);
    return *this;
  }

  operator Bytes() const { return bytes_; }  // NOLINT(google-explicit-constructor)

 private:
  HandBytes& Append(Numbers numbers, int width) {
    for (const std::int64_t number : numbers) {
      for (int i = 0; i < width; ++i)
        bytes_.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    }
    return *this;
  }

  Bytes bytes_;
};

// The record of an object, without class information.
template <typename Record>
Bytes Saved(const Record& record) {
  ArchiveWriter writer;
  record.Serialize(writer);
  return std::move(writer).TakeData();
}

// Reads a record, and throws unless that takes all of the bytes.
template <typename Record>
Record Loaded(const Bytes& bytes, ArchiveObject* context = nullptr) {
  ArchiveReader reader(bytes);
  const ArchiveReader::ContextScope scope(reader, context);
  Record record;
  record.Deserialize(reader);
  if (reader.Remaining() != 0) throw std::logic_error("The record left bytes unread");
  return record;
}

}  // namespace qv::test
