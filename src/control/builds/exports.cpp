// The four entry points of either deliverable.
#include "control/module.h"
#include "framework/com/com_server.h"
#include "framework/com/guard.h"
#include "framework/com/module_lock.h"

STDAPI DllCanUnloadNow() { return qv::ModuleLock::IsAnyHeld() ? S_FALSE : S_OK; }

STDAPI DllGetClassObject(REFCLSID id, REFIID iid, void** result) {
  return qv::GuardCom([&] { return qv::GetClassObject(qv::ModuleClasses(), id, iid, result); });
}

STDAPI DllRegisterServer() { return qv::RegisterModule(); }

STDAPI DllUnregisterServer() { return qv::UnregisterModule(); }
