/*
 * Finds a source's connection point for the sink interface, and keeps the cookie that ties Advise
 * to the later Unadvise.
 */
#include "binding/listener.h"

#include <utility>

namespace qv {

HRESULT CQVListener::FindPoint(IUnknown& source, ComPtr<IConnectionPoint>& point) const {
  ComPtr<IConnectionPointContainer> container;
  const HRESULT result = source.QueryInterface(IID_IConnectionPointContainer, container.PutVoid());
  // After a failed query the container is null, so it must not be reached.
  return FAILED(result) ? result : container->FindConnectionPoint(sinkId_, point.Put());
}

HRESULT CQVListener::Advise(IUnknown& source) {
  ComPtr<IConnectionPoint> point;
  const HRESULT result = FindPoint(source, point);
  if (point) AdviseOn(*point);
  return result;
}

HRESULT CQVListener::Unadvise(IUnknown& source) {
  ComPtr<IConnectionPoint> point;
  const HRESULT result = FindPoint(source, point);
  if (point) UnadviseFrom(*point);
  return result;
}

HRESULT CQVListener::AdviseOn(IConnectionPoint& point) {
  ComPtr<IUnknown> sink;
  const HRESULT result = QueryInterface(sinkId_, sink.PutVoid());
  return FAILED(result) ? result : point.Advise(sink.Get(), &cookie_);
}

HRESULT CQVListener::UnadviseFrom(IConnectionPoint& point) {
  // The cookie is zeroed before the call goes out, so a repeated or nested call finds 0 and
  // returns S_OK without disconnecting twice.
  return cookie_ == 0 ? S_OK : point.Unadvise(std::exchange(cookie_, 0));
}

}  // namespace qv
