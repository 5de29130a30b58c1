/*
 * Creates COM objects by class id: GetClassObject finds the entry in the module's table and wraps
 * its create function in a ClassFactory, whose CreateInstance calls it.
 */
#include "framework/com/com_server.h"
#include "framework/com/guard.h"

namespace qv {
namespace {

class ClassFactory final : public ComObject<IClassFactory> {
 public:
  explicit ClassFactory(CountedObject* (*create)()) : create_(create) {}

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    // An aggregating object must receive the inner IUnknown, so no other interface may be asked
    // for.
    if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    return GuardCom([&] {
      // Adopts the reference from creation, so if QueryInterface fails, the new object is
      // destroyed on leaving.
      const auto object = ComPtr<IUnknown>::Adopt(create_()->AggregateInto(outer));
      return object->QueryInterface(iid, result);
    });
  }

  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) {
      ModuleLock::Acquire();
    } else {
      ModuleLock::Release();
    }
    return S_OK;
  }

 private:
  CountedObject* (*create_)();
};

}  // namespace

HRESULT GetClassObject(std::span<const ComClass> classes, REFCLSID id, REFIID iid, void** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  for (const ComClass& comClass : classes) {
    if (comClass.id != id) continue;
    return GuardCom(
        [&] { return MakeCom<ClassFactory>(comClass.create)->QueryInterface(iid, result); });
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace qv
