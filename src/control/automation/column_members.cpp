// The dispatch interface of the column object. A member's id is its position.
#include "control/automation/line_objects.h"
#include "control/module.h"

namespace qv {
namespace {

const DispatchTable<CQVColumn> kColumnMembers{
    Property("ColNdx", &LineObject::GetFirst, &LineObject::SetFirst),
    ReadOnly("GridCol", &LineObject::GetScreenIndex),
    Property("CellType", &SpanObject::GetCellType, &SpanObject::SetCellType),
    Property("Protected", &SpanObject::IsProtected, &SpanObject::SetProtected),
    SettingProperty<kFontBold, bool>("FontBold"),
    SettingProperty<kFontItalic, bool>("FontItalic"),
    SettingProperty<kFontName, std::string>("FontName"),
    SettingProperty<kFontSize, short>("FontSize"),
    SettingProperty<kFontStrikeThru, bool>("FontStrikeThru"),
    FontTransparentProperty("FontTransparent"),
    SettingProperty<kFontUnderline, bool>("FontUnderline"),
    ColorProperty<kBackColor>("BackColor"),
    ColorProperty<kTextColor>("TextColor"),
    ColorProperty<kBorderColor>("BorderColor"),
    ForeColorProperty("ForeColor"),
    SettingProperty<kAutoBackColor, bool>("AutoBackColor"),
    SettingProperty<kAutoTextColor, bool>("AutoTextColor"),
    SettingProperty<kAutoFont, bool>("AutoFont"),
    SettingProperty<kFormat, std::string>("Format"),
    SettingProperty<kEditEvent, short>("EditEvent"),
    SettingProperty<kMinValue, double>("MinValue"),
    SettingProperty<kMaxValue, double>("MaxValue"),
    SettingProperty<kMaxTextLength, int>("MaxTextLength"),
    OCXClassNameProperty("OCXClassName"),
    Method("Show", &LineObject::Show),
    Method("IsHidden", &LineObject::IsHidden),
    Method("IsVisible", &LineObject::IsVisible),
    Method("IsSelected", &LineObject::IsSelected),
    Method("Select", &CQVColumn::Select),
    Method("GetWidth", &LineObject::GetSize),
    Method("SetWidth", &LineObject::SetSize),
    Method("Lock", &LineObject::Lock),
    Method("IsLocked", &LineObject::IsLocked),
    Method("Delete", &LineObject::Delete),
    Method("Move", &LineObject::Move),
    Method("Copy", &LineObject::Copy),
    Method("SetCellBorder", &SpanObject::SetCellBorder),
    Method("SetAlignment", &SpanObject::SetAlignment),
    Method("SetFillPattern", &SpanObject::SetFillPattern),
    Method("SetValidStringObject", &SpanObject::SetValidStringObject),
    Method("SetCellText", &AreaObject::SetBlockText),
    Method("GetCellText", &AreaObject::GetBlockText),
    Method("GroupCells", &SpanObject::GroupCells),
    Method("UnGroupCells", &SpanObject::UnGroupCells),
    Method("Sort", &CQVColumn::Sort),
    Method("Seek", &AreaObject::Seek),
    Method("Replace", &AreaObject::Replace),
    Method("SetAutoSizeRowHeight", &LineObject::SetAutoSizeRowHeight),
    Method("SetAutoSizeColumnWidth", &LineObject::SetAutoSizeColumnWidth),
    Method("SetControlStyles", &SpanObject::SetControlStyles),
    Method("SetExtendedControlStyle", &SpanObject::SetExtendedControlStyle),
    Method("CopyToClipboard", &AreaObject::CopyToClipboard),
    Method("SetInputMask", &SpanObject::SetInputMask),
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
    Property("CellSettings", &SpanObject::GetCellSettings, &SpanObject::SetCellSettings),
    Method("GetAutoSizeRowHeight", &LineObject::GetAutoSizeRowHeight),
    Method("GetAutoSizeColumnWidth", &LineObject::GetAutoSizeColumnWidth),
};

}  // namespace

BoundMembers CQVColumn::Members() { return kColumnMembers.For(*this); }

IID CQVColumn::DispatchInterfaceId() const { return GuidOf(TypeId::kColumnInterface); }

}  // namespace qv
