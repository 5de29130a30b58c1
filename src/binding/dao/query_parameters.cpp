/*
 * Fits a request's parameters to those of a stored query, by name, and asks the user when they do
 * not match exactly. CompleteQueryParameters has to run before SetQueryParameters, which takes
 * values from CQVDAOParamInfo objects and treats other kinds as having no value.
 */
#include "binding/dao/query_parameters.h"

#include <algorithm>
#include <utility>

#include "binding/dao/dao_param_info.h"
#include "binding/dao/param_dialog.h"
#include "framework/text.h"

namespace qv {
namespace {

// DAO's names ignore case.
const CQVParamInfo* Supplied(const CQVDatabaseRequest& request, const std::string& name) {
  const auto found = std::ranges::find_if(
      request.params, [&](const auto& param) { return EqualsNoCase(param->Name(), name); });
  return found == request.params.end() ? nullptr : found->get();
}

std::unique_ptr<CQVParamInfo> Typed(const CQVParamInfo& supplied, std::int16_t type) {
  // A value that has its type already would only lose digits by way of its text.
  const auto* typed = dynamic_cast<const CQVDAOParamInfo*>(&supplied);
  // A string is converted again, as it may be a text that an earlier conversion refused.
  if (typed && typed->Type() == type && typed->Value().vt != VT_BSTR) return typed->Clone();

  auto param = std::make_unique<CQVDAOParamInfo>(supplied.Name(), type);
  try {
    // Empty text leaves the value empty, which later reaches the query as NULL.
    if (const std::string text = supplied.GetValueText(); !text.empty()) param->SetValueText(text);
  } catch (const ComError& error) {
    throw DatabaseError(error.what(), error.Code());
  }
  return param;
}

void EditQueryParameters(CQVDatabaseRequest& request, HWND owner) {
  CQVParamDlg dialog(request);
  if (dialog.RunModal(owner) == IDOK) request.Copy(dialog.Request());
}

}  // namespace

void CompleteQueryParameters(const DaoObject& query, CQVDatabaseRequest& request, HWND owner) {
  const std::vector<DaoObject> wanted = query.Items("Parameters");
  if (wanted.empty()) return;

  // Equal counts are not enough: for A and B wanted, A and C supplied, the loop finds B missing
  // and clears this.
  bool complete = wanted.size() == request.params.size();
  std::vector<std::unique_ptr<CQVParamInfo>> params;
  for (const DaoObject& parameter : wanted) {
    const std::string name = parameter.Text("Name");
    const auto type = static_cast<std::int16_t>(parameter.Number("Type"));
    if (const CQVParamInfo* supplied = Supplied(request, name)) {
      params.push_back(Typed(*supplied, type));
    } else {
      params.push_back(std::make_unique<CQVDAOParamInfo>(name, type, parameter.Get("Value")));
      complete = false;
    }
  }
  // The old parameters are replaced only now, since the loop still reads them, and a throw from
  // Typed leaves the request as it was.
  request.params = std::move(params);
  if (!complete) EditQueryParameters(request, owner);
}

void SetQueryParameters(const DaoObject& query, const CQVDatabaseRequest& request) {
  for (const DaoObject& parameter : query.Items("Parameters")) {
    const auto* param =
        dynamic_cast<const CQVDAOParamInfo*>(Supplied(request, parameter.Text("Name")));
    // NULL is written explicitly, or the shared definition would keep a value that another sheet
    // had set.
    parameter.Put("Value", param && !param->Value().IsEmpty() ? param->Value() : Variant::Null());
  }
}

}  // namespace qv
