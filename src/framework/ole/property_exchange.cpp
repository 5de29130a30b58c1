/*
 * Runs a control's property list against one of three exchanges: a writer and a reader for
 * streams, and one for property bags. Saving to a stream first gathers the entries in memory,
 * because their total size stands before them, and then writes them in one pass. Loading reads the
 * whole block, splits it into a map of names and values, and only then runs the list, so the order
 * of names does not matter. A bag is instead read or written one property at a time as the list
 * runs. A reset is a load from an empty map.
 */
#include "framework/ole/property_exchange.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <variant>

#include "framework/com/com_error.h"
#include "framework/com/variant.h"
#include "framework/text.h"

namespace qv {
namespace {

using Direction = PropertyExchange::Direction;

// In a stream: the signature, the size of the rest, and then each property as two counted strings,
// its name and its value's bytes. All numbers have 32 bits and are little-endian.
constexpr std::string_view kSignature = "QVP1";

[[noreturn]] void ThrowDamaged() {
  throw ComError(STG_E_DOCFILECORRUPT, "The control's stored properties are damaged.");
}

// Copies the number as it lies in memory, which on Windows is the stream's little-endian order: a
// 32-bit 5 becomes 05 00 00 00.
template <typename Number>
std::string BytesOf(Number number) {
  return {reinterpret_cast<const char*>(&number), sizeof number};
}

template <typename Number>
Number NumberIn(std::string_view bytes) {
  Number number{};
  // A stored value must have exactly the size of the type asked for. The copy below then stays in
  // bounds, and memcpy does not mind that the bytes may be unaligned.
  if (bytes.size() != sizeof number) ThrowDamaged();
  std::memcpy(&number, bytes.data(), sizeof number);
  return number;
}

// Puts a 32-bit length before the bytes, so "ab" becomes 02 00 00 00 61 62. A longer string than
// the count can express is refused, since a cut-off count would misplace all that follows.
void AppendCounted(std::string& target, std::string_view bytes) {
  if (bytes.size() > UINT32_MAX) throw ComError(STG_E_MEDIUMFULL);
  target += BytesOf(static_cast<std::uint32_t>(bytes.size()));
  target += bytes;
}

// Cuts the next bytes off the front of the view. The result points into the same buffer and copies
// nothing, so the buffer must outlive it.
std::string_view Take(std::string_view& rest, std::size_t size) {
  if (size > rest.size()) ThrowDamaged();
  const std::string_view taken = rest.substr(0, size);
  rest.remove_prefix(size);
  return taken;
}

std::string_view TakeCounted(std::string_view& rest) {
  // The inner Take runs first and moves the shared view past the count, so the outer one starts at
  // the content.
  return Take(rest, NumberIn<std::uint32_t>(Take(rest, sizeof(std::uint32_t))));
}

// Grows with what arrives, so that a damaged size cannot claim the memory it names.
std::string ReadExactly(IStream& stream, std::size_t size) {
  constexpr std::size_t kChunk = 1 << 20;
  std::string bytes;
  while (bytes.size() < size) {
    const std::size_t start = bytes.size();
    // A size of 2.5 MiB is asked for as 1 MiB, 1 MiB and 0.5 MiB, if each read is filled.
    const auto wanted = static_cast<ULONG>(std::min(kChunk, size - start));
    bytes.resize(start + wanted);
    ULONG read = 0;
    ThrowIfFailed(stream.Read(&bytes[start], wanted, &read));
    // A read may succeed with fewer bytes than wanted. The loop then goes on from there, and only
    // a read of nothing means that the stream ended too early.
    if (read == 0) ThrowDamaged();
    bytes.resize(start + read);
  }
  return bytes;
}

void WriteAll(IStream& stream, std::span<const std::byte> bytes) {
  // Keeps each request within a ULONG, also where size_t has 64 bits.
  constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
  while (!bytes.empty()) {
    const auto wanted = static_cast<ULONG>(std::min(bytes.size(), kMostAtOnce));
    ULONG written = 0;
    ThrowIfFailed(stream.Write(bytes.data(), wanted, &written));
    if (written != wanted) throw ComError(STG_E_MEDIUMFULL);
    bytes = bytes.subspan(wanted);
  }
}

std::span<const std::byte> AsBytes(std::string_view text) { return std::as_bytes(std::span(text)); }

// Keeps the properties as they come, but for blobs in pieces, which are only written out with the
// stream. The stream begins with the size of everything, so that is known first.
class StreamWriter final : public PropertyExchange {
 public:
  StreamWriter() : PropertyExchange(Direction::Save) {}

