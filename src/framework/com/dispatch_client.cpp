/*
 * Packs C++ values into VARIANTs, sends them through IDispatch::Invoke and brings back a Variant,
 * updated variables or a ComError. DispatchClient::Invoke resolves the MemberKey to an id, lets
 * InvokeDispatch make the call and finishes the arguments only after success. Arguments set up by
 * ReferTo point the callee at storage inside themselves, so they must outlive both the call and
 * Finish.
 */
#include "framework/com/dispatch_client.h"

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/text.h"

namespace qv {
namespace {

constexpr std::size_t kMaxArguments = 32;

// Frees the strings of `exception` and returns its code.
HRESULT TakeException(EXCEPINFO& exception, std::string* description) {
  // A callee may postpone filling in the details, so its callback has to run before they are read.
  // The strings are then ours to free, whether or not a description is wanted.
  if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
  const Bstr source(exception.bstrSource);
  const Bstr helpFile(exception.bstrHelpFile);
  const Bstr text(exception.bstrDescription);
  if (description) *description = FromBstr(text.Get());
  // A callee that reports only wCode leaves scode at zero; the generic code keeps the outcome a
  // failure.
  return FAILED(exception.scode) ? exception.scode : DISP_E_EXCEPTION;
}

}  // namespace

DispatchArgument::DispatchArgument(std::string_view text) : held_(Variant(text).Detach()) {}

DispatchArgument::DispatchArgument(std::string* variable) {
  ReferTo(detail::Pack(*variable), variable, &Store<std::string>);
}

DispatchArgument::DispatchArgument(ComPtr<IDispatch>* variable) {
  ReferTo(detail::Pack(*variable), variable, [](VARIANT& value, void* target) {
    *static_cast<ComPtr<IDispatch>*>(target) = value.pdispVal;
  });
}

DispatchArgument::DispatchArgument(Variant* variable) : passesHeld_(false) {
  passed_.vt = VT_BYREF | VT_VARIANT;
  passed_.pvarVal = variable;
}

DispatchArgument::~DispatchArgument() { VariantClear(&held_); }

void DispatchArgument::ReferTo(VARIANT initial, void* variable, StoreFunction store) {
  held_ = initial;
  passed_.vt = held_.vt | VT_BYREF;
  // The callee writes into the union of held_, an address that would go stale if this object
  // moved. held_ keeps its plain type for the store function.
  passed_.byref = &held_.byref;
  passesHeld_ = false;
  variable_ = variable;
  store_ = store;
}

void DispatchArgument::Finish() {
  if (store_) store_(held_, variable_);
}

HRESULT InvokeDispatch(IDispatch& object, DISPID id, WORD flags,
                       std::span<const DispatchArgument> arguments, Variant* result,
                       std::string* description) {
  if (arguments.size() > kMaxArguments) return DISP_E_BADPARAMCOUNT;
  std::array<VARIANT, kMaxArguments> reversed;  // NOLINT: filled as far as it is used
  const auto count = static_cast<UINT>(arguments.size());
  // IDispatch wants the last argument first: of three, argument 0 goes to slot 2. The slots are
  // bitwise copies; ownership stays with `arguments`.
  for (UINT i = 0; i < count; ++i) reversed[count - 1 - i] = arguments[i].Passed();

  const bool isPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPID putValue = DISPID_PROPERTYPUT;
  // A put must name its new value DISPID_PROPERTYPUT. Being last in `arguments`, the value sits in
  // slot 0, where named arguments belong.
  DISPPARAMS params{count > 0 ? reversed.data() : nullptr, isPut ? &putValue : nullptr, count,
                    isPut ? 1U : 0U};
  EXCEPINFO exception{};
  UINT badArgument = 0;
  const HRESULT outcome =
      object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                    result && !isPut ? result->Put() : nullptr, &exception, &badArgument);
  return outcome == DISP_E_EXCEPTION ? TakeException(exception, description) : outcome;
}

DISPID MemberKey::IdIn(IDispatch& object) const {
  if (!name_) return id_;
  std::wstring name = Widen(name_);
  LPOLESTR names = name.data();
  DISPID id = DISPID_UNKNOWN;
  const HRESULT result = object.GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
  return SUCCEEDED(result) ? id : DISPID_UNKNOWN;
}

std::string MemberKey::Describe() const { return name_ ? name_ : Printf("Member %ld", id_); }

DispatchClient::DispatchClient(IUnknown* object) : object_(Query<IDispatch>(object)) {}

bool DispatchClient::Has(MemberKey member) const {
  // A key made from an id is not looked up, so any id but DISPID_UNKNOWN counts as present.
  return object_ && member.IdIn(*object_) != DISPID_UNKNOWN;
}

Variant DispatchClient::Invoke(MemberKey member, WORD flags,
                               std::span<DispatchArgument> arguments) const {
  // The call may end in the destruction of this client.
  const ComPtr<IDispatch> object = object_;
  Variant result;
  std::string description;
  HRESULT outcome = E_POINTER;
  if (object) {
    const DISPID id = member.IdIn(*object);
    outcome = id == DISPID_UNKNOWN
                  ? DISP_E_UNKNOWNNAME
                  : InvokeDispatch(*object, id, flags, arguments, &result, &description);
  }
  if (FAILED(outcome)) {
    if (description.empty()) description = member.Describe() + ": " + SystemErrorText(outcome);
    throw ComError(outcome, description);
  }
  // A failed call has thrown by now, leaving the variables passed through ReferTo as they were.
  for (DispatchArgument& argument : arguments) argument.Finish();
  return result;
}

}  // namespace qv
