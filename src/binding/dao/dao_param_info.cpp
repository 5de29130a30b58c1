/*
 * Keeps the value of a query parameter as a variant, and moves it to and from text and an archive.
 * SetValueText converts a text to the variant type that goes with the parameter's DAO type.
 * Serialize and Deserialize handle version, name, type and value in the same order, which must
 * stay in step.
 */
#include "binding/dao/dao_param_info.h"

#include <cstring>
#include <utility>

#include "binding/dao/dao_object.h"
#include "framework/archive/archive.h"
#include "framework/text.h"

namespace qv {
namespace {

constexpr int kVersion = 0;

VARTYPE VariantTypeOf(std::int16_t daoType) {
  switch (daoType) {
    case dao::kBoolean:
      return VT_BOOL;
    // A byte shares the two-byte integer with kInteger.
    case dao::kByte:
    case dao::kInteger:
      return VT_I2;
    case dao::kLong:
      return VT_I4;
    case dao::kCurrency:
      return VT_CY;
    case dao::kSingle:
      return VT_R4;
    case dao::kDouble:
      return VT_R8;
    case dao::kDate:
      return VT_DATE;
    // Text, binary and every type not named above are held as strings.
    default:
      return VT_BSTR;
  }
}

// The bytes that follow a value's type in the archive. Nothing for a string, and for a type that
// an archive cannot hold.
std::optional<std::size_t> FixedSizeOf(VARTYPE type) {
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
      return 0;
    case VT_UI1:
      return 1;
    case VT_BOOL:
    case VT_I2:
      return 2;
    case VT_I4:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_CY:
    case VT_R8:
    case VT_DATE:
      return 8;
    default:
      return std::nullopt;
  }
}

template <typename Text>
void WriteCountedBytes(ArchiveWriter& archive, const Text& text) {
  // The count is in bytes, not characters: "ab" in UTF-16 is stored as 4 and four bytes.
  const std::size_t size = text.size() * sizeof text[0];
  archive.WriteCount32(size);
  archive.WriteRaw({reinterpret_cast<const std::uint8_t*>(text.data()), size});
}

template <typename Text>
Text ReadCountedBytes(ArchiveReader& archive) {
  const ByteView bytes = archive.ReadRaw(archive.ReadCount32());
  // A count that is no multiple of the character size is rounded down: 5 bytes of UTF-16 give 2
  // characters, and the copy below takes only 4 bytes.
  Text text(bytes.size() / sizeof(typename Text::value_type), 0);
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof text[0]);
  return text;
}

// The string of a text parameter is stored in single bytes, any other in UTF-16.
void WriteValue(ArchiveWriter& archive, const Variant& value, bool singleBytes) {
  if (const auto size = FixedSizeOf(value.vt)) {
    archive.WriteWord(value.vt);
    // The members of a variant's union start at the same address, so the first bytes of llVal are
    // the value whatever its type. A VT_I4 writes 4 of them, a VT_NULL none.
    archive.WriteRaw({reinterpret_cast<const std::uint8_t*>(&value.llVal), *size});
    return;
  }
  // Whatever has no fixed size is stored as its text, so the type written is VT_BSTR even if the
  // variant holds another.
  archive.WriteWord(VT_BSTR);
  if (singleBytes) {
    WriteCountedBytes(archive, TextOf(value));
  } else {
    WriteCountedBytes(archive, Widen(TextOf(value)));
  }
}

Variant ReadValue(ArchiveReader& archive, bool singleBytes) {
  const VARTYPE type = archive.ReadWord();
  if (type == VT_BSTR) {
    return singleBytes ? ReadCountedBytes<std::string>(archive)
                       : Narrow(ReadCountedBytes<std::wstring>(archive));
  }
  const auto size = FixedSizeOf(type);
  // Without a known size the end of the value cannot be found, and nothing after it could be read.
  if (!size) throw ArchiveException("A query parameter has a value of an unknown type.");
  Variant value;
  std::memcpy(&value.llVal, archive.ReadRaw(*size).data(), *size);
  value.vt = type;
  return value;
}

}  // namespace

constinit const RuntimeClass CQVDAOParamInfo::kClass =
    RuntimeClass::Of<CQVDAOParamInfo>("CQVDAOParamInfo", 1);

CQVDAOParamInfo::CQVDAOParamInfo(std::string name, std::int16_t type, Variant value)
    : CQVParamInfo(std::move(name), type), value_(std::move(value)) {}

std::unique_ptr<CQVParamInfo> CQVDAOParamInfo::Clone() const {
  return std::make_unique<CQVDAOParamInfo>(*this);
}

void CQVDAOParamInfo::Assign(const CQVParamInfo& other) {
  CQVParamInfo::Assign(other);
  const auto* typed = dynamic_cast<const CQVDAOParamInfo*>(&other);
  // Another kind of parameter offers only its text, which is taken over as a string.
  value_ = typed ? typed->value_ : Variant(other.GetValueText());
}

std::string CQVDAOParamInfo::GetValueText() const { return TextOf(value_); }

void CQVDAOParamInfo::SetValueText(const std::string& text) {
  value_ = text;
  // For a kLong parameter "12" becomes a VT_I4 of 12, while "abc" cannot be converted and throws.
  std::optional<Variant> converted = value_.As(VariantTypeOf(Type()));
  if (!converted) {
    throw ComError(DISP_E_TYPEMISMATCH,
                   "'" + text + "' is not a valid value for the parameter " + Name() + ".");
  }
  value_ = *std::move(converted);
}

void CQVDAOParamInfo::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  archive.WriteString(Name());
  archive.WriteInt(Type());
  WriteValue(archive, value_, Type() == dao::kText);
}

void CQVDAOParamInfo::Deserialize(ArchiveReader& archive) {
  // With a version that is not accepted, name, type and value stay as they were.
  if (!archive.ReadVersion(kVersion, kVersion)) return;
  SetName(archive.ReadString());
  SetType(static_cast<std::int16_t>(archive.ReadInt()));
  // The type has to be set before this, as it decides whether a string is read as single bytes or
  // as UTF-16.
  value_ = ReadValue(archive, Type() == dao::kText);
}

}  // namespace qv
