// An in-process server's creatable classes: their factories and their entries in the registry.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/com/com_object.h"
#include "framework/platform.h"

namespace qv {

// A verb that containers list for a control, as its number and name.
struct RegisteredVerb {
  LONG number = 0;
  std::string name;
};

// What the registry says about a control beyond what it says about any class.
struct ControlRegistration {
  DWORD miscStatus = 0;
  int toolboxBitmap = 0;  // resource id
  GUID typeLibrary{};
  WORD majorVersion = 0;
  WORD minorVersion = 0;
  std::vector<RegisteredVerb> verbs{};
};

struct ComClass {
  CLSID id{};
  // Returns a new object with its one reference; written as `CreateObject<T>`.
  CountedObject* (*create)() = nullptr;
  std::string typeName;
  std::string progId{};  // empty for none
  bool apartmentThreaded = false;
  std::optional<ControlRegistration> control{};
};

template <class T>
CountedObject* CreateObject() {
  return MakeCom<T>().Detach();
}

// DllGetClassObject for a module with these classes.
HRESULT GetClassObject(std::span<const ComClass> classes, REFCLSID id, REFIID iid, void** result);

// All of these throw ComError. Removing what is not there succeeds. A class keeps its categories.
void RegisterComClass(const ComClass& comClass);
void UnregisterComClass(const ComClass& comClass);
void RegisterModuleTypeLibrary();
void UnregisterModuleTypeLibrary();
void RegisterCategory(REFGUID category, std::wstring_view description);
void AddClassToCategory(REFCLSID id, REFGUID category);

}  // namespace qv
