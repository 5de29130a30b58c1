/*
 * Layers the settings of one level over another, compares two of them, and archives them. Values
 * and flags are kept apart: a value counts for other levels only when its flag is set. ApplyTo,
 * Overlay and Intersect all walk kInheritedSettings, so a property missing there is neither passed
 * on nor compared; Intersect adds the cell type and the group itself. Serialize and Deserialize
 * share Exchange, with StoredForms carrying what the record holds in another form.
 */
#include "model/cell_settings.h"

#include <tuple>

#include "model/data_source.h"
#include "model/record_fields.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

// Versions 2 to 4 can be read, and 4 is written. Version 3 adds the two auto-size bytes, version 4
// the block after them.
constexpr int kOldestVersion = 2;
constexpr int kVersionWithAutoSize = 3;
constexpr int kVersion = 4;

// What one level hands on to the next: all but the cell type and the group.
constexpr std::tuple kInheritedSettings{kProtected,
                                        kEditEvent,
                                        kControlStyles,
                                        kExtendedControlStyle,
                                        kFontName,
                                        kFontSize,
                                        kFontBold,
                                        kFontItalic,
                                        kFontStrikeThru,
                                        kFontUnderline,
                                        kBackColor,
                                        kTextColor,
                                        kAutoFont,
                                        kAutoBackColor,
                                        kAutoTextColor,
                                        kAlignment,
                                        kBorder,
                                        kBorderColor,
                                        kFillPattern,
                                        kBitmap,
                                        kBitmapAlignment,
                                        kFormat,
                                        kInputMask,
                                        kMinValue,
                                        kMaxValue,
                                        kMaxTextLength,
                                        kValidStringObject,
                                        kContextMenu,
                                        kOCXClassName,
                                        kAutoSizeRowHeight,
                                        kAutoSizeColumnWidth};

// Calls `visit` once for each setting in the tuple. The descriptors differ in type, so the visitor
// must be generic.
void ForEachInheritedSetting(const auto& visit) {
  std::apply([&](auto... setting) { (visit(setting), ...); }, kInheritedSettings);
}

// What each property reads as where two settings disagree.
const CellProperties& MixedValues() {
  // Built once, on the first call. Properties not assigned here read as their defaults: font sizes
  // 10 and 12 intersect to 0, bold and not bold to false.
  static const CellProperties mixed = [] {
    CellProperties values;
    values.backColor = values.textColor = values.borderColor = kMixedColor;
    values.fillPattern.color = kMixedColor;
    values.border = kMixedBorder;
    return values;
  }();
  return mixed;
}

// The fields that an archive holds in another form than memory does.
struct StoredForms {
  std::uint32_t flags = 0;
  std::uint32_t flags2 = 0;
  std::string validStringsName;
  // A picture means nothing to another process.
  int bitmap = 0;
};

}  // namespace

constinit const RuntimeClass CQVCellSettings::kClass =
    RuntimeClass::Of<CQVCellSettings>("CQVCellSettings", 0);

CQVCellSettings::CQVCellSettings(CellProperties classLook, std::string className)
    : values_(std::move(classLook)) {
  // Written straight into the values, not through Set, so that the type is held without its flag.
  values_.cellType = std::move(className);
  values_.validStrings.reset();
  values_.contextMenu.clear();
}

void CQVCellSettings::ApplyTo(CellProperties& target) const {
  ForEachInheritedSetting([&](auto setting) {
    if (Has(setting)) target.*setting.member = Get(setting);
  });
}

void CQVCellSettings::Overlay(const CQVCellSettings& level) {
  level.ApplyTo(values_);
  // ApplyTo leaves the cell type alone, so its flag must not be taken over either. A level with
  // flags 0x10080 (bold and cell type) adds only 0x10000.
  flags_ |= level.flags_ & ~kCellType.flag;
}

