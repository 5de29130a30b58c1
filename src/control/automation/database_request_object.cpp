#include "control/automation/database_request_object.h"

#include <string>

#include "binding/ado.h"
#include "control/module.h"
#include "grid/grid.h"
#include "model/data_source.h"
#include "model/database_request.h"
#include "model/sheet.h"

namespace qv {
namespace {

using Object = COCXDatabaseRequest;
using Request = CQVDatabaseRequest;

template <typename Change>
void Modify(Object& object, Change change) {
  const auto request = object.Request();
  if (!request) return;
  request->modified = true;
  change(*request);
}

// A property that is a field of the request, and has the type T for the host.
template <typename T, typename Stored>
auto Field(const char* name, Stored Request::*field) {
  return Property(
      name,
      [field](Object& object) {
        const auto request = object.Request();
        return request ? static_cast<T>((*request).*field) : T{};
      },
      [field](Object& object, T value) {
        Modify(object, [&](Request& request) { request.*field = static_cast<Stored>(value); });
      });
}

ComPtr<IDispatch> GetAdoRecordset(Object& object) {
  const auto request = object.Request();
  return request ? request->adoRecordset : nullptr;
}

void SetAdoRecordset(Object& object, IDispatch* candidate) {
  Modify(object, [&](Request& request) {
    request.sinks.reset();
    request.adoRecordset.Reset();
    request.adoRecordset = AsAdoRecordset(candidate);
  });
}

short GetParameterCount(Object& object) {
  const auto request = object.Request();
  return static_cast<short>(request ? request->params.size() : 0);
}

void ClearParams(Object& object) {
  Modify(object, [](Request& request) { request.ClearParams(); });
}

void SetParamValue(Object& object, const std::string& name, const std::string& value) {
  Modify(object, [&](Request& request) {
    if (!request.FindParam(name)) request.SetParam(name, std::make_unique<CQVParamInfo>(name));
    request.FindParam(name)->SetValueText(value);
  });
}

std::string GetParamValue(Object& object, const std::string& name) {
  const auto request = object.Request();
  const CQVParamInfo* param = request ? request->FindParam(name) : nullptr;
  return param ? param->GetValueText() : "";
}

void SetDatabaseFile(Object& object, const std::string& fileName, const std::string& absolutePath,
                     const std::string& relativePath, const std::string& urlPath,
                     short primaryPath) {
  Modify(object, [&](Request& request) {
    CQVFileIdentifier& file = request.databaseFile;
    file.fileName = fileName;
    file.absolutePath = absolutePath;
    file.relativePath = relativePath;
    file.urlPath = urlPath;
    file.primaryPath = static_cast<CQVFileIdentifier::PathForm>(primaryPath);
  });
}

const DispatchTable<Object> kMembers{
    Field<std::string>("DatabaseConnect", &Request::databaseConnect),
    Field<std::string>("RecordSource", &Request::recordSource),
    Field<short>("RecordsetType", &Request::recordsetType),
    Field<bool>("ReadOnly", &Request::readOnly),
    Field<short>("RecordSourceType", &Request::recordSourceType),
    Field<std::string>("SQL", &Request::sql),
    Property("AdoRecordset", &GetAdoRecordset, &SetAdoRecordset),
    Method("GetParameterCount", &GetParameterCount),
    Method("ClearParams", &ClearParams),
    Method("SetParamValue", &SetParamValue),
    Method("GetParamValue", &GetParamValue),
    Method("SetDatabaseFile", &SetDatabaseFile),
};

}  // namespace

COCXDatabaseRequest::COCXDatabaseRequest()
    : owned_(std::make_shared<CQVDatabaseRequest>()), request_(owned_) {}

COCXDatabaseRequest::COCXDatabaseRequest(const CQVGrid& grid, int sheet) {
  const CQVDataSource* source = grid.DataSource();
  if (const auto owner = source ? source->GetSheet(grid.ResolveSheet(sheet)) : nullptr) {
    request_ = std::shared_ptr<CQVDatabaseRequest>(owner, &owner->GetDatabaseRequest());
  }
}

BoundMembers COCXDatabaseRequest::Members() { return kMembers.For(*this); }

IID COCXDatabaseRequest::DispatchInterfaceId() const {
  return GuidOf(TypeId::kDatabaseRequestInterface);
}

}  // namespace qv
