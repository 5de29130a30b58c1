// Moves a control's persistent properties to or from its container. The control lists them once, by
// name, and the same list serves saving and loading, in a stream or a property bag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "framework/platform.h"

namespace qv {

// Each operation returns whether a value was moved. A name that the stored set lacks leaves the
// variable as it is. Failures of the medium throw ComError.
class PropertyExchange {
 public:
  enum class Direction {
    Save,
    Load,
    Reset,  // Loading from an empty set: the container wants a new control.
  };

  PropertyExchange(const PropertyExchange&) = delete;
  PropertyExchange& operator=(const PropertyExchange&) = delete;
  virtual ~PropertyExchange() = default;

  bool IsLoading() const { return direction_ != Direction::Save; }
  bool IsResetting() const { return direction_ == Direction::Reset; }

  bool Bool(const char* name, bool& value) { return Number(name, VT_BOOL, value); }
  // `value` may be of any integer or enumeration type; it is stored in 16 or 32 bits.
  template <typename T>
  bool Short(const char* name, T& value) {
    return Number(name, VT_I2, value);
  }
  template <typename T>
  bool Long(const char* name, T& value) {
    return Number(name, VT_I4, value);
  }
  virtual bool Text(const char* name, std::string& value) = 0;
  virtual bool Blob(const char* name, std::vector<std::byte>& value) = 0;

  // Saves a blob of `size` bytes that `write` hands to its sink in pieces, for one too large to be
  // held twice. A stream takes the pieces as they come, when it is written; `write` may be called
  // more than once, or not at all. Loading takes nothing.
  using PieceSink = std::function<void(std::span<const std::byte>)>;
  using PieceWriter = std::function<void(const PieceSink&)>;
  virtual bool BlobInPieces(const char* name, std::uint64_t size, PieceWriter write);

 protected:
  explicit PropertyExchange(Direction direction) : direction_(direction) {}

 private:
  virtual bool Integer(const char* name, VARTYPE type, std::int32_t& value) = 0;

  template <typename T>
  bool Number(const char* name, VARTYPE type, T& value) {
    auto number = static_cast<std::int32_t>(value);
    if (type == VT_I2) number = static_cast<std::int16_t>(number);
    if (!Integer(name, type, number)) return false;
    if (IsLoading()) value = static_cast<T>(number);
    return true;
  }

  Direction direction_;
};

using PropertyList = std::function<void(PropertyExchange&)>;

void ResetProperties(const PropertyList& properties);

// A stream is written once its properties are known, with the pieces of a blob as they are made,
// and read and checked whole before any property is touched.
// Loading takes from it exactly what saving wrote, since a container may keep more behind.
void SaveProperties(IStream& stream, const PropertyList& properties);
void LoadProperties(IStream& stream, const PropertyList& properties);
std::uint64_t StreamSizeOf(const PropertyList& properties);

// A bag gets numbers and strings only, which every container can keep; a blob is hexadecimal text.
void SaveProperties(IPropertyBag& bag, const PropertyList& properties);
void LoadProperties(IPropertyBag& bag, IErrorLog* log, const PropertyList& properties);

}  // namespace qv
