// Bases for the COM objects that we implement: reference counting, QueryInterface, aggregation.
//
//   class DropTarget final : public ComObject<IDropTarget> { ... };
//   ComPtr<DropTarget> target = MakeCom<DropTarget>(grid);
#pragma once

#include <atomic>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/com/com_ptr.h"
#include "framework/com/module_lock.h"
#include "framework/platform.h"

namespace qv {

// The identity and lifetime of a COM object. It starts with one reference and locks the module
// for as long as it lives.
class CountedObject {
 public:
  CountedObject(const CountedObject&) = delete;
  CountedObject& operator=(const CountedObject&) = delete;

  // Makes a new object part of `outer`. The result is the object's own IUnknown, which now stands
  // for the reference that the object was created with.
  IUnknown* AggregateInto(IUnknown* outer);

 protected:
  CountedObject() = default;
  virtual ~CountedObject() = default;

  // The object's answer to QueryInterface, without a new reference; null for none. An override
  // adds its interfaces and asks its base for the rest.
  virtual IUnknown* FindInterface(REFIID iid) = 0;

  // Runs when the last reference has gone, while the whole object still exists.
  virtual void OnFinalRelease() {}

  HRESULT QueryObject(REFIID iid, void** result);
  ULONG AddReference();
  ULONG ReleaseReference();

 private:
  class InnerUnknown final : public IUnknown {
   public:
    explicit InnerUnknown(CountedObject& object) : object_(object) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

   private:
    CountedObject& object_;
  };

  ModuleLock moduleLock_;
  std::atomic<ULONG> references_ = 1;
  InnerUnknown inner_{*this};
  IUnknown* outer_ = nullptr;
};

namespace detail {

template <class Interface, class... Bases>
bool NamesOneOf(REFIID iid) {
  return ((std::is_base_of_v<Bases, Interface> && iid == __uuidof(Bases)) || ...);
}

// True when `iid` names `Interface` or one of the standard interfaces that it extends.
template <class Interface>
bool Names(REFIID iid) {
  return iid == __uuidof(Interface) ||
         NamesOneOf<Interface, IAdviseSink, IDispatch, IOleContainer, IOleInPlaceObject,
                    IOleInPlaceSite, IOleInPlaceUIWindow, IOleWindow, IParseDisplayName, IPersist,
                    IPropertyPage, IProvideClassInfo, ISequentialStream, IViewObject>(iid);
}

template <class... Interfaces, class Object>
IUnknown* FindAmong(Object* object, REFIID iid) {
  IUnknown* found = nullptr;
  std::ignore = ((Names<Interfaces>(iid) && (found = static_cast<Interfaces*>(object))) || ...);
  return found;
}

bool IsImplementedInThisModule(IUnknown* object);

}  // namespace detail

// A counted object that implements the listed interfaces.
template <class First, class... Others>
class ComObject : public First, public Others..., public CountedObject {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
    return QueryObject(iid, result);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(); }

  IUnknown* AsUnknown() { return static_cast<First*>(this); }

 protected:
  IUnknown* FindInterface(REFIID iid) override {
    return iid == IID_IUnknown ? AsUnknown() : detail::FindAmong<First, Others...>(this, iid);
  }
};

// A member of a larger object that implements some of its interfaces and shares its identity and
// lifetime. The owner's FindInterface asks each of its parts.
template <class... Interfaces>
class ComPart : public Interfaces... {
 public:
  explicit ComPart(IUnknown& owner) : controllingUnknown_(owner) {}
  ComPart(const ComPart&) = delete;
  ComPart& operator=(const ComPart&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
    return controllingUnknown_.QueryInterface(iid, result);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return controllingUnknown_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return controllingUnknown_.Release(); }

  IUnknown* FindInterface(REFIID iid) { return detail::FindAmong<Interfaces...>(this, iid); }

 protected:
  ~ComPart() = default;

 private:
  IUnknown& controllingUnknown_;
};

// Creates an object; the result holds its only reference.
template <class T, class... Args>
ComPtr<T> MakeCom(Args&&... args) {
  return ComPtr<T>::Adopt(std::make_unique<T>(std::forward<Args>(args)...).release());
}

// The object behind an interface that a host handed in, if it is a `T` of this very module.
// Null for anything else, null included.
template <class T>
T* ImplementationOf(IUnknown* object) {
  return detail::IsImplementedInThisModule(object) ? dynamic_cast<T*>(object) : nullptr;
}

}  // namespace qv
