/*
 * Writes and removes the registry entries by which COM finds this module's classes, type library
 * and categories. RegisterComClass writes the keys under CLSID and, for a class with a ProgID, the
 * link from that name back to the class id; UnregisterComClass removes both. The type library and
 * the categories go through the system's own functions. A failed write throws and leaves the
 * entries before it in place, so registration is not all or nothing.
 */
#include "framework/platform.h"

#include <comcat.h>

#include <array>
#include <iterator>

#include "framework/com/com_error.h"
#include "framework/com/com_server.h"
#include "framework/com/type_library.h"
#include "framework/text.h"

namespace qv {
namespace {

constexpr LCID kCategoryLocale =
    MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

std::wstring GuidText(REFGUID guid) {
  // A GUID in braces takes 38 characters and a terminator, which fits into 40.
  std::array<wchar_t, 40> text{};
  StringFromGUID2(guid, text.data(), text.size());
  return text.data();
}

std::wstring ClassKey(REFCLSID id) { return L"CLSID\\" + GuidText(id); }

void SetValue(const std::wstring& key, const std::wstring& value, const wchar_t* name = nullptr) {
  // The registry counts bytes and wants the terminator included: "Apartment" takes (9 + 1) * 2 =
  // 20. With a null name, the key's default value is set.
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  const LSTATUS status =
      RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), name, REG_SZ, value.c_str(), bytes);
  ThrowIfFailed(HRESULT_FROM_WIN32(status));
}

void DeleteKey(const std::wstring& key) {
  const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  // A key that is not there counts as deleted, so unregistering works after a partial registration
  // or a second time.
  if (status != ERROR_FILE_NOT_FOUND) ThrowIfFailed(HRESULT_FROM_WIN32(status));
}

// Everything that registering a class can write, apart from its categories.
void DeleteClassEntries(const std::wstring& key) {
  // Deleting the class key as a whole would take its categories along, so the subkeys go one by
  // one. A new kind of subkey written on registration must be added to this list.
  for (const wchar_t* entry : {L"InprocServer32", L"ProgID", L"Control", L"ToolboxBitmap32",
                               L"MiscStatus", L"TypeLib", L"Version", L"Verb"}) {
    DeleteKey(key + L"\\" + entry);
  }
  // The default value holds the type name and has to go separately, because the key itself may
  // stay. Its absence is no error.
  RegDeleteKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr);
  // Fails, as it should, while the class's categories are there.
  RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());
}

void RegisterControl(const std::wstring& key, const ControlRegistration& control) {
  SetValue(key + L"\\Control", {});
  SetValue(key + L"\\ToolboxBitmap32",
           ThisModuleWidePath() + L", " + std::to_wstring(control.toolboxBitmap));
  // This 0 is for the aspects without an entry of their own; the control's flags apply to the
  // content aspect, under the subkey 1.
  SetValue(key + L"\\MiscStatus", L"0");
  SetValue(key + L"\\MiscStatus\\" + std::to_wstring(DVASPECT_CONTENT),
           std::to_wstring(control.miscStatus));
  SetValue(key + L"\\TypeLib", GuidText(control.typeLibrary));
  SetValue(key + L"\\Version",
           std::to_wstring(control.majorVersion) + L"." + std::to_wstring(control.minorVersion));
  // Each verb is "name,menu flags,verb flags": a plain menu item that the container offers.
  DeleteKey(key + L"\\Verb");
  // The old verbs are gone at this point, so one dropped from the list does not linger. A verb 0
  // named "Edit" is stored in Verb\0 as "Edit,0,2".
  for (const RegisteredVerb& verb : control.verbs) {
    SetValue(key + L"\\Verb\\" + std::to_wstring(verb.number),
             Widen(verb.name) + L"," + std::to_wstring(MF_STRING) + L"," +
                 std::to_wstring(OLEVERBATTRIB_ONCONTAINERMENU));
  }
}

TLIBATTR AttributesOf(ITypeLib& library) {
  TLIBATTR* attributes = nullptr;
  ThrowIfFailed(library.GetLibAttr(&attributes));
  const TLIBATTR copy = *attributes;
  library.ReleaseTLibAttr(attributes);
  return copy;
}

ComPtr<ICatRegister> CategoryManager() {
  ComPtr<ICatRegister> manager;
  ThrowIfFailed(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_ICatRegister, manager.PutVoid()));
  return manager;
}

}  // namespace

void RegisterComClass(const ComClass& comClass) {
  const std::wstring key = ClassKey(comClass.id);
  const std::wstring typeName = Widen(comClass.typeName);
  SetValue(key, typeName);
  SetValue(key + L"\\InprocServer32", ThisModuleWidePath());
  // COM puts objects of a class without a ThreadingModel into the process's main single-threaded
  // apartment.
  if (comClass.apartmentThreaded) {
    SetValue(key + L"\\InprocServer32", L"Apartment", L"ThreadingModel");
  }
  if (!comClass.progId.empty()) {
    const std::wstring progId = Widen(comClass.progId);
    SetValue(key + L"\\ProgID", progId);
    SetValue(progId, typeName);
    SetValue(progId + L"\\CLSID", GuidText(comClass.id));
  }
  if (comClass.control) RegisterControl(key, *comClass.control);
}

void UnregisterComClass(const ComClass& comClass) {
  DeleteClassEntries(ClassKey(comClass.id));
  // The check is essential: with an empty name, DeleteKey would be aimed at HKEY_CLASSES_ROOT
  // itself.
  if (!comClass.progId.empty()) DeleteKey(Widen(comClass.progId));
}

void RegisterModuleTypeLibrary() {
  // RegisterTypeLib takes a writable string, hence the local copy.
  std::wstring path = ThisModuleWidePath();
  ThrowIfFailed(RegisterTypeLib(ModuleTypeLibrary().Get(), path.data(), nullptr));
}

void UnregisterModuleTypeLibrary() {
  const TLIBATTR id = AttributesOf(*ModuleTypeLibrary());
  BSTR registeredPath = nullptr;
  // Asks only whether this version is registered, since UnRegisterTypeLib would otherwise fail and
  // throw. The path is of no interest and is just freed.
  if (FAILED(QueryPathOfRegTypeLib(id.guid, id.wMajorVerNum, id.wMinorVerNum, id.lcid,
                                   &registeredPath))) {
    return;
  }
  SysFreeString(registeredPath);
  ThrowIfFailed(UnRegisterTypeLib(id.guid, id.wMajorVerNum, id.wMinorVerNum, id.lcid, id.syskind));
}

void RegisterCategory(REFGUID category, std::wstring_view description) {
  CATEGORYINFO info{.catid = category, .lcid = kCategoryLocale, .szDescription = {}};
  // copy writes no terminator. The array starts zeroed and its last element is left alone, so a
  // description that is too long is cut and still ends properly.
  description.copy(info.szDescription, std::size(info.szDescription) - 1);
  ThrowIfFailed(CategoryManager()->RegisterCategories(1, &info));
}

void AddClassToCategory(REFCLSID id, REFGUID category) {
  CATID implemented = category;
  ThrowIfFailed(CategoryManager()->RegisterClassImplCategories(id, 1, &implemented));
}

}  // namespace qv
