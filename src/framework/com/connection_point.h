// The source side of outgoing interfaces: connection points, their container, and event firing.
//
//   ConnectionPointContainer points_{*AsUnknown()};   // FindInterface asks it, as any part
//   EventSource events_{points_, eventInterfaceId};
//   ConnectionPoint propertyChanges_{points_, IID_IPropertyNotifySink};
//
//   events_.Fire(kOnValidateCell, row, column, text, &isValid);
#pragma once

#include <span>
#include <vector>

#include "framework/com/com_object.h"
#include "framework/com/com_ptr.h"
#include "framework/com/dispatch_client.h"
#include "framework/platform.h"

namespace qv {

class ConnectionPoint;

class ConnectionPointContainer final : public ComPart<IConnectionPointContainer> {
 public:
  using ComPart::ComPart;

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** result) override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** result) override;

 private:
  friend class ConnectionPoint;
  std::vector<ConnectionPoint*> points_;
};

// A member of the object that owns the container, whose lifetime it shares.
class ConnectionPoint : public IConnectionPoint {
 public:
  ConnectionPoint(ConnectionPointContainer& container, REFIID iid);
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;
  virtual ~ConnectionPoint();

  bool HasSinks() const { return !sinks_.empty(); }

  // Calls `visit(Sink&)` for every sink that was connected at the start and still is when its turn
  // comes. A sink may disconnect anything and release the owner; a caller that goes on using the
  // owner afterwards holds a reference of its own.
  template <class Sink, class Visit>
  void ForEachSink(Visit visit) {
    if (!HasSinks()) return;
    const ComPtr<IUnknown> owner(&container_);
    const DWORD newest = lastCookie_;
    DWORD cookie = 0;
    while (const ComPtr<IUnknown> sink = NextSink(cookie, newest)) {
      visit(*static_cast<Sink*>(sink.Get()));
    }
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return container_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return container_.Release(); }
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE
  GetConnectionPointContainer(IConnectionPointContainer** result) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** result) override;

 protected:
  // The interface through which `sink` is called; null when it has none.
  virtual ComPtr<IUnknown> OutgoingInterfaceOf(IUnknown& sink) const;

 private:
  friend class ConnectionPointContainer;
  struct Entry {
    DWORD cookie;
    ComPtr<IUnknown> sink;
  };

  ComPtr<IUnknown> NextSink(DWORD& cookie, DWORD newest) const;

  ConnectionPointContainer& container_;
  IID iid_;
  std::vector<Entry> sinks_;  // oldest first
  DWORD lastCookie_ = 0;
};

// The connection point of an event dispatch interface.
class EventSource final : public ConnectionPoint {
 public:
  using ConnectionPoint::ConnectionPoint;

  // The arguments' C++ types decide their automation types, and a pointer is passed by reference
  // (see DispatchArgument): each sink sees what the one before left there. A sink's failure is
  // its own affair.
  template <class... Args>
  void Fire(DISPID event, const Args&... args) {
    if (!HasSinks()) return;
    auto arguments = MakeArguments(args...);
    FireWith(event, arguments);
  }
  void FireWith(DISPID event, std::span<DispatchArgument> arguments);

 private:
  ComPtr<IUnknown> OutgoingInterfaceOf(IUnknown& sink) const override;
};

}  // namespace qv
