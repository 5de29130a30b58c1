// The binary archive: little-endian numbers, counted strings and lists, and objects with their
// class. An archive is built and read in memory, or handed on and taken in pieces; file.h moves it
// to and from disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/archive/archive_error.h"
#include "framework/archive/runtime_class.h"

namespace qv {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

class ArchiveWriter {
 public:
  // Keeps the whole archive, for Data().
  ArchiveWriter() = default;
  // Hands the archive on in pieces as it grows, so that it never has to be held whole; Flush hands
  // on the rest. The pieces are the bytes that Data() would hold.
  explicit ArchiveWriter(std::function<void(ByteView)> sink) : sink_(std::move(sink)) {}
  void Flush();

  void WriteByte(std::uint8_t value) { Write(value); }
  void WriteWord(std::uint16_t value) { Write(value); }
  void WriteInt(std::int32_t value) { Write(value); }
  void WriteDword(std::uint32_t value) { Write(value); }
  void WriteDouble(double value) { Write(value); }
  void WriteRaw(ByteView bytes);
  void WriteString(std::string_view text);
  // The count of a string list or an object list: 16 bits, or 48 when it is large.
  void WriteCount(std::size_t count);
  // A count that is always 32 bits wide.
  void WriteCount32(std::size_t count);
  void WriteStringList(const std::vector<std::string>& strings);

  // An object that has one owner. Its address is not remembered, so it may be a temporary.
  void WriteOwned(const ArchiveObject& object);
  // An object that several records may hold, or null. Only its first appearance has its record.
  void WriteShared(const std::shared_ptr<const ArchiveObject>& object);
  // What WriteOwned puts before the record, for a caller that writes the record itself.
  void WriteObjectHeader(const RuntimeClass& runtimeClass);

  // Fields and Strings exist on the reader too, so that a long record is laid out once, in a
  // template over the direction. Each value takes the width of `Wire`.
  template <typename Wire, typename... T>
  void Fields(const T&... values) {
    (Write(static_cast<Wire>(values)), ...);
  }
  template <typename... T>
  void Strings(const T&... texts) {
    (WriteString(texts), ...);
  }

  const Bytes& Data() const { return bytes_; }
  Bytes TakeData() && { return std::move(bytes_); }

 private:
  template <typename Wire>
  void Write(Wire value) {
    static_assert(std::is_arithmetic_v<Wire>);
    WriteRaw({reinterpret_cast<const std::uint8_t*>(&value), sizeof value});
  }

  Bytes bytes_;
  std::function<void(ByteView)> sink_;
  // Classes and objects share one numbering.
  std::uint32_t nextIndex_ = 1;
  std::map<const RuntimeClass*, std::uint32_t> classes_;
  std::map<std::shared_ptr<const ArchiveObject>, std::uint32_t> sharedObjects_;
};

// Trusts nothing that it reads: whatever is truncated or malformed throws ArchiveException.
class ArchiveReader {
 public:
  // Fills the whole of the span that it is given with the next bytes of the archive, or throws.
  using Source = std::function<void(std::span<std::uint8_t>)>;
  static constexpr std::size_t kSourcePiece = std::size_t{1} << 16;

  // The bytes must outlive the reader.
  explicit ArchiveReader(ByteView bytes) : rest_(bytes) {}
  explicit ArchiveReader(Bytes&&) = delete;
  // Takes the `size` bytes of an archive from `source` in pieces of about `piece` bytes as they are
  // read, so that they never have to be held whole.
  ArchiveReader(std::size_t size, Source source, std::size_t piece = kSourcePiece);

  // What is still to be read, here and in the source.
  std::size_t Remaining() const { return rest_.size() + unfetched_; }

