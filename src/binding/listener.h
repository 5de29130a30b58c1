// A sink that connects itself to the connection point of one outgoing interface.
#pragma once

#include "framework/com/com_object.h"

namespace qv {

class CQVListener : public ComObject<IUnknown> {
 public:
  explicit CQVListener(REFIID sinkId) : sinkId_(sinkId) {}

  // The result tells whether the source has the connection point.
  HRESULT Advise(IUnknown& source);
  HRESULT Unadvise(IUnknown& source);
  HRESULT AdviseOn(IConnectionPoint& point);
  HRESULT UnadviseFrom(IConnectionPoint& point);

  void SetUserValue(int value) { userValue_ = value; }
  int GetUserValue() const { return userValue_; }

 protected:
  const IID& SinkId() const { return sinkId_; }

 private:
  HRESULT FindPoint(IUnknown& source, ComPtr<IConnectionPoint>& point) const;

  IID sinkId_;
  DWORD cookie_ = 0;  // While it is not advised.
  int userValue_ = 0;
};

// A listener that is also the sink interface itself.
template <class Sink>
class ListenerFor : public Sink, public CQVListener {
 public:
  using CQVListener::CQVListener;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
    return QueryObject(iid, result);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(); }

 protected:
  IUnknown* FindInterface(REFIID iid) override {
    return iid == IID_IUnknown || iid == SinkId() ? static_cast<Sink*>(this) : nullptr;
  }
};

}  // namespace qv
