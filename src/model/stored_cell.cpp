/*
 * Holds the contents of single cells: plain text, or a whole number, a floating-point number or a
 * time that is turned into text when asked for. Whatever a cell has beyond its text and typed
 * value lies in a separate block that is allocated on first need, so that simple cells stay small.
 * In an archive the common part comes first and the typed value follows with a version of its own.
 * Writing and reading must therefore go through the same fields in the same order.
 */
#include "model/stored_cell.h"

#include <cstdlib>
#include <utility>

#include "framework/archive/archive.h"
#include "framework/com/variant.h"
#include "framework/text.h"
#include "model/cell_settings.h"

namespace qv {
namespace {

constexpr int kOldestVersion = 1;
// Version 2 added the data string and the reserved fields after it; archives of version 1 can
// still be read.
constexpr int kVersion = 2;
constexpr int kValueVersion = 0;

bool ReadValueVersion(ArchiveReader& archive) {
  return archive.ReadVersion(kValueVersion, kValueVersion).has_value();
}

}  // namespace

constinit const RuntimeClass CCellDataObject::kClass =
    RuntimeClass::Of<CCellDataObject>("CCellDataObject", 1);
constinit const RuntimeClass CCellInt::kClass = RuntimeClass::Of<CCellInt>("CCellInt", 1);
constinit const RuntimeClass CCellFloat::kClass = RuntimeClass::Of<CCellFloat>("CCellFloat", 1);
constinit const RuntimeClass CCellTime::kClass = RuntimeClass::Of<CCellTime>("CCellTime", 1);

void RegisterStoredCellClasses() {
  RegisterRuntimeClass(CCellInt::kClass);
  RegisterRuntimeClass(CCellFloat::kClass);
  RegisterRuntimeClass(CCellTime::kClass);
}

// Text after the number is ignored, so "12abc" gives 12, and text without a leading number gives
// 0.
int LeadingInt(const std::string& text) {
  return SaturateToInt(std::strtoll(text.c_str(), nullptr, 10));
}

double LeadingDouble(const std::string& text) {
  // The C library also reads "inf", "nan" and hexadecimal, and so would take "Nancy" for a number.
  const std::string decimal = text.substr(0, text.find_first_not_of(" \t\r\n+-.0123456789eE"));
  // "1.5e3 kg" is cut to "1.5e3 " and gives 1500, "0x1F" is cut to "0", and "Nancy" is cut to
  // nothing and gives 0.
  return std::strtod(decimal.c_str(), nullptr);
}

struct CCellDataObject::Extras {
  std::shared_ptr<ArchiveObject> object;
  Variant value;
  std::string dataString;
  std::unique_ptr<CQVCellSettings> settings;
  CellPos recordedAt{0, 0};
};

CCellDataObject::CCellDataObject() = default;
CCellDataObject::~CCellDataObject() = default;

CCellDataObject::Extras& CCellDataObject::EnsureExtras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

std::shared_ptr<ArchiveObject> CCellDataObject::GetAttachedObject() const {
  return extras_ ? extras_->object : nullptr;
}

void CCellDataObject::SetAttachedObject(std::shared_ptr<ArchiveObject> object) {
  // Clearing what was never set allocates nothing. The other setters of extras follow the same
  // rule.
  if (extras_ || object) EnsureExtras().object = std::move(object);
}

Variant CCellDataObject::GetValue() const { return extras_ ? extras_->value : Variant(); }

void CCellDataObject::SetValue(const Variant& value) {
  if (extras_ || !value.IsEmpty()) EnsureExtras().value = value;
}

std::string CCellDataObject::GetDataString() const {
  return extras_ ? extras_->dataString : std::string();
}

void CCellDataObject::SetDataString(const std::string& text) {
  if (extras_ || !text.empty()) EnsureExtras().dataString = text;
}

CQVCellSettings* CCellDataObject::GetSettings() const {
  return extras_ ? extras_->settings.get() : nullptr;
}

void CCellDataObject::SetSettings(std::unique_ptr<CQVCellSettings> settings) {
  if (extras_ || settings) EnsureExtras().settings = std::move(settings);
}

// Filled in only when a cell is read from an archive together with settings; otherwise it is 0, 0.
CellPos CCellDataObject::RecordedAt() const {
  return extras_ ? extras_->recordedAt : CellPos{0, 0};
}

bool CCellDataObject::HoldsOnlyText() const {
  return !extras_ || (!extras_->object && !extras_->settings && extras_->value.IsEmpty() &&
                      extras_->dataString.empty());
}

// Takes the text, which for a typed cell is its formatted value, and a separate copy of the
// settings. The other cell's attached object, value and data string are not taken over, so two
// cells do not come to share an object.
void CCellDataObject::CopyFrom(const CCellDataObject& other) {
  text_ = other.GetText();
  SetAttachedObject(nullptr);
  if (const CQVCellSettings* settings = other.GetSettings()) {
    SetSettings(std::make_unique<CQVCellSettings>(*settings));
  }
}

void CCellDataObject::TakeExtrasFrom(CCellDataObject& other) { extras_ = std::move(other.extras_); }

// The position is passed in because the cell does not know where it lies. A byte of 1 or 0 tells
// the reader whether settings, and later an object, follow.
void CCellDataObject::SerializeAt(ArchiveWriter& archive, CellPos position) const {
  archive.WriteWord(kVersion);
  archive.WriteInt(position.row);
  archive.WriteInt(position.column);
  archive.WriteString(text_);
  const CQVCellSettings* settings = GetSettings();
  archive.WriteByte(settings ? 1 : 0);
  if (settings) settings->Serialize(archive);
  const std::shared_ptr<ArchiveObject> object = GetAttachedObject();
  archive.WriteByte(object ? 1 : 0);
  if (object) archive.WriteShared(object);
  archive.WriteString(GetDataString());
  // Reserved.
  archive.WriteByte(0);
  archive.WriteInt(0);
  archive.WriteString({});
  SerializeValue(archive);
}

void CCellDataObject::Deserialize(ArchiveReader& archive) {
  if (const std::optional<int> version = archive.ReadVersion(kOldestVersion, kVersion)) {
    CellPos position;
    // Has to be read even when there are no settings, though only a cell with settings keeps it.
    archive.Fields<std::int32_t>(position.row, position.column);
    text_ = archive.ReadString();
    if (archive.ReadByte() != 0) {
      if (!GetSettings()) SetSettings(std::make_unique<CQVCellSettings>());
      extras_->settings->Deserialize(archive);
      extras_->recordedAt = position;
    }
    if (archive.ReadByte() != 0) SetAttachedObject(archive.ReadShared());
    if (*version > kOldestVersion) {
      SetDataString(archive.ReadString());
      // Reserved.
      archive.ReadByte();
      archive.ReadInt();
      archive.ReadString();
    }
  }
  DeserializeValue(archive);
}

const std::string& CCellInt::GetText() const {
  // A number other than 0 is formatted afresh on each call. At 0, text that is already there wins,
  // so text read from an archive beside a value of 0 is kept.
  if (value_ != 0 || text_.empty()) text_ = std::to_string(value_);
  return text_;
}

void CCellInt::SetText(const std::string& text) {
  value_ = LeadingInt(text);
  text_.clear();
}

void CCellInt::SerializeValue(ArchiveWriter& archive) const {
  archive.WriteWord(kValueVersion);
  archive.WriteInt(value_);
}

void CCellInt::DeserializeValue(ArchiveReader& archive) {
  if (ReadValueVersion(archive)) value_ = archive.ReadInt();
}

const std::string& CCellFloat::GetText() const {
  // Six decimals are shown: 1.5 becomes "1.500000", and 0.0000001 becomes "0.000000" although the
  // value itself is kept.
  if (value_ != 0 || text_.empty()) text_ = Printf("%f", value_);
  return text_;
}

void CCellFloat::SetText(const std::string& text) {
  value_ = LeadingDouble(text);
  text_.clear();
}

void CCellFloat::SerializeValue(ArchiveWriter& archive) const {
  archive.WriteWord(kValueVersion);
  archive.WriteDouble(value_);
}

void CCellFloat::DeserializeValue(ArchiveReader& archive) {
  if (ReadValueVersion(archive)) value_ = archive.ReadDouble();
}

const std::string& CCellTime::GetText() const {
  // A time that is set is shown in this one format, however it was typed. A zero time gives back
  // the text as it stands, such as "soon".
  if (!value_.IsZero() || text_.empty()) text_ = value_.Format("m/d/y hh:mm:ss");
  return text_;
}

void CCellTime::SetText(const std::string& text) {
  text_ = text;
  // What is no date must read back as it was typed, not as whatever the parser made of it.
  if (!text_.empty() && !value_.Parse(text_)) value_ = {};
}

void CCellTime::SerializeValue(ArchiveWriter& archive) const {
  archive.WriteWord(kValueVersion);
  value_.Serialize(archive);
}

void CCellTime::DeserializeValue(ArchiveReader& archive) {
  // When the version is not accepted, the value stays as it was.
  if (ReadValueVersion(archive)) value_.Deserialize(archive);
}

}  // namespace qv