void CQVCellSettings::Intersect(const CQVCellSettings& other) {
  flags_ &= other.flags_;
  const auto intersect = [&](auto setting) {
    // Values are compared whether or not they are marked as set. If both levels set the property
    // to different values, its flag survives and the neutral value counts as set.
    if (Get(setting) != other.Get(setting)) values_.*setting.member = MixedValues().*setting.member;
  };
  ForEachInheritedSetting(intersect);
  intersect(kCellType);
  intersect(kGroup);
}

// The order of the calls is the record's layout, for writing and reading alike. New fields can
// only go at the end, behind a higher version, or older records would be read out of step.
void CQVCellSettings::Exchange(auto& archive, auto& self, int version, auto& stored) {
  auto& v = self.values_;
  ExchangeInts(archive, v.editEvent, v.fontSize);
  ExchangeBytes(archive, v.fontBold, v.fontItalic, v.fontStrikeThru, v.fontUnderline);
  archive.Strings(v.fontName);
  ExchangeInts(archive, v.backColor, v.textColor);
  ExchangeBytes(archive, v.autoFont, v.autoBackColor, v.autoTextColor, self.reservedByte_);
  ExchangeInts(archive, self.reservedValue_);
  ExchangeBorder(archive, v.border);
  ExchangeInts(archive, v.borderColor, v.fillPattern.id);
  archive.Strings(v.format, v.inputMask, v.cellType);
  ExchangeInts(archive, stored.flags, v.alignment.vertical, v.alignment.horizontal);
  ExchangeBytes(archive, v.alignment.wordWrap);
  // The record has the pattern twice, and the second one holds.
  ExchangeInts(archive, v.fillPattern.id, v.fillPattern.color);
  archive.Strings(stored.validStringsName);
  ExchangeBytes(archive, v.isProtected);
  ExchangeRange(archive, v.group);
  archive.Strings(v.contextMenu);
  archive.template Fields<double>(v.minValue, v.maxValue);
  ExchangeInts(archive, v.maxTextLength);
  archive.Strings(v.ocxClassName);
  if (version < kVersionWithAutoSize) return;

  ExchangeBytes(archive, v.autoSizeRowHeight, v.autoSizeColumnWidth);
  if (version < kVersion) return;

  ExchangeInts(archive, stored.flags2, v.controlStyles.primary, v.controlStyles.secondary,
               v.extendedControlStyle, stored.bitmap, v.bitmapAlignment);
  ExchangeReservedTail(archive);
}

void CQVCellSettings::Serialize(ArchiveWriter& archive) const {
  StoredForms stored;
  stored.flags = static_cast<std::uint32_t>(flags_);
  stored.flags2 = static_cast<std::uint32_t>(flags_ >> 32);
  // A list that is held but not marked as set is not stored; its name stays empty, and reading
  // then skips the lookup.
  if (Has(kValidStringObject) && values_.validStrings) {
    stored.validStringsName = values_.validStrings->Name();
  }
  archive.WriteWord(kVersion);
  Exchange(archive, *this, kVersion, stored);
}

void CQVCellSettings::Deserialize(ArchiveReader& archive) {
  const std::optional<int> version = archive.ReadVersion(kOldestVersion, kVersion);
  if (!version) return;

  // Starts from defaults, so that fields which an older record lacks do not keep values from
  // before.
  values_ = {};
  StoredForms stored;
  Exchange(archive, *this, *version, stored);
  // flags2 is widened before the shift, which would otherwise lose its bits. A flags2 of 0x1
  // becomes 0x1'00000000, kAutoSizeRowHeight. Records before version 4 leave flags2 at 0, so no
  // property of the high half is marked as set.
  flags_ = SettingFlags{stored.flags2} << 32 | stored.flags;
  if (version == kVersionWithAutoSize) values_.controlStyles = {WS_CHILD, WS_CHILD};
  auto* source = archive.Context<CQVDataSource>();
  // Without a data source as context the list stays null, though its flag is kept as read.
  if (source && !stored.validStringsName.empty()) {
    values_.validStrings = source->LookupValidStrings(stored.validStringsName);
  }
}

}  // namespace qv
