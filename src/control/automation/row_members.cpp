// The dispatch interface of the row object. A member's id is its position.
#include "control/automation/line_objects.h"
#include "control/automation/span_members.h"
#include "control/module.h"

namespace qv {
namespace {

const DispatchTable<CQVRow> kRowMembers{
    Property("RowNdx", &LineObject::GetFirst, &LineObject::SetFirst),
    ReadOnly("GridRow", &LineObject::GetScreenIndex),
    FormattingProperties<CQVRow>(),
    Method("Show", &LineObject::Show),
    Method("IsHidden", &LineObject::IsHidden),
    Method("IsVisible", &LineObject::IsVisible),
    Method("IsSelected", &LineObject::IsSelected),
    Method("Select", &CQVRow::Select),
    Method("SetHeight", &LineObject::SetSize),
    Method("GetHeight", &LineObject::GetSize),
    Method("Lock", &LineObject::Lock),
    Method("IsLocked", &LineObject::IsLocked),
    Method("Delete", &LineObject::Delete),
    Method("Move", &LineObject::Move),
    Method("Copy", &LineObject::Copy),
    FormattingSetters<CQVRow>(),
    Method("GetCellText", &AreaObject::GetBlockText),
    Method("SetCellText", &AreaObject::SetBlockText),
    Method("GroupCells", &SpanObject::GroupCells),
    Method("UnGroupCells", &SpanObject::UnGroupCells),
    Method("Seek", &AreaObject::Seek),
    Method("Replace", &AreaObject::Replace),
    Method("SetAutoSizeRowHeight", &LineObject::SetAutoSizeRowHeight),
    Method("SetAutoSizeColumnWidth", &LineObject::SetAutoSizeColumnWidth),
    StyleSetters<CQVRow>(),
    FormattingGetters<CQVRow>(),
    Property("CellSettings", &SpanObject::GetCellSettings, &SpanObject::SetCellSettings),
    Method("GetAutoSizeRowHeight", &LineObject::GetAutoSizeRowHeight),
    Method("GetAutoSizeColumnWidth", &LineObject::GetAutoSizeColumnWidth),
};

}  // namespace

BoundMembers CQVRow::Members() { return kRowMembers.For(*this); }

IID CQVRow::DispatchInterfaceId() const { return GuidOf(TypeId::kRowInterface); }

}  // namespace qv
