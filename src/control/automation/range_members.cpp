// The dispatch interface of the range object. A member's id is its position.
#include "control/automation/block_objects.h"
#include "control/automation/span_members.h"
#include "control/module.h"

namespace qv {
namespace {

const DispatchTable<CQVRange> kRangeMembers{
    FormattingProperties<CQVRange>(),
    Method("Select", &CQVRange::Select),
    FormattingSetters<CQVRange>(),
    Method("GetCellText", &AreaObject::GetBlockText),
    Method("SetCellText", &AreaObject::SetBlockText),
    Method("GroupCells", &SpanObject::GroupCells),
    Method("UnGroupCells", &SpanObject::UnGroupCells),
    Method("Export", &AreaObject::Export),
    Method("Import", &AreaObject::Import),
    Method("Seek", &AreaObject::Seek),
    Method("Replace", &AreaObject::Replace),
    StyleSetters<CQVRange>(),
    FormattingGetters<CQVRange>(),
    Property("CellSettings", &SpanObject::GetCellSettings, &SpanObject::SetCellSettings),
};

}  // namespace

BoundMembers CQVRange::Members() { return kRangeMembers.For(*this); }

IID CQVRange::DispatchInterfaceId() const { return GuidOf(TypeId::kRangeInterface); }

}  // namespace qv