  bool Text(const char* name, std::string& value) override { return Add(name, value); }
  bool Blob(const char* name, std::vector<std::byte>& value) override {
    return Add(name, {reinterpret_cast<const char*>(value.data()), value.size()});
  }
  bool BlobInPieces(const char* name, std::uint64_t size, PieceWriter write) override {
    if (size > UINT32_MAX) throw ComError(STG_E_MEDIUMFULL);
    // Only the name and the size are recorded now. The writer is kept and called in WriteTo, so
    // whatever it refers to must live until then. A text, such a blob and another text give three
    // parts: string, Pieces, string.
    AppendCounted(Pending(), name);
    Pending() += BytesOf(static_cast<std::uint32_t>(size));
    parts_.emplace_back(Pieces{size, std::move(write)});
    entriesSize_ += size;
    return true;
  }

  // An empty set takes 8 bytes, four each for signature and size. A number named "ab" adds 4 + 2
  // for its name and 4 + 4 for its value, which makes 22.
  std::uint64_t Size() const { return kSignature.size() + sizeof(std::uint32_t) + EntriesSize(); }

  void WriteTo(IStream& stream) const {
    const std::uint64_t entries = EntriesSize();
    // Checked before the first byte goes out. The size written covers the entries alone, without
    // the signature and itself.
    if (entries > UINT32_MAX) throw ComError(STG_E_MEDIUMFULL);
    std::string head(kSignature);
    head += BytesOf(static_cast<std::uint32_t>(entries));
    WriteAll(stream, AsBytes(head));
    for (const auto& part : parts_) {
      if (const auto* bytes = std::get_if<std::string>(&part)) {
        WriteAll(stream, AsBytes(*bytes));
        continue;
      }
      const Pieces& pieces = std::get<Pieces>(part);
      std::uint64_t written = 0;
      pieces.write([&](std::span<const std::byte> piece) {
        written += piece.size();
        // The blob's size is already in the stream, so the pieces must add up to it exactly, or a
        // reader would take the next entry from the wrong place. A surplus is caught before it is
        // written.
        if (written > pieces.size)
          throw ComError(E_UNEXPECTED, "A saved blob grew as it was written.");
        WriteAll(stream, piece);
      });
      if (written != pieces.size)
        throw ComError(E_UNEXPECTED, "A saved blob shrank as it was written.");
    }
  }

 private:
  struct Pieces {
    std::uint64_t size = 0;
    PieceWriter write;
  };

  bool Integer(const char* name, VARTYPE /*type*/, std::int32_t& value) override {
    return Add(name, BytesOf(value));
  }
  bool Add(std::string_view name, std::string_view bytes) {
    AppendCounted(Pending(), name);
    AppendCounted(Pending(), bytes);
    return true;
  }
  // The bytes after the last blob in pieces.
  std::string& Pending() {
    // A blob in pieces closes the string before it, so that the parts stay in the order of the
    // list.
    if (parts_.empty() || !std::holds_alternative<std::string>(parts_.back())) {
      parts_.emplace_back(std::string());
    }
    return std::get<std::string>(parts_.back());
  }
  std::uint64_t EntriesSize() const {
    std::uint64_t size = entriesSize_;
    for (const auto& part : parts_) {
      if (const auto* bytes = std::get_if<std::string>(&part)) size += bytes->size();
    }
    return size;
  }

  std::vector<std::variant<std::string, Pieces>> parts_;
  std::uint64_t entriesSize_ = 0;  // Of the blobs in pieces.
};

class StreamReader final : public PropertyExchange {
 public:
  // `entries` outlives the reader.
  StreamReader(Direction direction, std::string_view entries) : PropertyExchange(direction) {
    // Splits everything up front, so damage to the structure throws before the list runs. Names
    // and values are views into the entries. If a name occurs twice, the later value wins.
    while (!entries.empty()) {
      const std::string_view name = TakeCounted(entries);
      values_[name] = TakeCounted(entries);
    }
  }

  bool Text(const char* name, std::string& value) override {
    const auto bytes = Find(name);
    if (bytes) value = *bytes;
    return bytes.has_value();
  }
  bool Blob(const char* name, std::vector<std::byte>& value) override {
    const auto bytes = Find(name);
    if (!bytes) return false;
    const auto* first = reinterpret_cast<const std::byte*>(bytes->data());
    value.assign(first, first + bytes->size());
    return true;
  }

 private:
  bool Integer(const char* name, VARTYPE /*type*/, std::int32_t& value) override {
    const auto bytes = Find(name);
    // The declared type plays no part in a stream, where even a Bool or a Short takes four bytes.
    if (bytes) value = NumberIn<std::int32_t>(*bytes);
    return bytes.has_value();
  }
  std::optional<std::string_view> Find(std::string_view name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::nullopt : std::optional(found->second);
  }

