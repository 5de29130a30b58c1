#include "control/automation/data_object.h"

#include "control/module.h"
#include "framework/scope.h"

namespace qv {
namespace {

const DispatchTable<CQVDataObject> kDataObjectMembers{
    Method("Clear", &CQVDataObject::Clear),
    Method("GetData", &CQVDataObject::GetData),
    Method("GetFormat", &CQVDataObject::GetFormat),
    Method("SetData", &CQVDataObject::SetData),
};

}  // namespace

ComPtr<IDataObject> CQVDataObject::DragData() const {
  return source_->HasText() ? source_ : nullptr;
}

Variant CQVDataObject::GetData(short format) {
  const ComPtr<IDataObject> dropped = dropped_;
  if (!dropped) return {};
  if (GetFormat(format)) return format == CF_TEXT ? Variant(ReadText(*dropped)) : Variant();

  // A handler that asks for the format in its turn is not called again.
  if (MissingFormatHandler handler = std::exchange(onMissing_, nullptr)) {
    const ScopeExit restore([&] { onMissing_ = std::move(handler); });
    handler(format);
  }
  return {};
}

bool CQVDataObject::GetFormat(short format) const {
  const ComPtr<IDataObject> dropped = dropped_;
  return dropped && OffersFormat(*dropped, static_cast<CLIPFORMAT>(format));
}

void CQVDataObject::SetData(const VARIANT& value, const VARIANT& format) {
  const std::optional<Variant> number = Variant(format).As(VT_I4);
  if (number && number->ToInt() == CF_TEXT) source_->SetText(Variant(value).ToString());
}

BoundMembers CQVDataObject::Members() { return kDataObjectMembers.For(*this); }

IID CQVDataObject::DispatchInterfaceId() const { return GuidOf(TypeId::kDataObjectInterface); }

}  // namespace qv
