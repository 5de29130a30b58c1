// Each library's type library against the dispatch tables inside that same library, both ways.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/com/dispatch_object.h"
#include "framework/com/type_library.h"
#include "framework/text.h"
#include "support/container.h"
#include "support/dragging.h"
#include "support/type_info.h"

namespace qv {
namespace {

// Gets the data object that the control passes to its host during a drag. That object reaches a
// program through an event, so a drag from outside is played until OLEDragOver hands it over, and
// the value is copied out.
Value DataOfADrag(HostedControl& grid) {
  constexpr int kManualDrop = 1;
  Value data;
  grid.Put("OLEDropMode", kManualDrop);
  grid.On("OLEDragOver", [&](Event& event) { data = event[0]; });
  ForeignDrag drag(grid.Window(), ForeignData("x"));
  drag.MoveTo({10, 10});
  drag.Leave();
  // Taken off before returning, because the handler writes to a local variable.
  grid.On("OLEDragOver", nullptr);
  return data;
}

// An object of each kind. An interface that has members and no object here fails the test.
std::vector<Value> EveryKindOfObject(HostedControl& grid, Build build) {
  const Value sheet = grid.Call("Sheet", 0);
  return {
      grid,
      sheet,
      sheet.Call("Row", 1),
      sheet.Call("Column", 1),
      sheet.Call("Range", 1, 1, 1, 1),
      sheet.Call("Cell", 1, 1),
      sheet.Call("Cell", 1, 1).Get("CellSettings"),
      sheet.Call("Report"),
      DataOfADrag(grid),
      CreateObjectOf(build, "OCXVALIDSTRINGS"),
      CreateObjectOf(build, "OCXDATABASEREQUEST"),
  };
}

// "65586 method SetCellText(3, 3, 2, 8) 24", with the types as VARTYPEs.
std::string Signature(DISPID id, const char* kind, const std::string& name,
                      const std::vector<VARTYPE>& parameters, VARTYPE result) {
  // The whole signature becomes one string, so that two sets of them can be compared and a
  // difference reads plainly in the failure message. In the example the 24 is VT_VOID, a method
  // without a result.
  std::string list;
  for (const VARTYPE type : parameters) list += (list.empty() ? "" : ", ") + std::to_string(type);
  return Printf("%ld %s %s(%s) %d", id, kind, name.c_str(), list.c_str(), result);
}

// Turns an object's own dispatch table into the strings that Declared builds from the type
// library, so the two sides can be compared as sets.
std::set<std::string> Implemented(IDispatch& object) {
  std::set<std::string> signatures;
  // The libraries and this program are built alike, so their objects have the same layout.
  for (const DispatchMember* member :
       static_cast<DispatchObject&>(object).Members().table.AllMembers()) {
    const auto add = [&](const char* kind, const DispatchHandler& handler) {
      // A member without this handler adds nothing, so a read-only property yields its "get" line
      // alone.
      if (!handler) return;
      std::vector<VARTYPE> types;
      for (const ParameterType& parameter : handler.parameters) {
        // An argument that may be left out travels as a VARIANT whatever type it is converted to
        // later, because only a VARIANT can say that it is missing.
        types.push_back(parameter.optional ? VARTYPE{VT_VARIANT} : parameter.type);
      }
      signatures.insert(Signature(member->id, kind, ToLower(member->name), types, handler.result));
    };
    // A method keeps its one handler in the place of a getter, and the flag tells the two apart.
    add(member->isMethod ? "method" : "get", member->get);
    add("put", member->put);
  }
  return signatures;
}

// The type in which a value of the declared type travels.
VARTYPE WireType(ITypeInfo& owner, const TYPEDESC& type, bool behindPointer = false) {
  constexpr VARTYPE kObject = VT_RESERVED;  // An interface, which only its pointer makes a value.
  VARTYPE wire = type.vt;
  if (type.vt == VT_PTR) {
    // The recursion looks at what the pointer points to. A pointer to a dispatch interface comes
    // back as kObject | VT_DISPATCH and yields plain VT_DISPATCH, a pointer to a long yields VT_I4
    // | VT_BYREF, and a pointer to an interface pointer yields VT_DISPATCH | VT_BYREF.
    const VARTYPE target = WireType(owner, *type.lptdesc, true);
    if ((target & kObject) != 0) return target & ~kObject;
    return target | VT_BYREF;
  }
  if (type.vt == VT_USERDEFINED) {
    ComPtr<ITypeInfo> named;
    ThrowIfFailed(owner.GetRefTypeInfo(type.hreftype, named.Put()));
    TYPEATTR* attributes = nullptr;
    ThrowIfFailed(named->GetTypeAttr(&attributes));
    // The attributes belong to the type information and go back to it on each way out, including
    // an exception. They stay valid through the alias branch, which still reads tdescAlias from
    // them.
    const ScopeExit release([&] { named->ReleaseTypeAttr(attributes); });
    if (attributes->typekind == TKIND_ALIAS) {
      // Continues with the alias's own type information, because a reference number means
      // something only to the ITypeInfo that gave it out.
      return WireType(*named, attributes->tdescAlias, behindPointer);
    }
    // Automation passes enumeration values as 32-bit integers.
    if (attributes->typekind == TKIND_ENUM) return VT_I4;
    return kObject | (attributes->typekind == TKIND_INTERFACE ? VT_UNKNOWN : VT_DISPATCH);
  }
  // These types differ in the declaration but travel as the same 32 bits. An alias of an unsigned
  // long, as OLE_COLOR is, ends up as VT_I4 too.
  if (wire == VT_UI4 || wire == VT_INT) wire = VT_I4;
  return wire;
}

// A type library keeps one spelling of each name, so letter case cannot be compared.
std::set<std::string> Declared(ITypeInfo& type) {
  std::set<std::string> signatures;
  ForEachFunction(type, [&](const FUNCDESC& function) {
    std::vector<VARTYPE> types;
    for (int i = 0; i < function.cParams; ++i) {
      types.push_back(WireType(type, function.lprgelemdescParam[i].tdesc));
    }
    // Both kinds of property assignment become "put". The set keeps equal strings once, so a
    // property declared with put and putref matches the single put handler in the table.
    const char* kind = function.invkind == INVOKE_FUNC          ? "method"
                       : function.invkind == INVOKE_PROPERTYGET ? "get"
                                                                : "put";
    signatures.insert(Signature(function.memid, kind, ToLower(MemberNameOf(type, function.memid)),
                                types, WireType(type, function.elemdescFunc.tdesc)));
  });
  return signatures;
}

std::vector<std::string> OnlyIn(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::vector<std::string> only;
  // Relies on both inputs being sorted, which std::set guarantees. It reports one direction only,
  // so callers ask twice with the sets exchanged.
  std::ranges::set_difference(a, b, std::back_inserter(only));
  return only;
}

class TypeLibraryTest : public testing::TestWithParam<Build> {
 protected:
  static std::vector<ComPtr<ITypeInfo>> Types() { return TypesIn(LibraryPath(GetParam())); }
};

INSTANTIATE_TEST_SUITE_P(, TypeLibraryTest, testing::ValuesIn(kBothBuilds),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(TypeLibraryTest, EveryInterfaceAgreesWithItsDispatchTable) {
  // Declared before the control, so that the window outlives what it hosts.
  const TestFrame window;
  HostedControl grid(window, {.build = GetParam()});
  // These two are the host's to implement.
  std::set<std::string> checked{"_D" + NameOf(GetParam()) + "Events", "IQVDataLink"};
  for (const Value& object : EveryKindOfObject(grid, GetParam())) {
    ComPtr<ITypeInfo> type;
    ASSERT_EQ(object.Object()->GetTypeInfo(0, 0, type.Put()), S_OK);
    // MEMBERID_NIL asks for the name of the type itself instead of one of its members.
    const std::string name = MemberNameOf(*type, MEMBERID_NIL);
    checked.insert(name);
    const std::set<std::string> declared = Declared(*type);
    const std::set<std::string> implemented = Implemented(*object.Object());
    EXPECT_THAT(OnlyIn(declared, implemented), testing::IsEmpty()) << "only declared in " << name;
    EXPECT_THAT(OnlyIn(implemented, declared), testing::IsEmpty()) << "not declared in " << name;
    // The object must also answer to the identifier that the library declares for its interface,
    // since a client built against the library asks for that one.
    EXPECT_TRUE(Query<IDispatch>(object.Object(), AttributesOf(*type).guid)) << name;
  }
  // The reverse check: the loop above covers just the interfaces for which an object was made, and
  // this one finds those that the library declares beyond them.
  for (const ComPtr<ITypeInfo>& type : Types()) {
    const TYPEATTR attributes = AttributesOf(*type);
    if (attributes.typekind != TKIND_DISPATCH || attributes.cFuncs == 0) continue;
    EXPECT_THAT(checked, testing::Contains(MemberNameOf(*type, MEMBERID_NIL)));
  }
}

TEST_P(TypeLibraryTest, AnObjectBrowserFindsHelpForEverything) {
  for (const ComPtr<ITypeInfo>& type : Types()) {
    const std::string name = MemberNameOf(*type, MEMBERID_NIL);
    if (AttributesOf(*type).typekind == TKIND_ALIAS) continue;
    EXPECT_NE(HelpOf(*type, MEMBERID_NIL), "") << name;
    ForEachFunction(*type, [&](const FUNCDESC& function) {
      if (function.wFuncFlags & FUNCFLAG_FRESTRICTED) return;  // IDispatch's own.
      EXPECT_NE(HelpOf(*type, function.memid), "")
          << name << "." << MemberNameOf(*type, function.memid);
    });
  }
}

TEST_P(TypeLibraryTest, EveryInterfaceIsBasedOnIDispatch) {
  for (const ComPtr<ITypeInfo>& type : Types()) {
    if (AttributesOf(*type).typekind != TKIND_DISPATCH) continue;
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> base;
    // For a dispatch interface, index 0 is the interface it derives from. The reference has
    // meaning for this type alone, so the same object has to resolve it.
    ASSERT_EQ(type->GetRefTypeOfImplType(0, &reference), S_OK);
    ASSERT_EQ(type->GetRefTypeInfo(reference, base.Put()), S_OK);
    EXPECT_EQ(MemberNameOf(*base, MEMBERID_NIL), "IDispatch") << MemberNameOf(*type, MEMBERID_NIL);
  }
}

TEST_P(TypeLibraryTest, DataSourceIsDeclaredAsTheStandardInterfaceOfDataSources) {
  constexpr MEMBERID kDataSource = 65605;
  // The system's interface of data source objects.
  constexpr GUID kStandardInterface{
      0x7C0FFAB3, 0xCD84, 0x11D0, {0x94, 0x9A, 0x00, 0xA0, 0xC9, 0x11, 0x10, 0xED}};
  const auto referenced = [](ITypeInfo& owner, const TYPEDESC& type) {
    // Any other shape gives an empty identifier, which fails the comparison below instead of
    // following a pointer that is not there.
    if (type.vt != VT_PTR || type.lptdesc->vt != VT_USERDEFINED) return GUID{};
    ComPtr<ITypeInfo> named;
    ThrowIfFailed(owner.GetRefTypeInfo(type.lptdesc->hreftype, named.Put()));
    return AttributesOf(*named).guid;
  };
  std::vector<std::string> ways;
  for (const ComPtr<ITypeInfo>& type : Types()) {
    if (MemberNameOf(*type, MEMBERID_NIL) != "_D" + NameOf(GetParam())) continue;
    ForEachFunction(*type, [&](const FUNCDESC& function) {
      if (function.memid != kDataSource) return;
      // A getter carries the type in its result, both kinds of assignment in their first
      // parameter.
      const TYPEDESC& value = function.invkind == INVOKE_PROPERTYGET
                                  ? function.elemdescFunc.tdesc
                                  : function.lprgelemdescParam[0].tdesc;
      EXPECT_EQ(referenced(*type, value), kStandardInterface) << function.invkind;
      ways.push_back(std::to_string(function.invkind));
    });
  }
  // Requires each of the three ways exactly once. It also fails when the interface or the member
  // is not found at all, in which case the expectation inside the loop would not have run.
  EXPECT_THAT(ways, testing::UnorderedElementsAre(std::to_string(INVOKE_PROPERTYGET),
                                                  std::to_string(INVOKE_PROPERTYPUT),
                                                  std::to_string(INVOKE_PROPERTYPUTREF)));
}

// Small numbers are packed into a type library in another way than negative and large ones.
TEST_P(TypeLibraryTest, ConstantsKeepTheirValues) {
  std::map<std::string, int> constants;
  for (const ComPtr<ITypeInfo>& type : Types()) {
    const TYPEATTR attributes = AttributesOf(*type);
    // The test on the kind stands in the loop condition, so types other than enumerations are
    // passed over without asking for their variables.
    for (UINT index = 0; attributes.typekind == TKIND_ENUM && index < attributes.cVars; ++index) {
      VARDESC* constant = nullptr;
      ASSERT_EQ(type->GetVarDesc(index, &constant), S_OK);
      // The description belongs to the type information, so name and value are copied out before
      // it is released.
      constants[MemberNameOf(*type, constant->memid)] = constant->lpvarValue->lVal;
      type->ReleaseVarDesc(constant);
    }
  }
  const std::map<std::string, int> expected{
      {"qvFIRST_SHEET", 0}, {"qvActiveXCell", 19},       {"qvCURRENT_SHEET", -1},
      {"qvCFRTF", -16639},  {"qvDOCKEDROW", 2147483646}, {"qvOLEDropEffectScroll", INT_MIN}};
  // Compares names together with values. Further constants in the library are allowed, but a
  // missing or altered one from the list fails.
  EXPECT_THAT(constants, testing::IsSupersetOf(expected));
}

}  // namespace
}  // namespace qv
