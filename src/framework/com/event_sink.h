// The receiving side of outgoing interfaces: a connection that ends with its scope, and a sink for
// the events of any automation object.
#pragma once

#include <functional>

#include "framework/com/com_ptr.h"
#include "framework/com/variant.h"
#include "framework/platform.h"

namespace qv {

class Connection {
 public:
  Connection() = default;
  // Throws ComError when `source` has no such connection point or refuses the sink.
  Connection(IUnknown& source, REFIID iid, IUnknown& sink);
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  ~Connection() { Disconnect(); }

  void Disconnect();

 private:
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

// The arguments of an event, in their natural order.
class EventArguments {
 public:
  explicit EventArguments(DISPPARAMS& params) : params_(params) {}

  int Count() const { return static_cast<int>(params_.cArgs); }
  // Throws ComError when the source passed no such argument.
  VARIANT& operator[](int index) const;
  // Stores into a by-reference argument, converted to its type, or throws ComError. An argument
  // passed by value stays as it is.
  void Answer(int index, Variant value) const;

 private:
  DISPPARAMS& params_;
};

using EventHandler = std::function<void(DISPID event, const EventArguments& arguments)>;

// The default event interface of `object`, from its class information; null when it has none.
ComPtr<ITypeInfo> DefaultEventInterface(IUnknown& object);

// Sends the events of `source`'s default event interface to `handler`, which may throw and may end
// the connection. The connection is empty when `source` has no events.
Connection ConnectEvents(IUnknown& source, EventHandler handler);

}  // namespace qv
