// The formatting members of rows, columns, ranges and cells, written once. A write goes to the
// object's own level; a read gives what the span's settings agree on. Nothing is cached.
#pragma once

#include <optional>
#include <string>

#include "control/automation/area_object.h"
#include "framework/ui/gdi.h"
#include "model/cell_settings.h"

namespace qv {

class COCXCellSettings;

class SpanObject : public AreaObject {
 public:
  // Zero, empty or null without a data source.
  template <typename T>
  T Read(Setting<T> setting) const {
    const std::optional<CQVCellSettings> settings = Effective(*Grid());
    return settings ? settings->Get(setting) : T{};
  }
  template <typename T>
  void Apply(Setting<T> setting, SettingValue<T> value) {
    Format(*Grid(), CQVCellSettings::Of(setting, std::move(value)), SheetIndex());
  }

  void SetAlignment(short vertical, short horizontal, bool wordWrap);
  void GetAlignment(short& vertical, short& horizontal, bool& wordWrap) const;
  void SetCellBorder(short left, short top, short right, short bottom, short leftOutline,
                     short topOutline, short rightOutline, short bottomOutline);
  void GetCellBorder(short& left, short& top, short& right, short& bottom, short& leftOutline,
                     short& topOutline, short& rightOutline, short& bottomOutline) const;
  void SetFillPattern(short pattern, OLE_COLOR color);
  void GetFillPattern(short& pattern, OLE_COLOR& color) const;
  void SetControlStyles(DWORD primary, DWORD secondary);
  void GetControlStyles(DWORD& primary, DWORD& secondary) const;
  void SetExtendedControlStyle(DWORD style) { Apply(kExtendedControlStyle, style); }
  void GetExtendedControlStyle(DWORD& style) const { style = Read(kExtendedControlStyle); }
  void SetInputMask(const std::string& mask) { Apply(kInputMask, mask); }
  void GetInputMask(std::string& mask) const { mask = Read(kInputMask); }
  // The list goes to the current sheet, whatever sheet the object names.
  void SetValidStringObject(IDispatch* list);
  ComPtr<IDispatch> GetValidStringObject() const;

  void GroupCells();
  void UnGroupCells();
  void GetCellGroup(int& top, int& left, int& bottom, int& right) const;
  // In client pixels; 0 off screen, and along a whole row or column.
  int GetXPos() const;
  int GetYPos() const;

  int GetCellType() const;
  void SetCellType(int number);
  void SetProtected(bool isProtected) { Apply(kProtected, isProtected); }
  // Whether every line or cell of the span is.
  virtual bool IsProtected() const = 0;
  virtual void SetOCXClassName(const std::string& name) = 0;

  ComPtr<IDispatch> GetCellSettings() const;
  void SetCellSettings(IDispatch* settings);

 protected:
  using AreaObject::AreaObject;

  virtual std::optional<CQVCellSettings> Effective(const CQVGrid& grid) const = 0;
  virtual void Format(CQVGrid& grid, const CQVCellSettings& change, int sheet) = 0;
  // Empty when the span's cells differ.
  virtual std::string CellTypeName(const CQVGrid& grid) const = 0;
  virtual void StoreCellType(CQVGrid& grid, std::string_view name) = 0;
  virtual ComPtr<COCXCellSettings> TakeSnapshot(const CQVGrid& grid) const = 0;
  virtual void ApplySnapshot(CQVGrid& grid, const COCXCellSettings& snapshot) = 0;

 private:
  POINT Position() const;
};

// Table entries for the properties that are one setting. `Wire` is the type that the host sees.
template <const auto& setting, typename Wire>
auto SettingProperty(MemberName name) {
  return Property(
      name, [](SpanObject& span) { return static_cast<Wire>(span.Read(setting)); },
      [](SpanObject& span, Wire value) {
        using Stored = decltype(span.Read(setting));
        span.Apply(setting, static_cast<Stored>(std::move(value)));
      });
}

template <const auto& setting>
auto ColorProperty(MemberName name) {
  return Property(
      name, [](SpanObject& span) -> OLE_COLOR { return span.Read(setting); },
      [](SpanObject& span, OLE_COLOR color) { span.Apply(setting, ToRgb(color)); });
}

// These two accept a put and ignore it.
inline auto FontTransparentProperty(MemberName name) {
  return Property(
      name, [](SpanObject& /*span*/) { return true; }, [](SpanObject& /*span*/, bool /*value*/) {});
}

inline auto ForeColorProperty(MemberName name) {
  return Property(
      name, [](SpanObject& span) -> OLE_COLOR { return span.Read(kFillPattern).color; },
      [](SpanObject& /*span*/, OLE_COLOR /*color*/) {});
}

inline auto OCXClassNameProperty(MemberName name) {
  return Property(
      name, [](SpanObject& span) { return span.Read(kOCXClassName); },
      &SpanObject::SetOCXClassName);
}

}  // namespace qv