  std::uint8_t ReadByte() { return Read<std::uint8_t>(); }
  std::uint16_t ReadWord() { return Read<std::uint16_t>(); }
  std::int32_t ReadInt() { return Read<std::int32_t>(); }
  std::uint32_t ReadDword() { return Read<std::uint32_t>(); }
  double ReadDouble() { return Read<double>(); }
  // The view holds until the next read. However large, it is one piece.
  ByteView ReadRaw(std::size_t size) {
    if (size > rest_.size()) Fetch(size);
    const ByteView bytes = rest_.first(size);
    rest_ = rest_.subspan(size);
    return bytes;
  }
  std::string ReadString();
  // Both refuse a count of more elements than the remaining bytes could hold, given the size of
  // the smallest possible element.
  std::size_t ReadCount(std::size_t elementSize = 1);
  std::size_t ReadCount32(std::size_t elementSize = 1);
  std::vector<std::string> ReadStringList();

  // Reads a record's version word. Outside the range the result is empty and the record's reader
  // must stop. Records carry no length, so all that follows is then meaningless: whoever started
  // the read ends it with RequireKnownVersions.
  std::optional<int> ReadVersion(int oldest, int newest);
  void RequireKnownVersions() const;

  // A new object of class T or of a registered class derived from it. Null and references to
  // earlier objects are refused, since the caller becomes the only owner.
  template <typename T>
  std::unique_ptr<T> ReadOwned() {
    std::unique_ptr<ArchiveObject> object = ReadOwnedObject(
        T::kClass, [](const ArchiveObject& o) { return dynamic_cast<const T*>(&o) != nullptr; });
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
  }
  // Null, a new object of any registered class, or one that ReadShared has given before. A shared
  // object that holds another is refused, which also rules out cycles.
  std::shared_ptr<ArchiveObject> ReadShared();

  template <typename Wire, typename... T>
  void Fields(T&... values) {
    ((values = static_cast<T>(Read<Wire>())), ...);
  }
  template <typename... T>
  void Strings(T&... texts) {
    ((texts = ReadString()), ...);
  }

  // The object on whose behalf records are being read; null when there is none or it is no T.
  template <typename T>
  T* Context() const {
    return dynamic_cast<T*>(context_);
  }

  // Makes an object the context for as long as it lives.
  class ContextScope {
   public:
    ContextScope(ArchiveReader& archive, ArchiveObject* context)
        : archive_(archive), previous_(std::exchange(archive.context_, context)) {}
    ~ContextScope() { archive_.context_ = previous_; }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

   private:
    ArchiveReader& archive_;
    ArchiveObject* previous_;
  };

 private:
  // What an index stands for: a class, a shared object, or (both null) an owned object.
  struct Entry {
    const RuntimeClass* runtimeClass = nullptr;
    std::shared_ptr<ArchiveObject> shared;
  };
  // What stands before an object: the class of a new one, or else the index of an earlier one.
  struct Tag {
    const RuntimeClass* runtimeClass = nullptr;
    std::uint32_t index = 0;
  };

  template <typename Wire>
  Wire Read() {
    static_assert(std::is_arithmetic_v<Wire> && !std::is_same_v<Wire, bool>);
    Wire value;
    std::memcpy(&value, ReadRaw(sizeof value).data(), sizeof value);
    return value;
  }
  // Makes the next `size` bytes lie in one piece at the front of rest_.
  void Fetch(std::size_t size);
  std::size_t CheckedCount(std::size_t count, std::size_t elementSize) const;
  Tag ReadTag(const RuntimeClass* expected);
  const RuntimeClass& ReadNewClass(const RuntimeClass* expected);
  const Entry& EntryAt(std::uint32_t index) const;
  std::unique_ptr<ArchiveObject> ReadOwnedObject(const RuntimeClass& expected,
                                                 bool (*isExpected)(const ArchiveObject&));
  void ReadRecord(ArchiveObject& object);

  ByteView rest_;
  // Only a reader over a source has these. rest_ then lies in buffer_.
  Source source_;
  std::size_t unfetched_ = 0;
  std::size_t piece_ = kSourcePiece;
  Bytes buffer_;
  std::vector<Entry> entries_;
  ArchiveObject* context_ = nullptr;
  int depth_ = 0;
  bool inSharedObject_ = false;
  bool metUnknownVersion_ = false;
};

}  // namespace qv
