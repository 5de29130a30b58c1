// The dispatch interface of the cell object. A member's id is its position.
#include "control/automation/block_objects.h"
#include "control/automation/span_members.h"
#include "control/module.h"

namespace qv {
namespace {

const DispatchTable<CQVCell> kCellMembers{
    Property("Text", &CQVCell::GetText, &CQVCell::SetText),
    ReadOnly("GridRow", &CQVCell::GetGridRow),
    ReadOnly("GridCol", &CQVCell::GetGridCol),
    Property("RowNdx", &CQVCell::GetLine<Axis::Row>, &CQVCell::SetLine<Axis::Row>),
    Property("ColNdx", &CQVCell::GetLine<Axis::Column>, &CQVCell::SetLine<Axis::Column>),
    Property("CellType", &SpanObject::GetCellType, &SpanObject::SetCellType),
    Property("Protected", &SpanObject::IsProtected, &SpanObject::SetProtected),
    SettingProperty<kFontName, std::string>("FontName"),
    SettingProperty<kFontItalic, bool>("FontItalic"),
    SettingProperty<kFontBold, bool>("FontBold"),
    SettingProperty<kFontSize, short>("FontSize"),
    FontTransparentProperty("FontTransparent"),
    SettingProperty<kFontUnderline, bool>("FontUnderline"),
    SettingProperty<kFontStrikeThru, bool>("FontStrikeThru"),
    ColourProperties<CQVCell>(),
    Property("CellText", &CQVCell::GetStoredText, &CQVCell::SetStoredText),
    LimitProperties<CQVCell>(),
    Property("Bitmap", &CQVCell::GetBitmap, &CQVCell::SetBitmap),
    SettingProperty<kBitmapAlignment, int>("BitmapAlignment"),
    Property("CellSettings", &SpanObject::GetCellSettings, &SpanObject::SetCellSettings),
    Method("IsSelected", &CQVCell::IsSelected),
    Method("Select", &CQVCell::Select),
    Method("GetHeight", &CQVCell::GetHeight),
    Method("GetWidth", &CQVCell::GetWidth),
    Method("SetCellBorder", &CQVCell::SetBorderSides),
    Method("SetAlignment", &SpanObject::SetAlignment),
    Method("SetFillPattern", &SpanObject::SetFillPattern),
    Method("SetValidStringObject", &SpanObject::SetValidStringObject),
    Method("SetControlStyles", &SpanObject::SetControlStyles),
    Method("SetExtendedControlStyle", &SpanObject::SetExtendedControlStyle),
    Method("CopyToClipboard", &CQVCell::CopyStoredText),
    Method("SetInputMask", &SpanObject::SetInputMask),
    FormattingGetters<CQVCell>(),
    Property("Tag", &CQVCell::GetTag, &CQVCell::SetTag),
};

}  // namespace

BoundMembers CQVCell::Members() { return kCellMembers.For(*this); }

IID CQVCell::DispatchInterfaceId() const { return GuidOf(TypeId::kCellInterface); }

}  // namespace qv