  std::map<std::string_view, std::string_view> values_;
};

std::string ToHex(const std::vector<std::byte>& bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * bytes.size());
  for (const std::byte byte : bytes) {
    // High digit first: 47 is 2 * 16 + 15 and gives "2F".
    text += kDigits[std::to_integer<unsigned>(byte) / 16];
    text += kDigits[std::to_integer<unsigned>(byte) % 16];
  }
  return text;
}

std::vector<std::byte> FromHex(std::string_view text) {
  std::vector<std::byte> bytes;
  bytes.reserve(text.size() / 2);
  while (!text.empty()) {
    // An odd number of digits leaves one at the end, which Take rejects.
    const std::string_view pair = Take(text, 2);
    unsigned char value = 0;
    // Parsing stops at the first character that is not a hexadecimal digit, so both digits count
    // only if the end of the pair was reached. Lower case is accepted too.
    if (std::from_chars(pair.begin(), pair.end(), value, 16).ptr != pair.end()) ThrowDamaged();
    bytes.push_back(std::byte{value});
  }
  return bytes;
}

class BagExchange final : public PropertyExchange {
 public:
  BagExchange(Direction direction, IPropertyBag& bag, IErrorLog* log)
      : PropertyExchange(direction), bag_(bag), log_(log) {}

  bool Text(const char* name, std::string& value) override {
    if (!IsLoading()) return Write(name, value);
    const std::optional<Variant> stored = Read(name, VT_BSTR);
    if (stored) value = stored->ToString();
    return stored.has_value();
  }
  bool Blob(const char* name, std::vector<std::byte>& value) override {
    std::string text = IsLoading() ? std::string() : ToHex(value);
    // Text goes by the direction itself: it writes the digits when saving and fills them in when
    // loading.
    if (!Text(name, text)) return false;
    if (IsLoading()) value = FromHex(text);
    return true;
  }

 private:
  bool Integer(const char* name, VARTYPE type, std::int32_t& value) override {
    // The bag receives the declared type, such as VT_BOOL, rather than the 32-bit number used in
    // between.
    if (!IsLoading()) return Write(name, Variant(value).As(type).value());
    const std::optional<Variant> stored = Read(name, type);
    if (stored) value = stored->ToInt();
    return stored.has_value();
  }

  bool Write(const char* name, Variant value) {
    ThrowIfFailed(bag_.Write(Widen(name).c_str(), &value));
    return true;
  }
  // Bags differ in how they report a missing name, and not all of them convert.
  std::optional<Variant> Read(const char* name, VARTYPE type) {
    Variant value;
    // The preset type tells the bag what is wanted. Any failure to read counts as a missing name,
    // so the variable keeps its value.
    value.vt = type;
    if (FAILED(bag_.Read(Widen(name).c_str(), &value, log_))) return std::nullopt;
    return value.As(type);
  }

  IPropertyBag& bag_;
  IErrorLog* log_;
};

}  // namespace

// For an exchange that cannot take pieces, such as a bag, which needs the whole text at once. The
// pieces are joined and saved as an ordinary blob.
bool PropertyExchange::BlobInPieces(const char* name, std::uint64_t size, PieceWriter write) {
  if (IsLoading()) return false;
  std::vector<std::byte> value;
  value.reserve(size);
  write([&](std::span<const std::byte> piece) {
    value.insert(value.end(), piece.begin(), piece.end());
  });
  return Blob(name, value);
}

void ResetProperties(const PropertyList& properties) {
  // With no entries each lookup fails, so nothing is assigned. A list that wants defaults has to
  // set them itself, for which it can ask IsResetting.
  StreamReader nothing(Direction::Reset, {});
  properties(nothing);
}

void SaveProperties(IStream& stream, const PropertyList& properties) {
  StreamWriter writer;
  properties(writer);
  writer.WriteTo(stream);
}

void LoadProperties(IStream& stream, const PropertyList& properties) {
  if (ReadExactly(stream, kSignature.size()) != kSignature) ThrowDamaged();
  const auto size = NumberIn<std::uint32_t>(ReadExactly(stream, sizeof(std::uint32_t)));
  // Declared before the reader, which keeps views into it.
  const std::string entries = ReadExactly(stream, size);
  StreamReader reader(Direction::Load, entries);
  properties(reader);
}

// Runs the list as for saving, but leaves the piece writers uncalled, since their sizes were given
// beforehand.
std::uint64_t StreamSizeOf(const PropertyList& properties) {
  StreamWriter writer;
  properties(writer);
  return writer.Size();
}

void SaveProperties(IPropertyBag& bag, const PropertyList& properties) {
  BagExchange writer(Direction::Save, bag, nullptr);
  properties(writer);
}

void LoadProperties(IPropertyBag& bag, IErrorLog* log, const PropertyList& properties) {
  BagExchange reader(Direction::Load, bag, log);
  properties(reader);
}

}  // namespace qv
