/*
 * Receives the events of a COM object and hands them to a function. ConnectEvents finds the
 * source's default event interface in its class information, wraps the handler in an EventSink
 * that answers to that interface's id, and attaches the sink at the matching connection point. The
 * Connection it returns holds that point and the cookie needed to detach again. Events then arrive
 * at Invoke, which passes on the event's id and a view of the source's own parameters.
 */
#include "framework/com/event_sink.h"

#include <utility>

#include "framework/com/com_error.h"
#include "framework/com/com_object.h"
#include "framework/com/dispatch_parameter.h"
#include "framework/com/guard.h"

namespace qv {
namespace {

class EventSink final : public ComObject<IDispatch> {
 public:
  EventSink(REFIID iid, EventHandler handler) : iid_(iid), handler_(std::move(handler)) {}

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT /*index*/, LCID /*locale*/,
                                        ITypeInfo** /*info*/) override {
    return DISP_E_BADINDEX;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID /*reserved*/, LPOLESTR* /*names*/, UINT /*count*/,
                                          LCID /*locale*/, DISPID* /*ids*/) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID event, REFIID /*reserved*/, LCID /*locale*/,
                                   WORD /*flags*/, DISPPARAMS* params, VARIANT* /*result*/,
                                   EXCEPINFO* /*exception*/, UINT* /*badArgument*/) override {
    // The handler may end the connection, and with it the source's reference to this sink. This
    // reference keeps handler_ in existence until the call is over.
    const ComPtr<IUnknown> alive(AsUnknown());
    // EventArguments keeps a reference, so a source that passes no parameter block is given an
    // empty one with a count of 0.
    DISPPARAMS none{};
    return GuardCom([&] { handler_(event, EventArguments(params ? *params : none)); });
  }

 private:
  IUnknown* FindInterface(REFIID iid) override {
    // The interface id is known only at run time. A pure dispatch interface is called through
    // IDispatch, so the same pointer serves for it.
    return iid == iid_ ? AsUnknown() : ComObject::FindInterface(iid);
  }

  IID iid_;
  EventHandler handler_;
};

TYPEATTR AttributesOf(ITypeInfo& type) {
  TYPEATTR* attributes = nullptr;
  ThrowIfFailed(type.GetTypeAttr(&attributes));
  // Only the plain values of the copy may be used, since what its pointers refer to belongs to the
  // released original.
  const TYPEATTR copy = *attributes;
  type.ReleaseTypeAttr(attributes);
  return copy;
}

}  // namespace

Connection::Connection(IUnknown& source, REFIID iid, IUnknown& sink) {
  const auto container = Query<IConnectionPointContainer>(&source);
  if (!container) throw ComError(E_NOINTERFACE);
  ThrowIfFailed(container->FindConnectionPoint(iid, point_.Put()));
  // If this throws, the destructor does not run, so there is no Unadvise for a cookie that was
  // never given out.
  ThrowIfFailed(point_->Advise(&sink, &cookie_));
}

Connection::Connection(Connection&& other) noexcept
    : point_(std::move(other.point_)), cookie_(other.cookie_) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  // The old connection ends when taken goes out of scope, after the new one is in place. Assigning
  // a connection to itself keeps it, as the swap puts it back.
  Connection taken(std::move(other));
  std::swap(point_, taken.point_);
  std::swap(cookie_, taken.cookie_);
  return *this;
}

void Connection::Disconnect() {
  // The member is emptied before the call, because Unadvise can release the sink and lead back
  // here; a second Disconnect then finds nothing to do.
  if (const ComPtr<IConnectionPoint> point = std::move(point_)) point->Unadvise(cookie_);
}

VARIANT& EventArguments::operator[](int index) const {
  if (index < 0 || index >= Count()) throw ComError(DISP_E_BADPARAMCOUNT);
  // Automation passes arguments last to first: of three, index 0 is rgvarg[2] and index 2 is
  // rgvarg[0].
  return params_.rgvarg[Count() - 1 - index];
}

void EventArguments::Answer(int index, Variant value) const {
  // The index is checked before the value is detached, so a missing argument throws while value
  // still owns its contents.
  VARIANT& argument = (*this)[index];
  detail::WriteBack({&argument}, value.Detach());
}

ComPtr<ITypeInfo> DefaultEventInterface(IUnknown& object) {
  constexpr INT kDefaultSource = IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;
  const auto provider = Query<IProvideClassInfo>(&object);
  ComPtr<ITypeInfo> coclass;
  if (!provider || FAILED(provider->GetClassInfo(coclass.Put())) || !coclass) return nullptr;

  const UINT count = AttributesOf(*coclass).cImplTypes;
  for (UINT index = 0; index < count; ++index) {
    INT flags = 0;
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> events;
    // A class lists its incoming and outgoing interfaces together, and each direction can have a
    // default, so both flags must be set. An interface that fails at one of these steps is passed
    // over without an error.
    if (SUCCEEDED(coclass->GetImplTypeFlags(index, &flags)) &&
        (flags & kDefaultSource) == kDefaultSource &&
        SUCCEEDED(coclass->GetRefTypeOfImplType(index, &reference)) &&
        SUCCEEDED(coclass->GetRefTypeInfo(reference, events.Put()))) {
      return events;
    }
  }
  return nullptr;
}

Connection ConnectEvents(IUnknown& source, EventHandler handler) {
  const ComPtr<ITypeInfo> events = DefaultEventInterface(source);
  if (!events) return {};
  const TYPEATTR attributes = AttributesOf(*events);
  // Any other kind is called through a function table, which this sink does not have.
  if (attributes.typekind != TKIND_DISPATCH || (attributes.wTypeFlags & TYPEFLAG_FDUAL)) return {};
  // The Connection stores no pointer to the sink. Once this function returns, the reference that
  // the source took in Advise is what keeps the sink alive.
  const auto sink = MakeCom<EventSink>(attributes.guid, std::move(handler));
  return {source, attributes.guid, *sink->AsUnknown()};
}

}  // namespace qv
