// The dispatch interface of the range object. A member's id is its position.
#include "control/automation/block_objects.h"
#include "control/module.h"

namespace qv {
namespace {

const DispatchTable<CQVRange> kRangeMembers{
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
    Method("Select", &CQVRange::Select),
    Method("SetCellBorder", &SpanObject::SetCellBorder),
    Method("SetAlignment", &SpanObject::SetAlignment),
    Method("SetFillPattern", &SpanObject::SetFillPattern),
    Method("SetValidStringObject", &SpanObject::SetValidStringObject),
    Method("GetCellText", &AreaObject::GetBlockText),
    Method("SetCellText", &AreaObject::SetBlockText),
    Method("GroupCells", &SpanObject::GroupCells),
    Method("UnGroupCells", &SpanObject::UnGroupCells),
    Method("Export", &AreaObject::Export),
    Method("Import", &AreaObject::Import),
    Method("Seek", &AreaObject::Seek),
    Method("Replace", &AreaObject::Replace),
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
};

}  // namespace

BoundMembers CQVRange::Members() { return kRangeMembers.For(*this); }

IID CQVRange::DispatchInterfaceId() const { return GuidOf(TypeId::kRangeInterface); }

}  // namespace qv
