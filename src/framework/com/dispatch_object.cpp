/*
 * Answers IDispatch calls from a table of members, consulting the type library for type
 * information and parameter names. Invoke checks the request, finds the member, has Arrange sort
 * the caller's arguments into parameter order and passes them to the handler's thunk. Failures in
 * those last steps travel as exceptions and become HRESULTs at the end of Invoke: a BadArgument
 * with the position at fault, others through ReportCurrentException.
 */
#include "framework/com/dispatch_object.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/com/guard.h"
#include "framework/com/type_library.h"

namespace qv {
namespace {

using CallArguments = std::array<detail::CallArgument, DispatchHandler::kMaxParameters>;

constexpr WORD kAnyPut = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;

// Automation callers mark an omitted argument with VT_ERROR and DISP_E_PARAMNOTFOUND; a script
// variable may wrap that in one more reference.
bool IsLeftOut(const VARIANT& argument) {
  const bool indirect = argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal;
  const VARIANT& value = indirect ? *argument.pvarVal : argument;
  return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

bool IsWellFormed(const DISPPARAMS& params) {
  return params.cNamedArgs <= params.cArgs && (params.cArgs == 0 || params.rgvarg) &&
         (params.cNamedArgs == 0 || params.rgdispidNamedArgs);
}

// Puts the caller's arguments in the order of the handler's parameters. The caller's array has the
// named ones first and the others backwards; a name's id is its parameter's position.
CallArguments Arrange(const DISPPARAMS& params, const DispatchHandler& handler, bool isPut) {
  const std::size_t count = handler.parameters.size();
  const auto required = std::count_if(handler.parameters.begin(), handler.parameters.end(),
                                      [](const ParameterType& type) { return !type.optional; });
  // With three parameters, one of them optional, two or three arguments pass. One marked as left
  // out still counts here; if its parameter is required, reading it fails later.
  if (params.cArgs > count || params.cArgs < static_cast<UINT>(required)) {
    throw detail::BadArgument{DISP_E_BADPARAMCOUNT, 0};
  }
  if (isPut && (params.cNamedArgs == 0 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)) {
    throw detail::BadArgument{DISP_E_PARAMNOTFOUND, 0};
  }

  CallArguments arguments{};
  // Walking down from the end places the unnamed arguments first, so a name that hits a filled
  // slot is caught. For f(a, b, c) the array is c, b, a, and position 2 gives index 0.
  for (UINT position = params.cArgs; position-- > 0;) {
    std::size_t index = params.cArgs - 1 - position;
    if (position < params.cNamedArgs) {
      // The put value belongs to the last parameter even when an optional one before it is
      // missing: two arguments for three parameters fill slots 0 and 2. A negative id wraps to a
      // huge index and fails the test below.
      index = isPut && position == 0 ? count - 1 : params.rgdispidNamedArgs[position];
      if (index >= count || arguments[index].value) {
        throw detail::BadArgument{DISP_E_PARAMNOTFOUND, position};
      }
    }
    VARIANT& value = params.rgvarg[position];
    arguments[index] = {IsLeftOut(value) ? nullptr : &value, position};
  }
  return arguments;
}

// Callers do not tell methods from property gets reliably, so either flag reaches either kind.
const DispatchHandler& HandlerFor(const DispatchMember& member, bool isPut) {
  if (isPut && !member.put) throw ComError(CTL_E_SETNOTSUPPORTED, "Property is read-only.");
  if (!isPut && !member.get) throw ComError(CTL_E_GETNOTSUPPORTED, "Property is write-only.");
  return isPut ? member.put : member.get;
}

HRESULT ReportCurrentException(EXCEPINFO* exception) {
  std::string description;
  const HRESULT code = CurrentExceptionCode(&description);
  // Without an EXCEPINFO to fill, the code itself is the result; with one, DISP_E_EXCEPTION tells
  // the caller to look there.
  if (!exception) return code;
  *exception = {};
  exception->scode = code;
  if (!description.empty()) {
    GuardCom([&] { exception->bstrDescription = ToBstr(description).Detach(); });
  }
  return DISP_E_EXCEPTION;
}

}  // namespace

IUnknown* DispatchObject::FindInterface(REFIID iid) {
  if (IUnknown* found = ComObject::FindInterface(iid)) return found;
  // The IID_NULL test keeps an object without a dispatch interface from answering a query for
  // IID_NULL.
  return iid != IID_NULL && iid == DispatchInterfaceId() ? AsUnknown() : nullptr;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = DispatchInterfaceId() == IID_NULL ? 0 : 1;
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT index, LCID /*locale*/, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0 || DispatchInterfaceId() == IID_NULL) return DISP_E_BADINDEX;
  return GuardCom([&] { *info = ModuleTypeInfo(DispatchInterfaceId()).Detach(); });
}

HRESULT DispatchObject::GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale,
                                      DISPID* ids) {
  if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!names || !ids || count == 0 || !names[0]) return E_INVALIDARG;
  std::fill_n(ids, count, DISPID_UNKNOWN);
  const DispatchMember* member = Members().table.Find(names[0]);
  if (!member) return DISP_E_UNKNOWNNAME;

  HRESULT result = S_OK;
  if (count > 1) {
    // Only the type library knows the names of the parameters.
    ComPtr<ITypeInfo> info;
    result = SUCCEEDED(GetTypeInfo(0, locale, info.Put())) ? info->GetIDsOfNames(names, count, ids)
                                                           : DISP_E_UNKNOWNNAME;
  }
  // The member's id comes from the table, whatever the type library put there. It is valid even
  // when `result` reports an unknown parameter name.
  ids[0] = member->id;
  return result;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID reserved, LCID /*locale*/, WORD flags,
                               DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                               UINT* badArgument) {
  if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  const DISPPARAMS arguments = params ? *params : DISPPARAMS{};
  if (!IsWellFormed(arguments)) return E_INVALIDARG;

  const BoundMembers members = Members();
  const auto [member, object] = members.table.Find(id, members.object);
  const bool isPut = (flags & kAnyPut) != 0;
  if (!member || (isPut && member->isMethod)) return DISP_E_MEMBERNOTFOUND;

  const ComPtr<IUnknown> alive(AsUnknown());
  if (isPut) result = nullptr;
  // The caller's result may be uninitialised memory, so it is initialised, not cleared.
  if (result) VariantInit(result);
  // BadArgument is a ComError and needs its handler ahead of the general one, which would lose the
  // position.
  try {
    const DispatchHandler& handler = HandlerFor(*member, isPut);
    CheckUsable();
    handler.thunk(handler.function, object, Arrange(arguments, handler, isPut).data(), result);
    return S_OK;
  } catch (const detail::BadArgument& bad) {
    if (badArgument) *badArgument = bad.position;
    return bad.Code();
  } catch (...) {
    return ReportCurrentException(exception);
  }
}

}  // namespace qv
