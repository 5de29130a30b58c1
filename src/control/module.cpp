#include "control/module.h"

#include <objsafe.h>

#include <string>

#include "control/automation/database_request_object.h"
#include "control/automation/valid_strings_object.h"
#include "framework/com/com_server.h"
#include "framework/com/guard.h"
#include "framework/ole/control_embedding.h"
#include "framework/ole/ole_control.h"
#include "framework/ui/resources.h"
#include "resources/resource.h"

namespace qv {
namespace {

std::string ProgId(const std::string& name) { return ThisBuild().progIdPrefix + ("." + name); }

ComClass ControlClassEntry() {
  return {.id = GuidOf(TypeId::kControlClass),
          .create = ThisBuild().createControl,
          .typeName = LoadText(kControlTypeNameId),
          .progId = ProgId(std::string(ThisBuild().name) + "Ctrl.1"),
          .apartmentThreaded = true,
          .control =
              ControlRegistration{.miscStatus = kControlMiscStatus,
                                  .toolboxBitmap = IDB_TOOLBOX,
                                  .typeLibrary = GuidOf(TypeId::kLibrary),
                                  .majorVersion = kMajorVersion,
                                  .minorVersion = kMinorVersion,
                                  .verbs = {{kEditVerb, "Edit"}, {kPropertiesVerb, "Properties"}}}};
}

ComClass PropertyPageEntry() {
  return {.id = GuidOf(TypeId::kPropertyPageClass),
          .create = ThisBuild().createPropertyPage,
          .typeName = LoadText(kPropertyPageTypeNameId),
          .progId = ProgId(std::string(ThisBuild().name) + "PropPage.1")};
}

template <class Object>
ComClass CreatableObject(TypeId type, const std::string& name) {
  return {.id = GuidOf(type),
          .create = CreateObject<Object>,
          .typeName = ProgId(name),
          .progId = ProgId(name)};
}

void RegisterClasses() {
  for (const ComClass& comClass : ModuleClasses()) RegisterComClass(comClass);
  RegisterCategory(CATID_SafeForScripting, L"Controls that are safely scriptable");
  RegisterCategory(CATID_SafeForInitializing,
                   L"Controls safely initializable from persistent data");
  AddClassToCategory(GuidOf(TypeId::kControlClass), CATID_SafeForScripting);
  AddClassToCategory(GuidOf(TypeId::kControlClass), CATID_SafeForInitializing);
}

void UnregisterClasses() {
  for (const ComClass& comClass : ModuleClasses()) UnregisterComClass(comClass);
}

}  // namespace

ControlClass ThisControlClass() {
  return {.clsid = GuidOf(TypeId::kControlClass),
          .dispatchIid = GuidOf(TypeId::kControlInterface),
          .eventsIid = GuidOf(TypeId::kEventInterface),
          .typeNameId = kControlTypeNameId,
          .miscStatus = kControlMiscStatus,
          .propertyPages = {GuidOf(TypeId::kPropertyPageClass)}};
}

std::vector<ComClass> ModuleClasses() {
  return {
      ControlClassEntry(),
      PropertyPageEntry(),
      CreatableObject<COCXValidStrings>(TypeId::kValidStringsClass, "OCXVALIDSTRINGS"),
      CreatableObject<COCXDatabaseRequest>(TypeId::kDatabaseRequestClass, "OCXDATABASEREQUEST"),
  };
}

HRESULT RegisterModule() {
  if (FAILED(GuardCom(RegisterModuleTypeLibrary))) return SELFREG_E_TYPELIB;
  return SUCCEEDED(GuardCom(RegisterClasses)) ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterModule() {
  if (FAILED(GuardCom(UnregisterModuleTypeLibrary))) return SELFREG_E_TYPELIB;
  return SUCCEEDED(GuardCom(UnregisterClasses)) ? S_OK : SELFREG_E_CLASS;
}

}  // namespace qv
