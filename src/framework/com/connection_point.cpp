/*
 * Lets clients connect sinks to an object and sends them its events. Connection points enter and
 * leave their container's list as they are constructed and destroyed, and each stores its sinks
 * under rising cookies. Enumerators work on copies of these lists, so later changes do not disturb
 * them. NextSink finds its place by cookie instead of by iterator, so sinks may come and go
 * between two steps.
 */
#include "framework/com/connection_point.h"

#include <algorithm>
#include <utility>

#include "framework/com/guard.h"

namespace qv {
namespace {

struct Connected {
  ComPtr<IUnknown> sink;
  DWORD cookie;
};

// What an enumerator's caller gets for an item, with a reference of its own.
IConnectionPoint* HandOut(ComPtr<IConnectionPoint> point) { return point.Detach(); }
// Detach passes the reference on: the caller has to release the sink.
CONNECTDATA HandOut(Connected connected) { return {connected.sink.Detach(), connected.cookie}; }

// Enumerates a snapshot.
template <class Interface, class Item>
class Enumerator final : public ComObject<Interface> {
 public:
  using Result = decltype(HandOut(std::declval<Item>()));

  explicit Enumerator(std::vector<Item> items, std::size_t next = 0)
      : items_(std::move(items)), next_(next) {}

  HRESULT STDMETHODCALLTYPE Next(ULONG count, Result* results, ULONG* fetched) override {
    // The caller may leave out `fetched` only when asking for one item, since the result code then
    // tells whether it came.
    if (!results || (!fetched && count != 1)) return E_POINTER;
    ULONG given = 0;
    while (given < count && next_ < items_.size()) results[given++] = HandOut(items_[next_++]);
    if (fetched) *fetched = given;
    // With one item left, Next(5) gives that one, sets `fetched` to 1 and returns S_FALSE.
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    // next_ never passes the end, so the subtraction cannot wrap.
    const std::size_t skipped = std::min<std::size_t>(count, items_.size() - next_);
    next_ += skipped;
    return skipped == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(Interface** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    // The copy starts at the current position, with its own references to the items.
    return GuardCom([&] { *result = MakeCom<Enumerator>(items_, next_).Detach(); });
  }

 private:
  std::vector<Item> items_;
  std::size_t next_;
};

}  // namespace

HRESULT ConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  return GuardCom([&] {
    using Item = ComPtr<IConnectionPoint>;
    std::vector<Item> items(points_.begin(), points_.end());
    *result = MakeCom<Enumerator<IEnumConnectionPoints, Item>>(std::move(items)).Detach();
  });
}

HRESULT ConnectionPointContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  for (ConnectionPoint* point : points_) {
    if (point->iid_ != iid) continue;
    *result = ComPtr<IConnectionPoint>(point).Detach();
    return S_OK;
  }
  return CONNECT_E_NOCONNECTION;
}

// The container must be constructed before its points and outlive them, because the destructor
// also edits its list.
ConnectionPoint::ConnectionPoint(ConnectionPointContainer& container, REFIID iid)
    : container_(container), iid_(iid) {
  container_.points_.push_back(this);
}

ConnectionPoint::~ConnectionPoint() { std::erase(container_.points_, this); }

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // A point answers for itself alone; its container is reached through
  // GetConnectionPointContainer.
  if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
  *result = ComPtr<IConnectionPoint>(this).Detach();
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** result) {
  if (!result) return E_POINTER;
  *result = ComPtr<IConnectionPointContainer>(&container_).Detach();
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  // Cleared first, so that the caller finds 0 after any failure.
  if (cookie) *cookie = 0;
  if (!sink || !cookie) return E_POINTER;
  return GuardCom([&] {
    ComPtr<IUnknown> outgoing = OutgoingInterfaceOf(*sink);
    if (!outgoing) return CONNECT_E_CANNOTCONNECT;
    // Appending keeps the entries in ascending cookie order, which NextSink relies on. A sink
    // advised twice gets two entries and two cookies.
    sinks_.push_back({++lastCookie_, std::move(outgoing)});
    *cookie = lastCookie_;
    return S_OK;
  });
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  const auto entry = std::find_if(sinks_.begin(), sinks_.end(),
                                  [cookie](const Entry& each) { return each.cookie == cookie; });
  if (entry == sinks_.end()) return CONNECT_E_NOCONNECTION;
  // Released last, because a sink's destructor may come back here.
  const ComPtr<IUnknown> sink = std::move(entry->sink);
  sinks_.erase(entry);
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  return GuardCom([&] {
    std::vector<Connected> items;
    for (const auto& [cookie, sink] : sinks_) items.push_back({sink, cookie});
    *result = MakeCom<Enumerator<IEnumConnections, Connected>>(std::move(items)).Detach();
  });
}

ComPtr<IUnknown> ConnectionPoint::OutgoingInterfaceOf(IUnknown& sink) const {
  return Query<IUnknown>(&sink, iid_);
}

// `cookie` is the last one visited and moves forward with each sink found; `newest` bounds the
// walk. With sinks 1, 3 and 4, a cookie of 1 and a newest of 3, the first call returns sink 3 and
// the next returns null, leaving out 4. The result holds a reference, so a sink survives being
// unadvised during its own call.
ComPtr<IUnknown> ConnectionPoint::NextSink(DWORD& cookie, DWORD newest) const {
  for (const Entry& entry : sinks_) {
    if (entry.cookie <= cookie || entry.cookie > newest) continue;
    cookie = entry.cookie;
    return entry.sink;
  }
  return nullptr;
}

void EventSource::FireWith(DISPID event, std::span<DispatchArgument> arguments) {
  ForEachSink<IDispatch>(
      [&](IDispatch& sink) { InvokeDispatch(sink, event, DISPATCH_METHOD, arguments); });
  // All sinks are handed the same arguments, so these are finished once, after the last sink.
  for (DispatchArgument& argument : arguments) argument.Finish();
}

// Some sinks answer only for IDispatch, which is all that an event needs.
ComPtr<IUnknown> EventSource::OutgoingInterfaceOf(IUnknown& sink) const {
  ComPtr<IUnknown> outgoing = ConnectionPoint::OutgoingInterfaceOf(sink);
  // The specific interface is tried first; IDispatch is only the fallback.
  return outgoing ? outgoing : Query<IUnknown>(&sink, IID_IDispatch);
}

}  // namespace qv
