// Runs of members that the row, column, range and cell interfaces list alike, for the dispatch
// table of `T`. Each interface lists them where its ids need them.
#pragma once

#include <string>
#include <vector>

#include "control/automation/span_object.h"
#include "framework/com/dispatch_table.h"

namespace qv {

template <class T>
using MemberRun = std::vector<typename DispatchTable<T>::Entry>;

// From BackColor to Format: all four.
template <class T>
const MemberRun<T>& ColourProperties() {
  static const MemberRun<T> run{
      ColorProperty<kBackColor>("BackColor"),
      ColorProperty<kTextColor>("TextColor"),
      ColorProperty<kBorderColor>("BorderColor"),
      ForeColorProperty("ForeColor"),
      SettingProperty<kAutoBackColor, bool>("AutoBackColor"),
      SettingProperty<kAutoTextColor, bool>("AutoTextColor"),
      SettingProperty<kAutoFont, bool>("AutoFont"),
      SettingProperty<kFormat, std::string>("Format"),
  };
  return run;
}

// From EditEvent to OCXClassName: all four.
template <class T>
const MemberRun<T>& LimitProperties() {
  static const MemberRun<T> run{
      SettingProperty<kEditEvent, short>("EditEvent"),
      SettingProperty<kMinValue, double>("MinValue"),
      SettingProperty<kMaxValue, double>("MaxValue"),
      SettingProperty<kMaxTextLength, int>("MaxTextLength"),
      OCXClassNameProperty("OCXClassName"),
  };
  return run;
}

// From CellType to OCXClassName: rows, columns and ranges.
template <class T>
const MemberRun<T>& FormattingProperties() {
  static const MemberRun<T> run{
      Property("CellType", &SpanObject::GetCellType, &SpanObject::SetCellType),
      Property("Protected", &SpanObject::IsProtected, &SpanObject::SetProtected),
      SettingProperty<kFontBold, bool>("FontBold"),
      SettingProperty<kFontItalic, bool>("FontItalic"),
      SettingProperty<kFontName, std::string>("FontName"),
      SettingProperty<kFontSize, short>("FontSize"),
      SettingProperty<kFontStrikeThru, bool>("FontStrikeThru"),
      FontTransparentProperty("FontTransparent"),
      SettingProperty<kFontUnderline, bool>("FontUnderline"),
      ColourProperties<T>(),
      LimitProperties<T>(),
  };
  return run;
}

// From SetCellBorder to SetValidStringObject: rows, columns and ranges.
template <class T>
const MemberRun<T>& FormattingSetters() {
  static const MemberRun<T> run{
      Method("SetCellBorder", &SpanObject::SetCellBorder),
      Method("SetAlignment", &SpanObject::SetAlignment),
      Method("SetFillPattern", &SpanObject::SetFillPattern),
      Method("SetValidStringObject", &SpanObject::SetValidStringObject),
  };
  return run;
}

// From SetControlStyles to SetInputMask: rows, columns and ranges.
template <class T>
const MemberRun<T>& StyleSetters() {
  static const MemberRun<T> run{
      Method("SetControlStyles", &SpanObject::SetControlStyles),
      Method("SetExtendedControlStyle", &SpanObject::SetExtendedControlStyle),
      Method("CopyToClipboard", &AreaObject::CopyToClipboard),
      Method("SetInputMask", &SpanObject::SetInputMask),
  };
  return run;
}

// From GetAlignment to GetYPos: all four.
template <class T>
const MemberRun<T>& FormattingGetters() {
  static const MemberRun<T> run{
      Method("GetAlignment", &SpanObject::GetAlignment),
      Method("GetCellBorder", &SpanObject::GetCellBorder),
      Method("GetFillPattern", &SpanObject::GetFillPattern),
      Method("GetValidStringObject", &SpanObject::GetValidStringObject),
      Method("GetControlStyles", &SpanObject::GetControlStyles),
      Method("GetExtendedControlStyle", &SpanObject::GetExtendedControlStyle),
      Method("GetInputMask", &SpanObject::GetInputMask),
      Method("GetCellGroup", &SpanObject::GetCellGroup),
      Method("GetXPos", &SpanObject::GetXPos),
      Method("GetYPos", &SpanObject::GetYPos),
  };
  return run;
}

}  // namespace qv
