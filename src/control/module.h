// What tells the two deliverables apart, and the identifiers that follow from it. Each deliverable
// defines ThisBuild in its file under builds/; everything else is shared.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/platform.h"

namespace qv {

class CountedObject;
struct ComClass;
struct ControlClass;

inline constexpr WORD kMajorVersion = 3;
inline constexpr WORD kMinorVersion = 7;

// String resources that each build words for itself.
inline constexpr UINT kControlTypeNameId = 1;
inline constexpr UINT kPropertyPageTypeNameId = 2;

inline constexpr DWORD kControlMiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ALWAYSRUN |
                                            OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT |
                                            OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;

// The first field of the GUID of everything that the type library names; the other fields are the
// build's. The IDL has the same numbers in its QV_UUID attributes.
enum class TypeId : std::uint32_t {
  kLibrary = 0xA7C35100,
  kControlClass = 0xA7C35101,
  kControlInterface = 0xA7C35102,
  kEventInterface = 0xA7C35103,
  kPropertyPageClass = 0xA7C35104,
  kSheetClass = 0xA7C35110,
  kSheetInterface = 0xA7C35111,
  kRowClass = 0xA7C35112,
  kRowInterface = 0xA7C35113,
  kColumnClass = 0xA7C35114,
  kColumnInterface = 0xA7C35115,
  kRangeClass = 0xA7C35116,
  kRangeInterface = 0xA7C35117,
  kCellClass = 0xA7C35118,
  kCellInterface = 0xA7C35119,
  kReportClass = 0xA7C3511A,
  kReportInterface = 0xA7C3511B,
  kValidStringsClass = 0xA7C3511C,
  kValidStringsInterface = 0xA7C3511D,
  kDatabaseRequestClass = 0xA7C3511E,
  kDatabaseRequestInterface = 0xA7C3511F,
  kCellSettingsClass = 0xA7C35120,
  kCellSettingsInterface = 0xA7C35121,
  kDataObjectClass = 0xA7C35122,
  kDataObjectInterface = 0xA7C35123,
  kDataLinkInterface = 0xA7C35130,
};

struct BuildIdentity {
  const char* name;          // "QuorvexDao"
  const char* progIdPrefix;  // "QUORVEXDAO"
  GUID family;               // every GUID of the build, but for the first field
  CountedObject* (*createControl)();
  CountedObject* (*createPropertyPage)() = nullptr;
  // Whether giving a sheet a DataLink object has it fetch its records again at the next refresh.
  bool dataLinkModifiesRequest;
};

const BuildIdentity& ThisBuild();

inline GUID GuidOf(TypeId type) {
  GUID guid = ThisBuild().family;
  guid.Data1 = static_cast<std::uint32_t>(type);
  return guid;
}

// What the control tells its container about itself.
ControlClass ThisControlClass();

// The classes that a host can create.
std::vector<ComClass> ModuleClasses();

// S_OK, SELFREG_E_TYPELIB or SELFREG_E_CLASS.
HRESULT RegisterModule();
HRESULT UnregisterModule();

}  // namespace qv
