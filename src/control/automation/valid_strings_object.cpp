#include "control/automation/valid_strings_object.h"

#include <string>

#include "control/automation/database_request_object.h"
#include "control/module.h"
#include "model/data_source.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

using Object = COCXValidStrings;

ComPtr<IDispatch> GetDataLink(Object& object) {
  return object.List() ? object.List()->Request().dataLink : nullptr;
}

void SetDataLink(Object& object, IDispatch* dataLink) {
  const auto& list = object.List();
  if (!list) return;
  if (dataLink || list->Request().dataLink) list->SetBound(dataLink != nullptr);
  list->Request().dataLink = dataLink;
}

std::string GetValidString(Object& object, short index) {
  return object.List() ? object.List()->GetValidString(index).value_or("") : "";
}

short SetValidString(Object& object, const std::string& text) {
  return static_cast<short>(object.List() ? object.List()->AddValidString(text) : 0);
}

std::string GetItemDataString(Object& object, short index) {
  return object.List() ? object.List()->GetItemDataString(index).value_or("") : "";
}

void SetItemDataString(Object& object, short index, const std::string& value) {
  if (object.List()) object.List()->SetItemDataString(value, index);
}

void ClearContents(Object& object) {
  if (object.List()) object.List()->ClearContents();
}

void SetDatabaseRequest(Object& object, IDispatch* argument) {
  const auto* wrapper = ImplementationOf<COCXDatabaseRequest>(argument);
  const auto request = wrapper ? wrapper->Request() : nullptr;
  if (!object.List() || !request) return;
  object.List()->Request().Copy(*request);
  object.List()->SetBound(true);
}

void RefreshExternalData(Object& object) {
  const auto& list = object.List();
  if (!list) return;
  list->Request().modified = true;
  if (list->Owner()) list->Owner()->RefreshValidStrings();
}

const DispatchTable<Object> kMembers{
    Property("DataLink", &GetDataLink, &SetDataLink),
    Method("GetValidString", &GetValidString),
    Method("SetDatabaseRequest", &SetDatabaseRequest),
    Method("SetItemDataString", &SetItemDataString),
    Method("ClearContents", &ClearContents),
    Method("GetItemDataString", &GetItemDataString),
    Method("SetValidString", &SetValidString),
    Method("ResetExternalData", &RefreshExternalData),
    Method("RefreshExternalData", &RefreshExternalData),
};

}  // namespace

COCXValidStrings::COCXValidStrings() : list_(std::make_shared<CQVValidStrings>()) {}

std::shared_ptr<CQVValidStrings> COCXValidStrings::ListOf(IUnknown* object) {
  const auto* wrapper = ImplementationOf<COCXValidStrings>(object);
  return wrapper ? wrapper->list_ : nullptr;
}

BoundMembers COCXValidStrings::Members() { return kMembers.For(*this); }

IID COCXValidStrings::DispatchInterfaceId() const { return GuidOf(TypeId::kValidStringsInterface); }

}  // namespace qv
