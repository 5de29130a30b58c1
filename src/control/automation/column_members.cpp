// The dispatch interface of the column object. A member's id is its position.
#include "control/automation/line_objects.h"
#include "control/automation/span_members.h"
#include "control/module.h"

namespace qv {
namespace {

const DispatchTable<CQVColumn> kColumnMembers{
    Property("ColNdx", &LineObject::GetFirst, &LineObject::SetFirst),
    ReadOnly("GridCol", &LineObject::GetScreenIndex),
    FormattingProperties<CQVColumn>(),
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
    FormattingSetters<CQVColumn>(),
    Method("SetCellText", &AreaObject::SetBlockText),
    Method("GetCellText", &AreaObject::GetBlockText),
    Method("GroupCells", &SpanObject::GroupCells),
    Method("UnGroupCells", &SpanObject::UnGroupCells),
    Method("Sort", &CQVColumn::Sort),
    Method("Seek", &AreaObject::Seek),
    Method("Replace", &AreaObject::Replace),
    Method("SetAutoSizeRowHeight", &LineObject::SetAutoSizeRowHeight),
    Method("SetAutoSizeColumnWidth", &LineObject::SetAutoSizeColumnWidth),
    StyleSetters<CQVColumn>(),
    FormattingGetters<CQVColumn>(),
    Property("CellSettings", &SpanObject::GetCellSettings, &SpanObject::SetCellSettings),
    Method("GetAutoSizeRowHeight", &LineObject::GetAutoSizeRowHeight),
    Method("GetAutoSizeColumnWidth", &LineObject::GetAutoSizeColumnWidth),
};

}  // namespace

BoundMembers CQVColumn::Members() { return kColumnMembers.For(*this); }

IID CQVColumn::DispatchInterfaceId() const { return GuidOf(TypeId::kColumnInterface); }

}  // namespace qv
