// The two libraries as the system sees them: registration, type library, loading and unloading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <objsafe.h>

#include <array>
#include <map>
#include <optional>

#include "framework/com/com_error.h"
#include "framework/com/type_library.h"
#include "framework/text.h"
#include "support/container.h"
#include "support/process.h"
#include "support/type_info.h"

namespace qv {
namespace {

using testing::StrCaseEq;

// A null name reads the key's default value. The result is nullopt when the key or value is
// absent, is not a REG_SZ or does not fit the 1024 bytes, so an absent value stays distinct from
// an empty one.
std::optional<std::string> Registered(const std::string& key, const char* name = nullptr) {
  std::array<char, 1024> value{};
  DWORD size = value.size();
  if (RegGetValue(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value.data(),
                  &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value.data();
}

// Opening is enough, so a key without a default value counts too, where Registered would give
// nullopt.
bool KeyExists(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKey(HKEY_CLASSES_ROOT, key.c_str(), &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

std::string GuidText(REFGUID guid) {
  std::array<wchar_t, 40> text{};
  StringFromGUID2(guid, text.data(), text.size());
  return Narrow(text.data());
}

// Each VT_PTR level adds one "*", so a pointer to a pointer to QVDataObject reads
// "QVDataObject**". A type without an entry in the table comes out as its number, which keeps a
// mismatch readable.
std::string TypeName(ITypeInfo& owner, const TYPEDESC& type) {
  if (type.vt == VT_PTR) return TypeName(owner, *type.lptdesc) + "*";
  if (type.vt == VT_USERDEFINED) {
    ComPtr<ITypeInfo> named;
    // hreftype has meaning only within the type info that holds it, so the recursion passes owner
    // along unchanged. An alias such as OLE_COLOR keeps its own name and is not resolved to the
    // type beneath it.
    ThrowIfFailed(owner.GetRefTypeInfo(type.hreftype, named.Put()));
    return MemberNameOf(*named, MEMBERID_NIL);
  }
  static const std::map<VARTYPE, std::string> kNames{
      {VT_I2, "I2"},     {VT_I4, "I4"},     {VT_R4, "R4"},           {VT_BOOL, "BOOL"},
      {VT_BSTR, "BSTR"}, {VT_VOID, "void"}, {VT_VARIANT, "VARIANT"}, {VT_DISPATCH, "DISPATCH"}};
  return kNames.contains(type.vt) ? kNames.at(type.vt) : std::to_string(type.vt);
}

// The methods and property gets of an interface by id, as "BSTR Name(I4, I2*)".
std::map<MEMBERID, std::string> Declarations(ITypeInfo& type) {
  std::map<MEMBERID, std::string> declarations;
  for (UINT index = 0; index < AttributesOf(type).cFuncs; ++index) {
    FUNCDESC* function = nullptr;
    ThrowIfFailed(type.GetFuncDesc(index, &function));
    std::string text = TypeName(type, function->elemdescFunc.tdesc) + " " +
                       MemberNameOf(type, function->memid) + "(";
    for (int i = 0; i < function->cParams; ++i) {
      text += (i > 0 ? ", " : "") + TypeName(type, function->lprgelemdescParam[i].tdesc);
    }
    // A property's put shares the member id of its get; without this test the put's text could
    // replace the get's in the map.
    if (function->invkind & (INVOKE_FUNC | INVOKE_PROPERTYGET)) {
      declarations[function->memid] = text + ")";
    }
    type.ReleaseFuncDesc(function);
  }
  return declarations;
}

class ModuleTest : public testing::TestWithParam<Build> {
 protected:
  const Build build = GetParam();
  const std::string name = NameOf(build);
  TestFrame window;
};

INSTANTIATE_TEST_SUITE_P(, ModuleTest, testing::ValuesIn(kBothBuilds),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(ModuleTest, Regsvr32WritesAndRemovesTheEntriesThatContainersRead) {
  const std::string path = LibraryPath(build);
  const std::string progId = ToUpper(name) + "." + name + "Ctrl.1";
  const std::string classId = GuidText(ControlClassId(build));
  const std::string key = "CLSID\\" + classId;
  // Read before the first regsvr32 call, while the entry can still be there. value() throws if the
  // library is not registered when the test starts.
  const std::string library = "TypeLib\\" + Registered(key + "\\TypeLib").value() + "\\3.7";
  // The type library is registered for the platform that the file is built for.
  const std::string platform = sizeof(void*) == 8 ? "win64" : "win32";
  const auto regsvr32 = [&](const char* flags) {
    return RunProgram(Printf("regsvr32 /s %s \"%s\"", flags, path.c_str())).exitCode;
  };

  // The second call finds these entries already gone and must still succeed; the two registrations
  // further down check the same for entries that already exist.
  EXPECT_EQ(regsvr32("/u"), 0U);
  EXPECT_EQ(regsvr32("/u"), 0U);
  for (const std::string& gone :
       {progId, library, key + "\\InprocServer32", key + "\\Control", key + "\\Verb"}) {
    EXPECT_FALSE(KeyExists(gone)) << gone;
  }
  // The category keys survive /u, both the shared ones and those under the class, unlike the keys
  // checked above.
  for (const GUID& category : {CATID_SafeForScripting, CATID_SafeForInitializing}) {
    EXPECT_TRUE(KeyExists("Component Categories\\" + GuidText(category)));
    EXPECT_TRUE(KeyExists(key + "\\Implemented Categories\\" + GuidText(category)));
  }

  EXPECT_EQ(regsvr32(""), 0U);
  EXPECT_EQ(regsvr32(""), 0U);
  // Optional fails on nullopt, so the empty text for Control demands a default value that is
  // present and empty. MiscStatus holds decimal text: 0x20991 is stored as 133521.
  const std::pair<std::string, std::string> entries[] = {
      {progId, name + " Control"},
      {progId + "\\CLSID", classId},
      {key, name + " Control"},
      {key + "\\ProgID", progId},
      {key + "\\Control", ""},
      {key + "\\InprocServer32", path},
      {key + "\\ToolboxBitmap32", path + ", 1"},
      {key + "\\MiscStatus\\1", std::to_string(0x20991)},
      {key + "\\Version", "3.7"},
      {key + "\\Verb\\0", "Edit,0,2"},
      {key + "\\Verb\\1", "Properties,0,2"},
      {library + "\\0\\" + platform, path}};
  for (const auto& [entry, value] : entries) {
    EXPECT_THAT(Registered(entry), testing::Optional(StrCaseEq(value))) << entry;
  }
  EXPECT_EQ(Registered(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(Registered("Component Categories\\" + GuidText(CATID_SafeForScripting), "409"),
            "Controls that are safely scriptable");
  EXPECT_EQ(Registered("Component Categories\\" + GuidText(CATID_SafeForInitializing), "409"),
            "Controls safely initializable from persistent data");
}

TEST_P(ModuleTest, TheFileCarriesItsVersionAndToolboxPicture) {
  const std::string path = LibraryPath(build);
  std::vector<char> version(GetFileVersionInfoSize(path.c_str(), nullptr));
  ASSERT_TRUE(GetFileVersionInfo(path.c_str(), 0, version.size(), version.data()));
  void* found = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValue(version.data(), "\\", &found, &size));
  // The high word is the major number and the low word the minor: 0x0003'0007 is 3.7, the version
  // in the registry entries, and the second half is 0.1.
  EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(found)->dwFileVersionMS, 0x0003'0007U);
  EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(found)->dwFileVersionLS, 0x0000'0001U);

  // Loading as a data file gives access to the resources without running the library's entry
  // point. Resource 1 is the one that the ToolboxBitmap32 entry names after its comma.
  HMODULE file = LoadLibraryEx(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  EXPECT_TRUE(FindResource(file, MAKEINTRESOURCE(1), RT_BITMAP));
  FreeLibrary(file);
}

TEST_P(ModuleTest, TheTypeLibraryDescribesTheObjectThatTheFactoryMakes) {
  const HostedControl grid(window, {.build = build, .activate = false});
  ComPtr<ITypeInfo> coclass;
  ComPtr<ITypeInfo> members;
  ASSERT_EQ(grid.Query<IProvideClassInfo>()->GetClassInfo(coclass.Put()), S_OK);
  ASSERT_EQ(grid.Object()->GetTypeInfo(0, 0, members.Put()), S_OK);

  EXPECT_EQ(AttributesOf(*coclass).guid, ControlClassId(build));
  EXPECT_EQ(MemberNameOf(*members, MEMBERID_NIL), "_D" + name);
  EXPECT_EQ(Query<IDispatch>(grid.Object(), AttributesOf(*members).guid).Get(), grid.Object());
  auto declared = Declarations(*members);
  // Each name in the type library must resolve at run time to the id declared beside it.
  for (const auto& [id, text] : declared) {
    EXPECT_EQ(MemberKey(MemberNameOf(*members, id)).IdIn(*grid.Object()), id) << text;
  }
  // A property browser picks its editors by these names.
  EXPECT_EQ(declared[DISPID_BACKCOLOR], "OLE_COLOR BackColor()");
  EXPECT_EQ(declared[DISPID_FONT], "IFontDisp* Font()");
  EXPECT_EQ(declared[DISPID_HWND], "OLE_HANDLE hWnd()");
}

TEST_P(ModuleTest, TheEventInterfaceHasFiftyEventsAndTheStockOnes) {
  const HostedControl grid(window, {.build = build, .activate = false});
  const ComPtr<ITypeInfo> events = DefaultEventInterface(*grid.Object());
  ASSERT_TRUE(events);
  EXPECT_EQ(MemberNameOf(*events, MEMBERID_NIL), "_D" + name + "Events");

  auto declared = Declarations(*events);
  // Fifty events of its own and eight stock ones. The size is checked first because operator[]
  // below inserts an empty text for an id that is absent.
  EXPECT_EQ(declared.size(), 58U);
  EXPECT_EQ(declared[1001], "void OnGetCellText(I4, I4, I2, BSTR*, BOOL*)");
  EXPECT_EQ(declared[1029], "void OnCellActivate(I4, I4, OLE_HANDLE, DISPATCH)");
  EXPECT_EQ(declared[1033], "void OnGetCellBitmap(I4, I4, DISPATCH*, BOOL*, qvBitmapAlignments*)");
  EXPECT_EQ(declared[1050], "void OLEDragDrop(QVDataObject**, I4*, I2*, I2*, R4*, R4*)");
  EXPECT_EQ(declared[DISPID_MOUSEUP], "void MouseUp(I2, I2, OLE_XPOS_PIXELS, OLE_YPOS_PIXELS)");
}

TEST_P(ModuleTest, NamedArgumentsAreFoundThroughTheTypeLibrary) {
  const HostedControl grid(window, {.build = build, .activate = false});
  std::wstring words[] = {L"setcelltext", L"TEXT", L"Row", L"Colour"};
  LPOLESTR names[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data()};
  DISPID ids[4]{};
  // The first name is the member and the rest are its parameters, which get their zero-based
  // positions: Row is 0 and Text is 3. Case does not matter.
  EXPECT_EQ(grid.Object()->GetIDsOfNames(IID_NULL, names, 3, 0, ids), S_OK);
  // Colour is no parameter, so the call fails, yet it still fills in the ids of the names it
  // knows.
  EXPECT_EQ(grid.Object()->GetIDsOfNames(IID_NULL, names, 4, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_THAT(ids, testing::ElementsAre(65586, 3, 0, DISPID_UNKNOWN));
}

TEST_P(ModuleTest, TheLibraryUnloadsOnceItsLastObjectIsGoneAndCanComeBack) {
  const std::string path = LibraryPath(build);
  // The second round has to load the library again after the first has unloaded it.
  for (int round = 0; round < 2; ++round) {
    HostedControl grid(window, {.build = build});
    ASSERT_TRUE(IsWindowVisible(grid.Window()));
    // This reference outlasts Close, so the library still has a living object and must refuse to
    // unload.
    Value kept = grid;
    grid.Close();
    EXPECT_FALSE(CanUnloadNow(build));

    kept = Value();
    // A delay of 0 asks for the unload at once; otherwise the module could still be there when its
    // handle is looked up.
    CoFreeUnusedLibrariesEx(0, 0);
    EXPECT_EQ(GetModuleHandle(path.c_str()), nullptr);
  }
}

}  // namespace
}  // namespace qv
