// The properties that one level (a cell, a row or a column) sets. Each property is named by a
// descriptor, so that whatever is done to all of them is written once:
//   settings.Set(kFontBold, true);
//   if (settings.Has(kFormat)) Use(settings.Get(kFormat));
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/archive/runtime_class.h"
#include "model/cell_properties.h"

namespace qv {

// One bit for each property. The archive stores the low and the high half as two flag words.
using SettingFlags = std::uint64_t;
inline constexpr SettingFlags kAllSettingFlags = ~SettingFlags{0};

template <typename T>
struct Setting {
  T CellProperties::*member;
  SettingFlags flag;
};
template <typename T>
Setting(T CellProperties::*, SettingFlags) -> Setting<T>;

// A value for a Setting<T>. The setting alone decides T, so that "abc" or 0 can be passed.
template <typename T>
using SettingValue = std::type_identity_t<T>;

inline constexpr Setting kProtected{&CellProperties::isProtected, 0x1};
inline constexpr Setting kBackColor{&CellProperties::backColor, 0x4};
inline constexpr Setting kTextColor{&CellProperties::textColor, 0x8};
inline constexpr Setting kBorder{&CellProperties::border, 0x10};
inline constexpr Setting kFillPattern{&CellProperties::fillPattern, 0x40};
inline constexpr Setting kCellType{&CellProperties::cellType, 0x80};
inline constexpr Setting kAutoBackColor{&CellProperties::autoBackColor, 0x100};
inline constexpr Setting kAutoTextColor{&CellProperties::autoTextColor, 0x200};
inline constexpr Setting kAutoFont{&CellProperties::autoFont, 0x400};
inline constexpr Setting kBorderColor{&CellProperties::borderColor, 0x800};
inline constexpr Setting kAlignment{&CellProperties::alignment, 0x1000};
inline constexpr Setting kFormat{&CellProperties::format, 0x2000};
inline constexpr Setting kValidStringObject{&CellProperties::validStrings, 0x4000};
inline constexpr Setting kEditEvent{&CellProperties::editEvent, 0x8000};
inline constexpr Setting kFontBold{&CellProperties::fontBold, 0x10000};
inline constexpr Setting kFontName{&CellProperties::fontName, 0x20000};
inline constexpr Setting kFontItalic{&CellProperties::fontItalic, 0x40000};
inline constexpr Setting kFontSize{&CellProperties::fontSize, 0x80000};
inline constexpr Setting kFontStrikeThru{&CellProperties::fontStrikeThru, 0x100000};
inline constexpr Setting kFontUnderline{&CellProperties::fontUnderline, 0x200000};
inline constexpr Setting kInputMask{&CellProperties::inputMask, 0x400000};
inline constexpr Setting kContextMenu{&CellProperties::contextMenu, 0x800000};
inline constexpr Setting kMinValue{&CellProperties::minValue, 0x1000000};
inline constexpr Setting kMaxValue{&CellProperties::maxValue, 0x2000000};
inline constexpr Setting kMaxTextLength{&CellProperties::maxTextLength, 0x4000000};
inline constexpr Setting kBitmap{&CellProperties::bitmap, 0x8000000};
inline constexpr Setting kBitmapAlignment{&CellProperties::bitmapAlignment, 0x10000000};
inline constexpr Setting kOCXClassName{&CellProperties::ocxClassName, 0x20000000};
inline constexpr Setting kControlStyles{&CellProperties::controlStyles, 0x80000000};
inline constexpr Setting kAutoSizeRowHeight{&CellProperties::autoSizeRowHeight, 0x1'00000000};
inline constexpr Setting kAutoSizeColumnWidth{&CellProperties::autoSizeColumnWidth, 0x2'00000000};
inline constexpr Setting kExtendedControlStyle{&CellProperties::extendedControlStyle, 0x4'00000000};
// The merged group has no flag: it is never inherited from another level.
inline constexpr Setting kGroup{&CellProperties::group, 0};

class CQVCellSettings : public ArchiveObject {
 public:
  static const RuntimeClass kClass;

  CQVCellSettings() = default;
  // Holds the values with only `flags` marked as set.
  explicit CQVCellSettings(CellProperties values, SettingFlags flags = 0)
      : values_(std::move(values)), flags_(flags) {}
  // Carries the look of a new cell of the named class, with nothing marked as set.
  CQVCellSettings(CellProperties classLook, std::string className);

  // Settings that set one property.
  template <typename T>
  static CQVCellSettings Of(Setting<T> setting, SettingValue<T> value) {
    CQVCellSettings settings;
    settings.Set(setting, std::move(value));
    return settings;
  }

  // Whether this level sets the property.
  template <typename T>
  bool Has(Setting<T> setting) const {
    return (flags_ & setting.flag) != 0;
  }
  // The value held, whether or not it is marked as set.
  template <typename T>
  const T& Get(Setting<T> setting) const {
    return values_.*setting.member;
  }
  template <typename T>
  void Set(Setting<T> setting, SettingValue<T> value) {
    values_.*setting.member = std::move(value);
    flags_ |= setting.flag;
  }
  // The properties that have setters of their own, which also mark them as set.
  void SetFormat(std::string format) { Set(kFormat, std::move(format)); }
  void SetInputMask(std::string mask) { Set(kInputMask, std::move(mask)); }
  void SetCellClass(std::string name) { Set(kCellType, std::move(name)); }
  void SetOCXClassName(std::string name) { Set(kOCXClassName, std::move(name)); }
  // Leaves the property to the next level again.
  template <typename T>
  void Unset(Setting<T> setting) {
    values_.*setting.member = CellProperties{}.*setting.member;
    flags_ &= ~setting.flag;
  }

  const CellProperties& Values() const { return values_; }
  SettingFlags Flags() const { return flags_; }

  const CellRange& Group() const { return values_.group; }
  bool IsGrouped() const { return values_.IsGrouped(); }
  void SetGroup(const CellRange& group) { values_.group = group; }

  // Copies the properties that are set at this level over `target`. The cell type, which chooses
  // the cell's class, and the group are not copied.
  void ApplyTo(CellProperties& target) const;
  // The same onto these settings, in which those properties then count as set.
  void Overlay(const CQVCellSettings& level);
  // Keeps what both objects share. A property that differs takes its neutral value, and one that
  // only one of them sets is no longer marked as set.
  void Intersect(const CQVCellSettings& other);

  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(ArchiveWriter& archive) const override;
  // A valid-string list is found again by name, in the data source that is the archive's context.
  void Deserialize(ArchiveReader& archive) override;

 private:
  // The record after its version word, in either direction.
  static void Exchange(auto& archive, auto& self, int version, auto& stored);

  CellProperties values_;
  SettingFlags flags_ = 0;
  // Without meaning, but carried from one archive to the next.
  std::uint8_t reservedByte_ = 1;
  std::int32_t reservedValue_ = 8;
};

}  // namespace qv
