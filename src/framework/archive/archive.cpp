/*
 * Turns values and objects into archive bytes and back. The writer gathers bytes in one buffer
 * and, if it has a sink, empties it there whenever a piece is full; the reader consumes a view
 * that Fetch refills from the source. Classes and objects draw on one numbering from 1, which is
 * not stored: both sides must count each new class, then each object, before its record, or later
 * references go astray. Bad input and oversized data end in an ArchiveException.
 */
#include "framework/archive/archive.h"

#include <algorithm>
#include <bit>

#include "framework/scope.h"

namespace qv {
namespace {

static_assert(std::endian::native == std::endian::little, "Numbers are copied as they lie.");

// In a length or a count: the real value follows, in the next wider form.
constexpr std::uint8_t kByteEscape = 0xFF;
constexpr std::uint16_t kWordEscape = 0xFFFF;
// In place of a 16-bit length, this announces a UTF-16 string, which no record of ours has.
constexpr std::uint16_t kWideStringMark = 0xFFFE;

// These share the first word before an object. Zero is free for null because numbering starts at
// 1. Class 5 is written as 0x8005 and shared object 5 as 0x0005.
constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kBigIndexTag = 0x7FFF;
constexpr std::uint16_t kClassBit = 0x8000;
constexpr std::uint32_t kBigClassBit = 0x80000000;

// What a streamed archive hands on at once.
constexpr std::size_t kStreamedPiece = std::size_t{1} << 16;

// Far more than sound records need, and far less than the stack holds.
constexpr int kMaxDepth = 16;

std::uint32_t CheckedSize(std::size_t size) {
  if (size > INT32_MAX) throw ArchiveException("Too much data for an archive");
  return static_cast<std::uint32_t>(size);
}

ByteView BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string TextOf(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void WriteIndex(ArchiveWriter& archive, std::uint32_t index, bool isClass) {
  // The limit also keeps class references clear of kNewClassTag: index 0x7FFE gives 0xFFFE, but
  // 0x7FFF would give 0xFFFF. That one goes out as 0x7FFF followed by 0x80007FFF.
  if (index < kBigIndexTag) {
    archive.WriteWord(static_cast<std::uint16_t>(isClass ? index | kClassBit : index));
  } else {
    archive.WriteWord(kBigIndexTag);
    archive.WriteDword(isClass ? index | kBigClassBit : index);
  }
}

}  // namespace

void ArchiveWriter::WriteRaw(ByteView bytes) {
  const std::size_t end = bytes_.size();
  // Growing the buffer can move it, so the view must not point into bytes_.
  bytes_.resize(end + bytes.size());
  if (!bytes.empty()) std::memcpy(&bytes_[end], bytes.data(), bytes.size());
  if (sink_ && bytes_.size() >= kStreamedPiece) Flush();
}

void ArchiveWriter::Flush() {
  // Without a sink the bytes stay, since Data() is then their only way out.
  if (!sink_ || bytes_.empty()) return;
  sink_(bytes_);
  bytes_.clear();
}

void ArchiveWriter::WriteString(std::string_view text) {
  const std::uint32_t length = CheckedSize(text.size());
  // A length of 254 takes one byte, and 255 takes the escape and a word. 65534 would read as the
  // wide string mark, so it already needs the 32-bit form.
  if (length < kByteEscape) {
    WriteByte(static_cast<std::uint8_t>(length));
  } else if (length < kWideStringMark) {
    WriteByte(kByteEscape);
    WriteWord(static_cast<std::uint16_t>(length));
  } else {
    WriteByte(kByteEscape);
    WriteWord(kWordEscape);
    WriteDword(length);
  }
  WriteRaw(BytesOf(text));
}

void ArchiveWriter::WriteCount(std::size_t count) {
  if (count < kWordEscape) {
    WriteWord(static_cast<std::uint16_t>(count));
  } else {
    WriteWord(kWordEscape);
    WriteCount32(count);
  }
}

void ArchiveWriter::WriteCount32(std::size_t count) { WriteDword(CheckedSize(count)); }

void ArchiveWriter::WriteStringList(const std::vector<std::string>& strings) {
  WriteCount(strings.size());
  for (const std::string& text : strings) WriteString(text);
}

void ArchiveWriter::WriteObjectHeader(const RuntimeClass& runtimeClass) {
  // The first object of a class uses two numbers, say 1 for the class and 2 for itself. The next
  // one refers to class 1 and takes only 3.
  const auto [entry, isNew] = classes_.try_emplace(&runtimeClass, nextIndex_);
  if (isNew) {
    ++nextIndex_;
    Fields<std::uint16_t>(kNewClassTag, runtimeClass.schema, runtimeClass.name.size());
    WriteRaw(BytesOf(runtimeClass.name));
  } else {
    WriteIndex(*this, entry->second, /*isClass=*/true);
  }
  ++nextIndex_;
}

void ArchiveWriter::WriteOwned(const ArchiveObject& object) {
  WriteObjectHeader(object.GetRuntimeClass());
  object.Serialize(*this);
}

void ArchiveWriter::WriteShared(const std::shared_ptr<const ArchiveObject>& object) {
  if (!object) {
    WriteWord(kNullTag);
  } else if (const auto known = sharedObjects_.find(object); known != sharedObjects_.end()) {
    WriteIndex(*this, known->second, /*isClass=*/false);
  } else {
    WriteObjectHeader(object->GetRuntimeClass());
    // Must come before Serialize, which may write further objects and move nextIndex_ on. The
    // map's key shares ownership, so the address cannot pass to another object while the writer
    // lives.
    sharedObjects_.emplace(object, nextIndex_ - 1);
    object->Serialize(*this);
  }
}

ArchiveReader::ArchiveReader(std::size_t size, Source source, std::size_t piece)
    : source_(std::move(source)), unfetched_(size), piece_(std::max<std::size_t>(piece, 1)) {}

void ArchiveReader::Fetch(std::size_t size) {
  // Comes before any allocation, so a false length costs no memory. A reader over plain bytes has
  // nothing unfetched and always ends here.
  if (size > Remaining()) throw ArchiveException("The archive ends too early");
  // A read larger than a piece gets a buffer of its own size, which the next piece gives back.
  const std::size_t wanted = std::max(size, piece_);
  const std::size_t kept = rest_.size();
  // An oversized buffer is kept while large reads go on. With pieces of 65536 and a buffer of
  // 100000, a read of 80000 reuses it, but a read of 4 shrinks it.
  if (buffer_.size() != wanted && (buffer_.size() < wanted || size <= piece_)) {
    Bytes buffer(wanted);
    if (kept > 0) std::memcpy(buffer.data(), rest_.data(), kept);
    buffer_ = std::move(buffer);
  } else if (kept > 0) {
    std::memmove(buffer_.data(), rest_.data(), kept);
  }
  const std::size_t fetched = std::min(buffer_.size() - kept, unfetched_);
  // The old view may point into the buffer just released. Setting it before the source runs leaves
  // the reader consistent if the source throws.
  rest_ = ByteView(buffer_).first(kept);
  source_({buffer_.data() + kept, fetched});
  unfetched_ -= fetched;
  rest_ = ByteView(buffer_).first(kept + fetched);
}

std::string ArchiveReader::ReadString() {
  std::uint32_t length = ReadByte();
  if (length == kByteEscape) {
    length = ReadWord();
    if (length == kWideStringMark) throw ArchiveException("The archive holds a wide string");
    if (length == kWordEscape) length = ReadDword();
  }
  return TextOf(ReadRaw(length));
}

std::size_t ArchiveReader::CheckedCount(std::size_t count, std::size_t elementSize) const {
  // Dividing avoids the overflow that a product could have. With 10 bytes left and elements of 4,
  // a count of 3 is refused. The element size must not be zero.
  if (count > Remaining() / elementSize) throw ArchiveException("A count exceeds the archive");
  return count;
}

std::size_t ArchiveReader::ReadCount(std::size_t elementSize) {
  const std::uint16_t count = ReadWord();
  return count == kWordEscape ? ReadCount32(elementSize) : CheckedCount(count, elementSize);
}

std::size_t ArchiveReader::ReadCount32(std::size_t elementSize) {
  return CheckedCount(ReadDword(), elementSize);
}

std::vector<std::string> ArchiveReader::ReadStringList() {
  // Even an empty string has a length byte, so the default element size of 1 bounds this
  // allocation.
  std::vector<std::string> strings(ReadCount());
  for (std::string& text : strings) text = ReadString();
  return strings;
}

std::optional<int> ArchiveReader::ReadVersion(int oldest, int newest) {
  const int version = ReadWord();
  if (oldest <= version && version <= newest) return version;
  metUnknownVersion_ = true;
  return std::nullopt;
}

void ArchiveReader::RequireKnownVersions() const {
  if (metUnknownVersion_) throw ArchiveException("The archive holds a record of unknown version");
}

const ArchiveReader::Entry& ArchiveReader::EntryAt(std::uint32_t index) const {
  if (index == 0 || index > entries_.size()) throw ArchiveException("Bad index in the archive");
  return entries_[index - 1];
}

const RuntimeClass& ArchiveReader::ReadNewClass(const RuntimeClass* expected) {
  const std::uint16_t schema = ReadWord();
  const std::string name = TextOf(ReadRaw(ReadWord()));
  // An expected class is matched by name first and so needs no lookup.
  const RuntimeClass* found =
      expected && expected->name == name ? expected : FindRuntimeClass(name);
  if (!found) throw ArchiveException("The archive holds an object of an unknown class");
  if (found->schema != schema) throw ArchiveException("A class in the archive has another schema");
  entries_.push_back({found, nullptr});
  return *found;
}

ArchiveReader::Tag ArchiveReader::ReadTag(const RuntimeClass* expected) {
  const std::uint16_t word = ReadWord();
  // Has to precede the class bit test, because 0xFFFF has that bit set too.
  if (word == kNewClassTag) return {&ReadNewClass(expected)};

  const bool isBig = word == kBigIndexTag;
  const std::uint32_t tag = isBig ? ReadDword() : word;
  const std::uint32_t classBit = isBig ? kBigClassBit : kClassBit;
  if ((tag & classBit) == 0) return {nullptr, tag};

  const RuntimeClass* runtimeClass = EntryAt(tag & ~classBit).runtimeClass;
  if (!runtimeClass) throw ArchiveException("An index in the archive names no class");
  return {runtimeClass};
}

void ArchiveReader::ReadRecord(ArchiveObject& object) {
  // At most 16 records can be open at once, which bounds the recursion through Deserialize.
  if (depth_ == kMaxDepth) throw ArchiveException("Objects in the archive nest too deeply");
  const ScopedValue nested(depth_, depth_ + 1);
  object.Deserialize(*this);
}

std::unique_ptr<ArchiveObject> ArchiveReader::ReadOwnedObject(
    const RuntimeClass& expected, bool (*isExpected)(const ArchiveObject&)) {
  const Tag tag = ReadTag(&expected);
  if (!tag.runtimeClass) throw ArchiveException("An object is missing from the archive");
  std::unique_ptr<ArchiveObject> object = tag.runtimeClass->create();
  if (!isExpected(*object)) throw ArchiveException("An object in the archive has the wrong class");
  // Takes the object's number before its record is read, as the writer does. The entry stays
  // blank, so a later reference to it is refused.
  entries_.emplace_back();
  ReadRecord(*object);
  return object;
}

std::shared_ptr<ArchiveObject> ArchiveReader::ReadShared() {
  const Tag tag = ReadTag(nullptr);
  if (!tag.runtimeClass && tag.index == kNullTag) return nullptr;
  // Null has already returned, so a shared object may hold null but neither a new shared object
  // nor a reference to an earlier one. That includes itself, whose entry exists before its record
  // is read.
  if (inSharedObject_) throw ArchiveException("Shared objects in the archive are nested");
  if (!tag.runtimeClass) {
    const Entry& earlier = EntryAt(tag.index);
    if (!earlier.shared) throw ArchiveException("An index in the archive names no shared object");
    return earlier.shared;
  }

  std::shared_ptr<ArchiveObject> object = tag.runtimeClass->create();
  entries_.push_back({nullptr, object});
  const ScopedValue inside(inSharedObject_, true);
  ReadRecord(*object);
  return object;
}

}  // namespace qv
