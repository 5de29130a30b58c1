/*
 * Drives one scriptable object through raw Invoke calls, through the Value wrapper and from
 * VBScript. Gadget's members are described in a static table, which supplies ids, converts
 * arguments to the handlers' C++ types and turns exceptions into result codes. The tests check
 * both what the caller gets back and what changed in the gadget. The order of the table matters,
 * because ids not given explicitly count on from the previous member. The fixture holds the gadget
 * through two references, which matters to the test that destroys it during a call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "framework/com/com_error.h"
#include "framework/com/dispatch_object.h"
#include "framework/text.h"
#include "support/container.h"

namespace qv {
namespace {

// The short underlying type decides how a mode travels: it comes back as VT_I2.
enum class Mode : short { kOff, kOn };

// Not the first base, so that a table which forgot to adjust the pointer would miss it.
struct Named {
  const std::string& GetName() const { return name; }
  void SetName(const std::string& value) { name = value; }

  std::string name = "first";
};

// The id is explicit and negative, and including this table must not disturb the numbering around
// it: Advance is 101 and Color, after the include, is 102.
const DispatchTable<Named> kNamedMembers{
    Property({-517, "Name"}, &Named::GetName, &Named::SetName),
};

class Gadget final : public DispatchObject, public Named {
 public:
  BoundMembers Members() override;

  // An index outside the items, negative ones included, throws from at() rather than touching
  // other memory.
  int GetItem(short index) const { return items.at(index); }
  void SetItem(short index, int value) { items.at(index) = value; }
  // The last argument shows its three states: "+" for true, "-" for false and "?" when left out.
  std::string Join(int a, std::string_view b, std::optional<bool> c) {
    return std::to_string(a) + std::string(b) + (c ? (*c ? "+" : "-") : "?");
  }
  // Takes all its arguments by reference, so a caller sees the changes only if it passed
  // references itself.
  bool Advance(int& number, std::string& text, bool& flag) {
    ++number;
    text += "!";
    flag = !flag;
    return true;
  }

  std::vector<int> items{10, 20};
  OLE_COLOR color = 0;
  Mode mode = Mode::kOff;
  ComPtr<IDispatch> partner;
  // A plain VARIANT that nothing clears, so it can hold types and pointers that must not be freed.
  VARIANT raw{};
  std::function<void()> action;
};

// Item gets 1 and Count 2; Join sets 100 and the members after it count on from there. A member
// inserted in the middle moves the later ids.
const DispatchTable<Gadget> kGadgetMembers{
    Property("Item", &Gadget::GetItem, &Gadget::SetItem),
    ReadOnly("Count", [](Gadget& g) { return static_cast<short>(g.items.size()); }),
    Method({100, "Join"}, &Gadget::Join),
    Method("Advance", &Gadget::Advance),
    Include(kNamedMembers),
    Property(
        "Color", [](Gadget& g) { return g.color; }, [](Gadget& g, OLE_COLOR c) { g.color = c; }),
    Property(
        "Mode", [](Gadget& g) { return g.mode; }, [](Gadget& g, Mode mode) { g.mode = mode; }),
    Property(
        "Partner", [](Gadget& g) { return g.partner; },
        [](Gadget& g, IDispatch* partner) { g.partner = partner; }),
    Property(
        "Raw", [](Gadget& g) { return g.raw; }, [](Gadget& g, const VARIANT& raw) { g.raw = raw; }),
    WriteOnly("Font", [](Gadget&, IFont*) {}),
    Method("Spawn", [](Gadget&) { return MakeCom<Gadget>(); }),
    Method("Act",
           [](Gadget& g) {
             // The name is read after the action has run, so the object must still exist even if
             // the action dropped the last outside reference.
             g.action();
             return g.name;
           }),
};

// Defined down here because the table needs the complete class.
BoundMembers Gadget::Members() { return kGadgetMembers.For(*this); }

constexpr DISPID kJoin = 100;

class DispatchTest : public testing::Test {
 protected:
  // `arguments` are in the caller's order: the named ones, then the others backwards.
  HRESULT InvokeRaw(DISPID id, WORD flags, std::vector<Variant> arguments,
                    std::vector<DISPID> names = {}) {
    // The parameters point into the two by-value vectors, which live until Invoke has returned.
    DISPPARAMS params{arguments.data(), names.data(), static_cast<UINT>(arguments.size()),
                      static_cast<UINT>(names.size())};
    return gadget->Invoke(id, IID_NULL, 0, flags, &params, result.Put(), nullptr, &badArgument);
  }

  ComPtr<Gadget> gadget = MakeCom<Gadget>();
  // A second reference beside gadget; both must go before the object can be destroyed.
  Value object{gadget->AsUnknown()};
  Variant result;
  // 99 lies outside the argument positions used here, so it shows when a call left the value
  // alone.
  UINT badArgument = 99;
};

// Case is ignored but the whole name must match: neither "Joi" nor "Joins" finds Join.
TEST_F(DispatchTest, IdsCountOnFromThePreviousMemberAndNamesIgnoreCase) {
  const std::pair<const char*, DISPID> cases[] = {
      {"item", 1},    {"COUNT", 2},   {"Join", 100},           {"Advance", 101},
      {"Color", 102}, {"nAME", -517}, {"Joi", DISPID_UNKNOWN}, {"Joins", DISPID_UNKNOWN}};
  for (const auto& [name, id] : cases) EXPECT_EQ(MemberKey(name).IdIn(*gadget), id) << name;

  const auto members = kGadgetMembers.AllMembers();
  EXPECT_EQ(members.size(), 12U);
  const DispatchHandler& advance = kGadgetMembers.Find(L"Advance")->get;
  const ParameterType expected[] = {{VT_I4 | VT_BYREF}, {VT_BSTR | VT_BYREF}, {VT_BOOL | VT_BYREF}};
  EXPECT_TRUE(std::ranges::equal(advance.parameters, expected));
  EXPECT_EQ(advance.result, VT_BOOL);
}

TEST_F(DispatchTest, ArgumentsAreConvertedToTheHandlersTypes) {
  // The index comes first and the new value last: "1" becomes the short 1 and 7.0 the int 7.
  object.Put("Item", "1", 7.0);
  EXPECT_EQ(object.Get("Item", 1), 7);
  object.Put("Name", 12);
  EXPECT_EQ(gadget->name, "12");
  // The explicit length of 6 keeps the embedded null and the character behind it, so text must
  // travel by length.
  object.Put("Name", std::string("caf\xE9\0!", 6));
  EXPECT_EQ(object.Get("Name"), std::string("caf\xE9\0!", 6));
  object.Put("Mode", 1);
  EXPECT_EQ(gadget->mode, Mode::kOn);
  EXPECT_EQ(object.Get("Mode").Type(), VT_I2);

  // Both values mean 0x8000000F, once as a negative 32-bit number and once as a double above the
  // signed range. The reset to 0 keeps the second round from passing on the first one's result.
  for (const Variant& buttonFace : {Variant(-2147483633), Variant(2147483663.0)}) {
    object.Put("Color", 0);
    object.Put("Color", buttonFace);
    EXPECT_EQ(object.Get("Color"), 0x8000000FU);
  }
}

TEST_F(DispatchTest, ArgumentsMayBeLeftOutOrNamed) {
  EXPECT_EQ(object.Call("Join", 1, "b"), "1b?");
  EXPECT_EQ(object.Call("Join", 1, "b", Variant::Missing()), "1b?");
  EXPECT_EQ(object.Call("Join", 1, "b", false), "1b-");

  // The names 1 and 2 belong to "b" and true, which come first; the remaining 1 is positional and
  // fills parameter 0.
  ASSERT_EQ(InvokeRaw(kJoin, DISPATCH_METHOD, {"b", true, 1}, {1, 2}), S_OK);
  EXPECT_EQ(result.ToString(), "1b+");
}

// The handler works on an int, but the caller's short receives the 5. The empty variant reads as
// false and comes back as true.
TEST_F(DispatchTest, ByReferenceArgumentsAreWrittenBackInTheCallersType) {
  short number = 4;
  std::string text = "hey";
  Variant flag;
  object.Call("Advance", &number, &text, &flag);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(text, "hey!");
  EXPECT_EQ(Value(flag), true);

  EXPECT_EQ(object.Call("Advance", 1, "by value", true), true);
  // 32767 is a valid input, but the incremented 32768 does not fit the caller's short, so the
  // error arises on the way back.
  number = SHRT_MAX;
  EXPECT_EQ(ErrorOf([&] { object.Call("Advance", &number, "", true); }), DISP_E_OVERFLOW);
}

TEST_F(DispatchTest, ObjectsPassWithTheirReferences) {
  Value child = object.Call("Spawn");
  object.PutRef("Partner", child);
  EXPECT_EQ(object.Get("Partner"), child);
  EXPECT_EQ(ImplementationOf<Gadget>(child.Object())->name, "first");
  object.Put("Partner", nullptr);
  EXPECT_EQ(object.Get("Partner").Describe(), "Nothing");

  // With the partner cleared, child should hold the only reference: one more makes two, and the
  // release returns 1.
  child.Object()->AddRef();
  EXPECT_EQ(child.Object()->Release(), 1U);
}

TEST_F(DispatchTest, AVariantParameterOrResultIsNeverCopiedOrCleared) {
  for (const VARTYPE type : {VT_BLOB, VT_VARIANT}) {
    Variant blob;
    blob.vt = type;
    // The fixture's address serves as a recognisable pointer. It must come back unchanged, and an
    // attempt to free it would be an error.
    blob.byref = this;
    object.Put("Raw", &blob);
    const Value back = object.Get("Raw");
    EXPECT_EQ(back.Type(), type);
    EXPECT_EQ(back.Raw().byref, this);
  }
}

TEST_F(DispatchTest, ABadCallGivesTheStandardError) {
  constexpr WORD kCall = DISPATCH_METHOD;
  constexpr WORD kPut = DISPATCH_PROPERTYPUT;
  // Looked up by name, so the cases survive a change in the table's numbering.
  const DISPID font = MemberKey("Font").IdIn(*gadget);
  Variant nullReference;
  nullReference.vt = VT_BYREF | VT_I4;
  const struct {
    const char* what;
    DISPID id;
    WORD flags;
    std::vector<Variant> arguments;
    std::vector<DISPID> names;
    HRESULT expected;
    // Positions count in the reversed argument array: in {"b", "x"} the number's place is taken by
    // "x" at index 1. Where no position is given, the check compares the value with itself and so
    // accepts whatever the call left.
    std::optional<UINT> position{};
  } cases[] = {
      {"no such id", 55, kCall, {}, {}, DISP_E_MEMBERNOTFOUND},
      {"put on a method", kJoin, kPut, {1}, {DISPID_PROPERTYPUT}, DISP_E_MEMBERNOTFOUND},
      {"too few", kJoin, kCall, {1}, {}, DISP_E_BADPARAMCOUNT},
      {"too many", kJoin, kCall, {1, 2, 3, 4}, {}, DISP_E_BADPARAMCOUNT},
      {"text for a number", kJoin, kCall, {"b", "x"}, {}, DISP_E_TYPEMISMATCH, 1},
      {"null for a text", kJoin, kCall, {Variant::Null(), 1}, {}, DISP_E_TYPEMISMATCH, 0},
      {"null reference", kJoin, kCall, {"b", nullReference}, {}, DISP_E_TYPEMISMATCH, 1},
      {"too large", 1, DISPATCH_PROPERTYGET, {70000}, {}, DISP_E_OVERFLOW},
      {"left out", kJoin, kCall, {Variant::Missing(), 1}, {}, DISP_E_PARAMNOTOPTIONAL},
      {"skipped by a name", kJoin, kCall, {true, 1}, {2}, DISP_E_PARAMNOTOPTIONAL},
      {"no such name", kJoin, kCall, {"b", 1}, {-7}, DISP_E_PARAMNOTFOUND, 0},
      {"given twice", kJoin, kCall, {2, 1}, {0}, DISP_E_PARAMNOTFOUND, 0},
      {"more names than values", kJoin, kCall, {1}, {0, 1}, E_INVALIDARG},
      {"put without its name", -517, kPut, {"x"}, {}, DISP_E_PARAMNOTFOUND},
      {"read-only", 2, kPut, {1}, {DISPID_PROPERTYPUT}, CTL_E_SETNOTSUPPORTED},
      {"write-only", font, DISPATCH_PROPERTYGET, {}, {}, CTL_E_GETNOTSUPPORTED},
      {"number for an object", font, kPut, {1}, {DISPID_PROPERTYPUT}, DISP_E_TYPEMISMATCH},
      {"wrong object", font, kPut, {object.Object()}, {DISPID_PROPERTYPUT}, DISP_E_TYPEMISMATCH},
  };
  for (const auto& [what, id, flags, arguments, names, expected, position] : cases) {
    // Reset for each case, so that a position reported earlier cannot satisfy a later one.
    badArgument = 99;
    EXPECT_EQ(InvokeRaw(id, flags, arguments, names), expected) << what;
    EXPECT_EQ(badArgument, position.value_or(badArgument)) << what;
  }
}

// A ComError keeps its code and text, and another standard exception gives E_FAIL with its text.
// Memory failure and a thrown non-exception give a code without a description.
TEST_F(DispatchTest, AHandlersExceptionReachesTheCallerAsCodeAndText) {
  const struct {
    std::function<void()> action;
    HRESULT code;
    std::string text;
  } cases[] = {
      {[] { throw ComError(CTL_E_DISKFULL, "No room"); }, CTL_E_DISKFULL, "No room"},
      {[] { throw std::runtime_error("Broken"); }, E_FAIL, "Broken"},
      {[] { throw std::bad_alloc(); }, E_OUTOFMEMORY, ""},
      {[] { throw 7; }, E_UNEXPECTED, ""},
  };
  for (const auto& [action, code, text] : cases) {
    gadget->action = action;
    std::string description;
    const DISPID act = MemberKey("Act").IdIn(*gadget);
    EXPECT_EQ(InvokeDispatch(*gadget, act, DISPATCH_METHOD, {}, nullptr, &description), code);
    EXPECT_EQ(description, text);
  }
}

TEST_F(DispatchTest, TheObjectOutlivesACallThatDropsItsLastReference) {
  // A plain reference, because the action empties both owning pointers. During the call only the
  // reference taken by the dispatcher keeps the object alive, and with it the very function that
  // is running.
  Gadget& raw = *gadget;
  raw.action = [&] {
    object = Value();
    gadget.Reset();
    EXPECT_TRUE(ModuleLock::IsAnyHeld());
  };
  ASSERT_EQ(InvokeDispatch(raw, MemberKey("Act").IdIn(raw), DISPATCH_METHOD, {}, &result), S_OK);
  EXPECT_EQ(result.ToString(), "first");
  EXPECT_FALSE(ModuleLock::IsAnyHeld());
}

// Advance turns 1 and "a" into 2 and "a!" and the empty flag into True, so Join gives "2a!+".
// Error handling is switched on just before the read-only Count is set, so an earlier failure
// still stops the script.
TEST_F(DispatchTest, VbScriptReachesEveryKindOfMember) {
  const Value seen = RunScriptOn(*gadget, R"(
    Dim number, text, flag, child, Result
    number = 1: text = "a"
    If Grid.Advance(number, text, flag) Then Grid.Item(0) = number
    Grid.Color = &H8000000F
    Set child = Grid.Spawn
    child.Name = text
    Set Grid.Partner = child
    On Error Resume Next
    Grid.Count = 3
    Result = Grid.Join(Grid.Item(0), Grid.Partner.Name, flag) & Hex(Grid.Color) & " " & Err.Number
  )");
  // The script sees only the low 16 bits of the error code in Err.Number.
  EXPECT_EQ(seen, "2a!+8000000F " + std::to_string(CTL_E_SETNOTSUPPORTED & 0xFFFF));
}

}  // namespace
}  // namespace qv
